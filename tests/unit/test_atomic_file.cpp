// The replace-by-rename write of the options and save files: a write that
// fails part-way leaves the old file whole, the new bytes are on disk before
// the rename, nothing is left beside the file, the temporary file is always a
// new one of the write's own, links stay links, and a folder that takes no
// new file gets the file written in place.
#include "atomic_file.h"
#include "game_state.h"
#include "test_support.h"
#include "text_file_lines.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What the seam saw, in order, and what it is to do.
struct Seen {
    std::vector<std::string> events;
    size_t failAfter = (size_t)-1; // bytes the write lets through before it fails once
    size_t written = 0;
    std::function<void(const std::string&)> beforeFirstCreate; // puts something at the name
    std::function<void(const std::string&)> afterFirstCreate;  // runs once the file is made
    int createError = 0;                                       // the create fails with this
    int renameError = 0;                                       // the rename fails with this
    std::function<void()> afterFirstWrite;                     // runs inside the first write
    std::function<void()> beforeRename;                        // runs inside the rename, before it
    std::function<bool(int fd)> beforeLock; // runs before each lock until it returns true
    std::function<void()> whenBusy;         // runs once a lock is found held by another
};
Seen sSeen;

std::string PathOfFd(int fd)
{
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, (size_t)n) : std::string();
}

ssize_t SeamWrite(int fd, const void* bytes, size_t length)
{
    if (sSeen.written >= sSeen.failAfter) {
        sSeen.failAfter = (size_t)-1;
        sSeen.events.push_back("write failed");
        errno = EIO;
        return -1;
    }
    size_t n = std::min(length, sSeen.failAfter - sSeen.written);
    ssize_t done = write(fd, bytes, n);
    if (done > 0)
        sSeen.written += (size_t)done;
    sSeen.events.push_back("write " + std::to_string(done));
    if (sSeen.afterFirstWrite) {
        std::function<void()> run = std::move(sSeen.afterFirstWrite);
        sSeen.afterFirstWrite = nullptr;
        run();
    }
    return done;
}

int SeamFsync(int fd)
{
    struct stat info;
    fstat(fd, &info);
    if (S_ISDIR(info.st_mode)) {
        sSeen.events.push_back("sync folder " + PathOfFd(fd));
    } else {
        // What the file holds when it is synced.
        sSeen.events.push_back("sync " + PathOfFd(fd) + ": " + ReadWholeFile(PathOfFd(fd)));
    }
    return fsync(fd);
}

int SeamRename(const char* from, const char* to)
{
    sSeen.events.push_back(std::string("rename ") + from + " -> " + to);
    if (sSeen.beforeRename) {
        std::function<void()> run = std::move(sSeen.beforeRename);
        sSeen.beforeRename = nullptr;
        run();
    }
    if (sSeen.renameError != 0) {
        errno = sSeen.renameError;
        return -1;
    }
    return rename(from, to);
}

int SeamCreate(const char* path, int flags, mode_t mode)
{
    sSeen.events.push_back(std::string("create ") + path);
    if (sSeen.beforeFirstCreate) {
        std::function<void(const std::string&)> plant = std::move(sSeen.beforeFirstCreate);
        sSeen.beforeFirstCreate = nullptr;
        plant(path);
    }
    if (sSeen.createError != 0) {
        errno = sSeen.createError;
        return -1;
    }
    int fd = open(path, flags, mode);
    if (fd >= 0 && sSeen.afterFirstCreate) {
        std::function<void(const std::string&)> run = std::move(sSeen.afterFirstCreate);
        sSeen.afterFirstCreate = nullptr;
        run(path);
    }
    return fd;
}

int SeamLock(int fd, int operation)
{
    if (sSeen.beforeLock && sSeen.beforeLock(fd))
        sSeen.beforeLock = nullptr;
    int result = flock(fd, operation);
    if (result != 0 && errno == EWOULDBLOCK && sSeen.whenBusy) {
        std::function<void()> run = std::move(sSeen.whenBusy);
        sSeen.whenBusy = nullptr;
        run();
        errno = EWOULDBLOCK;
    }
    return result;
}

mode_t TypeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

std::string LinkText(const std::string& path)
{
    char text[4096];
    ssize_t n = readlink(path.c_str(), text, sizeof text);
    return n > 0 ? std::string(text, (size_t)n) : std::string();
}

