// The save file: its canonical text, the check against tampering, the
// version test, bounded reading of damaged files, storing the game in
// progress in slot 0 and continuing it.
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "level_records.h"
#include "menu.h"
#include "picture_catalogue.h"
#include "player.h"
#include "atomic_file.h"
#include "options.h"
#include "save_games.h"
#include "startup.h"
#include "test_support.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <string>

// Each test starts from the game's state at load.
using SaveGamesTest = GameStateTest;

namespace {

const char kEmptyFile[] =
    "This is the save file for Kip's game!\n\n\n"
    "version = 333572\n"
    "numSaves = 4\n"
    "sPlayers = 0 0 0 0\n"
    "sDiff = 0 0 0 0\n"
    "sPName1 = none none none none\n"
    "sPName2 = none none none none\n"
    "sBName1 = none none none none\n"
    "sBName2 = none none none none\n"
    "sShields = 0000000 0000000 0000000 0000000\n"
    "sCount = 0 0 0 0\n"
    "sPlayTime = 0 0 0 0\n";

std::string CheckLine(int32_t check)
{
    std::string c = std::to_string(check);
    return "sCheck = " + c + " " + c + " " + c + " " + c + "\n";
}

// An empty slot as the missing-file defaults make it.
int32_t EmptySlotCheck()
{
    SaveSlot s{};
    strcpy(s.shields, "0000000");
    return SaveSlotCheck(&s);
}

// A file as the game writes it from the given slot 0 (slots 1 to 3 empty).
std::string FileWithSlot0(const SaveSlot& slot0, const std::string& path)
{
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom("/nonexistent/savegames.txt");
    gSaveGames.slots[0] = slot0;
    EXPECT_TRUE(WriteSaveGamesTo(path.c_str()));
    return ReadWholeFile(path);
}

SaveSlot GameSlot(int players, int diff, const char* shields)
{
    SaveSlot s{};
    s.players = players;
    s.diff = diff;
    strcpy(s.shields, shields);
    strcpy(s.pName1, "player_Lorivanne");
    strcpy(s.pName2, "player_Kip");
    strcpy(s.bName1, "board_Jet_2");
    strcpy(s.bName2, "board_Jet_1");
    return s;
}

void MakeGameObjects()
{
    gField = new CellField(200, 200);
    gPlayer1 = new Player;
    gPlayer1->index = 0;
    gPlayer2 = new Player;
    gPlayer2->index = 1;
    for (Player* p : {gPlayer1, gPlayer2})
        p->imageIndex = p->boardIndex = p->index;
    gMenu = new Menu; // its catalogues start with the four built-in pictures
}

} // namespace

TEST_F(SaveGamesTest, WithoutAFileTheWrittenFileHoldsFourEmptySlots)
{
    TempDir dir;
    ReadSaveGamesFrom(dir.file("savegames.txt").c_str());
    ASSERT_TRUE(WriteSaveGamesTo(dir.file("savegames.txt").c_str()));
    EXPECT_EQ(ReadWholeFile(dir.file("savegames.txt")), kEmptyFile + CheckLine(EmptySlotCheck()));
    // Read back, the file changes nothing.
    SaveGames before = gSaveGames;
    ReadSaveGamesFrom(dir.file("savegames.txt").c_str());
    EXPECT_EQ(memcmp(&before, &gSaveGames, sizeof before), 0);
}

TEST_F(SaveGamesTest, TheCheckCoversPlayersDifficultyShieldsCountAndPlayTimeButNotNames)
{
    SaveSlot base = GameSlot(1, 2, "1230000");
    int32_t check = SaveSlotCheck(&base);
    SaveSlot s = base;
    strcpy(s.pName1, "someone_else");
    EXPECT_EQ(SaveSlotCheck(&s), check);
    for (int field = 0; field < 4 + 7; field++) {
        s = base;
        switch (field) {
        case 0: s.players = 2; break;
        case 1: s.diff = 1; break;
        case 2: s.count = 1; break;
        case 3: s.playTime = 1.0f; break;
        default: s.shields[field - 4] = s.shields[field - 4] == '0' ? '4' : '0'; break;
        }
        EXPECT_NE(SaveSlotCheck(&s), check) << field;
    }
    // Extreme values neither overflow nor trap.
    s = base;
    s.players = INT32_MAX;
    s.count = INT32_MAX;
    s.playTime = 3.0e9f;
    SaveSlotCheck(&s);
    s.playTime = -3.0e38f;
    SaveSlotCheck(&s);
}

