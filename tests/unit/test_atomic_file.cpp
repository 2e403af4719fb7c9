// The replace-by-rename write of the options and save files: a write that
// fails part-way leaves the old file whole, the new bytes are on disk before
// the rename, nothing is left beside the file, the temporary file is always a
// new one of the write's own, links stay links, and a folder that takes no
// new file gets the file written in place.
#include "atomic_file.h"
#include "game_state.h"
#include "test_support.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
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
    int createError = 0;                                       // the create fails with this
    std::function<void()> afterFirstWrite;                     // runs inside the first write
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
    return open(path, flags, mode);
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
        static const AtomicWriteCalls calls = {SeamWrite, SeamFsync, SeamRename, SeamCreate};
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
    static const AtomicWriteCalls failingSync = {nullptr, [](int) { return -1; }, nullptr, nullptr};
    SetAtomicWriteCalls(&failingSync);
    EXPECT_FALSE(Write("new"));
    static const AtomicWriteCalls failingRename = {
        nullptr, nullptr, [](const char*, const char*) { return -1; }, nullptr};
    SetAtomicWriteCalls(&failingRename);
    EXPECT_FALSE(Write("new"));
    EXPECT_EQ(ReadWholeFile(path), "old");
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
        nullptr, nullptr, nullptr};
    SetAtomicWriteCalls(&tenBytes);
    EXPECT_TRUE(Write(first));
    EXPECT_TRUE(secondWritten);
    EXPECT_EQ(afterSecond, second);
    EXPECT_EQ(ReadWholeFile(path), first);
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

// A write killed part-way leaves its temporary file; the next write beside it
// removes it, but nothing else: not another name's, not a running writer's,
// not what is not a regular file.
TEST_F(AtomicWrite, ALeftoverOfAKilledWriteIsClearedByTheNextWrite)
{
    WriteWholeFile(path, "old");
    int result = RunInChildWithin(20, [&] {
        static const AtomicWriteCalls killed = {
            [](int fd, const void* bytes, size_t) {
                ssize_t n = write(fd, bytes, 3);
                raise(SIGKILL);
                return n;
            },
            nullptr, nullptr, nullptr};
        SetAtomicWriteCalls(&killed);
        Write("the saves of a write that was killed");
        return 0;
    });
    ASSERT_EQ(result, -1); // killed
    std::string listing = ListFolder(dir.path());
    const std::string stem = "savegames.txt.tmp.";
    ASSERT_EQ(listing.compare(0, 14 + stem.size(), "savegames.txt\n" + stem), 0) << listing;
    const std::string leftover = listing.substr(14, listing.size() - 15);
    ASSERT_EQ(leftover.find('\n'), std::string::npos) << listing;
    const std::string dead = leftover.substr(stem.size(), leftover.rfind('.') - stem.size());

    // What stays: of the dead writer's pattern but not a regular file, of a
    // running writer (this program's parent), of another name, not the pattern.
    const std::string outside = dir.file("outside.txt");
    WriteWholeFile(outside, "linked");
    const std::string fifo = stem + dead + ".900", folder = stem + dead + ".901";
    const std::string link = stem + dead + ".902", running = stem + std::to_string(getppid()) + ".903";
    const std::string options = "options.txt.tmp." + dead + ".904", odd = stem + dead + ".x";
    ASSERT_EQ(mkfifo(dir.file(fifo).c_str(), 0644), 0);
    ASSERT_EQ(mkdir(dir.file(folder).c_str(), 0755), 0);
    ASSERT_EQ(symlink(outside.c_str(), dir.file(link).c_str()), 0);
    for (const std::string& name : {running, options, odd})
        WriteWholeFile(dir.file(name), "x");

    ASSERT_TRUE(Write("fresh"));
    EXPECT_EQ(ReadWholeFile(path), "fresh");
    EXPECT_EQ(ReadWholeFile(outside), "linked");
    EXPECT_EQ(ListFolder(dir.path()),
              Listing({"outside.txt", "savegames.txt", fifo, folder, link, running, options, odd}));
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

} // namespace
