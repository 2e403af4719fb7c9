// The Mac program's folder listing, millisecond clock and web pages.
#include "carbon.h"
#include "file_bytes.h"
#include "folder_reading.h"
#include "game_state.h"
#include "internet_config.h"
#include "language.h"
#include "mac_game.h"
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
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each test starts from the game's state at load.
using MacClock = GameStateTest;
using MacListing = GameStateTest;
using MacWebPages = GameStateTest;
using MacFilesBesideTheBundle = GameStateTest;

namespace {

void CollectName(const char* name, void* context)
{
    static_cast<std::vector<std::string>*>(context)->push_back(name);
}

// Every name of the "textures" listing in index order, one a line; with
// count, the count the listing walked.
std::string ListedTextures(int* count = nullptr)
{
    std::string listing;
    int n = CountFolderItems("textures");
    if (count)
        *count = n;
    for (int i = 0; i < n; i++) {
        char name[64];
        if (GetFolderItemName("textures", name, i) == 1)
            listing += std::string(name) + "\n";
    }
    return listing;
}

// How the catalog may watch the folders, as a player's system allows.
struct Watching {
    CarbonFolderWatching watching;
    const char* name;
};
const Watching kWatchings[] = {{kFolderWatched, "inotify"},
                               {kFolderNoWatcher, "no inotify instance"},
                               {kFolderNoWatch, "no inotify watch"}};

// A moment far after any change time of the test folders: a reading taken
// then is settled at once (no later change can share its folder's stamp).
const int64_t kLongAfter = (int64_t)4000000000 * 1000000000;

// Where a kernel stamps changes with the coarse clock of their tick, a
// change made in the same tick as the folder's last one keeps its stamp;
// waits (a tick at most) until that clock has passed the folder's change
// time, so that the change a test makes next moves it. The test folders lie
// on a file system with nanosecond stamps.
void LetTheChangeTimePass(const std::string& folder)
{
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return;
    for (int i = 0; i < 2000; i++) {
        timespec now;
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > info.st_ctim.tv_sec ||
            (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec))
            return;
        usleep(500);
    }
}

// The real-time clock in nanoseconds since 1970.
int64_t RealClockNow()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// Sleeps in short steps until the real-time clock reads at least `at`.
void WaitForTheRealClock(int64_t at)
{
    while (RealClockNow() < at)
        usleep(200);
}

// Swaps two folders' places, as a backup put back does.
void Swap(const std::string& one, const std::string& other)
{
    ASSERT_EQ(renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0);
}

// A child process that swaps two folders' places in bursts, a given number
// of times each, while the test goes on; it ends with the object.
class FolderSwapper {
public:
    FolderSwapper(const std::string& one, const std::string& other)
    {
        if (pipe2(begin_, O_CLOEXEC) != 0 || pipe2(ended_, O_CLOEXEC) != 0)
            return;
        child_ = fork();
        if (child_ == 0) {
            close(begin_[1]); // so that the test's closing it ends the child
            close(ended_[0]);
            int swaps;
            while (read(begin_[0], &swaps, sizeof swaps) == (ssize_t)sizeof swaps) {
                for (int i = 0; i < swaps; i++)
                    if (renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) != 0)
                        _exit(1);
                if (write(ended_[1], "e", 1) != 1)
                    _exit(1);
            }
            _exit(0);
        }
        close(begin_[0]);
        close(ended_[1]);
        begin_[0] = ended_[1] = -1;
        fcntl(ended_[0], F_SETFL, O_NONBLOCK);
    }
    ~FolderSwapper()
    {
        for (int fd : {begin_[0], begin_[1], ended_[0], ended_[1]})
            if (fd >= 0)
                close(fd);
        if (child_ > 0)
            waitpid(child_, nullptr, 0); // its next read finds the pipe closed
    }
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

    bool Begin(int swaps) { return child_ > 0 && write(begin_[1], &swaps, sizeof swaps) == (ssize_t)sizeof swaps; }
    // 1 once the burst has ended, 0 while it goes on, -1 when the child failed.
    int Ended()
    {
        char mark;
        ssize_t n = read(ended_[0], &mark, 1);
        return n == 1 ? 1 : n < 0 && errno == EAGAIN ? 0 : -1;
    }

private:
    int begin_[2] = {-1, -1}, ended_[2] = {-1, -1};
    pid_t child_ = -1;
};

