#include "game_state.h"
#include "options.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

// Each test starts from the game's state at load.
using Options = GameStateTest;

namespace {

struct OptionValues {
    int window, mipMap, effects, voices, waves, autoSave;
    std::string language;
};

OptionValues Current()
{
    return {gOptionLaunchInWindow, gOptionMipMap, gOptionSoundEffectsOn, gOptionVoicesOn,
            gOptionWaves, gOptionAutoSave, gOptionLanguage};
}

void ExpectOptions(const OptionValues& want, const std::string& label)
{
    OptionValues got = Current();
    EXPECT_EQ(got.window, want.window) << label;
    EXPECT_EQ(got.mipMap, want.mipMap) << label;
    EXPECT_EQ(got.effects, want.effects) << label;
    EXPECT_EQ(got.voices, want.voices) << label;
    EXPECT_EQ(got.waves, want.waves) << label;
    EXPECT_EQ(got.autoSave, want.autoSave) << label;
    EXPECT_EQ(got.language, want.language) << label;
}

void ResetDefaults()
{
    gOptionLaunchInWindow = 0;
    gOptionMipMap = 0;
    gOptionSoundEffectsOn = 1;
    gOptionVoicesOn = 1;
    gOptionWaves = 1;
    gOptionAutoSave = 1;
    snprintf(gOptionLanguage, sizeof gOptionLanguage, "%s", "English");
}

const char kDefaultFile[] =
    "This is the options file for Kip's game!\n"
    "To change these values, use the checkbubbles in the game.\n"
    "\n"
    "gOptionLaunchInWindow = 0\n"
    "gOptionMipMap = 0\n"
    "gOptionSoundEffectsOn = 1\n"
    "gOptionVoicesOn = 1\n"
    "gOptionWaves = 1\n"
    "gOptionAutoSave = 1\n"
    "gOptionLanguage = English\n";

} // namespace

TEST_F(Options, FilesToOptions)
{
    const OptionValues defaults = {0, 0, 1, 1, 1, 1, "English"};
    std::string longWord(300, 'x');
    struct Case {
        const char* label;
        std::string text;
        OptionValues want;
    } cases[] = {
        {"empty file", "", defaults},
        {"canonical defaults", kDefaultFile, defaults},
        {"waves 7", "gOptionWaves = 7\n", {0, 0, 1, 1, 1, 1, "English"}},
        {"waves off", "gOptionWaves = 0\n", {0, 0, 1, 1, 0, 1, "English"}},
        {"waves -1", "gOptionWaves = 0\ngOptionWaves = -1\n", {0, 0, 1, 1, 1, 1, "English"}},
        {"waves letter", "gOptionWaves = 0\ngOptionWaves = x\n", {0, 0, 1, 1, 0, 1, "English"}},
        {"blanks, no spaces", "   gOptionMipMap=1\n", {0, 1, 1, 1, 1, 1, "English"}},
        {"lower case key", "goptionmipmap = 1\n", defaults},
        {"text after the number", "gOptionLaunchInWindow = 1 please\n", {1, 0, 1, 1, 1, 1, "English"}},
        {"last occurrence wins", "gOptionAutoSave = 0\n\ngOptionAutoSave = 1\ngOptionAutoSave = 0\n",
         {0, 0, 1, 1, 1, 0, "English"}},
        {"empty line between keys", "gOptionVoicesOn = 0\n\ngOptionSoundEffectsOn = 0\n",
         {0, 0, 0, 0, 1, 1, "English"}},
        {"overflowing number", "gOptionVoicesOn = 0\ngOptionVoicesOn = 99999999999999999999\n", defaults},
        {"language two words", "gOptionLanguage = Spanish Castellano\n", {0, 0, 1, 1, 1, 1, "Spanish"}},
        {"language cut to 255", "gOptionLanguage = " + longWord + "\n",
         {0, 0, 1, 1, 1, 1, std::string(255, 'x')}},
        {"language without a word", "gOptionLanguage = \n", defaults},
        {"no final line end", "gOptionMipMap = 1", {0, 1, 1, 1, 1, 1, "English"}},
        {"misspelled key", "gOptionMipMaps = 1\n", defaults},
    };
    for (const Case& c : cases) {
        ResetDefaults();
        TempDir dir;
        WriteWholeFile(dir.file("options.txt"), c.text);
        ReadOptionsFrom(dir.file("options.txt").c_str());
        ExpectOptions(c.want, c.label);
    }
}