TEST_F(SaveGamesTest, ASlotOfTheGameRoundTrips)
{
    TempDir dir;
    std::string path = dir.file("savegames.txt");
    SaveSlot slot = GameSlot(2, 1, "3100000");
    FileWithSlot0(slot, path);
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(path.c_str());
    const SaveSlot& s = gSaveGames.slots[0];
    EXPECT_EQ(gSaveGames.version, kSaveVersion);
    EXPECT_EQ(s.players, 2);
    EXPECT_EQ(s.diff, 1);
    EXPECT_STREQ(s.shields, "3100000");
    EXPECT_STREQ(s.pName1, "player_Lorivanne");
    EXPECT_STREQ(s.bName2, "board_Jet_1");
    EXPECT_EQ(s.check, SaveSlotCheck(&s));
    EXPECT_EQ(gSaveGames.slots[1].players, 0);
    EXPECT_STREQ(gSaveGames.slots[1].pName1, "none");
}

TEST_F(SaveGamesTest, AChangedShieldDigitEmptiesOnlyThatSlot)
{
    TempDir dir;
    std::string path = dir.file("savegames.txt");
    std::string text = FileWithSlot0(GameSlot(1, 0, "1200000"), path);
    size_t at = text.find("sShields = 1200000");
    ASSERT_NE(at, std::string::npos);
    text[at + strlen("sShields = ") + 2] = '3'; // 1230000 by hand
    WriteWholeFile(path, text);

    // As at start: slots all zero before the read.
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(path.c_str());
    EXPECT_EQ(gSaveGames.slots[0].players, 0);
    EXPECT_STREQ(gSaveGames.slots[0].shields, "");
    for (int i = 1; i < kSaveSlots; i++) {
        EXPECT_STREQ(gSaveGames.slots[i].pName1, "none") << i;
        EXPECT_STREQ(gSaveGames.slots[i].shields, "0000000") << i;
    }
}

TEST_F(SaveGamesTest, AnotherVersionKeepsEverythingAsBeforeAndIsRewrittenInTheCurrentOne)
{
    TempDir dir;
    std::string path = dir.file("savegames.txt");
    std::string text = FileWithSlot0(GameSlot(1, 0, "1000000"), path);
    size_t at = text.find("333572");
    text.replace(at, 6, "333571");
    WriteWholeFile(path, text);
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(path.c_str());
    for (const SaveSlot& s : gSaveGames.slots) {
        EXPECT_EQ(s.players, 0);
        EXPECT_STREQ(s.pName1, "");
    }
    ASSERT_TRUE(WriteSaveGamesTo(path.c_str()));
    std::string rewritten = ReadWholeFile(path);
    EXPECT_NE(rewritten.find("version = 333572\nnumSaves = 4\n"), std::string::npos);
    EXPECT_NE(rewritten.find("sPName1 =    \n"), std::string::npos); // four empty names

    // A file without a version line at all is treated the same.
    WriteWholeFile(path, "sPlayers = 1 1 1 1\n");
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(path.c_str());
    EXPECT_EQ(gSaveGames.slots[0].players, 0);
}

TEST_F(SaveGamesTest, ValuesOutsideTheirTablesRejectTheSlotEvenWithAMatchingCheck)
{
    TempDir dir;
    std::string path = dir.file("savegames.txt");
    struct Case {
        int players, diff;
        bool kept;
    } cases[] = {
        {1, 0, true}, {2, 2, true}, {0, 0, true}, {3, 0, false}, {-1, 0, false},
        {1, 3, false}, {1, -2, false}, {INT32_MAX, 1, false},
    };
    for (const Case& c : cases) {
        SaveSlot slot = GameSlot(c.players, c.diff, "0000000");
        FileWithSlot0(slot, path); // the check is written to match
        gSaveGames = SaveGames{};
        ReadSaveGamesFrom(path.c_str());
        EXPECT_EQ(gSaveGames.slots[0].players, c.kept ? c.players : 0) << c.players << " " << c.diff;
        EXPECT_EQ(gSaveGames.slots[0].diff, c.kept ? c.diff : 0) << c.players << " " << c.diff;
    }
}