// Fills the game's textures folder and a backup folder beside it, which
// lists differently, for the tests that swap them; returns the backup's path.
std::string TexturesAndABackup(const MacGame& mac)
{
    std::string backup = mac.game + "/backup";
    mkdir(backup.c_str(), 0755);
    for (const char* name : {"board_a.jpg", "language_English.txt", "player_a.jpg"})
        WriteWholeFile(mac.game + "/textures/" + name, "x");
    for (const char* name : {"player_b.jpg", "x_b.jpg"})
        WriteWholeFile(backup + "/" + name, "x");
    return backup;
}

void Move(const std::string& from, const std::string& to)
{
    rename(from.c_str(), to.c_str());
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

// A listing is a count, then one name for each index, and the start-up lists
// the folder three times: each takes at most one reading of the folder, and
// none while it is unchanged, whether or not inotify can watch it; a change
// shows in the next listing.
TEST_F(MacListing, AListingReadsTheFolderOnceAndOnlyAfterAChange)
{
    for (const Watching& w : kWatchings) {
        SCOPED_TRACE(w.name);
        MacGame mac;
        std::string textures = mac.game + "/textures";
        for (int i = 0; i < 40; i++) {
            const char* prefix = i % 4 == 0 ? "player_" : i % 4 == 1 ? "board_" : "x_";
            WriteWholeFile(textures + "/" + prefix + std::to_string(i) + ".jpg", "x");
        }
        SetCarbonFolderWatchingForTesting(w.watching);
        SetCarbonFileClockForTesting(kLongAfter);
        ASSERT_EQ(MacStartup(), 1);
        ResetCarbonFolderReadings();

        EXPECT_EQ(ListedTextures(), ListFolder(textures));
        EXPECT_EQ(CarbonFolderReadings(), 1u);
        EXPECT_EQ(ListedTextures(), ListFolder(textures));
        std::vector<std::string> kept;
        PlatformListTextureFiles("language_", ".txt", CollectName, &kept);
        PlatformListTextureFiles("player_", ".jpg", CollectName, &kept);
        PlatformListTextureFiles("board_", ".jpg", CollectName, &kept);
        EXPECT_EQ(kept.size(), 20u);
        EXPECT_EQ(CarbonFolderReadings(), 1u) << "an unchanged folder was read again";

        LetTheChangeTimePass(textures);
        WriteWholeFile(textures + "/player_new.jpg", "x");
        EXPECT_EQ(ListedTextures(), ListFolder(textures));
        EXPECT_EQ(CarbonFolderReadings(), 2u);
        MacShutdown();
    }
}

// Each kind of change to the folder, alone, shows in the next listing, with
// inotify and without: the reading it follows was kept, so a change that
// went unnoticed would leave the listing stale.
TEST_F(MacListing, EachKindOfChangeShowsInTheNextListing)
{
    using Path = const std::string&; // the textures folder, and the game folder that holds it
    struct Case {
        const char* name;
        void (*change)(Path textures, Path outside);
    };
    static const Case cases[] = {
        {"a file created", [](Path t, Path) { WriteWholeFile(t + "/player_c.jpg", "x"); }},
        {"a file removed", [](Path t, Path) { unlink((t + "/player_b.jpg").c_str()); }},
        {"a file renamed within", [](Path t, Path) { Move(t + "/board_a.jpg", t + "/board_z.jpg"); }},
        {"a file renamed over another", [](Path t, Path) { Move(t + "/board_a.jpg", t + "/player_b.jpg"); }},
        {"a file moved in from outside", [](Path t, Path o) { Move(o + "/player_in.jpg", t + "/player_in.jpg"); }},
        {"a file moved out", [](Path t, Path o) { Move(t + "/player_b.jpg", o + "/player_b.jpg"); }},
        {"a folder made", [](Path t, Path) { mkdir((t + "/board_new").c_str(), 0755); }},
        {"a folder removed", [](Path t, Path) { rmdir((t + "/sub").c_str()); }},
        {"a link made", [](Path t, Path) { (void)!symlink("player_b.jpg", (t + "/player_link").c_str()); }},
        {"a file created, the folder's times put back",
         [](Path t, Path) {
             struct stat before;
             stat(t.c_str(), &before);
             WriteWholeFile(t + "/player_c.jpg", "x");
             timespec times[2] = {before.st_atim, before.st_mtim};
             utimensat(AT_FDCWD, t.c_str(), times, 0);
         }},
        {"the folder removed and made anew",
         [](Path t, Path) {
             for (const char* name : {"board_a.jpg", "language_English.txt", "player_b.jpg"})
                 unlink((t + "/" + name).c_str());
             rmdir((t + "/sub").c_str());
             rmdir(t.c_str());
             mkdir(t.c_str(), 0755);
             WriteWholeFile(t + "/player_c.jpg", "x");
         }},
    };
    for (const Watching& w : kWatchings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.name);
            MacGame mac;
            std::string textures = mac.game + "/textures";
            for (const char* name : {"board_a.jpg", "language_English.txt", "player_b.jpg"})
                WriteWholeFile(textures + "/" + name, "x");
            mkdir((textures + "/sub").c_str(), 0755);
            WriteWholeFile(mac.game + "/player_in.jpg", "x");
            SetCarbonFolderWatchingForTesting(w.watching);
            SetCarbonFileClockForTesting(kLongAfter);
            ASSERT_EQ(MacStartup(), 1);
            ASSERT_EQ(ListedTextures(), ListFolder(textures));
            uint64_t readings = CarbonFolderReadings();
            ASSERT_EQ(ListedTextures(), ListFolder(textures));
            ASSERT_EQ(CarbonFolderReadings(), readings) << "the reading was not kept";

            LetTheChangeTimePass(textures);
            c.change(textures, mac.game);
            // A name that went is not named (its item is looked up), but it
            // would still be counted.
            int count = -1;
            std::string folder = ListFolder(textures);
            EXPECT_EQ(ListedTextures(&count), folder);
            EXPECT_EQ(count, std::count(folder.begin(), folder.end(), '\n'));
            MacShutdown();
        }
    }
}

