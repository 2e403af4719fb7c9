// The texture table without a GL context: its rows, loading, paths and the
// small helpers; and the built data set against the table.
#include "archive.h"
#include "game_state.h"
#include "image.h"
#include "../fixtures/solid_jpeg.h"
#include "test_support.h"
#include "texture.h"

#include <GL/gl.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// The row names in id order, split on spaces. player_Kip and weapon_crossbow each name more than
// one row.
static const char kNames[] =
    "null cell1 halfbubble1 player_Kip player_Kip player_Lorivanne board_Jet_1 board_Jet_2 grid1 "
    "bubble2 shield_blank shield_pox shield_colds shield_rash shield_barf shield_fever shield_hair "
    "shield_bleeding thermometer compass1 icon_health icon_pharmacy icon_house zap1 glowspark1 "
    "glowsweep1 weapon_crossbow weapon_wristrocket weapon_sword weapon_missile weapon_crossbow "
    "weapon_crossbow weapon_crossbow screen_brightkite key_controls help_monsters help_setback "
    "help_weapon help_health help_custom circle_r hud_graph text_complete boss1a boss1f boss2a "
    "boss2f boss3a boss3f boss4a boss4f boss5a boss5f boss6a boss6f boss7a boss7f launch_barf "
    "launch_snow launch_fire launch_ball launch_bat launch_dust launch_pox launch_barf "
    "button_big_play button_you_win button_blank button_skinny button_quit button_thanks "
    "button_kite button_options button_help button_fortune button_scores button_1p button_2p "
    "button_back button_play button_easy button_medium button_hard button_body button_board "
    "button_donation button_checkbox qor_logo font2Ar24000";

// A flags value and the inclusive id ranges of the rows that carry it.
struct FlagGroup {
    int flags;
    std::vector<std::pair<int, int>> ranges; // inclusive
};

static const FlagGroup kFlagGroups[] = {
    {0x20b, {{1, 2}, {8, 9}}},
    {0x70, {{3, 3}, {19, 19}, {34, 38}, {65, 66}, {87, 87}}},
    {0x170, {{4, 5}}},
    {0x78, {{6, 7}, {10, 17}, {43, 64}}},
    {0xf0, {{18, 18}}},
    {0xe8, {{20, 22}}},
    {0x26b, {{23, 32}}},
    {0x800, {{33, 33}}},
    {0x60, {{39, 39}}},
    {0x203, {{40, 40}}},
    {0x403, {{41, 41}}},
    {0x263, {{42, 42}}},
    {0x461, {{67, 79}, {85, 86}}},
    {0x870, {{80, 82}}},
    {0x469, {{83, 84}}},
    {0x46b, {{88, 88}}},
    {0x860, {{89, 118}}},
};

// Rows beyond the listed names are padded with "blsnk_flag" up to 119.
static std::vector<std::string> ExpectedNames()
{
    std::vector<std::string> names;
    std::istringstream words(kNames);
    std::string word;
    while (words >> word)
        names.push_back(word);
    while (names.size() < 119)
        names.push_back("blsnk_flag");
    return names;
}

static std::vector<int> ExpectedFlags()
{
    // -1 marks a row that no group has listed yet. Such a row would then fail the flags check, and
    // a row listed twice fails here.
    std::vector<int> flags(119, -1);
    flags[0] = 0;
    for (const FlagGroup& group : kFlagGroups)
        for (auto range : group.ranges)
            for (int id = range.first; id <= range.second; id++) {
                EXPECT_EQ(flags[id], -1) << "row " << id << " listed twice";
                flags[id] = group.flags;
            }
    return flags;
}

// Each test starts from the game's state at load.
using TextureTable = GameStateTest;