TEST_F(Options, LongLineIsReadInPieces)
{
    // A 2047-character piece ends inside the padding; the key on the rest of
    // the line then stands at the start of its own piece.
    std::string line = std::string(2047, ' ') + "gOptionMipMap = 1\n";
    ResetDefaults();
    TempDir dir;
    WriteWholeFile(dir.file("options.txt"), line);
    ReadOptionsFrom(dir.file("options.txt").c_str());
    EXPECT_EQ(gOptionMipMap, 1);
}

TEST_F(Options, MissingFileKeepsEveryValue)
{
    ResetDefaults();
    gOptionWaves = 0;
    TempDir dir;
    ReadOptionsFrom(dir.file("options.txt").c_str());
    EXPECT_EQ(gOptionWaves, 0);
    EXPECT_EQ(std::string(gOptionLanguage), "English");
}

TEST_F(Options, WritesTheCanonicalBytes)
{
    ResetDefaults();
    TempDir dir;
    ASSERT_TRUE(WriteOptionsTo(dir.file("options.txt").c_str()));
    EXPECT_EQ(ReadWholeFile(dir.file("options.txt")), kDefaultFile);

    gOptionLaunchInWindow = 1;
    gOptionWaves = 0;
    snprintf(gOptionLanguage, sizeof gOptionLanguage, "%s", "Fran\xe7" "ais");
    ASSERT_TRUE(WriteOptionsTo(dir.file("options.txt").c_str()));
    std::string text = ReadWholeFile(dir.file("options.txt"));
    EXPECT_NE(text.find("gOptionLaunchInWindow = 1\n"), std::string::npos);
    EXPECT_NE(text.find("gOptionWaves = 0\n"), std::string::npos);
    EXPECT_NE(text.find("gOptionLanguage = Fran\xe7" "ais\n"), std::string::npos);

    // And it reads back to the same options.
    ResetDefaults();
    ReadOptionsFrom(dir.file("options.txt").c_str());
    ExpectOptions({1, 0, 1, 1, 0, 1, "Fran\xe7" "ais"}, "round trip");
}

TEST_F(Options, FailedWriteKeepsTheOldFile)
{
    ResetDefaults();
    TempDir dir;
    std::string sub = dir.file("locked");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    std::string path = sub + "/options.txt";
    WriteWholeFile(path, "gOptionWaves = 0\n");
    // Renaming onto a non-empty folder fails, even for root.
    std::string blocker = sub + "/blocked.txt";
    ASSERT_EQ(mkdir(blocker.c_str(), 0755), 0);
    WriteWholeFile(blocker + "/keep", "x");
    EXPECT_FALSE(WriteOptionsTo(blocker.c_str()));
    EXPECT_EQ(ReadWholeFile(blocker + "/keep"), "x");
    // No temporary file is left behind.
    std::string listing;
    FILE* ls = popen(("ls -A '" + sub + "'").c_str(), "r");
    char buffer[256];
    while (fgets(buffer, sizeof buffer, ls))
        listing += buffer;
    pclose(ls);
    EXPECT_EQ(listing, "blocked.txt\noptions.txt\n");
    // A folder that does not exist: nothing is written, the old file stays.
    EXPECT_FALSE(WriteOptionsTo((sub + "/missing/options.txt").c_str()));
    EXPECT_EQ(ReadWholeFile(path), "gOptionWaves = 0\n");
}
