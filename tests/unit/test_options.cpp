#include "game_state.h"
#include "options.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// The options at their defaults before every test of the file's handling.
class OptionFiles : public GameStateTest {
protected:
    void SetUp() override { ResetDefaults(); }
};

TEST_F(OptionFiles, OnlyAFileThatCanBeReadAndWrittenIsReplaced)
{
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0); // the player's own folder
    struct Case {
        const char* folder;
        mode_t mode;
        bool replaced;
        mode_t folderMode; // after the file is made
    } cases[] = {
        {"readonly", 0444, false, 0755},
        {"unreadable", 0000, false, 0755},
        {"writeonly", 0200, false, 0755}, // settings never read are not lost to the defaults
        {"plain", 0644, true, 0755},
        {"locked", 0644, true, 0555}, // a folder that takes no new file: written in place
    };
    // The start-up's read and write, run as a player, in each folder.
    int result = RunAsOrdinaryUser([&] {
        for (const Case& c : cases) {
            std::string folder = dir.file(c.folder);
            if (mkdir(folder.c_str(), 0755) != 0 || chdir(folder.c_str()) != 0)
                return 1;
            WriteWholeFile("options.txt", "gOptionWaves = 0\n");
            if (chmod("options.txt", c.mode) != 0 || chmod(".", c.folderMode) != 0)
                return 2;
            ResetDefaults();
            ReadOptions();
            WriteOptions();
        }
        return 0;
    });
    ASSERT_EQ(result, 0);
    for (const Case& c : cases) {
        std::string folder = dir.file(c.folder);
        struct stat info;
        ASSERT_EQ(stat((folder + "/options.txt").c_str(), &info), 0) << c.folder;
        EXPECT_EQ(info.st_mode & 07777, c.mode) << c.folder;
        std::string text = ReadWholeFile(folder + "/options.txt");
        if (c.replaced) {
            std::string rewritten = kDefaultFile;
            rewritten.replace(rewritten.find("gOptionWaves = 1"), 16, "gOptionWaves = 0");
            EXPECT_EQ(text, rewritten) << c.folder;
        } else {
            EXPECT_EQ(text, "gOptionWaves = 0\n") << c.folder;
        }
        EXPECT_EQ(ListFolder(folder), "options.txt\n") << c.folder; // no temporary file
        chmod(folder.c_str(), 0755);
    }
}

// Read only: a link to an endless device of the machine reads as missing.
TEST_F(OptionFiles, ALinkToAnEndlessDeviceReadsAsMissing)
{
    TempDir dir;
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.txt").c_str()), 0);
    ReadOptionsFrom(dir.file("zero.txt").c_str());
    ExpectOptions({0, 0, 1, 1, 1, 1, "English"}, "zero.txt");
}

// Read and written: what is not a regular file, made in this folder (so that
// a slip in the writer harms nothing outside it), also behind a link.
TEST_F(OptionFiles, SpecialFilesReadAsMissingAndAreNotReplaced)
{
    TempDir dir;
    ExpectSpecialFilesLeftAlone(
        dir.path(),
        [](const std::string& path) {
            ReadOptionsFrom(path.c_str());
            ExpectOptions({0, 0, 1, 1, 1, 1, "English"}, path);
        },
        [](const std::string& path) { return WriteOptionsTo(path.c_str()); });
}

// A huge options file (here 4 GB, sparse) is read no further than a size far
// beyond any the game writes; what lies past it is ignored, a line across it
// too, and the file is then rewritten in its few lines.
TEST_F(OptionFiles, AHugeFileIsReadOnlyAsFarAsTheGameCouldHaveWrittenIt)
{
    TempDir dir;
    const std::string path = dir.file("options.txt");
    WriteWholeFile(path, "gOptionWaves = 0\n");
    // The mip-map line starts 10 bytes before the end of what is read.
    ASSERT_TRUE(WriteFarIntoSparseFile(path, (1L << 20) - 11, "\ngOptionMipMap = 1\ngOptionVoicesOn = 0\n", 4LL << 30));
    ReadOptionsFrom(path.c_str());
    ExpectOptions({0, 0, 1, 1, 0, 1, "English"}, "huge");
    ASSERT_TRUE(WriteOptionsTo(path.c_str()));
    std::string rewritten = kDefaultFile;
    rewritten.replace(rewritten.find("gOptionWaves = 1"), 16, "gOptionWaves = 0");
    EXPECT_EQ(ReadWholeFile(path), rewritten);
}