TEST_F(SaveGamesTest, DamagedLinesAreReadWithinTheirBounds)
{
    TempDir dir;
    std::string path = dir.file("savegames.txt");
    std::string longName(300, 'n');
    std::string longLine = "sBName2 = " + std::string(5000, 'x') + "\n";
    WriteWholeFile(path, "version = 333572\n"
                         "sPlayers = 99999999999999999999 -99999999999999999999 2x 7\n"
                         "sPName1 = " + longName + " second\n"
                         "sShields = 12345678901234 1\n"
                         "sPName2 =\n" + longLine +
                         "sCount = \n"
                         "   sDiff   =   1 2\n"
                         "sPlayTimeX = 5 5 5 5\n" +
                         std::string("\0\0garbage\n", 10));
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(path.c_str());
    // Every slot failed its check and fell back to zero.
    for (const SaveSlot& s : gSaveGames.slots) {
        EXPECT_EQ(s.players, 0);
        EXPECT_LT(strnlen(s.pName1, kSaveNameSize), (size_t)kSaveNameSize);
    }

    // The same words in a slot whose check matches are kept, cut to size:
    // a word of 300 characters becomes its first 255 and the next word is
    // the next slot's.
    SaveSlot slot{};
    slot.players = 1;
    strcpy(slot.shields, "1234567");
    std::string text = FileWithSlot0(slot, path);
    size_t at = text.find("sPName1 = ");
    size_t end = text.find('\n', at);
    text.replace(at, end - at, "sPName1 = " + longName + " second");
    at = text.find("sShields = ");
    end = text.find(' ', at + 11);
    text.replace(at, end - at, "sShields = 1234567890");
    WriteWholeFile(path, text);
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(path.c_str());
    EXPECT_EQ(gSaveGames.slots[0].players, 1);
    EXPECT_EQ(std::string(gSaveGames.slots[0].pName1), longName.substr(0, 255));
    EXPECT_STREQ(gSaveGames.slots[0].shields, "1234567");
    EXPECT_STREQ(gSaveGames.slots[1].pName1, "second");
}

// An empty save table before every test of the file's handling.
class SaveFiles : public GameStateTest {
protected:
    void SetUp() override { gSaveGames = SaveGames{}; }
};

TEST_F(SaveFiles, ASaveFileThatCannotBeReadOrWrittenIsNotReplaced)
{
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0); // the player's own folder
    gSaveGames = SaveGames{};
    const std::string saved = FileWithSlot0(GameSlot(2, 1, "1200000"), dir.file("saved.txt"));
    struct Case {
        const char* folder;
        mode_t mode;
        bool replaced;
    } cases[] = {
        {"readonly", 0444, false},
        {"unreadable", 0000, false},
        {"writeonly", 0200, false}, // its games were never read: they stay
        {"plain", 0644, true},
    };
    // The start-up's read and write, run as a player, in each folder.
    int result = RunAsOrdinaryUser([&] {
        for (const Case& c : cases) {
            std::string folder = dir.file(c.folder);
            if (mkdir(folder.c_str(), 0755) != 0 || chdir(folder.c_str()) != 0)
                return 1;
            WriteWholeFile("savegames.txt", saved);
            if (chmod("savegames.txt", c.mode) != 0)
                return 2;
            gSaveGames = SaveGames{};
            ReadSaveGames();
            WriteSaveGames();
        }
        return 0;
    });
    ASSERT_EQ(result, 0);
    for (const Case& c : cases) {
        std::string folder = dir.file(c.folder);
        struct stat info;
        ASSERT_EQ(stat((folder + "/savegames.txt").c_str(), &info), 0) << c.folder;
        EXPECT_EQ(info.st_mode & 07777, c.mode) << c.folder;
        // Rewritten, a readable file holds the same game in the same words.
        EXPECT_EQ(ReadWholeFile(folder + "/savegames.txt"), saved) << c.folder;
        EXPECT_EQ(ListFolder(folder), "savegames.txt\n") << c.folder; // no temporary file
    }
    // The written file went through the writer (and so was replaced).
    EXPECT_NE(ReadWholeFile(dir.file("plain/savegames.txt")).find("sPlayers = 2 0 0 0"), std::string::npos);
}

