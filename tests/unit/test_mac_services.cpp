// The Mac program's folder listing, millisecond clock and web pages.
#include "carbon.h"
#include "file_bytes.h"
#include "game_state.h"
#include "internet_config.h"
#include "language.h"
#include "mac_services.h"
#include "mac_startup.h"
#include "options.h"
#include "picture_catalogue.h"
#include "save_games.h"
#include "quicktime.h"
#include "test_support.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each test starts from the game's state at load.
using MacClock = GameStateTest;
using MacListing = GameStateTest;
using MacWebPages = GameStateTest;
using MacFilesBesideTheBundle = GameStateTest;

namespace {

struct MacGame {
    TempDir dir;
    std::string game;
    MacGame()
    {
        game = dir.file("Game");
        std::string bundle = game + "/KipsGame.app";
        for (const std::string& folder : {game, game + "/textures", bundle, bundle + "/Contents",
                                          bundle + "/Contents/MacOS", bundle + "/Contents/Resources"})
            mkdir(folder.c_str(), 0755);
        WriteWholeFile(bundle + "/Contents/MacOS/KipsGame", "program");
        SetCarbonProgramPathForTesting((bundle + "/Contents/MacOS/KipsGame").c_str());
    }
    ~MacGame() { SetCarbonProgramPathForTesting(nullptr); }
};

void CollectName(const char* name, void* context)
{
    static_cast<std::vector<std::string>*>(context)->push_back(name);
}

// Every name of the "textures" listing in index order, one a line.
std::string ListedTextures()
{
    std::string listing;
    int n = CountFolderItems("textures");
    for (int i = 0; i < n; i++) {
        char name[64];
        if (GetFolderItemName("textures", name, i) == 1)
            listing += std::string(name) + "\n";
    }
    return listing;
}

// The bytes of a game file opened through the seam, or "<null>".
std::string OpenedText(const std::string& path)
{
    size_t length = 0;
    unsigned char* data = ReadAndCloseFile(PlatformOpenFile(path.c_str(), "rb"), kMaxLanguageFileBytes,
                                           path.c_str(), &length);
    std::string text = data ? std::string((const char*)data, length) : "<null>";
    free(data);
    return text;
}

} // namespace

TEST_F(MacListing, EveryItemOnceThenNothing)
{
    MacGame mac;
    std::string textures = mac.game + "/textures";
    const std::string longName(70, 'L');
    WriteWholeFile(textures + "/language_English.txt", "x");
    WriteWholeFile(textures + "/player_kip.jpg", "x");
    WriteWholeFile(textures + "/.hidden", "x");
    WriteWholeFile(textures + "/" + longName, "x");
    mkdir((textures + "/board_folder").c_str(), 0755);
    WriteWholeFile(textures + "/board_folder/inside.jpg", "x"); // not directly inside
    ASSERT_EQ(symlink("player_kip.jpg", (textures + "/alias_kip").c_str()), 0);
    ASSERT_EQ(MacStartup(), 1);

    int n = CountFolderItems("textures");
    ASSERT_EQ(n, 6);
    std::multiset<std::string> names;
    for (int i = 0; i < n; i++) {
        char name[64];
        ASSERT_EQ(GetFolderItemName("textures", name, i), 1) << i;
        names.insert(name);
    }
    std::multiset<std::string> expected = {".hidden", "alias_kip", "board_folder",
                                           "language_English.txt", "player_kip.jpg",
                                           longName.substr(0, 63)};
    EXPECT_EQ(names, expected);
    char untouched[64] = "keep";
    EXPECT_EQ(GetFolderItemName("textures", untouched, n), 0);
    EXPECT_EQ(GetFolderItemName("textures", untouched, -1), 0);
    EXPECT_STREQ(untouched, "keep");
    EXPECT_EQ(CountFolderItems("missing"), 0);
    EXPECT_EQ(GetFolderItemName("missing", untouched, 0), 0);

    // Files added while the game runs appear in the next listing.
    WriteWholeFile(textures + "/player_new.jpg", "x");
    EXPECT_EQ(CountFolderItems("textures"), 7);

    // The seam keeps every item by its prefix, whatever its ending.
    std::vector<std::string> boards, players;
    PlatformListTextureFiles("board_", ".jpg", CollectName, &boards);
    PlatformListTextureFiles("player_", ".jpg", CollectName, &players);
    EXPECT_EQ(boards, std::vector<std::string>{"board_folder"});
    std::sort(players.begin(), players.end());
    EXPECT_EQ(players, (std::vector<std::string>{"player_kip.jpg", "player_new.jpg"}));
    MacShutdown();
}

