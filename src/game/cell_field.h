// The playing field of a level: 80 x 80 cells in offset rows, on which living
// (mutated) cells spread as a Life automaton with a block breaker; also holds
// the storage for the level's setback barriers.
#pragma once

#include "vector.h"

#include <cstdint>

// Bits of Cell::markers; they last until the next generation, except
// CellFrozen (until frozenTime runs out) and CellNearBoss (one frame).
enum : uint8_t {
    CellPopping = 1,   // popped since the last generation
    CellTouched = 2,   // a rider ran into the living cell since the last generation
    CellNearBoss = 4,  // inside the boss's reach this frame
    CellFrozen = 8,    // cannot live while frozenTime is above 0
};

// Bits of Cell::history: bit k is "alive k generations ago". Each generation
// shifts the byte up by one; the Life rule counts only CellAlivePrev.
enum : uint8_t {
    CellAliveNow = 1,
    CellAlivePrev = 2,
    CellAliveBefore = 4,
};

struct Cell {
    uint8_t markers;
    uint8_t history;
    float frozenTime; // seconds left of CellFrozen
};

// A cell counts as living for the players, bubbles, HUD and drawing when it
// is alive now or was in the previous generation.
inline bool CellIsLiving(const Cell& cell)
{
    return (cell.history & (CellAliveNow | CellAlivePrev)) != 0;
}

// One electric barrier on the ground (z = 0), world units; loaded and drawn
// by the setback code.
struct SetbackSegment {
    Vec3 a;
    Vec3 b;
};

class CellField {
public:
    // Both sizes are ignored: the field is always 80 x 80.
    CellField(int columns, int rows);
    ~CellField();
    CellField(const CellField&) = delete;
    CellField& operator=(const CellField&) = delete;

    // Every cell dead and unmarked. Whoever clears the field in play also
    // restarts the HUD's living-cell graph (RestartCellGraph).
    void Clear();
    // A random first generation: one draw per interior cell (rows and
    // columns 1 to 78, row-major), alive with probability 0.05.
    void Seed();

    // The cell at a grid position, or null outside the grid (the index is
    // then -1). outIndex may be null.
    Cell* CellAt(int column, int row, int* outIndex);
    // The cell under a world position, never null: positions outside the
    // field give the nearest edge cell. Each output may be null.
    Cell* CellAtPos(const Vec3* pos, int* outColumn, int* outRow, int* outIndex);
    // Pops the living cells of the (2 radius + 1)^2 grid square around pos;
    // true when any was popped. The third argument is not used.
    bool PopCells(const Vec3* pos, int radius, int unused);
    // World centre of the cell with that index (0 to cellCount - 1).
    void CellCenter(int index, Vec3* out) const;
    // The field's rectangle; each output may be null.
    void GetBounds(float* minX, float* maxX, float* minY, float* maxY) const;

    // The per-frame entry: the period keys '1' (slower) and '2' (faster) on
    // the scaled frame time, then Step.
    void Update();
    // Markers, living count, frozen timers, the sizzle and every generation
    // that is due (any number in one frame).
    void Step();

    // Drawing (field_drawing.cpp): the walls, the sloped rim, the three
    // refill beacons, and the base with every cell and the half-bubbles.
    void DrawSky();
    void DrawRim();
    void DrawBeacons();
    void Draw();

    float stepClock;   // seconds accumulated toward the next generation
    float stepPeriod;  // seconds per generation, 0.05 to 10 through the keys
    int32_t columns;   // 80
    int32_t rows;      // 80
    int32_t cellCount; // 6400
    int32_t livingCount; // living cells at the last Step's count
    float spacing;     // column pitch 2.0; the row pitch is spacing x 0.866
    Cell* cells;       // cellCount cells, row-major, owned
    Vec3 centre;       // (0, 0, 0)
    SetbackSegment setbacks[100];
    int32_t setbackCount;

private:
    void RunGeneration();
};

extern CellField* gField; // created once at start-up, never destroyed

// Sizzle sounds played since the last generation.
extern int32_t gSizzleCount;