// Read as missing files: the missing-file defaults.
static void ExpectEmptyAfterReading(const std::string& path)
{
    gSaveGames = SaveGames{};
    gSaveGames.slots[0].players = 2;
    ReadSaveGamesFrom(path.c_str());
    EXPECT_EQ(gSaveGames.version, kSaveVersion) << path;
    EXPECT_EQ(gSaveGames.slots[0].players, 0) << path;
    EXPECT_STREQ(gSaveGames.slots[0].pName1, "none") << path;
}

// Read only: a link to an endless device of the machine reads as missing.
TEST_F(SaveFiles, ALinkToAnEndlessDeviceReadsAsMissing)
{
    TempDir dir;
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.txt").c_str()), 0);
    ExpectEmptyAfterReading(dir.file("zero.txt"));
}

// Read and written: what is not a regular file, made in this folder (so that
// a slip in the writer harms nothing outside it), also behind a link.
TEST_F(SaveFiles, SpecialFilesReadAsMissingAndAreNotReplaced)
{
    TempDir dir;
    ExpectSpecialFilesLeftAlone(dir.path(), ExpectEmptyAfterReading,
                                [](const std::string& path) { return WriteSaveGamesTo(path.c_str()); });
}

// A huge save file (here 4 GB, sparse) is read no further than a size far
// beyond any the game writes: the game at its start is continued, and a line
// past that size, which would have made the whole file another version's,
// is ignored.
TEST_F(SaveFiles, AHugeFileIsReadOnlyAsFarAsTheGameCouldHaveWrittenIt)
{
    TempDir dir;
    const std::string path = dir.file("savegames.txt");
    FileWithSlot0(GameSlot(2, 1, "1200000"), path);
    ASSERT_TRUE(WriteFarIntoSparseFile(path, 1L << 20, "\nversion = 1\n", 4LL << 30)); // just past what is read
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(path.c_str());
    EXPECT_EQ(gSaveGames.version, kSaveVersion);
    EXPECT_EQ(gSaveGames.slots[0].players, 2);
    EXPECT_STREQ(gSaveGames.slots[0].shields, "1200000");
}

TEST_F(SaveFiles, ARepeatedShieldsLineLeavesNoHiddenBytes)
{
    TempDir dir;
    // The check of slot 0 is that of the shields "12" with every other byte
    // zero, as the writer keeps the field.
    SaveSlot expected = GameSlot(1, 0, "12");
    std::string file = FileWithSlot0(expected, dir.file("savegames.txt"));
    size_t at = file.find("sShields = ");
    ASSERT_NE(at, std::string::npos);
    file.insert(at, "sShields = 1234567 7654321 0000000 0000000\n");
    WriteWholeFile(dir.file("savegames.txt"), file);
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(dir.file("savegames.txt").c_str());
    const SaveSlot& slot = gSaveGames.slots[0];
    EXPECT_EQ(slot.players, 1); // the check holds: no byte of the first line stayed
    EXPECT_STREQ(slot.shields, "12");
    for (int i = 2; i < 8; i++)
        EXPECT_EQ(slot.shields[i], 0) << i;
}

// Another copy of the game writing both files in place holds them for the
// whole of the start-up's wait: the start-up reads neither and writes neither
// over (their games and settings were never seen); once they are let go, the
// next start-up reads them and writes them back in the game's own form.
TEST_F(SaveFiles, AStartUpWhileAnotherCopyHoldsTheFilesLeavesThemAsTheyAre)
{
    TempDir dir(true);
    const std::string saves = FileWithSlot0(GameSlot(2, 1, "1200000"), dir.file("savegames.txt"));
    const std::string options = "gOptionWaves = 0\n";
    WriteWholeFile("options.txt", options);
    int held[2];
    for (int i = 0; i < 2; i++) {
        held[i] = open(i == 0 ? "options.txt" : "savegames.txt", O_RDWR | O_CLOEXEC);
        ASSERT_GE(held[i], 0);
        ASSERT_EQ(flock(held[i], LOCK_EX | LOCK_NB), 0);
    }
    SetGameFileLockWaitForTesting(50);
    gSaveGames = SaveGames{};
    ReadAndRewriteGameFiles();
    EXPECT_EQ(ReadWholeFile("savegames.txt"), saves);
    EXPECT_EQ(ReadWholeFile("options.txt"), options);
    EXPECT_EQ(gSaveGames.slots[0].players, 0); // nothing to continue in this run
    EXPECT_EQ(gOptionWaves, 1);

    for (int fd : held)
        close(fd);
    ReadAndRewriteGameFiles();
    EXPECT_EQ(gSaveGames.slots[0].players, 2);
    EXPECT_EQ(gOptionWaves, 0);
    EXPECT_EQ(ReadWholeFile("savegames.txt"), saves);
    EXPECT_NE(ReadWholeFile("options.txt").find("This is the options file"), std::string::npos);
}