TEST_F(MacListing, TheCatalogueSkipsANameThatComesBackWithASlash)
{
    MacGame mac;
    std::string textures = mac.game + "/textures";
    WriteWholeFile(textures + "/player_a:b.jpg", "x"); // listed as player_a/b.jpg
    WriteWholeFile(textures + "/player_Big Kip.jpg", "x");
    WriteWholeFile(textures + "/player_Zed.jpg", "x");
    ASSERT_EQ(MacStartup(), 1);
    ClearCharacterImages();
    testing::internal::CaptureStdout();
    PlatformListTextureFiles("player_", ".jpg", [](const char* name, void*) { AddPlayerImage(name); },
                             nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(gNumPlayerImages, 1);
    EXPECT_STREQ(gPlayerImages[0]->baseName, "player_Zed");
    EXPECT_NE(out.find("file name holds a path step, skipped: player_a/b.jpg\n"), std::string::npos);
    EXPECT_NE(out.find("picture name holds a blank, skipped: player_Big Kip.jpg\n"), std::string::npos);
    ClearCharacterImages();
    MacShutdown();
}

// The catalog keeps a reading of the folder between calls: whatever changes
// the names, even keeping the folder's times as an unpacker does, or a child
// process, the next listing shows the folder as it is.
TEST_F(MacListing, TheNextListingShowsTheFolderAsItIs)
{
    MacGame mac;
    std::string textures = mac.game + "/textures";
    for (const char* name : {"board_a.jpg", "language_English.txt", "player_b.jpg"})
        WriteWholeFile(textures + "/" + name, "x");
    ASSERT_EQ(MacStartup(), 1);
    ASSERT_EQ(ListedTextures(), ListFolder(textures));

    struct stat before;
    ASSERT_EQ(stat(textures.c_str(), &before), 0);
    ASSERT_EQ(rename((textures + "/board_a.jpg").c_str(), (textures + "/board_c.jpg").c_str()), 0);
    ASSERT_EQ(unlink((textures + "/player_b.jpg").c_str()), 0);
    WriteWholeFile(textures + "/player_d.jpg", "x");
    timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, textures.c_str(), times, 0), 0);
    EXPECT_EQ(ListedTextures(), "board_c.jpg\nlanguage_English.txt\nplayer_d.jpg\n");

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WriteWholeFile(textures + "/player_e.jpg", "x");
        _exit(ListedTextures() == ListFolder(textures) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's listing was stale";
    EXPECT_EQ(ListedTextures(), ListFolder(textures)) << "the parent's listing was stale";
    MacShutdown();
}

