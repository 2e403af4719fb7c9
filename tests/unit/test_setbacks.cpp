// The setback maps and their parsing into ground segments, and the loading
// of a level's barriers by difficulty and entry number.
#include "cell_field.h"
#include "game_state.h"
#include "setbacks.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

// Each test starts from the game's state at load.
using Setbacks = GameStateTest;

namespace {

std::string BlankMap()
{
    return std::string(kSetbackMapSize, '.');
}

int Position(int column, int row)
{
    return row * kSetbackColumns + column;
}

} // namespace

TEST_F(Setbacks, EveryMapIsNineteenRowsOfThirtyNine)
{
    for (int i = 0; i < kSetbackMapCount; i++) {
        EXPECT_EQ(strlen(gSetbackMaps[i]), (size_t)kSetbackMapSize) << i;
        EXPECT_EQ(gSetbackMaps[i][Position(0, 9)], '=') << i; // the middle line
    }
}

TEST_F(Setbacks, SegmentCountsOfTheShippedMaps)
{
    const int counts[kSetbackMapCount] = {4, 4, 6, 4, 8, 4, 8, 8, 8, 8, 8,
                                          16, 8, 9, 6, 15, 14, 32, 10, 32, 8};
    SetbackSegment segments[kMaxSetbacks];
    for (int i = 0; i < kSetbackMapCount; i++)
        EXPECT_EQ(ParseSetbackMap(gSetbackMaps[i], segments, kMaxSetbacks), counts[i]) << "map " << i;
}

TEST_F(Setbacks, MapZeroGivesFourMirroredSegments)
{
    SetbackSegment s[kMaxSetbacks];
    ASSERT_EQ(ParseSetbackMap(gSetbackMaps[0], s, kMaxSetbacks), 4);
    EXPECT_FLOAT_EQ(s[0].a.x, -36.842106f);
    EXPECT_FLOAT_EQ(s[0].a.y, -13.333333f);
    EXPECT_FLOAT_EQ(s[0].a.z, 0.0f);
    EXPECT_FLOAT_EQ(s[0].b.x, -33.157894f);
    EXPECT_FLOAT_EQ(s[0].b.y, 0.0f);
    // Reading order: the 1 of row 7, then both ends of row 9, then row 11.
    // Segments 0 and 2 are the 0-chain (left), 1 and 3 the 1-chain (right).
    for (int k : {0, 2}) {
        EXPECT_FLOAT_EQ(s[k + 1].a.x, -s[k].a.x) << k;
        EXPECT_FLOAT_EQ(s[k + 1].a.y, s[k].a.y) << k;
        EXPECT_FLOAT_EQ(s[k + 1].b.x, -s[k].b.x) << k;
        EXPECT_FLOAT_EQ(s[k + 1].b.y, s[k].b.y) << k;
    }
    EXPECT_FLOAT_EQ(s[2].a.x, -33.157894f);
    EXPECT_FLOAT_EQ(s[2].b.y, 13.333333f);
}

TEST_F(Setbacks, GridCornersAndMiddle)
{
    Vec3 p = SetbackGridPoint(0);
    EXPECT_FLOAT_EQ(p.x, -70.0f);
    EXPECT_FLOAT_EQ(p.y, -60.0f);
    p = SetbackGridPoint(kSetbackMapSize - 1);
    EXPECT_FLOAT_EQ(p.x, 70.0f);
    EXPECT_FLOAT_EQ(p.y, 60.0f);
    p = SetbackGridPoint(Position(19, 9));
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST_F(Setbacks, SyntheticMaps)
{
    SetbackSegment s[kMaxSetbacks + 5];
    std::string map = BlankMap();
    EXPECT_EQ(ParseSetbackMap(map.c_str(), s, kMaxSetbacks), 0) << "only blanks";
    map.assign(kSetbackMapSize, '=');
    map[10] = '|';
    EXPECT_EQ(ParseSetbackMap(map.c_str(), s, kMaxSetbacks), 0) << "only middle-line blanks";

    map = BlankMap();
    map[Position(4, 4)] = 'x';
    EXPECT_EQ(ParseSetbackMap(map.c_str(), s, kMaxSetbacks), 0) << "a lone marker";
    map[kSetbackMapSize - 1] = 'z';
    EXPECT_EQ(ParseSetbackMap(map.c_str(), s, kMaxSetbacks), 0) << "a marker at the last position";

    map = BlankMap();
    map[Position(2, 3)] = 'q';
    map[Position(30, 3)] = 'q';
    ASSERT_EQ(ParseSetbackMap(map.c_str(), s, kMaxSetbacks), 1) << "two in one row";
    EXPECT_FLOAT_EQ(s[0].a.y, s[0].b.y);
    EXPECT_LT(s[0].a.x, s[0].b.x);

    // 101 pairs of distinct markers (any byte that is not a blank counts):
    // only 100 are stored.
    map = BlankMap();
    for (int k = 0; k < 101; k++) {
        char marker = (char)(k < 58 ? 'A' + k : 0x80 + k); // 'A' to 'z', then high bytes
        map[2 * k] = marker;
        map[2 * k + 400] = marker;
    }
    s[kMaxSetbacks].a.x = 12345.0f; // a guard after the store
    EXPECT_EQ(ParseSetbackMap(map.c_str(), s, kMaxSetbacks), kMaxSetbacks);
    EXPECT_FLOAT_EQ(s[kMaxSetbacks].a.x, 12345.0f);
}

TEST_F(Setbacks, LoadByDifficultyAndEntryNumber)
{
    CellField field(200, 200);
    struct Case {
        int difficulty, level, entry, count;
    } cases[] = {
        {0, 0, 0, 4},  // map 0
        {0, 5, 1, 4},  // map 1: the entry number, not the portal
        {1, 2, 4, 16}, // map 11
        {2, 6, 3, 32}, // map 17
        {2, 0, 6, 8},  // map 20
        {0, 3, 7, 8},  // map 7: the index alone decides
    };
    for (const Case& c : cases) {
        gDifficulty = c.difficulty;
        gCurrentLevel = c.level;
        gLevelRecords[c.level].entryNumber = c.entry;
        LoadSetbacks(&field);
        EXPECT_EQ(field.setbackCount, c.count) << c.difficulty << " " << c.entry;
    }
}

TEST_F(Setbacks, MapIndexOutOfRangeLoadsNothing)
{
    CellField field(200, 200);
    struct Case {
        int difficulty, entry;
    } cases[] = {{3, 0}, {-1, 6}, {0, -1}, {2, 7}, {0, 1000000}, {0x7fffffff, 0x7fffffff}};
    for (const Case& c : cases) {
        field.setbackCount = 5;
        gDifficulty = c.difficulty;
        gCurrentLevel = 0;
        gLevelRecords[0].entryNumber = c.entry;
        testing::internal::CaptureStdout();
        LoadSetbacks(&field);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(field.setbackCount, 0) << c.difficulty << " " << c.entry;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    gDifficulty = 0;
    gLevelRecords[0].entryNumber = 0;
    gCurrentLevel = 7;
    field.setbackCount = 5;
    testing::internal::CaptureStdout();
    LoadSetbacks(&field);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(field.setbackCount, 0);
}