// Two copies of the game saving at once, as two children of a family do, in
// a folder where the file's group is one the player is not in, so that each
// save is written in place: while a third copy reads the file all the while,
// every save lands whole and every reading finds one copy's game.
TEST_F(SaveFiles, TwoCopiesSavingInPlaceAtOnceKeepTheGame)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file a group its player is not in";
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const std::string path = dir.file("savegames.txt");
    FileWithSlot0(GameSlot(1, 0, "1000000"), path);
    const gid_t kFamily = 4242;
    ASSERT_EQ(chown(path.c_str(), 65534, kFamily), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const int kSaves = 100;
    auto copy = [&](int players) {
        return [&, players] {
            int failed = 0;
            for (int n = 1; n <= kSaves; n++) {
                gSaveGames.slots[0] = GameSlot(players, n % 3, players == 1 ? "1000000" : "1234567");
                if (players == 2) // a longer save: a write over it, or mixed with it, shows
                    snprintf(gSaveGames.slots[0].pName2, kSaveNameSize, "player_%0200d", n);
                failed += !WriteSaveGamesTo(path.c_str());
            }
            WriteWholeFile(dir.file("copy" + std::to_string(players) + ".failed"), std::to_string(failed));
            return 0;
        };
    };
    auto reader = [&] {
        int reads = 0, lost = 0;
        while (reads == 0 || !FileExists(dir.file("copy1.failed")) || !FileExists(dir.file("copy2.failed"))) {
            gSaveGames = SaveGames{};
            ReadSaveGamesFrom(path.c_str());
            const SaveSlot& slot = gSaveGames.slots[0];
            bool whole = (slot.players == 1 && strcmp(slot.shields, "1000000") == 0) ||
                         (slot.players == 2 && strcmp(slot.shields, "1234567") == 0);
            reads++;
            lost += !whole;

        }
        WriteWholeFile(dir.file("reader.counts"), std::to_string(reads) + " " + std::to_string(lost));
        return 0;
    };
    EXPECT_EQ(RunAsOrdinaryUser([&] {
                  return RunTogetherWithin(50, {copy(1), copy(2), reader}) == std::vector<int>({0, 0, 0}) ? 0 : 1;
              }),
              0);
    EXPECT_EQ(ReadWholeFile(dir.file("copy1.failed")), "0");
    EXPECT_EQ(ReadWholeFile(dir.file("copy2.failed")), "0");
    int reads = 0, lost = -1;
    EXPECT_EQ(sscanf(ReadWholeFile(dir.file("reader.counts")).c_str(), "%d %d", &reads, &lost), 2);
    EXPECT_EQ(lost, 0) << "of " << reads << " readings";
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // written in place
    gSaveGames = SaveGames{};
    ReadSaveGamesFrom(path.c_str());
    EXPECT_GT(gSaveGames.slots[0].players, 0);
}

TEST_F(SaveGamesTest, StoringTheGameInProgress)
{
    MakeGameObjects();
    gNumPlayers = 1;
    gDifficulty = 2;
    gPlayer1->imageIndex = 1;
    gPlayer1->boardIndex = 0;
    gPlayer2->imageIndex = 0;
    gPlayer2->boardIndex = 7; // outside the catalogue
    for (int i = 0; i < kShieldSlots; i++)
        gShields[i] = ShieldSlot{10, 0};
    gShields[0] = ShieldSlot{13, 1};
    gShields[1] = ShieldSlot{11, 1};
    gShields[2] = ShieldSlot{99, 1}; // no such shield
    gSaveGames.slots[0].count = 5;
    StoreGameInSlot();
    const SaveSlot& s = gSaveGames.slots[0];
    EXPECT_EQ(s.players, 1);
    EXPECT_EQ(s.diff, 2);
    EXPECT_STREQ(s.pName1, "player_Lorivanne");
    EXPECT_STREQ(s.bName1, "board_Jet_1");
    EXPECT_STREQ(s.pName2, "player_Kip"); // the second rider too, in a one-player game
    EXPECT_STREQ(s.bName2, "none");
    EXPECT_STREQ(s.shields, "3100000");
    EXPECT_EQ(s.count, 5);
}

