// The replace-by-rename write of the options and save files: a write that
// fails part-way leaves the old file whole, the new bytes are on disk before
// the rename, and nothing is left beside the file.
#include "atomic_file.h"
#include "game_state.h"
#include "test_support.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What the seam saw, in order.
struct Seen {
    std::vector<std::string> events;
    size_t failAfter = (size_t)-1; // bytes the write lets through before it fails
    size_t written = 0;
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
        sSeen.events.push_back("write failed");
        errno = EIO;
        return -1;
    }
    size_t n = std::min(length, sSeen.failAfter - sSeen.written);
    ssize_t done = write(fd, bytes, n);
    if (done > 0)
        sSeen.written += (size_t)done;
    sSeen.events.push_back("write " + std::to_string(done));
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

class AtomicWrite : public GameStateTest {
protected:
    void SetUp() override
    {
        sSeen = Seen{};
        static const AtomicWriteCalls calls = {SeamWrite, SeamFsync, SeamRename};
        SetAtomicWriteCalls(&calls);
        path = dir.file("savegames.txt");
    }
    void TearDown() override { SetAtomicWriteCalls(nullptr); }

    TempDir dir;
    std::string path;
};

TEST_F(AtomicWrite, AWriteThatFailsAfterItsFirstBytesLeavesTheOldFileWhole)
{
    WriteWholeFile(path, "the old saves, every byte of them\n");
    const std::string fresh = "a new file that is longer than the old one was\n";
    sSeen.failAfter = 5;
    EXPECT_FALSE(WriteFileAtomically(path.c_str(), fresh.data(), fresh.size()));
    EXPECT_EQ(ReadWholeFile(path), "the old saves, every byte of them\n");
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n"); // the temporary file is gone
    ASSERT_GE(sSeen.events.size(), 2u);
    EXPECT_EQ(sSeen.events[0], "write 5");
    EXPECT_EQ(sSeen.events[1], "write failed");
    EXPECT_EQ(sSeen.events.size(), 2u); // neither synced nor renamed

    // The next write goes through whole.
    sSeen = Seen{};
    EXPECT_TRUE(WriteFileAtomically(path.c_str(), fresh.data(), fresh.size()));
    EXPECT_EQ(ReadWholeFile(path), fresh);
}

TEST_F(AtomicWrite, TheBytesAreSyncedInTheTemporaryFileBeforeTheRenameAndTheFolderAfterIt)
{
    WriteWholeFile(path, "old");
    const std::string fresh = "version = 333572\n";
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), fresh.data(), fresh.size()));
    const std::string temp = path + ".tmp";
    const std::vector<std::string> expected = {
        "write " + std::to_string(fresh.size()),
        "sync " + temp + ": " + fresh,
        "rename " + temp + " -> " + path,
        "sync folder " + dir.path(),
    };
    EXPECT_EQ(sSeen.events, expected);
    EXPECT_EQ(ReadWholeFile(path), fresh);
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

TEST_F(AtomicWrite, FailedSyncOrRenameLeavesNothingBehind)
{
    WriteWholeFile(path, "old");
    static const AtomicWriteCalls failingSync = {nullptr, [](int) { return -1; }, nullptr};
    SetAtomicWriteCalls(&failingSync);
    EXPECT_FALSE(WriteFileAtomically(path.c_str(), "new", 3));
    static const AtomicWriteCalls failingRename = {nullptr, nullptr,
                                                   [](const char*, const char*) { return -1; }};
    SetAtomicWriteCalls(&failingRename);
    EXPECT_FALSE(WriteFileAtomically(path.c_str(), "new", 3));
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

TEST_F(AtomicWrite, ALeftoverTemporaryFileIsOverwrittenAndPermissionsAreKept)
{
    WriteWholeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    WriteWholeFile(path + ".tmp", "what a crash left behind, longer than the new file");
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "new", 3));
    EXPECT_EQ(ReadWholeFile(path), "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ListFolder(dir.path()), "savegames.txt\n");
}

TEST_F(AtomicWrite, OnlyARegularFileOrNoFileIsReplaced)
{
    // A folder, a FIFO and a missing folder on the way: nothing is written.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    WriteWholeFile(path + "/keep", "x");
    EXPECT_FALSE(WriteFileAtomically(path.c_str(), "new", 3));
    EXPECT_EQ(ReadWholeFile(path + "/keep"), "x");
    const std::string fifo = dir.file("options.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_FALSE(WriteFileAtomically(fifo.c_str(), "new", 3));
    EXPECT_FALSE(WriteFileAtomically(dir.file("missing/options.txt").c_str(), "new", 3));
    EXPECT_EQ(ListFolder(dir.path()), "options.txt\nsavegames.txt\n");
    EXPECT_TRUE(sSeen.events.empty());
}

} // namespace