// The names as ListFolder gives them.
std::string Listing(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names)
        listing += name + "\n";
    return listing;
}

class AtomicWrite : public GameStateTest {
protected:
    void SetUp() override
    {
        sSeen = Seen{};
        static const AtomicWriteCalls calls = {SeamWrite, SeamFsync, SeamRename, SeamCreate, nullptr, SeamLock};
        SetAtomicWriteCalls(&calls);
        path = dir.file("savegames.txt");
    }
    void TearDown() override
    {
        SetAtomicWriteCalls(nullptr);
        sSeen = Seen{};
    }
    bool Write(const std::string& bytes) { return WriteFileAtomically(path.c_str(), bytes.data(), bytes.size()); }

    TempDir dir;
    std::string path;
};

TEST_F(AtomicWrite, AWriteThatFailsAfterItsFirstBytesLeavesTheOldFileWhole)
{
    WriteWholeFile(path, "the old saves, every byte of them\n");
    const std::string fresh = "a new file that is longer than the old one was\n";
    sSeen.failAfter = 5;
    EXPECT_FALSE(Write(fresh));
    EXPECT_EQ(ReadWholeFile(path), "the old saves, every byte of them\n");
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n"); // the temporary file is gone
    ASSERT_EQ(sSeen.events.size(), 3u); // neither synced nor renamed
    EXPECT_EQ(sSeen.events[1], "write 5");
    EXPECT_EQ(sSeen.events[2], "write failed");

    // The next write goes through whole.
    EXPECT_TRUE(Write(fresh));
    EXPECT_EQ(ReadWholeFile(path), fresh);
}

