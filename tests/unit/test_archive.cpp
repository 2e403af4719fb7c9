// The data archive: its byte layout, lookups, round trips through the packer's
// writer, and damaged files ending the process with status 1.
#include "../fixtures/filled_fifo.h"
#include "archive.h"
#include "archive_writer.h"
#include "game_state.h"
#include "platform/platform.h"
#include "test_support.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

static std::string Archive(const std::vector<ArchiveItem>& items)
{
    std::string bytes, error;
    EXPECT_TRUE(BuildArchive(items, &bytes, &error)) << error;
    return bytes;
}

static uint32_t Le32(const std::string& s, size_t at)
{
    return (uint32_t)(unsigned char)s[at] | ((uint32_t)(unsigned char)s[at + 1] << 8) |
           ((uint32_t)(unsigned char)s[at + 2] << 16) | ((uint32_t)(unsigned char)s[at + 3] << 24);
}

static void PutLe32(std::string* s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        (*s)[at + i] = (char)(v >> (8 * i));
}

// Writes data.vrx into the working folder (a TempDir entered by the test) and loads it.
static void LoadBytes(const std::string& bytes)
{
    WriteWholeFile("data.vrx", bytes);
    LoadDataArchive();
}

// Each test starts from the game's state at load.
using ArchiveTest = GameStateTest;
using ArchiveDeathTest = GameStateTest;

TEST_F(ArchiveTest, HandMadeFileMatchesTheWriterAndLoads)
{
    // One entry of 5 bytes, built from the format by hand.
    const char key[] = "pale gray heron";
    std::string plain = "Hello";
    std::string file(264, '\0');
    memcpy(&file[8], "Kip's Game VRX file v1.0", 25);
    std::string head(264, '\0');
    uint32_t sum = 0;
    for (unsigned char c : plain)
        sum += c;
    PutLe32(&head, 0, 5);
    PutLe32(&head, 4, sum);
    memcpy(&head[8], "a/B.txt", 7);
    file += head;
    for (size_t i = 0; i < plain.size(); i++)
        file.push_back((char)(plain[i] ^ key[i % 15]));
    file.append(3, '\0'); // to the next multiple of 4: 536
    std::string terminator(8, '\0');
    PutLe32(&terminator, 4, sum);
    file += terminator;
    ASSERT_EQ(file.size(), 544u);
    EXPECT_EQ(Archive({{"a/B.txt", plain}}), file);

    TempDir dir(true);
    LoadBytes(file);
    ASSERT_NE(gDataArchive, nullptr);
    int size = -1;
    const unsigned char* data = FindArchiveEntry("A/b.TXT", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::string((const char*)data, 5), plain);
    EXPECT_EQ(data - gDataArchive, 264 + 264);
    EXPECT_EQ(gArchiveTotal, (int32_t)sum);
}

TEST_F(ArchiveTest, NextEntryStartsAtTheFirstMultipleOfFourAfterTheData)
{
    struct Case {
        size_t size;
        long next;
    } cases[] = {{1, 532}, {4, 532}, {5, 536}, {7, 536}, {8, 536}};
    for (const Case& c : cases) {
        std::string bytes = Archive({{"first", std::string(c.size, 'x')}, {"second", "yz"}});
        EXPECT_EQ(Le32(bytes, c.next), 2u) << c.size;
        EXPECT_EQ(bytes.compare(c.next + 8, 7, std::string("second\0", 7)), 0) << c.size;

        TempDir dir(true);
        LoadBytes(bytes);
        int size = 0;
        const unsigned char* second = FindArchiveEntry("second", &size);
        ASSERT_NE(second, nullptr) << c.size;
        EXPECT_EQ(second - gDataArchive, c.next + 264) << c.size;
        EXPECT_EQ(size, 2);
        EXPECT_EQ(std::string((const char*)second, 2), "yz");
        free(gDataArchive);
        gDataArchive = nullptr;
        gArchiveTotal = 0;
    }
}