TEST_F(SaveGamesTest, ContinuingASavedGame)
{
    MakeGameObjects();
    gGameMode = 0;
    gNumPlayers = 1;
    gDifficulty = 0;
    gSaveGames.slots[0] = GameSlot(2, 1, "1230000");
    strcpy(gSaveGames.slots[0].pName2, "player_Gone"); // no longer in the catalogue
    gPlayer2->imageIndex = 5;                          // held inside the catalogue
    RestoreGameFromSlot();
    EXPECT_EQ(gNumPlayers, 2);
    EXPECT_EQ(gDifficulty, 1);
    EXPECT_EQ(gGameMode, 1);
    EXPECT_EQ(gPlayers, gPlayer1);
    EXPECT_EQ(gPlayer1->next, gPlayer2);
    EXPECT_EQ(gPlayer1->imageIndex, 1);
    EXPECT_STREQ(gPlayer1->name, "Lorivanne");
    EXPECT_EQ(gPlayer1->boardIndex, 1);
    EXPECT_EQ(gPlayer2->imageIndex, 0);
    EXPECT_STREQ(gPlayer2->name, "Kip");
    for (int i = 0; i < kShieldSlots; i++) {
        EXPECT_EQ(gShields[i].texture, i < 3 ? 11 + i : 10) << i;
        EXPECT_EQ(gShields[i].collected, i < 3 ? 1 : 0) << i;
        EXPECT_EQ(gLevelRecords[i].completed, i < 3 ? 1 : 0) << i;
        EXPECT_EQ(gLevelRecords[i].entryNumber, -1) << i;
    }
}

TEST_F(SaveGamesTest, ContinuingAnEmptyOrBadSlotStartsNothing)
{
    MakeGameObjects();
    for (int players : {0, 3, -1}) {
        gGameMode = 0;
        gNumPlayers = 1;
        gSaveGames.slots[0] = GameSlot(players, 0, "1000000");
        testing::internal::CaptureStdout();
        RestoreGameFromSlot();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "save slot 0 holds no game to continue\n");
        EXPECT_EQ(gGameMode, 0);
        EXPECT_EQ(gNumPlayers, 1);
    }
}

TEST_F(SaveGamesTest, WinningEmptiesSlot0ButKeepsItsNamesAndShields)
{
    TempDir dir(true);
    MakeGameObjects();
    gNumPlayers = 1;
    gPlayers = gPlayer1;
    gPlayer1->next = nullptr;
    gSaveGames.slots[0] = GameSlot(1, 0, "1234560");
    for (int i = 0; i < kLevelCount; i++)
        gLevelRecords[i].completed = 1;
    gGameMode = 3;
    gLevelCountdown = 0.01f;
    gDt = 0.05f;
    UpdateLevelCountdown();
    EXPECT_EQ(gGameMode, 0);
    EXPECT_EQ(gSaveGames.slots[0].players, 0);
    std::string text = ReadWholeFile(dir.file("savegames.txt"));
    EXPECT_NE(text.find("sPlayers = 0 "), std::string::npos);
    EXPECT_NE(text.find("sPName1 = player_Lorivanne "), std::string::npos);
    EXPECT_NE(text.find("sShields = 1234560 "), std::string::npos);

    // A level completed short of the seventh stores the game in slot 0.
    gLevelRecords[6].completed = 0;
    for (int i = 0; i < kShieldSlots; i++)
        gShields[i] = ShieldSlot{i < 6 ? 11 + i : 10, (uint8_t)(i < 6)};
    gGameMode = 3;
    gLevelCountdown = 0.01f;
    UpdateLevelCountdown();
    EXPECT_EQ(gGameMode, 2);
    text = ReadWholeFile(dir.file("savegames.txt"));
    EXPECT_NE(text.find("sPlayers = 1 "), std::string::npos);
    EXPECT_NE(text.find("sShields = 1234560 "), std::string::npos);
    EXPECT_NE(text.find("sPName1 = player_Kip "), std::string::npos);
}