TEST_F(TextureTable, RowsHoldTheirNamesAndFlags)
{
    std::vector<std::string> names = ExpectedNames();
    std::vector<int> flags = ExpectedFlags();
    ASSERT_EQ(names.size(), 119u);
    for (int id = 0; id < 119; id++) {
        const TextureEntry& row = gTextureTable[id];
        // At load every row's id equals its index, and nothing has pixels or a GL name yet.
        EXPECT_EQ(row.id, id);
        ASSERT_NE(row.name, nullptr) << id;
        EXPECT_STREQ(row.name, names[id].c_str()) << id;
        EXPECT_EQ(row.flags, flags[id]) << id;
        EXPECT_EQ(row.pixels, nullptr) << id;
        EXPECT_EQ(row.glName, 0u) << id;
    }
    // A null name at row 119 ends the table.
    EXPECT_EQ(gTextureTable[119].name, nullptr);
}

TEST_F(TextureTable, InfoForKnownAndUnknownIds)
{
    const char* name = "x";
    int width = 5, height = 5;
    // A known id returns true and its name. Width and height come back 0 because nothing is loaded
    // yet.
    EXPECT_TRUE(GetTextureInfo(0, &name, &width, &height));
    EXPECT_STREQ(name, "null");
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(GetTextureInfo(118, &name, nullptr, nullptr));
    EXPECT_STREQ(name, "blsnk_flag");
    for (int id : {-1, 119, 1000}) {
        name = "x";
        width = height = 5;
        // An unknown id returns false and clears each output it is given: name to null, sizes to
        // 0.
        EXPECT_FALSE(GetTextureInfo(id, &name, &width, &height)) << id;
        EXPECT_EQ(name, nullptr);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
    // All-null outputs are accepted too.
    EXPECT_FALSE(GetTextureInfo(-1, nullptr, nullptr, nullptr));
}

TEST_F(TextureTable, PathsAreBoundedAndLongNamesRefused)
{
    char out[256];
    ASSERT_TRUE(BuildTexturePath("cell1", out));
    EXPECT_STREQ(out, "textures/cell1.tga");
    // "textures/" (9) + 242 + ".tga" (4) = 255 characters, plus the terminator, fills the 256
    // bytes exactly.
    std::string longest(242, 'n');
    ASSERT_TRUE(BuildTexturePath(longest.c_str(), out));
    EXPECT_EQ(strlen(out), 255u);
    std::string tooLong(243, 'n');
    EXPECT_FALSE(BuildTexturePath(tooLong.c_str(), out));
    // A refused path leaves the output as an empty string.
    EXPECT_STREQ(out, "");
    ASSERT_TRUE(BuildTextureMipPath("cell1", 3, out));
    EXPECT_STREQ(out, "textures/cell1_mip3.tga");
    // The mip path is 5 characters longer ("_mip3"), so the 242-character name no longer fits.
    EXPECT_FALSE(BuildTextureMipPath(longest.c_str(), 3, out));
}

TEST_F(TextureTable, LoadFillsRowsWithPicturesAndLeavesTheRestSilently)
{
    TempDir dir(true);
    // The pictures are written under a relative "textures" folder, which is where LoadAllTextures
    // looks for them.
    mkdir("textures", 0755);
    WriteWholeFile("textures/cell1.jpg", SolidJpeg(16, 8, 180, 40, 40));
    WriteWholeFile("textures/null.jpg", SolidJpeg(8, 8, 1, 1, 1));
    WriteWholeFile("textures/qor_logo.jpg", SolidJpeg(32, 32, 10, 20, 30));
    WriteWholeFile("textures/qor_logo_mask.jpg", SolidJpeg(32, 32, 0, 0, 0));
    // A name of 242 characters loads; one of 243 is refused even with its file.
    std::string fits(242, 'f'), tooLong(243, 'g');
    WriteWholeFile("textures/" + fits + ".jpg", SolidJpeg(8, 8, 9, 9, 9));
    WriteWholeFile("textures/" + tooLong + ".jpg", SolidJpeg(8, 8, 9, 9, 9));
    gTextureTable[70].name = fits.c_str();
    gTextureTable[71].name = tooLong.c_str();
    // The preset width must survive, showing that a refused row is left untouched.
    gTextureTable[71].width = 12;
    // A row that already has pixels is skipped.
    unsigned char* kept = (unsigned char*)malloc(4);
    gTextureTable[2].pixels = kept;

    testing::internal::CaptureStdout();
    LoadAllTextures();
    // Rows with no file are skipped without printing anything.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Row 0 stays empty even though a null.jpg exists.
    EXPECT_EQ(gTextureTable[0].pixels, nullptr);
    EXPECT_EQ(gTextureTable[2].pixels, kept);
    const TextureEntry& cell = gTextureTable[1];
    ASSERT_NE(cell.pixels, nullptr);
    EXPECT_EQ(cell.width, 16);
    EXPECT_EQ(cell.height, 8);
    EXPECT_EQ(cell.components, 4);
    // 0x20b: white, alpha from red.
    EXPECT_EQ(cell.pixels[0], 255);
    EXPECT_EQ(cell.pixels[1], 255);
    EXPECT_NEAR(cell.pixels[3], 180, 6);
    const TextureEntry& logo = gTextureTable[87];
    ASSERT_NE(logo.pixels, nullptr); // 0x70: masked
    EXPECT_NEAR(logo.pixels[3], 0, 6);
    EXPECT_NE(gTextureTable[70].pixels, nullptr);
    EXPECT_EQ(gTextureTable[71].pixels, nullptr);
    EXPECT_EQ(gTextureTable[71].width, 12);
    // Every other row has no file and stays empty.
    for (int id = 3; id < 119; id++)
        if (id != 70 && id != 87) {
            EXPECT_EQ(gTextureTable[id].pixels, nullptr) << id;
        }
    // After loading, the highest id is the table's last row, 118.
    EXPECT_EQ(gHighestTextureId, 118);
}

// The longest name a row takes: its picture's path just fits the row's 256
// bytes, and its mask (9 characters longer, as "_mask.jpg" replaces ".jpg")
// is found all the same. A rider's row takes masks.
TEST_F(TextureTable, TheLongestNameLoadsWithItsMask)
{
    TempDir dir(true);
    mkdir("textures", 0755);
    std::string longest = "player_" + std::string(kMaxTextureNameLength - 7, 'm');
    WriteWholeFile("textures/" + longest + ".jpg", SolidJpeg(8, 8, 200, 100, 50));
    WriteWholeFile("textures/" + longest + "_mask.jpg", SolidJpeg(8, 8, 90, 90, 90));
    // SetTextureFile loads row 4 at once. Row 4 carries 0x170, which has bit 0x10, the bit the
    // data-set test ties to a mask.
    SetTextureFile(4, longest.c_str());
    ASSERT_NE(gTextureTable[4].pixels, nullptr);
    EXPECT_NEAR(gTextureTable[4].pixels[0], 200, 6);
    EXPECT_NEAR(gTextureTable[4].pixels[3], 90, 6) << "the mask's red as alpha";
    // The test frees the buffer itself so no pixels carry over to the next test.
    free(gTextureTable[4].pixels);
    gTextureTable[4].pixels = nullptr;
}

TEST_F(TextureTable, InternalFormatsByFlags)
{
    struct Case {
        int flags, format;
    } cases[] = {
        {0x20b, GL_ALPHA4}, {0x70, GL_RGBA4},  {0x403, GL_ALPHA8}, {0x461, GL_ALPHA8},
        {0x870, GL_RGB8},   {0x860, GL_RGB8},  {0x800, GL_RGB8},   {0xe00, GL_RGB8},
        {0x600, GL_ALPHA8}, {0x0, GL_RGBA4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureInternalFormat(c.flags), c.format) << std::hex << c.flags;
}

TEST_F(TextureTable, UncalledHelpersFindAndWrap)
{
    // The lookup is case-sensitive and returns the first matching row: player_Kip gives 3, not 4,
    // and weapon_crossbow gives 26. An unknown name gives 0, the null row.
    EXPECT_EQ(FindTextureByName("cell1"), 1);
    EXPECT_EQ(FindTextureByName("player_Kip"), 3);
    EXPECT_EQ(FindTextureByName("weapon_crossbow"), 26);
    EXPECT_EQ(FindTextureByName("Cell1"), 0);
    EXPECT_EQ(FindTextureByName("nothing"), 0);

    gHighestTextureId = 118;
    struct Case {
        int id, offset, result;
    } cases[] = {{5, 3, 8},     {118, 1, 0},   {0, -1, 118},  {5, 200, 86},
                 {3, -240, 1},  {0, 2000000000, 2000000000 % 119}, {-2000000000, -2000000000, 0}};
    for (const Case& c : cases) {
        // The sum is taken in 64 bits, so even -4000000000 wraps into [0, 118]. Example: 3 - 240 =
        // -237, and -237 % 119 = -118, then +119 = 1.
        int64_t expected = ((int64_t)c.id + c.offset) % 119;
        if (expected < 0)
            expected += 119;
        EXPECT_EQ(WrapTextureId(c.id, c.offset), (int)expected) << c.id << " " << c.offset;
        // The listed result is checked only for ids above -1000. The overflow case is checked
        // against the 64-bit formula alone.
        if (c.id > -1000) {
            EXPECT_EQ(WrapTextureId(c.id, c.offset), c.result) << c.id << " " << c.offset;
        }
    }
    gHighestTextureId = 0;
    // With the highest id at 0, every wrap gives 0.
    EXPECT_EQ(WrapTextureId(7, 3), 0);
}

// The built data set: skipped until a generator has listed pictures.
static bool PicturesAreBuilt(std::string* why)
{
    std::string manifests = std::string(KIPS_DATA_DIR) + "/manifests";
    DIR* dir = opendir(manifests.c_str());
    if (!dir) {
        *why = "no manifests in " + manifests + " yet: the picture generator has not run";
        return false;
    }
    bool found = false;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // The size check of 5 skips a name that is only ".txt".
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".txt") != 0)
            continue;
        std::istringstream lines(ReadWholeFile(manifests + "/" + name));
        std::string line;
        while (std::getline(lines, line))
            if (line.compare(0, 9, "textures/") == 0 && line.find(".jpg\t") != std::string::npos)
                found = true;
    }
    closedir(dir);
    if (!found)
        *why = "no picture manifest in " + manifests + " yet: the picture generator has not run";
    return found;
}

