// The cell field's grid geometry and its Life automaton (birth on 3, survival
// on 2 or 3, plus the block breaker that turns isolated blocks into gliders).
#include "cell_field.h"

#include "frame_timer.h"
#include "input.h"
#include "random.h"
#include "sound.h"

#include <cmath>

CellField* gField = nullptr;
int32_t gSizzleCount = 0;

static const float kRowPitch = 0.866f; // times spacing; not sqrt(3) / 2
static const int kSizzleSound = 17;

CellField::CellField(int, int)
{
    stepClock = 0.0f;
    stepPeriod = 0.5f;
    columns = 80;
    rows = 80;
    spacing = 2.0f;
    cellCount = columns * rows;
    livingCount = 0;
    cells = new Cell[cellCount];
    centre = Vec3{0.0f, 0.0f, 0.0f};
    Clear();
    for (SetbackSegment& segment : setbacks)
        segment = SetbackSegment{};
    setbackCount = 0;
}

CellField::~CellField()
{
    delete[] cells;
}

void CellField::Clear()
{
    for (int i = 0; i < cellCount; i++) {
        cells[i].markers = 0;
        cells[i].history = 0;
        cells[i].frozenTime = 0.0f;
    }
}

void CellField::Seed()
{
    for (int r = 1; r <= rows - 2; r++)
        for (int c = 1; c <= columns - 2; c++) {
            float chance = RandomFraction();
            if (chance < 0.05f)
                cells[r * columns + c].history |= CellAliveNow;
        }
}

Cell* CellField::CellAt(int column, int row, int* outIndex)
{
    if (outIndex)
        *outIndex = -1;
    if (column < 0 || column >= columns || row < 0 || row >= rows)
        return nullptr;
    int index = row * columns + column;
    if (outIndex)
        *outIndex = index;
    return &cells[index];
}

// A grid coordinate truncated toward zero. The conversion to int is
// undefined for NaN and for values an int cannot hold: NaN counts as 0, and
// values beyond 2^30 are held at +-2^30, which keeps their parity (every float
// that large is an even whole number) and clamps to the same edge.
static int TruncateGridCoord(float value)
{
    const float kLimit = 1073741824.0f; // 2^30
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return (int)kLimit;
    if (value <= -kLimit)
        return -(int)kLimit;
    return (int)value;
}

Cell* CellField::CellAtPos(const Vec3* pos, int* outColumn, int* outRow, int* outIndex)
{
    float dx = pos->x - centre.x;
    float dy = pos->y - centre.y;
    float rowF = dy / (kRowPitch * spacing) + (float)(rows / 2) + 0.5f;
    float colF = dx / spacing + (float)(columns / 2) + 0.5f;
    // Truncate, test the row's parity, shift the column, then clamp, in that
    // order: beyond the first or last row (on the ramps) the parity of the
    // unclamped row decides the half-cell shift.
    int row = TruncateGridCoord(rowF); // toward zero: -1.5 gives -1, an odd row
    if (row % 2 != 0)
        colF -= 0.5f;
    int column = TruncateGridCoord(colF);
    if (row < 0)
        row = 0;
    if (row > rows - 1)
        row = rows - 1;
    if (column < 0)
        column = 0;
    if (column > columns - 1)
        column = columns - 1;
    int index = row * columns + column;
    if (outColumn)
        *outColumn = column;
    if (outRow)
        *outRow = row;
    if (outIndex)
        *outIndex = index;
    return &cells[index];
}

bool CellField::PopCells(const Vec3* pos, int radius, int)
{
    int c0 = 0;
    int r0 = 0;
    CellAtPos(pos, &c0, &r0, nullptr);
    bool popped = false;
    for (int r = r0 - radius; r <= r0 + radius; r++)
        for (int c = c0 - radius; c <= c0 + radius; c++) {
            Cell* cell = CellAt(c, r, nullptr);
            if (!cell || !CellIsLiving(*cell))
                continue;
            cell->markers |= CellPopping;
            cell->history &= (uint8_t)~(CellAliveNow | CellAlivePrev);
            popped = true;
        }
    return popped;
}

void CellField::CellCenter(int index, Vec3* out) const
{
    int column = index % columns;
    int row = index / columns;
    float x = centre.x - (float)columns * spacing / 2.0f + (float)column * spacing;
    if (row % 2 != 0)
        x += spacing / 2.0f;
    float y = centre.y - (float)rows * spacing * kRowPitch / 2.0f + (float)row * spacing * kRowPitch;
    out->x = x;
    out->y = y;
    out->z = centre.z;
}