TEST_F(ArchiveTest, EmptyArchiveHoldsNoEntries)
{
    std::string bytes = Archive({});
    ASSERT_EQ(bytes.size(), 272u);
    TempDir dir(true);
    LoadBytes(bytes);
    ASSERT_NE(gDataArchive, nullptr);
    int size = 99;
    EXPECT_EQ(FindArchiveEntry("textures/cell1.jpg", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(FindArchiveEntry("", nullptr), nullptr);
}

TEST_F(ArchiveTest, NoFileOrAnEmptyFileMeansNoArchive)
{
    int size = 77;
    EXPECT_EQ(FindArchiveEntry("x", &size), nullptr); // before loading
    EXPECT_EQ(size, 77);

    TempDir dir(true);
    LoadDataArchive();
    EXPECT_EQ(gDataArchive, nullptr);
    WriteWholeFile("data.vrx", "");
    LoadDataArchive();
    EXPECT_EQ(gDataArchive, nullptr);
    EXPECT_EQ(FindArchiveEntry("x", &size), nullptr);
    EXPECT_EQ(size, 77);
}

TEST_F(ArchiveTest, SpecialFilesNamedDataVrxMeanNoArchive)
{
    const std::string valid = Archive({{"textures/a.jpg", "abcde"}});
    struct Case {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"folder", [] { return mkdir("data.vrx", 0755) == 0; }},
        {"link to /dev/zero", [] { return symlink("/dev/zero", "data.vrx") == 0; }},
        {"FIFO", [] { return mkfifo("data.vrx", 0644) == 0; }}, // nobody writes it: opening must not wait
    };
    for (const Case& c : cases) {
        gDataArchive = nullptr;
        TempDir dir(true);
        ASSERT_TRUE(c.make()) << c.what;
        // Refused at the open: what a loader would make of it is not tried.
        FILE* file = PlatformOpenArchive();
        EXPECT_EQ(file, nullptr) << c.what;
        if (file) {
            fclose(file);
            continue;
        }
        LoadDataArchive();
        EXPECT_EQ(gDataArchive, nullptr) << c.what;
    }
    // A FIFO that holds a whole archive is refused at the open, not later.
    TempDir dir(true);
    FilledFifo fifo("data.vrx", valid);
    ASSERT_TRUE(fifo.ok());
    FILE* file = PlatformOpenArchive();
    EXPECT_EQ(file, nullptr);
    if (file)
        fclose(file);
}

// Started where it finds no archive it can read, the game goes on to loose
// files and says so in one line naming the file and the folder it looked in.
// It runs as a player does: root would read a file whatever its permissions.
TEST_F(ArchiveTest, WithoutAUsableArchiveTheStartUpSaysWhereItLookedAndGoesOn)
{
    const std::string valid = Archive({{"textures/a.jpg", "abcde"}});
    struct Case {
        const char* what;
        std::function<bool()> make;
        bool loads;
    } cases[] = {
        {"absent", [] { return true; }, false},
        {"empty", [] { WriteWholeFile("data.vrx", ""); return true; }, false},
        {"unreadable", [&] { WriteWholeFile("data.vrx", valid); return chmod("data.vrx", 0) == 0; }, false},
        {"a folder", [] { return mkdir("data.vrx", 0755) == 0; }, false},
        {"a FIFO", [] { return mkfifo("data.vrx", 0644) == 0; }, false},
        {"an archive", [&] { WriteWholeFile("data.vrx", valid); return true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir(true);
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
        ASSERT_TRUE(c.make());
        char folder[4096];
        ASSERT_NE(realpath(dir.path().c_str(), folder), nullptr);
        testing::internal::CaptureStdout();
        int result = RunAsOrdinaryUser([] {
            OpenDataArchive();
            return gDataArchive ? 1 : 0;
        });
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.loads ? 1 : 0);
        EXPECT_EQ(out, c.loads ? "" : "no usable data.vrx in the working folder " + std::string(folder) +
                                          ": the loaders read loose files instead\n");
    }
}

TEST_F(ArchiveTest, LookupFoldsAsciiCaseAndTheFirstOfTwoNamesWins)
{
    TempDir dir(true);
    LoadBytes(Archive({{"textures/Cell1.jpg", "first"},
                       {"TEXTURES/cell1.JPG", "second!"},
                       {"textures//font2Ar24.txt", "font"},
                       {"textures/\xC9t\xE9.jpg", "accent"}}));
    struct Case {
        const char* name;
        const char* data; // null: not found
    } cases[] = {
        {"textures/cell1.jpg", "first"},
        {"TEXTURES/CELL1.JPG", "first"},
        {"textures/cell1.jp", nullptr},
        {"textures/cell1.jpgx", nullptr},
        {"textures//font2Ar24.txt", "font"},
        {"textures/font2Ar24.txt", nullptr},
        {"textures/\xC9t\xE9.jpg", "accent"},
        {"textures/\xE9t\xE9.jpg", nullptr}, // bytes above 127 are not folded
    };
    for (const Case& c : cases) {
        int size = -1;
        const unsigned char* data = FindArchiveEntry(c.name, &size);
        if (!c.data) {
            EXPECT_EQ(data, nullptr) << c.name;
            EXPECT_EQ(size, 0) << c.name;
        } else {
            ASSERT_NE(data, nullptr) << c.name;
            EXPECT_EQ(std::string((const char*)data, (size_t)size), c.data) << c.name;
        }
    }
    // A name longer than any entry name can hold matches nothing.
    std::string longName(300, 'a');
    EXPECT_EQ(FindArchiveEntry(longName.c_str(), nullptr), nullptr);
}

TEST_F(ArchiveTest, RandomBlobsRoundTripEvenWhenTheSumPassesTwoToThe31)
{
    std::mt19937 random(1234);
    std::vector<ArchiveItem> items;
    for (int i = 0; i < 20; i++) {
        ArchiveItem item;
        item.name = "blob/" + std::to_string(i) + ".bin";
        size_t size = 1 + random() % 3000;
        for (size_t j = 0; j < size; j++)
            item.data.push_back((char)(random() & 0xFF));
        items.push_back(item);
    }
    // About 10 MiB of bytes 192 to 255: a sum above 2^31.
    ArchiveItem large;
    large.name = "blob/large.bin";
    large.data.resize(10u << 20);
    for (char& c : large.data)
        c = (char)(192 + random() % 64);
    items.insert(items.begin() + 7, large);

    std::string bytes = Archive(items);
    size_t largeHead = 264;
    for (int i = 0; i < 7; i++)
        largeHead = (largeHead + Le32(bytes, largeHead) + 267) & ~(size_t)3;
    ASSERT_EQ(Le32(bytes, largeHead), large.data.size());
    EXPECT_GT(Le32(bytes, largeHead + 4), 0x80000000u);

    TempDir dir(true);
    LoadBytes(bytes);
    for (const ArchiveItem& item : items) {
        int size = 0;
        const unsigned char* data = FindArchiveEntry(item.name.c_str(), &size);
        ASSERT_NE(data, nullptr) << item.name;
        ASSERT_EQ((size_t)size, item.data.size()) << item.name;
        EXPECT_EQ(memcmp(data, item.data.data(), item.data.size()), 0) << item.name;
        EXPECT_EQ((uintptr_t)data % 4, 0u);
    }
}

TEST_F(ArchiveTest, WriterRefusesWhatTheFormatCannotHold)
{
    std::string bytes, error;
    EXPECT_FALSE(BuildArchive({{"empty", ""}}, &bytes, &error));
    EXPECT_FALSE(BuildArchive({{std::string(256, 'n'), "x"}}, &bytes, &error));
    EXPECT_FALSE(BuildArchive({{std::string("a\0b", 3), "x"}}, &bytes, &error));
    EXPECT_TRUE(BuildArchive({{std::string(255, 'n'), "x"}}, &bytes, &error)) << error;
}

TEST_F(ArchiveTest, ManifestsArePackedInFileNameOrderAndLineOrder)
{
    TempDir dir;
    std::string manifests = dir.file("manifests");
    ASSERT_EQ(mkdir(manifests.c_str(), 0755), 0);
    WriteWholeFile(dir.file("one"), "1");
    WriteWholeFile(dir.file("two"), "22");
    WriteWholeFile(dir.file("three"), "333");
    WriteWholeFile(manifests + "/b.txt", "textures//font2Ar24.txt\t" + dir.file("one") + "\n");
    WriteWholeFile(manifests + "/a.txt", "z\t" + dir.file("two") + "\r\n\ny\t" + dir.file("three"));
    WriteWholeFile(manifests + "/c.other", "ignored\t" + dir.file("one") + "\n");
    std::vector<ArchiveItem> items;
    std::string error;
    ASSERT_TRUE(ReadManifests(manifests, &items, &error)) << error;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "z");
    EXPECT_EQ(items[0].data, "22");
    EXPECT_EQ(items[1].name, "y");
    EXPECT_EQ(items[1].data, "333");
    EXPECT_EQ(items[2].name, "textures//font2Ar24.txt");

    items.clear();
    EXPECT_TRUE(ReadManifests(dir.file("none"), &items, &error));
    EXPECT_TRUE(items.empty());
    WriteWholeFile(manifests + "/d.txt", "no tab here\n");
    EXPECT_FALSE(ReadManifests(manifests, &items, &error));
    WriteWholeFile(manifests + "/d.txt", "x\t" + dir.file("missing") + "\n");
    EXPECT_FALSE(ReadManifests(manifests, &items, &error));
}

TEST_F(ArchiveTest, PackProgramWritesAValidArchiveEvenWithoutManifests)
{
    std::string pack = std::string(KIPS_BINARY_DIR) + "/tools/pack/kips_pack";
    if (!FileExists(pack))
        GTEST_SKIP() << "kips_pack not built at " << pack;
    TempDir dir;
    std::string out = dir.file("data.vrx");
    std::string command = "'" + pack + "' '" + out + "' '" + dir.file("no-manifests") + "' >/dev/null";
    ASSERT_EQ(system(command.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(out), Archive({}));
}

// Damage: each case edits a sound two-entry archive; every one ends the
// process with status 1.
TEST_F(ArchiveDeathTest, DamagedFilesEndTheProcessWithStatusOne)
{
    const std::string good = Archive({{"textures/a.jpg", "abcde"}, {"sounds/b.wav", "0123456789"}});
    // Entry 1 at 264 (5 bytes, next at 536), entry 2 at 536 (10 bytes, next at
    // 812), terminator at 812; 820 bytes in all.
    ASSERT_EQ(good.size(), 820u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto edited = [&](const char* what, auto edit) {
        std::string bytes = good;
        edit(&bytes);
        cases.push_back({what, bytes});
    };
    edited("flipped data byte", [](std::string* b) { (*b)[536 + 264 + 3] ^= 0x10; });
    edited("wrong entry sum", [](std::string* b) { PutLe32(b, 264 + 4, Le32(*b, 264 + 4) + 1); });
    edited("wrong total", [](std::string* b) { PutLe32(b, 816, Le32(*b, 816) + 1); });
    edited("wrong header text", [](std::string* b) { (*b)[8] = 'k'; });
    edited("header text without its zero", [](std::string* b) { (*b)[32] = ' '; });
    edited("truncated in the data", [](std::string* b) { b->resize(536 + 264 + 4); });
    edited("truncated in a head", [](std::string* b) { b->resize(536 + 100); });
    edited("missing terminator", [](std::string* b) { b->resize(812); });
    edited("half a terminator", [](std::string* b) { b->resize(816); });
    edited("size past the end", [](std::string* b) { PutLe32(b, 536, 100000); });
    edited("size far past the end", [](std::string* b) { PutLe32(b, 536, 0x7FFFFFFF); });
    edited("negative size", [](std::string* b) { PutLe32(b, 536, 0xFFFFFFF0u); });
    edited("name without its zero", [](std::string* b) {
        for (int i = 0; i < 256; i++)
            (*b)[536 + 8 + i] = 'n';
    });
    edited("shorter than a header and a terminator", [](std::string* b) { b->resize(271); });
    edited("only a header", [](std::string* b) { b->resize(264); });
    edited("a few bytes", [](std::string* b) { b->resize(5); });

    for (const Case& c : cases) {
        TempDir dir(true);
        WriteWholeFile("data.vrx", c.bytes);
        EXPECT_EXIT(LoadDataArchive(), testing::ExitedWithCode(1), "") << c.what;
    }
}

// A data.vrx of fileSize bytes, sparse past its header: a good header text,
// one entry of entrySize stored zeros with its right sum, and a terminator
// after it when it lies inside the file: a sound archive when it does.
static void WriteSparseArchive(uint64_t fileSize, uint32_t entrySize)
{
    // Stored zeros unscramble to the key itself, over and over.
    const char key[] = "pale gray heron";
    uint32_t sum = 0;
    for (int i = 0; i < 15; i++)
        sum += (uint32_t)(unsigned char)key[i] * (entrySize / 15) +
               (i < (int)(entrySize % 15) ? (unsigned char)key[i] : 0);
    std::string head(264 + 264, '\0');
    memcpy(&head[8], "Kip's Game VRX file v1.0", 25);
    PutLe32(&head, 264, entrySize);
    PutLe32(&head, 264 + 4, sum);
    memcpy(&head[264 + 8], "big.bin", 7);
    WriteWholeFile("data.vrx", head);
    ASSERT_EQ(truncate("data.vrx", (off_t)fileSize), 0);
    uint64_t terminator = (264 + 264 + (uint64_t)entrySize + 3) & ~(uint64_t)3;
    if (terminator + 8 <= fileSize) {
        FILE* file = fopen("data.vrx", "r+b");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fseeko(file, (off_t)terminator, SEEK_SET), 0);
        std::string terminatorHead(8, '\0');
        PutLe32(&terminatorHead, 4, sum);
        ASSERT_EQ(fwrite(terminatorHead.data(), 1, 8, file), 8u);
        fclose(file);
    }
}

// Lets this process map at most `room` bytes more than it has now, so that
// allocating a large archive fails as it would on a small machine.
static void LimitAddressSpace(uint64_t room)
{
    FILE* statm = fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (!statm || fscanf(statm, "%lu", &pages) != 1)
        exit(3);
    fclose(statm);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + room;
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        exit(3);
}

// An archive too large to hold ends the process with status 1, as a damaged
// one does, and so does one whose header is wrong however large it is. The
// files are sparse: they take no room on disk.
TEST_F(ArchiveDeathTest, ArchivesThatCannotBeHeldEndTheProcessWithStatusOne)
{
    struct Case {
        const char* what;
        uint64_t fileSize;
        uint32_t entrySize; // 0: no header either, zeros throughout
        uint64_t room;      // address space left to the loader; 0: no limit
    } cases[] = {
        {"over the largest archive, its index whole", kMaxArchiveSize + 4096, (uint32_t)kMaxArchiveSize, 0},
        {"2.5 GB of zeros, with memory for less", 2560ull << 20, 0, 256u << 20},
        {"a good index, with memory for less", 900u << 20, 800u << 20, 256u << 20},
    };
    for (const Case& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
        if (c.room)
            continue; // AddressSanitizer reserves far more address space than any such limit
#endif
        TempDir dir(true);
        if (c.entrySize) {
            WriteSparseArchive(c.fileSize, c.entrySize);
        } else {
            WriteWholeFile("data.vrx", "");
            ASSERT_EQ(truncate("data.vrx", (off_t)c.fileSize), 0);
        }
        EXPECT_EXIT(
            {
                if (c.room)
                    LimitAddressSpace(c.room);
                LoadDataArchive();
                exit(gDataArchive ? 2 : 0);
            },
            testing::ExitedWithCode(1), "")
            << c.what;
    }
}