// Loads the built data.vrx from a folder holding nothing else, so that no
// loose file can stand in for a missing entry.
class DataSet : public GameStateTest {
protected:
    void SetUp() override
    {
        std::string why;
        // Without a listed picture the fixture skips, giving the reason, instead of failing.
        if (!PicturesAreBuilt(&why))
            GTEST_SKIP() << why;
        std::string archive = std::string(KIPS_GAME_DIR) + "/data.vrx";
        ASSERT_TRUE(FileExists(archive)) << archive;
        // dir_ is built before SetUp runs, so the link to data.vrx lands in the fresh folder and
        // is the only file there.
        ASSERT_EQ(symlink(archive.c_str(), "data.vrx"), 0);
        LoadDataArchive();
        ASSERT_NE(gDataArchive, nullptr);
    }
    TempDir dir_{true};
};

TEST_F(DataSet, EveryPictureTheTableNamesIsInTheArchive)
{
    // Row 0 is left out. Every other row needs its .jpg in the archive, and a row with bit 0x10
    // also needs its _mask.jpg.
    for (int id = 1; id < 119; id++) {
        const TextureEntry& row = gTextureTable[id];
        std::string base = std::string("textures/") + row.name;
        EXPECT_NE(FindArchiveEntry((base + ".jpg").c_str(), nullptr), nullptr) << id << " " << base;
        if (row.flags & 0x10) {
            EXPECT_NE(FindArchiveEntry((base + "_mask.jpg").c_str(), nullptr), nullptr)
                << id << " " << base << "_mask";
        }
    }
}

TEST_F(DataSet, LoadingTheTableGivesEveryRowPixels)
{
    testing::internal::CaptureStdout();
    LoadAllTextures();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Loaded only from the archive, each row 1 to 118 must end with pixels and a positive size,
    // with nothing printed.
    for (int id = 1; id < 119; id++) {
        const TextureEntry& row = gTextureTable[id];
        EXPECT_NE(row.pixels, nullptr) << id << " " << row.name;
        EXPECT_GT(row.width, 0) << id;
        EXPECT_GT(row.height, 0) << id;
    }
}