TEST_F(AtomicWrite, TheBytesAreSyncedInANewFileOfTheWritesOwnBeforeTheRenameAndTheFolderAfterIt)
{
    WriteWholeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const std::string fresh = "version = 333572\n";
    ASSERT_TRUE(Write(fresh));
    ASSERT_FALSE(sSeen.events.empty());
    const std::string temp = sSeen.events[0].substr(7);
    const std::string stem = path + ".tmp." + std::to_string(getpid()) + ".";
    ASSERT_EQ(temp.compare(0, stem.size(), stem), 0) << temp;
    EXPECT_EQ(temp.find_first_not_of("0123456789", stem.size()), std::string::npos) << temp;
    const std::vector<std::string> expected = {
        "create " + temp,
        "write " + std::to_string(fresh.size()),
        "sync " + temp + ": " + fresh,
        "rename " + temp + " -> " + path,
        "sync folder " + dir.path(),
    };
    EXPECT_EQ(sSeen.events, expected);
    EXPECT_EQ(ReadWholeFile(path), fresh);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

TEST_F(AtomicWrite, FailedSyncOrRenameLeavesNothingBehind)
{
    WriteWholeFile(path, "old");
    static const AtomicWriteCalls failingSync = {nullptr, [](int) { return -1; }, nullptr, nullptr, nullptr, nullptr};
    SetAtomicWriteCalls(&failingSync);
    EXPECT_FALSE(Write("new"));
    static const AtomicWriteCalls failingRename = {nullptr, nullptr,
                                                   [](const char*, const char*) {
                                                       errno = EXDEV;
                                                       return -1;
                                                   },
                                                   nullptr, nullptr, nullptr};
    SetAtomicWriteCalls(&failingRename);
    EXPECT_FALSE(Write("new"));
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

// The rename is done but the folder's entry for it may not be on disk: the
// write says so, and the file holds the new bytes.
TEST_F(AtomicWrite, AFailedSyncOfTheFolderIsReported)
{
    WriteWholeFile(path, "old");
    static const AtomicWriteCalls failingFolderSync = {
        nullptr,
        [](int fd) {
            struct stat info;
            if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
                errno = EIO;
                return -1;
            }
            return fsync(fd);
        },
        nullptr, nullptr, nullptr, nullptr};
    SetAtomicWriteCalls(&failingFolderSync);
    EXPECT_FALSE(Write("new"));
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

TEST_F(AtomicWrite, OnlyARegularFileOrNoFileIsReplaced)
{
    // A folder, a FIFO and a missing folder on the way: nothing is written.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    WriteWholeFile(path + "/keep", "x");
    EXPECT_FALSE(Write("new"));
    EXPECT_EQ(ReadWholeFile(path + "/keep"), "x");
    const std::string fifo = dir.file("options.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_FALSE(WriteFileAtomically(fifo.c_str(), "new", 3));
    EXPECT_TRUE(sSeen.events.empty());
    EXPECT_FALSE(WriteFileAtomically(dir.file("missing/options.txt").c_str(), "new", 3));
    EXPECT_EQ(ListFolder(dir.path()), "options.txt\nsavegames.txt\n");
}

TEST_F(AtomicWrite, AStatErrorOtherThanAMissingFileIsNotANewFile)
{
    // Links in a loop: stat() gives ELOOP, and the names stay links.
    ASSERT_EQ(symlink("options.txt", dir.file("options.txt").c_str()), 0);
    ASSERT_EQ(symlink("other.txt", path.c_str()), 0);
    ASSERT_EQ(symlink("savegames.txt", dir.file("other.txt").c_str()), 0);
    EXPECT_FALSE(WriteFileAtomically(dir.file("options.txt").c_str(), "new", 3));
    EXPECT_FALSE(Write("new"));
    EXPECT_EQ(LinkText(dir.file("options.txt")), "options.txt");
    EXPECT_EQ(LinkText(path), "other.txt");
    EXPECT_EQ(LinkText(dir.file("other.txt")), "savegames.txt");
    EXPECT_EQ(ListFolder(dir.path()), "options.txt\nother.txt\nsavegames.txt\n");
    EXPECT_TRUE(sSeen.events.empty());
}

// Past 40 links the system opens nothing, and the write replaces nothing.
TEST_F(AtomicWrite, AChainOfMoreLinksThanAreFollowedIsLeftAlone)
{
    WriteWholeFile(dir.file("end.txt"), "old");
    std::string next = "end.txt";
    for (int i = 44; i >= 0; i--) {
        std::string name = i == 0 ? "savegames.txt" : "link" + std::to_string(i);
        ASSERT_EQ(symlink(next.c_str(), dir.file(name).c_str()), 0);
        next = name;
    }
    EXPECT_FALSE(Write("new"));
    EXPECT_EQ(ReadWholeFile(dir.file("end.txt")), "old");
    for (int i = 1; i <= 44; i++)
        ASSERT_EQ(TypeOf(dir.file("link" + std::to_string(i))), (mode_t)S_IFLNK) << i;
    EXPECT_TRUE(sSeen.events.empty());
}

// Whatever stands at the name the write picks first is left as it is and
// never opened; the write takes another name. Run in a child, so that a write
// that waits on the FIFO fails in time.
TEST_F(AtomicWrite, WhateverStandsAtTheTemporaryNameIsLeftAlone)
{
    const std::string other = dir.file("other.txt");
    struct Case {
        const char* label;
        std::function<int(const std::string&)> plant;
        mode_t type;
    } cases[] = {
        {"FIFO", [](const std::string& at) { return mkfifo(at.c_str(), 0644); }, S_IFIFO},
        {"folder", [](const std::string& at) { return mkdir(at.c_str(), 0755); }, S_IFDIR},
        {"hard link", [&](const std::string& at) { return link(other.c_str(), at.c_str()); }, S_IFREG},
        {"symbolic link", [&](const std::string& at) { return symlink(other.c_str(), at.c_str()); }, S_IFLNK},
    };
    for (const Case& c : cases) {
        WriteWholeFile(path, "old");
        WriteWholeFile(other, "another file, linked from the name");
        int result = RunInChildWithin(20, [&] {
            std::string planted;
            sSeen.beforeFirstCreate = [&](const std::string& at) {
                planted = at;
                if (c.plant(at) != 0)
                    planted.clear();
            };
            if (!Write("the new saves"))
                return 1;
            if (planted.empty() || TypeOf(planted) != c.type)
                return 2;
            if (c.type == S_IFDIR && rmdir(planted.c_str()) != 0)
                return 3;
            if (c.type != S_IFDIR && unlink(planted.c_str()) != 0)
                return 3;
            return 0;
        });
        EXPECT_EQ(result, 0) << c.label << " (1: not written, 2: what stood there changed, -2: stalled)";
        EXPECT_EQ(ReadWholeFile(path), "the new saves") << c.label;
        EXPECT_EQ(ReadWholeFile(other), "another file, linked from the name") << c.label;
        EXPECT_EQ(ListFolder(dir.path()), "other.txt\nsavegames.txt\n") << c.label;
    }
}

// A second write that starts while the first is half way (another copy of the
// game in the same folder) writes a temporary file of its own: both results
// are whole, and the one renamed last is the file.
TEST_F(AtomicWrite, TwoWritesAtOnceNeverShareATemporaryFile)
{
    WriteWholeFile(path, "old");
    const std::string first = "the first copy's saves, written ten bytes at a time\n";
    const std::string second = "the second copy's saves\n";
    bool secondWritten = false;
    std::string afterSecond;
    sSeen.afterFirstWrite = [&] {
        secondWritten = Write(second);
        afterSecond = ReadWholeFile(path);
    };
    static const AtomicWriteCalls tenBytes = {
        [](int fd, const void* bytes, size_t length) { return SeamWrite(fd, bytes, std::min<size_t>(length, 10)); },
        nullptr, nullptr, nullptr, nullptr, nullptr};
    SetAtomicWriteCalls(&tenBytes);
    EXPECT_TRUE(Write(first));
    EXPECT_TRUE(secondWritten);
    EXPECT_EQ(afterSecond, second);
    EXPECT_EQ(ReadWholeFile(path), first);
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

// A write killed part-way leaves its temporary file; the next write beside it
// removes it whatever process id it carries. In a sandbox the game has the
// same id at every start, so leftovers of earlier starts carry this very
// process's id, more of them than the names a write tries. Nothing else goes:
// not another name's, not what is not a regular file, not a name off the
// pattern.
TEST_F(AtomicWrite, LeftoversOfKilledWritesAreClearedWhateverProcessIdTheyCarry)
{
    WriteWholeFile(path, "old");
    int result = RunInChildWithin(20, [&] {
        static const AtomicWriteCalls killedInASandbox = {
            [](int fd, const void* bytes, size_t) {
                ssize_t n = write(fd, bytes, 3);
                raise(SIGKILL);
                return n;
            },
            nullptr, nullptr, nullptr, [] { return getppid(); }, nullptr};
        SetAtomicWriteCalls(&killedInASandbox);
        Write("the saves of a write that was killed");
        return 0;
    });
    ASSERT_EQ(result, -1); // killed
    const std::string own = "savegames.txt.tmp." + std::to_string(getpid()) + ".";
    std::string listing = ListFolder(dir.path());
    ASSERT_EQ(listing.compare(0, 14 + own.size(), "savegames.txt\n" + own), 0) << listing;
    ASSERT_EQ(listing.find('\n', 14), listing.size() - 1) << listing; // one leftover
    for (int n = 0; n < 40; n++)
        WriteWholeFile(dir.file(own + std::to_string(n)), "an earlier start's saves");

    const std::string outside = dir.file("outside.txt");
    WriteWholeFile(outside, "linked");
    const std::string fifo = own + "900", folder = own + "901", link = own + "902";
    const std::string options = "options.txt.tmp." + std::to_string(getpid()) + ".904", odd = own + "x";
    ASSERT_EQ(mkfifo(dir.file(fifo).c_str(), 0644), 0);
    ASSERT_EQ(mkdir(dir.file(folder).c_str(), 0755), 0);
    ASSERT_EQ(symlink(outside.c_str(), dir.file(link).c_str()), 0);
    const std::string tail = own + "12.bak";
    for (const std::string& name : {options, odd, tail})
        WriteWholeFile(dir.file(name), "x");

    ASSERT_TRUE(Write("fresh"));
    EXPECT_EQ(ReadWholeFile(path), "fresh");
    EXPECT_EQ(ReadWholeFile(outside), "linked");
    EXPECT_EQ(ListFolder(dir.path()),
              Listing({"outside.txt", "savegames.txt", fifo, folder, link, options, odd, tail}));
}

// A clearing write holds a leftover open when its name comes to name another
// write's temporary file (another clearing write removed the leftover, and a
// new write took the same name): the running write's file is kept.
TEST_F(AtomicWrite, ALeftoverWhoseNameComesToNameARunningWritesFileIsKept)
{
    WriteWholeFile(path, "old");
    const std::string leftover = dir.file("savegames.txt.tmp.77.5"), running = dir.file("running");
    WriteWholeFile(leftover, "a killed write's saves");
    WriteWholeFile(running, "a running write's saves");
    int held = open(running.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    sSeen.beforeLock = [&](int fd) {
        if (PathOfFd(fd) != leftover)
            return false;
        EXPECT_EQ(rename(running.c_str(), leftover.c_str()), 0);
        return true;
    };
    EXPECT_TRUE(Write("fresh"));
    EXPECT_FALSE(sSeen.beforeLock) << "the clearing write never reached the leftover";
    EXPECT_EQ(ReadWholeFile(path), "fresh");
    EXPECT_EQ(ReadWholeFile(leftover), "a running write's saves");
    close(held);
}

pid_t sUnseenPid = 0;

// A write under way holds its temporary file from its creation to its rename:
// a write beside it, in another process, leaves that file alone even when its
// process id names no process that runs here (a copy of the game in another
// pid namespace, or on another machine sharing the folder). All the writes go
// through.
TEST_F(AtomicWrite, ATemporaryFileHeldByARunningWriteIsKept)
{
    pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    sUnseenPid = ended;
    static const AtomicWriteCalls unseen = {SeamWrite, nullptr, SeamRename, nullptr, [] { return sUnseenPid; }, nullptr};
    SetAtomicWriteCalls(&unseen);
    WriteWholeFile(path, "old");
    const std::string stem = "savegames.txt\nsavegames.txt.tmp." + std::to_string(ended) + ".";
    std::vector<int> others;
    auto another = [&] {
        others.push_back(RunInChildWithin(20, [&] { return Write("another copy's saves") ? 0 : 1; }));
        std::string listing = ListFolder(dir.path());
        EXPECT_EQ(listing.compare(0, stem.size(), stem), 0) << listing; // still there
    };
    sSeen.afterFirstWrite = another;
    sSeen.beforeRename = another;
    EXPECT_TRUE(Write("the first copy's saves"));
    EXPECT_EQ(others, std::vector<int>({0, 0}));
    EXPECT_EQ(ReadWholeFile(path), "the first copy's saves");
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

// A clearing write beside it can reach a new temporary file in the moment
// before the write locks it: the write then leaves that name to the clearing
// write, which removes it, and takes another.
TEST_F(AtomicWrite, ANewTemporaryFileThatAClearingWriteReachedFirstIsLeftToIt)
{
    struct Case {
        const char* label;
        bool removedFirst; // the clearing write removed the name before the lock, or holds its lock
    } cases[] = {{"removed before the lock", true}, {"locked before the write's lock", false}};
    for (const Case& c : cases) {
        WriteWholeFile(path, "old");
        sSeen = Seen{};
        int clearer = -1;
        std::string reached;
        sSeen.afterFirstCreate = [&](const std::string& temp) {
            reached = temp;
            if (c.removedFirst) {
                EXPECT_EQ(RunInChildWithin(20, [&] { return Write("the clearing write's saves") ? 0 : 1; }), 0);
                return;
            }
            clearer = open(temp.c_str(), O_RDWR | O_CLOEXEC);
            EXPECT_EQ(flock(clearer, LOCK_EX | LOCK_NB), 0) << c.label;
        };
        sSeen.beforeRename = [&] {
            // The clearing write removes the name it locked, then lets go.
            if (clearer >= 0) {
                unlink(reached.c_str());
                close(clearer);
            }
        };
        EXPECT_TRUE(Write("the saves")) << c.label;
        EXPECT_EQ(ReadWholeFile(path), "the saves") << c.label;
        EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n") << c.label;
    }
}

TEST_F(AtomicWrite, ALinkedFileStaysALinkAndItsTargetIsReplaced)
{
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> links; // name, text
        std::string target;                                   // relative to the folder
        bool exists;
    } cases[] = {
        {"relative", {{"savegames.txt", "real/saves.txt"}}, "real/saves.txt", true},
        {"absolute", {{"savegames.txt", "@/real/saves.txt"}}, "real/saves.txt", true},
        {"two links", {{"savegames.txt", "step.txt"}, {"step.txt", "real/saves.txt"}}, "real/saves.txt", true},
        {"to no file yet", {{"savegames.txt", "real/new.txt"}}, "real/new.txt", false},
    };
    for (const Case& c : cases) {
        TempDir here;
        ASSERT_EQ(mkdir(here.file("real").c_str(), 0755), 0);
        const std::string target = here.file(c.target);
        if (c.exists) {
            WriteWholeFile(target, "the old saves");
            ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        }
        std::vector<std::string> names = {"real"};
        for (const auto& l : c.links) {
            std::string text = l.second[0] == '@' ? here.path() + l.second.substr(1) : l.second;
            ASSERT_EQ(symlink(text.c_str(), here.file(l.first).c_str()), 0) << c.label;
            names.push_back(l.first);
        }
        const std::string linkPath = here.file("savegames.txt");
        ASSERT_TRUE(WriteFileAtomically(linkPath.c_str(), "new", 3)) << c.label;
        for (const auto& l : c.links)
            EXPECT_EQ(TypeOf(here.file(l.first)), (mode_t)S_IFLNK) << c.label << " " << l.first;
        EXPECT_EQ(ReadWholeFile(target), "new") << c.label;
        struct stat info;
        ASSERT_EQ(stat(target.c_str(), &info), 0) << c.label;
        if (c.exists) {
            EXPECT_EQ(info.st_mode & 07777, 0640u) << c.label;
        }
        EXPECT_EQ(ListFolder(here.file("real")), c.target.substr(5) + "\n") << c.label;
        EXPECT_EQ(ListFolder(here.path()), Listing(names)) << c.label; // nothing beside the links
    }
}

// A folder that takes no new file: the file itself is written, synced and
// cut to the new length; a failure part-way puts the old bytes back. Any
// other refusal leaves the old file, and a missing file is not created.
TEST_F(AtomicWrite, WhereTheFolderTakesNoNewFileTheFileIsWrittenInPlace)
{
    const std::string old = "the old saves, longer than the new ones\n";
    struct Case {
        int error;
        bool inPlace;
    } cases[] = {{EACCES, true}, {EPERM, true}, {EROFS, true}, {ENOSPC, false}};
    for (const Case& c : cases) {
        WriteWholeFile(path, old);
        ASSERT_EQ(chmod(path.c_str(), 0604), 0);
        struct stat before, after;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        sSeen = Seen{};
        sSeen.createError = c.error;
        EXPECT_EQ(Write("new\n"), c.inPlace) << c.error;
        EXPECT_EQ(ReadWholeFile(path), c.inPlace ? "new\n" : old) << c.error;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.error;
        EXPECT_EQ(after.st_mode & 07777, 0604u) << c.error;
        if (c.inPlace) {
            EXPECT_EQ(sSeen.events.back(), "sync " + path + ": new\n") << c.error;
        }
        EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n") << c.error;
    }

    // A write that fails part-way puts the old bytes back.
    WriteWholeFile(path, old);
    sSeen = Seen{};
    sSeen.createError = EACCES;
    sSeen.failAfter = 5;
    EXPECT_FALSE(Write("the new saves, longer than the old ones were\n"));
    EXPECT_EQ(ReadWholeFile(path), old);

    // A file too large to keep in memory is not written over.
    const std::string large(1024 * 1024 + 1, 'x');
    WriteWholeFile(path, large);
    sSeen = Seen{};
    sSeen.createError = EACCES;
    EXPECT_FALSE(Write("new\n"));
    EXPECT_TRUE(ReadWholeFile(path) == large); // (not printed when it fails)

    // With no file there, nothing is created.
    ASSERT_EQ(unlink(path.c_str()), 0);
    sSeen = Seen{};
    sSeen.createError = EACCES;
    EXPECT_FALSE(Write("new\n"));
    EXPECT_EQ(ListFolder(dir.path()), "");
}

// A folder that refuses the rename over a file that may itself be written (a
// sticky shared folder holding another player's file): it is written in
// place. Any other refusal leaves the old file.
TEST_F(AtomicWrite, WhereTheFolderRefusesTheRenameTheFileIsWrittenInPlace)
{
    const std::string old = "the old saves, longer than the new ones\n";
    struct Case {
        int error;
        bool inPlace;
    } cases[] = {{EPERM, true}, {EACCES, true}, {EXDEV, false}, {EBUSY, false}};
    for (const Case& c : cases) {
        WriteWholeFile(path, old);
        struct stat before, after;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        sSeen = Seen{};
        sSeen.renameError = c.error;
        EXPECT_EQ(Write("new\n"), c.inPlace) << c.error;
        EXPECT_EQ(ReadWholeFile(path), c.inPlace ? "new\n" : old) << c.error;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.error;
        EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n") << c.error;
    }
}

// A write in place takes the file's exclusive lock, waiting while another
// copy of the game holds it: it writes once the lock is let go (into the file
// the path then names, should a renamed file have taken the old one's place
// meanwhile), and gives up, changing nothing, when the lock stays held for
// the whole wait.
TEST_F(AtomicWrite, AWriteInPlaceWaitsForTheFilesLock)
{
    struct Case {
        const char* label;
        bool letGo;    // the holder lets the lock go while the write waits
        bool replaced; // ... after renaming a new file over the path
    } cases[] = {
        {"let go while the write waits", true, false},
        {"replaced and let go while the write waits", true, true},
        {"held for the whole wait", false, false},
    };
    for (const Case& c : cases) {
        WriteWholeFile(path, "the old saves");
        int holder = open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
        sSeen = Seen{};
        sSeen.createError = EACCES; // the folder takes no new file
        SetGameFileLockWaitForTesting(c.letGo ? 60000 : 50);
        bool waited = false;
        sSeen.whenBusy = [&] {
            waited = true;
            if (c.replaced) {
                WriteWholeFile(dir.file("another"), "another copy's saves");
                EXPECT_EQ(rename(dir.file("another").c_str(), path.c_str()), 0);
            }
            if (c.letGo) {
                close(holder);
                holder = -1;
            }
        };
        EXPECT_EQ(Write("new"), c.letGo) << c.label;
        EXPECT_TRUE(waited) << c.label;
        EXPECT_EQ(ReadWholeFile(path), c.letGo ? "new" : "the old saves") << c.label;
        EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n") << c.label;
        if (holder >= 0)
            close(holder);
    }
}

// The text of write number serial of a copy of the game; short and long in
// turn, so that a write over a longer one, or two writes mixed, shows.
std::string CopysSaves(int copy, int serial)
{
    std::string text = "copy " + std::to_string(copy) + " write " + std::to_string(serial) + "\n";
    text.append(serial % 2 ? 1900 : 60, (char)('a' + copy));
    return text + "\nend of copy " + std::to_string(copy) + " write " + std::to_string(serial) + "\n";
}

bool IsOneCopysSaves(const std::string& text, int* serial = nullptr)
{
    int copy = 0, n = 0;
    if (sscanf(text.c_str(), "copy %d write %d", &copy, &n) != 2 || text != CopysSaves(copy, n))
        return false;
    if (serial)
        *serial = n;
    return true;
}

std::string sReadText;
void GatherLine(const char* line)
{
    sReadText += line;
}

// Two copies of the game writing in place at once (here, in a folder that
// takes no new file) take turns: no write fails, a reader reading all the
// while sees every file whole, and the file ends as one copy's last write.
// The copies' counts go into the test's folder.
TEST_F(AtomicWrite, TwoWritesInPlaceAtOnceTakeTurnsAndAReaderSeesEachWhole)
{
    const int kWrites = 150;
    WriteWholeFile(path, CopysSaves(0, 0));
    auto copy = [&](int n) {
        return [&, n] {
            static const AtomicWriteCalls noNewFile = {nullptr, nullptr, nullptr,
                                                       [](const char*, int, mode_t) {
                                                           errno = EACCES;
                                                           return -1;
                                                       },
                                                       nullptr, nullptr};
            SetAtomicWriteCalls(&noNewFile);
            int failed = 0;
            for (int serial = 1; serial <= kWrites; serial++) {
                std::string text = CopysSaves(n, serial);
                failed += !WriteFileAtomically(path.c_str(), text.data(), text.size());
            }
            WriteWholeFile(dir.file("copy" + std::to_string(n) + ".failed"), std::to_string(failed));
            return 0;
        };
    };
    auto reader = [&] {
        int reads = 0, torn = 0, unread = 0;
        while (reads == 0 || !FileExists(dir.file("copy1.failed")) || !FileExists(dir.file("copy2.failed"))) {
            sReadText.clear();
            GameTextRead read = ReadGameTextFile(path.c_str(), GatherLine);
            unread += read == kGameTextUnread;
            reads += read != kGameTextUnread;
            torn += read != kGameTextUnread && !IsOneCopysSaves(sReadText);
        }
        WriteWholeFile(dir.file("reader.counts"), std::to_string(reads) + " " + std::to_string(torn) + " " +
                                                      std::to_string(unread));
        return 0;
    };
    EXPECT_EQ(RunTogetherWithin(100, {copy(1), copy(2), reader}), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(ReadWholeFile(dir.file("copy1.failed")), "0");
    EXPECT_EQ(ReadWholeFile(dir.file("copy2.failed")), "0");
    int reads = 0, torn = -1, unread = -1;
    EXPECT_EQ(sscanf(ReadWholeFile(dir.file("reader.counts")).c_str(), "%d %d %d", &reads, &torn, &unread), 3);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(unread, 0);
    int serial = 0;
    EXPECT_TRUE(IsOneCopysSaves(ReadWholeFile(path), &serial));
    EXPECT_EQ(serial, kWrites);
}

const uid_t kNobody = 65534;      // the player the tests run as
const gid_t kNoGroup = 65534;     // nobody's own group
const uid_t kOtherPlayer = 4343;  // another member of the family
const gid_t kFamily = 4242;       // the group a family shares a folder through

// Runs body in a child as the user nobody with these supplementary groups.
int RunAsNobodyIn(const std::vector<gid_t>& groups, const std::function<int()>& body)
{
    const int kCouldNotDrop = 250;
    int result = RunInChildWithin(60, [&] {
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)
            return kCouldNotDrop;
        return body();
    });
    return result == kCouldNotDrop ? -1 : result;
}

// The file keeps its owner and group: the new file is given them where the
// writer may (an administrator's start-up in the player's folder; a member of
// the group the family shares the folder through), and where it may not, the
// file is written in place, so that it never passes to whoever saved last.
TEST_F(AtomicWrite, TheFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the files their owners";
    struct Case {
        const char* label;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool asRoot;
        std::vector<gid_t> writerGroups;
        bool inPlace;
    } cases[] = {
        {"an administrator's start-up", kNobody, kNoGroup, 0644, true, {}, false},
        {"a member of the file's group", kNobody, kFamily, 0664, false, {kFamily}, false},
        {"another member's file", kOtherPlayer, kFamily, 0664, false, {kFamily}, true},
        {"a group the writer is not in", kNobody, kFamily, 0666, false, {}, true},
    };
    for (const Case& c : cases) {
        TempDir here;
        ASSERT_EQ(chmod(here.path().c_str(), 0777), 0);
        const std::string file = here.file("savegames.txt");
        WriteWholeFile(file, "the old saves");
        ASSERT_EQ(chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        struct stat before, after;
        ASSERT_EQ(stat(file.c_str(), &before), 0);
        auto write = [&] { return WriteFileAtomically(file.c_str(), "new", 3) ? 0 : 1; };
        EXPECT_EQ(c.asRoot ? write() : RunAsNobodyIn(c.writerGroups, write), 0) << c.label;
        EXPECT_EQ(ReadWholeFile(file), "new") << c.label;
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.owner) << c.label;
        EXPECT_EQ(after.st_gid, c.group) << c.label;
        EXPECT_EQ(after.st_mode & 07777, c.mode) << c.label;
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace) << c.label;
        EXPECT_EQ(ListFolder(here.path()), "savegames.txt\n") << c.label;
    }
}

// A folder shared like /tmp (mode 1777, another user's) holding another
// player's saves, which anyone may write: the player's write gets them saved.
TEST_F(AtomicWrite, ASharedStickyFolderGetsAnotherPlayersFileWritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder and the file their owners";
    const std::string shared = dir.file("shared"), file = shared + "/savegames.txt";
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    WriteWholeFile(file, "another player's old saves");
    ASSERT_EQ(chown(file.c_str(), kOtherPlayer, kFamily), 0);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(chown(shared.c_str(), kOtherPlayer + 1, kFamily), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    EXPECT_EQ(RunAsNobodyIn({}, [&] { return WriteFileAtomically(file.c_str(), "new", 3) ? 0 : 1; }), 0);
    EXPECT_EQ(ReadWholeFile(file), "new");
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherPlayer);
    EXPECT_EQ(ListFolder(shared), "savegames.txt\n");
}

} // namespace