void CellField::GetBounds(float* minX, float* maxX, float* minY, float* maxY) const
{
    float halfW = (float)columns * spacing / 2.0f;
    float halfH = (float)rows * spacing * kRowPitch / 2.0f;
    if (minX)
        *minX = centre.x - halfW;
    if (maxX)
        *maxX = centre.x + halfW;
    if (minY)
        *minY = centre.y - halfH;
    if (maxY)
        *maxY = centre.y + halfH;
}

void CellField::Update()
{
    if (gKeyDown['1'])
        stepPeriod += 1.0f * gDt;
    if (gKeyDown['2'])
        stepPeriod -= 1.0f * gDt;
    if (stepPeriod < 0.05f)
        stepPeriod = 0.05f;
    if (stepPeriod > 10.0f)
        stepPeriod = 10.0f;
    Step();
}

void CellField::Step()
{
    bool anyPopping = false;
    for (int i = 0; i < cellCount; i++) {
        cells[i].markers &= (uint8_t)~CellNearBoss;
        if (cells[i].markers & CellPopping)
            anyPopping = true;
    }

    if (anyPopping && gSizzleCount < 1) {
        float r = RandomFraction();
        PlaySoundId(kSizzleSound, 0.85f, 0.9f + 0.2f * r, 0.0f);
        gSizzleCount += 1;
    }

    livingCount = 0;
    for (int i = 0; i < cellCount; i++) {
        Cell& cell = cells[i];
        if (CellIsLiving(cell))
            livingCount += 1;
        if (cell.markers & CellFrozen) {
            cell.frozenTime -= gDt;
            if (cell.frozenTime <= 0.0f) {
                cell.frozenTime = 0.0f;
                cell.markers &= (uint8_t)~CellFrozen;
            } else {
                cell.history &= (uint8_t)~CellAliveNow;
            }
        }
    }

    stepClock += gDt;
    while (stepClock >= stepPeriod) {
        stepClock -= stepPeriod;
        RunGeneration();
    }
}

// One generation, in place: the shift makes the old AliveNow the AlivePrev
// that the rule and the breaker read; both write only AliveNow.
void CellField::RunGeneration()
{
    const uint8_t kGenerationMarkers = CellPopping | CellTouched | CellNearBoss;
    for (int i = 0; i < cellCount; i++) {
        Cell& cell = cells[i];
        // A frozen cell that an earlier generation of this frame brought to
        // life must not count as a neighbour in this one.
        if (cell.markers & CellFrozen)
            cell.history &= (uint8_t)~CellAliveNow;
        cell.history = (uint8_t)(cell.history << 1);
        cell.markers &= (uint8_t)~kGenerationMarkers;
    }
    gSizzleCount = 0;

    const int w = columns;
    auto prev = [this](int index) { return (cells[index].history & CellAlivePrev) ? 1 : 0; };

    for (int r = 1; r <= rows - 2; r++)
        for (int c = 1; c <= columns - 2; c++) {
            int i = r * w + c;
            int n = prev(i - w - 1) + prev(i - w) + prev(i - w + 1) + prev(i - 1) + prev(i + 1) +
                    prev(i + w - 1) + prev(i + w) + prev(i + w + 1);
            if (n == 3 || (n == 2 && prev(i)))
                cells[i].history |= CellAliveNow;
        }

    // The block breaker reads only the previous generation, so running it
    // after the rule's sweep makes its kills final whatever the sweep order.
    for (int r = 1; r <= rows - 3; r++)
        for (int c = 1; c <= columns - 3; c++) {
            int i = r * w + c;
            if (!prev(i) || !prev(i + 1) || !prev(i + w) || !prev(i + w + 1))
                continue;
            int ring = prev(i - w - 1) + prev(i - w) + prev(i - w + 1) + prev(i - w + 2) +
                       prev(i - 1) + prev(i + 2) + prev(i + w - 1) + prev(i + w + 2) +
                       prev(i + 2 * w - 1) + prev(i + 2 * w) + prev(i + 2 * w + 1) +
                       prev(i + 2 * w + 2);
            if (ring != 0)
                continue;
            bool left = c < columns / 2;
            bool top = r < rows / 2;
            int kill, bornA, bornB;
            if (left && top) {
                kill = i;
                bornA = i - w;
                bornB = i + w - 1;
            } else if (!left && top) {
                kill = i + 1;
                bornA = i + 1 - w;
                bornB = i + w + 2;
            } else if (left && !top) {
                kill = i + w;
                bornA = i + 2 * w;
                bornB = i - 1;
            } else {
                kill = i + w + 1;
                bornA = i + 2 * w + 1;
                bornB = i + 2;
            }
            cells[kill].history &= (uint8_t)~CellAliveNow;
            cells[bornA].history |= CellAliveNow;
            cells[bornB].history |= CellAliveNow;
        }
}