// The game opens "textures/" + a listed name: whatever the name holds, that
// opens the listed file itself, never a file elsewhere.
TEST_F(MacListing, AListedNameOpensItselfAndNothingOutsideItsFolder)
{
    MacGame mac;
    std::string textures = mac.game + "/textures";
    WriteWholeFile(mac.dir.file("decoy.txt"), "decoy\n");
    WriteWholeFile(mac.game + "/decoy.txt", "decoy\n");
    const std::vector<std::string> names = {
        "language_x%2F..%2F..%2F..%2Fdecoy.txt", "language_y%2F%2E%2E%2F%2E%2E%2Fdecoy.txt",
        "language_Fifty%25.txt", "language_Cent%.txt", "language_Hash#1.txt", "language_Ask?x.txt",
        "language_Big Kip.txt", "language_Caf\xc3\xa9.txt"};
    for (const std::string& name : names)
        WriteWholeFile(textures + "/" + name, name + "\n");
    // On disk a ':' is the Mac's '/': these list as language_w/../../decoy.txt
    // and language_v/en.txt, which would name other files.
    WriteWholeFile(textures + "/language_w:..:..:decoy.txt", "colon\n");
    WriteWholeFile(textures + "/language_v:en.txt", "colon\n");
    mkdir((textures + "/language_v").c_str(), 0755);
    WriteWholeFile(textures + "/language_v/en.txt", "nested\n");
    ASSERT_EQ(MacStartup(), 1);

    std::vector<std::string> listed;
    testing::internal::CaptureStdout();
    PlatformListTextureFiles("language_", ".txt", CollectName, &listed);
    std::string out = testing::internal::GetCapturedStdout();
    std::multiset<std::string> expected(names.begin(), names.end());
    expected.insert("language_v"); // the folder is listed like a file
    EXPECT_EQ(std::multiset<std::string>(listed.begin(), listed.end()), expected);
    EXPECT_NE(out.find("file name holds a path step, skipped: language_w/../../decoy.txt\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("file name holds a path step, skipped: language_v/en.txt\n"), std::string::npos);
    for (const std::string& name : names)
        EXPECT_EQ(OpenedText("textures/" + name), name + "\n");

    // The language list is built from the same listing and reads the same files.
    SetLanguageTextureSetter([](int, const char*) {});
    SetLanguageArchiveLookup([](const char*, int*) -> const unsigned char* { return nullptr; });
    ScanLanguages();
    std::multiset<std::string> texts;
    for (int i = 0; i < gNumLanguages; i++)
        texts.insert((const char*)gLanguageTexts[i]);
    EXPECT_EQ(texts.size(), names.size());
    EXPECT_EQ(texts.count("decoy"), 0u);
    EXPECT_EQ(texts.count("nested"), 0u);

    // A step that is empty, "." or ".." is never taken.
    for (const char* path : {"textures/../decoy.txt", "textures/../../decoy.txt", "./decoy.txt",
                             "textures//language_Hash#1.txt", "/decoy.txt", ""})
        EXPECT_EQ(OpenedText(path), "<null>") << path;
    char path[4096];
    EXPECT_FALSE(PlatformFilePath("../decoy.txt", path, sizeof path));
    ASSERT_TRUE(PlatformFilePath("textures/language_Fifty%25.txt", path, sizeof path));
    EXPECT_EQ(std::string(path), textures + "/language_Fifty%25.txt");
    MacShutdown();
}

// The files beside the bundle follow the same rule as the Windows side's: a
// file the player cannot write (or, for the saves, read) is not replaced.
TEST_F(MacFilesBesideTheBundle, FilesThatCannotBeWrittenAreNotReplaced)
{
    MacGame mac;
    ASSERT_EQ(chmod(mac.dir.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(mac.game.c_str(), 0777), 0);
    gSaveGames = SaveGames{};
    int result = RunAsOrdinaryUser([&] {
        WriteWholeFile(mac.game + "/savegames.txt", "old saves\n");
        WriteWholeFile(mac.game + "/options.txt", "gOptionWaves = 0\n");
        if (chmod((mac.game + "/savegames.txt").c_str(), 0444) != 0 ||
            chmod((mac.game + "/options.txt").c_str(), 0644) != 0 || MacStartup() != 1)
            return 1;
        ReadSaveGames();
        WriteSaveGames();
        ReadOptions();
        WriteOptions();
        MacShutdown();
        return 0;
    });
    ASSERT_EQ(result, 0);
    EXPECT_EQ(ReadWholeFile(mac.game + "/savegames.txt"), "old saves\n");
    struct stat info;
    ASSERT_EQ(stat((mac.game + "/savegames.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    // The writable options file is rewritten in its canonical form.
    EXPECT_EQ(ReadWholeFile(mac.game + "/options.txt").compare(0, 40, "This is the options file for Kip's game!"), 0);
    EXPECT_EQ(ListFolder(mac.game), "KipsGame.app\noptions.txt\nsavegames.txt\ntextures\n");
}

TEST_F(MacListing, NothingBeforeTheApplicationFolderIsKnown)
{
    MacGame mac;
    WriteWholeFile(mac.game + "/textures/player_kip.jpg", "x");
    char name[64] = "keep";
    EXPECT_EQ(CountFolderItems("textures"), 0);
    EXPECT_EQ(GetFolderItemName("textures", name, 0), 0);
    EXPECT_STREQ(name, "keep");
}

TEST_F(MacListing, AFolderNameIsCutTo63Characters)
{
    MacGame mac;
    ASSERT_EQ(MacStartup(), 1);
    std::string name(100, 'f');
    EXPECT_EQ(CountFolderItems(name.c_str()), 0); // no folder of the cut name either
    mkdir((mac.game + "/" + name.substr(0, 63)).c_str(), 0755);
    WriteWholeFile(mac.game + "/" + name.substr(0, 63) + "/a", "x");
    EXPECT_EQ(CountFolderItems(name.c_str()), 1);
    MacShutdown();
}

TEST_F(MacClock, FirstCallIsZeroAndStepsAreMilliseconds)
{
    SetFakeMicroseconds(7000123000);
    EXPECT_EQ(GetTimeMs(), 0u);
    SetFakeMicroseconds(7000123000 + 5000);
    EXPECT_EQ(GetTimeMs(), 5u);
    SetFakeMicroseconds(7000123000 + 5999);
    EXPECT_EQ(GetTimeMs(), 5u);
    EXPECT_EQ(ElapsedMilliseconds(), 5u);
    // The low 32 bits: wraps after 2^32 ms.
    SetFakeMicroseconds(7000123000 + (int64_t)4294967296 * 1000 + 3000);
    EXPECT_EQ(GetTimeMs(), 3u);
    SetFakeMicroseconds(-1);
}

TEST_F(MacWebPages, WindowModeKeepsQuickTimeFullScreenShutsItDown)
{
    setenv("KIPS_NO_BROWSER", "1", 1);
    EnterMovies();
    gOptionLaunchInWindow = 1;
    testing::internal::CaptureStdout();
    LaunchUrl("https://example.org/charity");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Web page: https://example.org/charity\n");
    EXPECT_TRUE(MoviesEntered());

    gOptionLaunchInWindow = 0;
    testing::internal::CaptureStdout();
    PlatformOpenUrl("http://example.org/");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Web page: http://example.org/\n");
    EXPECT_FALSE(MoviesEntered());
    gOptionLaunchInWindow = 1;
    unsetenv("KIPS_NO_BROWSER");
}

TEST_F(MacWebPages, OnlyWebAddressesReachTheOpener)
{
    unsetenv("KIPS_NO_BROWSER");
    ICInstance instance;
    ASSERT_EQ(ICStart(&instance, FourCharCode("Kips")), noErr);
    Str255 hint = {0};
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", "https://a b",
                            "http://x\x01y", ""}) {
        long start = 0, end = 0;
        EXPECT_EQ(ICLaunchURL(instance, hint, url, (long)strlen(url), &start, &end), icNoURLErr) << url;
    }
    long start = 5, end = 2;
    EXPECT_EQ(ICLaunchURL(instance, hint, "http://x", 8, &start, &end), paramErr);
    ICStop(instance);
}