// Without a watch, a change may leave the folder's change time as it was:
// the kernel stamps it from its coarse clock, cut to the file system's
// grain, and a file server from a clock of its own. A reading taken, by the
// coarse clock, less than a second past its stamp and grain is taken again
// at the next listing; one taken later is kept.
TEST_F(MacListing, WithoutAWatchAReadingTooCloseToItsStampIsTakenAgain)
{
    const int64_t kSecond = 1000000000;
    const int64_t kWhole = 1700000000 * kSecond, kFine = kWhole + 123456789;
    struct Case {
        int64_t stamp, readAt;
        bool kept;
    } cases[] = {
        {kFine, kFine, false},               // in the stamp's own tick
        {kFine, kFine + kSecond / 2, false}, // a file server's clock may be this far behind
        {kFine, kFine + kSecond * 3 / 2, true},
        {kWhole, kWhole + kSecond * 5 / 2, false}, // whole seconds: taken as a two-second grain
        {kWhole, kWhole + kSecond * 7 / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamp " << c.stamp << ", read at " << c.readAt);
        MacGame mac;
        std::string textures = mac.game + "/textures";
        WriteWholeFile(textures + "/player_a.jpg", "x");
        SetCarbonFolderWatchingForTesting(kFolderNoWatcher);
        SetCarbonChangeTimeForTesting(c.stamp); // whatever changes, the stamp stays
        SetCarbonFileClockForTesting(c.readAt);
        ASSERT_EQ(MacStartup(), 1);
        ASSERT_EQ(ListedTextures(), "player_a.jpg\n");
        WriteWholeFile(textures + "/player_b.jpg", "x");
        EXPECT_EQ(ListedTextures(), c.kept ? "player_a.jpg\n" : "player_a.jpg\nplayer_b.jpg\n");
        MacShutdown();
    }
}

// The same with the real clocks, on a tmpfs (which stamps a folder a file is
// linked into with the file's own change time, from the coarse clock) and in
// the system's temporary folder: the folder is listed a few milliseconds
// after its last change, as a player's game may, and a photo linked in, or a
// file created, right after that listing shows in the next one, every round.
TEST_F(MacListing, WithoutInotifyANameAddedRightAfterAListingShowsInTheNext)
{
    struct statfs shm;
    bool shmIsTmpfs = statfs("/dev/shm", &shm) == 0 && shm.f_type == TMPFS_MAGIC;
    for (const char* base : {"", "/dev/shm"}) {
        if (*base && !shmIsTmpfs)
            GTEST_SKIP() << "/dev/shm is not a tmpfs: only the temporary folder was tried";
        SCOPED_TRACE(*base ? base : "the temporary folder");
        MacGame mac(true, base);
        std::string textures = mac.game + "/textures";
        WriteWholeFile(textures + "/language_English.txt", "x");
        SetCarbonFolderWatchingForTesting(kFolderNoWatcher);
        ASSERT_EQ(MacStartup(), 1);
        const int kRounds = 400;
        int linkedMissed = 0, createdMissed = 0;
        int64_t changed = RealClockNow();
        for (int round = 0; round < kRounds; round++) {
            // A photo nobody has looked at yet, as one copied in by the player.
            std::string photo = mac.game + "/photo_" + std::to_string(round) + ".jpg";
            std::string linked = textures + "/player_" + std::to_string(round) + ".jpg";
            std::string created = textures + "/board_" + std::to_string(round) + ".jpg";
            WriteWholeFile(photo, "x");
            // The real clock passes; the coarse one, that stamps changes, may not.
            WaitForTheRealClock(changed + round % 9 * 1000000);
            ListedTextures();
            ASSERT_EQ(link(photo.c_str(), linked.c_str()), 0);
            linkedMissed += ListedTextures() != ListFolder(textures);
            WriteWholeFile(created, "x");
            createdMissed += ListedTextures() != ListFolder(textures);
            for (const std::string& file : {photo, linked, created})
                ASSERT_EQ(unlink(file.c_str()), 0);
            changed = RealClockNow();
        }
        EXPECT_EQ(linkedMissed, 0) << "rounds of " << kRounds << " whose linked name was missed";
        EXPECT_EQ(createdMissed, 0) << "rounds of " << kRounds << " whose created name was missed";
        MacShutdown();
    }
}

// A folder swapped with another while it is listed (a backup put back in
// its place): once the swapping stops, the next listing shows the names of
// the folder the path then names, with inotify and without.
TEST_F(MacListing, AFolderSwappedWhileListedListsTheFolderThePathNames)
{
    for (const Watching& w : kWatchings) {
        SCOPED_TRACE(w.name);
        MacGame mac;
        std::string textures = mac.game + "/textures", backup = TexturesAndABackup(mac);
        SetCarbonFolderWatchingForTesting(w.watching);
        SetCarbonFileClockForTesting(kLongAfter); // a reading is kept at once, watched or not
        ASSERT_EQ(MacStartup(), 1);
        const int kRounds = 100;
        int wrong = 0;
        FolderSwapper swapper(textures, backup);
        for (int round = 0; round < kRounds; round++) {
            ResetCarbonFolderReadings(); // the readings are taken while the folders swap
            ASSERT_TRUE(swapper.Begin(600 + round % 2));
            int ended;
            while ((ended = swapper.Ended()) == 0)
                ListedTextures();
            ASSERT_EQ(ended, 1) << "the folders could not be swapped";
            wrong += ListedTextures() != ListFolder(textures);
        }
        EXPECT_EQ(wrong, 0) << "rounds of " << kRounds << " that left another folder's names";
        MacShutdown();
    }
}

// The same swap at the worst moment, just as the folder is opened for a
// reading: the names, the key they are kept under and the watch are all the
// opened folder's, so each folder lists as itself wherever it goes, and a
// later change to it shows.
TEST_F(MacListing, AFolderSwappedJustAsItIsOpenedListsAsItself)
{
    for (const Watching& w : kWatchings) {
        SCOPED_TRACE(w.name);
        MacGame mac;
        std::string textures = mac.game + "/textures", backup = TexturesAndABackup(mac);
        SetCarbonFolderWatchingForTesting(w.watching);
        SetCarbonFileClockForTesting(kLongAfter); // a reading is kept at once, watched or not
        ASSERT_EQ(MacStartup(), 1);
        ResetCarbonFolderReadings(); // the next listing opens the folder
        bool swapped = false;
        SetCarbonFolderOpenedForTesting([&] {
            if (!swapped)
                Swap(textures, backup);
            swapped = true;
        });
        ListedTextures(); // its count from one folder, its names maybe from the other
        ASSERT_TRUE(swapped);
        EXPECT_EQ(ListedTextures(), "player_b.jpg\nx_b.jpg\n");
        Swap(textures, backup);
        EXPECT_EQ(ListedTextures(), "board_a.jpg\nlanguage_English.txt\nplayer_a.jpg\n");
        LetTheChangeTimePass(textures);
        WriteWholeFile(textures + "/player_c.jpg", "x");
        EXPECT_EQ(ListedTextures(), "board_a.jpg\nlanguage_English.txt\nplayer_a.jpg\nplayer_c.jpg\n");
        SetCarbonFolderOpenedForTesting(nullptr);
        MacShutdown();
    }
}

// inotify's queue holds so many events and then drops the rest, saying only
// that it did: a change to the textures folder lost that way, while another
// watched folder is busy, still shows in the next listing.
TEST_F(MacListing, AChangeLostToAFullInotifyQueueShowsInTheNextListing)
{
    long limit = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
    if (limit <= 0)
        GTEST_SKIP() << "the size of inotify's queue cannot be read";
    if (limit > (1 << 20))
        GTEST_SKIP() << "inotify's queue holds " << limit << " events, too many to fill here";
    MacGame mac;
    std::string textures = mac.game + "/textures", busy = mac.game + "/busy";
    ASSERT_EQ(mkdir(busy.c_str(), 0755), 0);
    WriteWholeFile(textures + "/player_a.jpg", "x");
    ASSERT_EQ(MacStartup(), 1);
    ASSERT_EQ(ListedTextures(), "player_a.jpg\n");
    ASSERT_EQ(CountFolderItems("busy"), 0);
    // A create and an unlink in turn, so that no event merges with the one before.
    std::string churn = busy + "/churn";
    for (long i = 0; i <= limit / 2; i++) {
        int fd = open(churn.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
        ASSERT_EQ(unlink(churn.c_str()), 0);
    }
    WriteWholeFile(textures + "/player_b.jpg", "x");
    EXPECT_EQ(ListedTextures(), "player_a.jpg\nplayer_b.jpg\n");
    EXPECT_EQ(CountFolderItems("busy"), 0);
    MacShutdown();
}

// A watched folder removed with its files and made again at once: on ext4
// the new folder may get the old one's inode number, the key of the old
// reading, whose watch went with the old folder. The new folder's names
// show, and so do its later changes.
TEST_F(MacListing, AFolderMadeAgainUnderItsOldInodeNumberShowsItsChanges)
{
    MacGame mac;
    std::string textures = mac.game + "/textures";
    WriteWholeFile(textures + "/player_a.jpg", "x");
    ASSERT_EQ(MacStartup(), 1);
    ASSERT_EQ(ListedTextures(), "player_a.jpg\n");
    struct stat old, now;
    ASSERT_EQ(stat(textures.c_str(), &old), 0);
    ASSERT_EQ(unlink((textures + "/player_a.jpg").c_str()), 0);
    ASSERT_EQ(rmdir(textures.c_str()), 0);
    bool reused = false;
    for (int attempt = 0; attempt < 100 && !reused; attempt++) {
        ASSERT_EQ(mkdir(textures.c_str(), 0755), 0);
        ASSERT_EQ(stat(textures.c_str(), &now), 0);
        reused = now.st_dev == old.st_dev && now.st_ino == old.st_ino;
        if (!reused) { // another free inode number came first: that folder keeps it, out of the way
            ASSERT_EQ(rename(textures.c_str(), (mac.game + "/spare_" + std::to_string(attempt)).c_str()), 0);
        }
    }
    if (!reused)
        GTEST_SKIP() << "a folder made again here did not get its old inode number";
    WriteWholeFile(textures + "/player_b.jpg", "x");
    EXPECT_EQ(ListedTextures(), "player_b.jpg\n");
    WriteWholeFile(textures + "/player_c.jpg", "x");
    EXPECT_EQ(ListedTextures(), "player_b.jpg\nplayer_c.jpg\n");
    MacShutdown();
}

// A folder the player can no longer read lists nothing, though its names
// are as they were: inotify reports the change of its attributes, and it
// moves the folder's change time.
TEST_F(MacListing, AFolderMadeUnreadableListsNothing)
{
    for (const Watching& w : kWatchings) {
        SCOPED_TRACE(w.name);
        MacGame mac;
        ASSERT_EQ(chmod(mac.dir.path().c_str(), 0777), 0);
        ASSERT_EQ(chmod(mac.game.c_str(), 0777), 0);
        std::string textures = mac.game + "/textures";
        ASSERT_EQ(rmdir(textures.c_str()), 0); // made again by the player
        SetCarbonFolderWatchingForTesting(w.watching);
        SetCarbonFileClockForTesting(kLongAfter);
        int result = RunAsOrdinaryUser([&] {
            if (mkdir(textures.c_str(), 0755) != 0)
                return 1;
            WriteWholeFile(textures + "/player_a.jpg", "x");
            if (MacStartup() != 1 || ListedTextures() != "player_a.jpg\n" ||
                ListedTextures() != "player_a.jpg\n")
                return 2;
            LetTheChangeTimePass(textures);
            if (chmod(textures.c_str(), 0) != 0)
                return 3;
            int count = CountFolderItems("textures");
            chmod(textures.c_str(), 0755);
            return count == 0 ? 0 : 4;
        });
        EXPECT_EQ(result, 0);
    }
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
