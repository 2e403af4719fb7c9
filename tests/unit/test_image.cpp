// Picture loading: decoding order and flip, the flag post-processing, masks,
// archive entries before loose files, names whose extension is in another
// case, and what damaged, undecodable or huge files give.
#include "../fixtures/progressive_jpeg.h"
#include "../fixtures/undecodable_jpeg.h"
#include "archive.h"
#include "archive_writer.h"
#include "game_state.h"
#include "image.h"
#include "jpeg_writer.h"
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A width x height RGB picture, top row first, each row coloured by rowColour(y).
template <typename F>
static std::string RowsJpeg(int width, int height, F rowColour, int components = 3)
{
    std::vector<unsigned char> rgb((size_t)width * height * components);
    for (int y = 0; y < height; y++) {
        unsigned char c[3];
        rowColour(y, c);
        for (int x = 0; x < width; x++)
            for (int k = 0; k < components; k++)
                rgb[((size_t)y * width + x) * components + k] = c[k];
    }
    return EncodeJpeg(rgb.data(), width, height, components, 100);
}

static std::string SolidJpeg(int width, int height, int r, int g, int b)
{
    return RowsJpeg(width, height, [&](int, unsigned char* c) {
        c[0] = (unsigned char)r;
        c[1] = (unsigned char)g;
        c[2] = (unsigned char)b;
    });
}

// Within a JPEG's error of an expected value.
static void ExpectNear(const unsigned char* pixel, std::vector<int> expected, const std::string& what,
                       int tolerance = 6)
{
    for (size_t k = 0; k < expected.size(); k++)
        EXPECT_NEAR(pixel[k], expected[k], tolerance) << what << " component " << k;
}

// Loads path (copied into a 256-byte buffer) with the given flags.
static unsigned char* Load(const char* path, int flags, int* width, int* height)
{
    char buffer[256];
    snprintf(buffer, sizeof buffer, "%s", path);
    gImageLoadFlags = flags;
    int components = 0;
    unsigned char* block = LoadTextureImage(buffer, sizeof buffer, width, height, &components);
    if (block) {
        EXPECT_EQ(components, 4);
    }
    return block;
}

static void MakeTextures()
{
    mkdir("textures", 0755);
}

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Each test starts from the game's state at load.
using Image = GameStateTest;
using ImageDeathTest = GameStateTest;

TEST_F(Image, ThreeBandPictureDecodesBottomBandFirst)
{
    // Red on top, green in the middle, blue at the bottom, 8 rows each.
    std::string jpeg = RowsJpeg(16, 24, [](int y, unsigned char* c) {
        c[0] = y < 8 ? 255 : 0;
        c[1] = y >= 8 && y < 16 ? 255 : 0;
        c[2] = y >= 16 ? 255 : 0;
    });
    unsigned char* pixels = nullptr;
    int width = -1, height = -1, bits = -1;
    ASSERT_TRUE(DecodeJpeg(nullptr, (const unsigned char*)jpeg.data(), jpeg.size(), &pixels,
                           &width, &height, &bits));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(bits, 24);
    // 3-byte rows, 48 bytes apart, bottom row first.
    ExpectNear(pixels + 0 * 48 + 5 * 3, {0, 0, 255}, "row 0");
    ExpectNear(pixels + 12 * 48 + 5 * 3, {0, 255, 0}, "row 12");
    ExpectNear(pixels + 23 * 48 + 5 * 3, {255, 0, 0}, "row 23");
    free(pixels);

    TempDir dir(true);
    MakeTextures();
    WriteWholeFile("textures/bands.jpg", jpeg);
    unsigned char* rgba = Load("textures/bands.tga", 0, &width, &height);
    ASSERT_NE(rgba, nullptr);
    ExpectNear(rgba + (0 * 16 + 5) * 4, {0, 0, 255, 255}, "bottom");
    ExpectNear(rgba + (23 * 16 + 5) * 4, {255, 0, 0, 255}, "top");
    free(rgba);
}

TEST_F(Image, FlipKeepsTheMiddleRowOfAnOddHeight)
{
    // Gray rows (no chroma) 40, 140, 240 from the top; a single row stays.
    const int grays[] = {40, 140, 240};
    struct Case {
        int height;
        std::vector<int> bottomFirst;
    } cases[] = {{1, {40}}, {3, {240, 140, 40}}};
    for (const Case& c : cases) {
        std::string jpeg = RowsJpeg(8, c.height, [&](int y, unsigned char* p) {
            p[0] = p[1] = p[2] = (unsigned char)grays[y];
        });
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ASSERT_TRUE(DecodeJpeg(nullptr, (const unsigned char*)jpeg.data(), jpeg.size(), &pixels,
                               &width, &height, nullptr));
        for (int y = 0; y < c.height; y++)
            EXPECT_NEAR(pixels[y * 24 + 3], c.bottomFirst[y], 24) << "height " << c.height << " row " << y;
        free(pixels);
    }
}

TEST_F(Image, ExpandWidensBackwardsWithOpaqueAlpha)
{
    unsigned char* block = (unsigned char*)malloc(3 * 3);
    const unsigned char rgb[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    memcpy(block, rgb, 9);
    block = ExpandRgbToRgba(block, 3, 1);
    ASSERT_NE(block, nullptr);
    const unsigned char expected[12] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    EXPECT_EQ(memcmp(block, expected, 12), 0);
    free(block);
}

TEST_F(Image, FlagsPostProcessWithAndWithoutAMask)
{
    TempDir dir(true);
    MakeTextures();
    WriteWholeFile("textures/plain.jpg", SolidJpeg(16, 16, 200, 100, 50));
    WriteWholeFile("textures/masked.jpg", SolidJpeg(16, 16, 200, 100, 50));
    WriteWholeFile("textures/masked_mask.jpg", SolidJpeg(16, 16, 80, 80, 80));
    struct Case {
        const char* path;
        int flags;
        std::vector<int> rgba;
    } cases[] = {
        {"textures/plain.tga", 0x0, {200, 100, 50, 255}},
        {"textures/plain.tga", 0x1, {200, 100, 50, 200}},
        {"textures/plain.tga", 0x2, {255, 255, 255, 255}},
        {"textures/plain.tga", 0x3, {255, 255, 255, 200}},
        {"textures/plain.tga", 0x10, {200, 100, 50, 255}},  // no mask: alpha kept
        {"textures/plain.tga", 0x13, {255, 255, 255, 200}},
        {"textures/masked.tga", 0x0, {200, 100, 50, 255}},  // mask only with 0x10
        {"textures/masked.tga", 0x10, {200, 100, 50, 80}},
        {"textures/masked.tga", 0x13, {255, 255, 255, 80}},
        {"textures/masked.tga", 0x12, {255, 255, 255, 80}},
        {"textures/masked.tga", 0x7c, {200, 100, 50, 80}},  // bits without load effect
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        unsigned char* block = Load(c.path, c.flags, &width, &height);
        ASSERT_NE(block, nullptr) << c.path;
        ASSERT_EQ(width, 16);
        ASSERT_EQ(height, 16);
        std::string what = std::string(c.path) + " flags " + std::to_string(c.flags);
        ExpectNear(block, c.rgba, what);
        ExpectNear(block + (16 * 16 - 1) * 4, c.rgba, what);
        free(block);
    }
}

TEST_F(Image, MaskOfAnotherSizeIsSampledAtThePicturesSize)
{
    TempDir dir(true);
    MakeTextures();
    // Masks: left half black, right half white.
    auto halves = [](int size) {
        std::vector<unsigned char> rgb((size_t)size * size * 3);
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++)
                for (int k = 0; k < 3; k++)
                    rgb[((size_t)y * size + x) * 3 + k] = x < size / 2 ? 0 : 255;
        return EncodeJpeg(rgb.data(), size, size, 3, 100);
    };
    for (int maskSize : {8, 64}) {
        WriteWholeFile("textures/pic.jpg", SolidJpeg(32, 16, 10, 200, 10));
        WriteWholeFile("textures/pic_mask.jpg", halves(maskSize));
        int width = 0, height = 0;
        unsigned char* block = Load("textures/pic.jpg", 0x10, &width, &height);
        ASSERT_NE(block, nullptr);
        for (int y : {0, 7, 15}) {
            EXPECT_NEAR(block[(y * 32 + 2) * 4 + 3], 0, 30) << maskSize << " y " << y;
            EXPECT_NEAR(block[(y * 32 + 29) * 4 + 3], 255, 30) << maskSize << " y " << y;
            ExpectNear(block + (y * 32 + 2) * 4, {10, 200, 10}, "colour kept");
        }
        free(block);
    }
}

TEST_F(Image, ArchiveEntryComesBeforeTheLooseFile)
{
    TempDir dir(true);
    MakeTextures();
    WriteWholeFile("textures/both.jpg", SolidJpeg(8, 8, 255, 0, 0));
    WriteWholeFile("textures/loose.jpg", SolidJpeg(8, 8, 0, 0, 255));
    std::string error;
    ASSERT_TRUE(WriteArchiveFile("data.vrx",
                                 {{"TEXTURES/Both.jpg", SolidJpeg(8, 8, 0, 255, 0)},
                                  {"textures/both_mask.jpg", SolidJpeg(8, 8, 90, 90, 90)}},
                                 &error))
        << error;
    LoadDataArchive();
    int width = 0, height = 0;
    unsigned char* block = Load("textures/both.tga", 0x10, &width, &height);
    ASSERT_NE(block, nullptr);
    ExpectNear(block, {0, 255, 0, 90}, "archive picture and mask");
    free(block);
    block = Load("textures/loose.tga", 0, &width, &height);
    ASSERT_NE(block, nullptr);
    ExpectNear(block, {0, 0, 255, 255}, "loose picture");
    free(block);
}

TEST_F(Image, ExtensionIsRewrittenOnlyFromTheLastDot)
{
    TempDir dir(true);
    MakeTextures();
    WriteWholeFile("textures/noext", SolidJpeg(8, 8, 0, 0, 255));
    WriteWholeFile("textures/a.b.jpg", SolidJpeg(8, 8, 0, 255, 0));
    char path[256] = "textures/a.b.tga";
    int width = 0, height = 0, components = 0;
    gImageLoadFlags = 0;
    unsigned char* block = LoadTextureImage(path, sizeof path, &width, &height, &components);
    EXPECT_STREQ(path, "textures/a.b.jpg");
    ASSERT_NE(block, nullptr);
    free(block);
    char bare[256] = "textures/noext";
    block = LoadTextureImage(bare, sizeof bare, &width, &height, &components);
    EXPECT_STREQ(bare, "textures/noext");
    ASSERT_NE(block, nullptr);
    free(block);
    // ".jpg" does not fit after "x" in 5 bytes: refused, buffer not overrun.
    char tight[5] = "x.t";
    EXPECT_EQ(LoadTextureImage(tight, sizeof tight, &width, &height, &components), nullptr);
}

TEST_F(Image, MissingPictureReturnsNullAndLeavesTheSize)
{
    TempDir dir(true);
    int width = 33, height = 44;
    EXPECT_EQ(Load("textures/nowhere.tga", 0x13, &width, &height), nullptr);
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 44);
    unsigned char* pixels = (unsigned char*)1;
    EXPECT_FALSE(DecodeJpeg(nullptr, nullptr, 0, &pixels, &width, &height, nullptr));
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(width, 0);
}

TEST_F(Image, TruncatedEntryStillYieldsAPicture)
{
    // A solid top half and a noisy bottom half: the scan data lie mostly in
    // the bottom half, where the cut falls.
    unsigned seed = 7;
    std::string jpeg = RowsJpeg(64, 128, [&](int y, unsigned char* c) {
        seed = seed * 1103515245u + 12345u;
        c[0] = y < 64 ? 30 : (unsigned char)(seed >> 24);
        c[1] = y < 64 ? 60 : (unsigned char)(seed >> 16);
        c[2] = y < 64 ? 220 : (unsigned char)(seed >> 8);
    });
    // An exact-size heap copy: any read past its end is caught by the sanitizer.
    size_t cut = jpeg.size() * 2 / 3;
    unsigned char* copy = (unsigned char*)malloc(cut);
    memcpy(copy, jpeg.data(), cut);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ASSERT_TRUE(DecodeJpeg(nullptr, copy, cut, &pixels, &width, &height, nullptr));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 128);
    ExpectNear(pixels + (127 * 64) * 3, {30, 60, 220}, "top row survives");
    free(pixels);
    free(copy);

    TempDir dir(true);
    std::string error;
    ASSERT_TRUE(WriteArchiveFile("data.vrx", {{"textures/cut.jpg", jpeg.substr(0, cut)}}, &error));
    LoadDataArchive();
    unsigned char* block = Load("textures/cut.tga", 0, &width, &height);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(width, 64);
    free(block);
}

// The frame header of a baseline, extended or progressive file (FF C0, C1
// or C2): height then width after the marker and length.
static std::string WithSize(std::string jpeg, int width, int height)
{
    size_t sof = std::string::npos;
    for (const char* marker : {"\xFF\xC0", "\xFF\xC1", "\xFF\xC2"})
        sof = std::min(sof, jpeg.find(marker));
    EXPECT_NE(sof, std::string::npos);
    jpeg[sof + 5] = (char)(height >> 8);
    jpeg[sof + 6] = (char)height;
    jpeg[sof + 7] = (char)(width >> 8);
    jpeg[sof + 8] = (char)width;
    return jpeg;
}

// The driver's texture limit at its default (unknown) for each test.
class ImageLimits : public GameStateTest {
protected:
    void SetUp() override { SetDriverTextureLimit(0); }
    void TearDown() override { SetDriverTextureLimit(0); }
};

TEST_F(ImageLimits, LargePicturesDecodeAtTheLargestScaleThatFits)
{
    // Headers of an 8 x 8 picture claiming other sizes; the library makes up
    // the missing data. Out 0 x 0: refused.
    std::string small = SolidJpeg(8, 8, 1, 2, 3);
    struct Case {
        int driverLimit;
        int width, height;
        int outWidth, outHeight;
    } cases[] = {
        {0, 4096, 8, 4096, 8},     {0, 8, 4096, 8, 4096},   // at the limit: as they are
        {0, 4097, 8, 2049, 4},     {0, 8, 8192, 4, 4096},   // a half
        {0, 8193, 8, 2049, 2},                              // a quarter
        {0, 32768, 8, 4096, 1},    {0, 8, 20000, 1, 2500},  // an eighth
        {0, 32769, 8, 0, 0},       {0, 8, 40000, 0, 0},     // not even an eighth fits
        {0, 16384, 16384, 4096, 4096},                      // one scan: any number of blocks
        {2048, 2049, 8, 1025, 4},  {2048, 16385, 8, 0, 0},  // a smaller driver limit counts
        {8192, 4097, 8, 2049, 4},                           // a larger one does not
    };
    for (const Case& c : cases) {
        SetDriverTextureLimit(c.driverLimit);
        std::string jpeg = WithSize(small, c.width, c.height);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        bool ok = DecodeJpeg(nullptr, (const unsigned char*)jpeg.data(), jpeg.size(), &pixels,
                             &width, &height, nullptr);
        std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + " limit " +
                           std::to_string(c.driverLimit);
        EXPECT_EQ(ok, c.outWidth > 0) << what;
        EXPECT_EQ(pixels != nullptr, c.outWidth > 0) << what;
        EXPECT_EQ(width, c.outWidth) << what;
        EXPECT_EQ(height, c.outHeight) << what;
        free(pixels);
    }
}

// A picture and its mask over the limit are scaled alike, so the mask still
// lies over its picture.
TEST_F(ImageLimits, ScaledPictureKeepsItsContentAndItsMask)
{
    TempDir dir(true);
    MakeTextures();
    // Red on top, blue below; the mask black on the left, white on the right.
    WriteWholeFile("textures/photo.jpg", RowsJpeg(400, 200, [](int y, unsigned char* c) {
                       c[0] = y < 100 ? 230 : 20;
                       c[1] = 20;
                       c[2] = y < 100 ? 20 : 230;
                   }));
    std::vector<unsigned char> mask(400 * 200 * 3);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 400; x++)
            for (int k = 0; k < 3; k++)
                mask[((size_t)y * 400 + x) * 3 + k] = x < 200 ? 0 : 255;
    WriteWholeFile("textures/photo_mask.jpg", EncodeJpeg(mask.data(), 400, 200, 3, 100));
    SetDriverTextureLimit(128); // a quarter fits
    int width = 0, height = 0;
    unsigned char* block = Load("textures/photo.tga", 0x10, &width, &height);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(width, 100);
    ASSERT_EQ(height, 50);
    // Bottom row first: rows 0 to 24 are the blue bottom half.
    ExpectNear(block + (5 * 100 + 10) * 4, {20, 20, 230, 0}, "bottom left", 12);
    ExpectNear(block + (44 * 100 + 90) * 4, {230, 20, 20, 255}, "top right", 12);
    ExpectNear(block + (44 * 100 + 10) * 4, {230, 20, 20, 0}, "top left", 12);
    free(block);
}

// A progressive picture of more scans than any encoder writes is refused,
// and cheaply: the decoder reads no scan past the bound.
TEST_F(ImageLimits, PictureOfTooManyScansIsRefused)
{
    TempDir dir(true);
    MakeTextures();
    const std::string plain = SolidProgressiveJpeg(16, 16, 40, 200, 90); // 10 scans
    struct Case {
        int extraScans;
        bool decodes;
    } cases[] = {{0, true}, {kMaxJpegScans - 10, true}, {kMaxJpegScans - 9, false}, {30000, false}};
    for (const Case& c : cases) {
        WriteWholeFile("textures/scans.jpg", WithEmptyScans(plain, c.extraScans));
        int width = 0, height = 0;
        CaptureStdout();
        unsigned char* block = Load("textures/scans.tga", 0, &width, &height);
        std::string console = GetCapturedStdout();
        std::string what = std::to_string(c.extraScans) + " extra scans";
        EXPECT_EQ(block != nullptr, c.decodes) << what;
        if (block)
            ExpectNear(block, {40, 200, 90, 255}, what);
        EXPECT_EQ(LastDecodeScanCount(), std::min(10 + c.extraScans, kMaxJpegScans + 1)) << what;
        EXPECT_EQ(console.find("not loaded") == std::string::npos, c.decodes) << what << ": " << console;
        free(block);
    }
}

// Every picture refused for what it is gets one console line with its name
// and the reason.
TEST_F(ImageLimits, ARefusedPictureSaysWhy)
{
    TempDir dir(true);
    MakeTextures();
    // A CMYK picture, as print-shop editors save them.
    const std::vector<unsigned char> inks(8 * 8 * 4, 60);
    const std::string cmyk = EncodeJpeg(inks.data(), 8, 8, 4, 75);
    struct Case {
        const char* name;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"cmyk", cmyk, "picture in CMYK colours, which the game does not load"},
        {"scans", WithEmptyScans(SolidProgressiveJpeg(16, 16, 1, 2, 3), 300),
         "picture of more than 256 scans, not loaded"},
        {"wide", WithSize(SolidJpeg(8, 8, 1, 2, 3), 40000, 8),
         "picture too large to load (40000 x 8; at most 32768 a side)"},
        {"layered", WithSize(SolidProgressiveJpeg(16, 16, 1, 2, 3), 10000, 10000),
         "picture of several scans (progressive) too large to load (10000 x 10000)"},
        {"notes", "These are notes, not a picture.\n",
         "cannot be decoded, not loaded: Not a JPEG file: starts with 0x54 0x68"},
    };
    for (const Case& c : cases) {
        std::string path = std::string("textures/") + c.name + ".jpg";
        WriteWholeFile(path, c.bytes);
        int width = 5, height = 6;
        CaptureStdout();
        EXPECT_EQ(Load(path.c_str(), 0, &width, &height), nullptr) << c.name;
        EXPECT_EQ(GetCapturedStdout(), path + ": " + c.line + "\n");
        EXPECT_EQ(width, 5) << c.name;
    }
}

TEST_F(ImageLimits, SpecialFilesNamedLikePicturesLoadAsMissing)
{
    TempDir dir(true);
    MakeTextures();
    ASSERT_EQ(symlink("/dev/zero", "textures/zero.jpg"), 0);
    ASSERT_EQ(mkdir("textures/folder.jpg", 0755), 0);
    ASSERT_EQ(mkfifo("textures/fifo.jpg", 0644), 0); // nobody writes it: opening must not wait
    ASSERT_EQ(mkfifo("textures/plain_mask.jpg", 0644), 0);
    WriteWholeFile("textures/plain.jpg", SolidJpeg(8, 8, 200, 0, 0));
    for (const char* path : {"textures/zero.tga", "textures/folder.tga", "textures/fifo.tga"}) {
        int width = 33, height = 44;
        EXPECT_EQ(Load(path, 0, &width, &height), nullptr) << path;
        EXPECT_EQ(width, 33) << path;
    }
    // A mask that is no regular file is a missing mask.
    int width = 0, height = 0;
    unsigned char* block = Load("textures/plain.tga", 0x10, &width, &height);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[3], 255);
    free(block);
}

// A picture of several scans that declares a huge size costs nothing: it is
// refused from its header, before its first scan is read, also as a loose file.
TEST_F(ImageLimits, AHugeDeclaredPictureOfSeveralScansIsRefusedFromItsHeader)
{
    TempDir dir(true);
    MakeTextures();
    WriteWholeFile("textures/huge.jpg", WithSize(SolidProgressiveJpeg(16, 16, 1, 2, 3), 16384, 16384));
    int width = 5, height = 6;
    CaptureStdout();
    EXPECT_EQ(Load("textures/huge.jpg", 0, &width, &height), nullptr);
    GetCapturedStdout();
    EXPECT_EQ(width, 5);
    EXPECT_LE(LastDecodeScanCount(), 1);
}

// A picture of several scans keeps the cap on blocks, whether its scans are
// progressive or one for each colour in turn; under the cap it is scaled as
// any other.
TEST_F(ImageLimits, PicturesOfSeveralScansKeepTheBlockCap)
{
    TempDir dir(true);
    MakeTextures();
    std::vector<unsigned char> row(16 * 3, 200);
    for (JpegScanLayout layout : {JpegScanLayout::Progressive, JpegScanLayout::PerComponent}) {
        ASSERT_TRUE(WriteJpegRows("small.jpg", 16, 16, {90, false, layout},
                                   [&](int) { return row.data(); }));
        const std::string small = ReadWholeFile("small.jpg");
        struct Case {
            int width, height;
            int outWidth, outHeight;
        } cases[] = {{8192, 64, 4096, 32}, {10000, 10000, 0, 0}, {16, 300000 / 16 * 16, 0, 0}};
        for (const Case& c : cases) {
            std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) +
                               (layout == JpegScanLayout::Progressive ? " progressive" : " per colour");
            std::string jpeg = WithSize(small, c.width, c.height);
            unsigned char* pixels = nullptr;
            int width = 0, height = 0;
            CaptureStdout();
            bool ok = DecodeJpeg(nullptr, (const unsigned char*)jpeg.data(), jpeg.size(), &pixels,
                                 &width, &height, nullptr);
            GetCapturedStdout();
            EXPECT_EQ(ok, c.outWidth > 0) << what;
            EXPECT_EQ(width, c.outWidth) << what;
            EXPECT_EQ(height, c.outHeight) << what;
            free(pixels);
        }
    }
}

// Photos as a camera or an editor saves them, of one scan, load at the
// largest scale that fits whatever their number of blocks; the picture is
// kept the right way up.
TEST_F(ImageLimits, LargeSingleScanPhotosLoadScaled)
{
    TempDir dir(true);
    MakeTextures();
    struct Case {
        int side;
        JpegStyle style;
        int outSide;
    } cases[] = {
        {8192, {95, true, JpegScanLayout::Single}, 4096},   // an editor's 4:4:4 at quality 95
        {10000, {90, false, JpegScanLayout::Single}, 2500}, // a camera's 4:2:0
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.side) + " a side";
        // Orange above, teal below.
        std::vector<unsigned char> top((size_t)c.side * 3), bottom((size_t)c.side * 3);
        for (size_t i = 0; i < top.size(); i += 3) {
            top[i] = 240, top[i + 1] = 140, top[i + 2] = 20;
            bottom[i] = 20, bottom[i + 1] = 160, bottom[i + 2] = 150;
        }
        ASSERT_TRUE(WriteJpegRows("textures/photo.jpg", c.side, c.side, c.style, [&](int y) {
            return y < c.side / 2 ? top.data() : bottom.data();
        }));
        int width = 0, height = 0;
        CaptureStdout();
        unsigned char* block = Load("textures/photo.tga", 0, &width, &height);
        EXPECT_EQ(GetCapturedStdout(), "") << what;
        ASSERT_NE(block, nullptr) << what;
        EXPECT_EQ(width, c.outSide) << what;
        EXPECT_EQ(height, c.outSide) << what;
        EXPECT_EQ(LastDecodeScanCount(), 1) << what;
        size_t last = (size_t)c.outSide * c.outSide - 1;
        ExpectNear(block, {20, 160, 150, 255}, what + " bottom");
        ExpectNear(block + last * 4, {240, 140, 20, 255}, what + " top");
        free(block);
    }
}

TEST_F(Image, GrayscaleFileLoadsAsRgb)
{
    std::string jpeg = RowsJpeg(8, 8, [](int, unsigned char* c) { c[0] = 150; }, 1);
    TempDir dir(true);
    MakeTextures();
    WriteWholeFile("textures/gray.jpg", jpeg);
    int width = 0, height = 0;
    unsigned char* block = Load("textures/gray.tga", 0, &width, &height);
    ASSERT_NE(block, nullptr);
    ExpectNear(block + 4 * 63, {150, 150, 150, 255}, "gray");
    free(block);
}

TEST_F(Image, UnusedPackersInterleavePlanes)
{
    const unsigned char r[2] = {1, 2}, g[2] = {3, 4}, b[2] = {5, 6}, a[2] = {7, 8};
    unsigned char out[8];
    GrayPlaneToRgba(r, out, 2);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), (std::vector<unsigned char>{1, 1, 1, 255, 2, 2, 2, 255}));
    RgbPlanesToRgba(r, g, b, out, 2);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), (std::vector<unsigned char>{1, 3, 5, 255, 2, 4, 6, 255}));
    RgbaPlanesToRgba(r, g, b, a, out, 2);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), (std::vector<unsigned char>{1, 3, 5, 7, 2, 4, 6, 8}));
}

// A loose file that libjpeg cannot decode, picture or mask, is no picture,
// as a missing one: libjpeg's message with the file's name, and the game
// goes on.
TEST_F(Image, UndecodableLooseFilesLoadAsMissing)
{
    TempDir dir(true);
    MakeTextures();
    WriteWholeFile("textures/good.jpg", SolidJpeg(16, 16, 200, 100, 50));
    for (const UndecodablePicture& c : UndecodablePictures()) {
        WriteWholeFile("textures/bad.jpg", c.bytes);
        int width = 33, height = 44;
        CaptureStdout();
        EXPECT_EQ(Load("textures/bad.tga", 0x13, &width, &height), nullptr) << c.what;
        std::string console = GetCapturedStdout();
        EXPECT_EQ(width, 33) << c.what;
        EXPECT_EQ(height, 44) << c.what;
        std::string line = std::string("textures/bad.jpg: cannot be decoded, not loaded: ") + c.message;
        EXPECT_EQ(console.compare(0, line.size(), line), 0) << c.what << ": " << console;
        EXPECT_EQ(console.find('\n'), console.size() - 1) << c.what << ": one line, " << console;

        // The same file as the mask of a good picture leaves its alpha.
        WriteWholeFile("textures/good_mask.jpg", c.bytes);
        CaptureStdout();
        unsigned char* block = Load("textures/good.tga", 0x10, &width, &height);
        console = GetCapturedStdout();
        ASSERT_NE(block, nullptr) << c.what;
        ExpectNear(block, {200, 100, 50, 255}, c.what);
        EXPECT_NE(console.find("textures/good_mask.jpg: cannot be decoded"), std::string::npos)
            << c.what << ": " << console;
        free(block);
    }
}

// Bytes the C allocator has handed out and not taken back. A sanitizer's
// allocator is not counted: under one this stays the same.
static size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Refusing an undecodable file gives back everything the decode took: the
// decoder's own memory and the pixel block and row table, also when libjpeg
// gives up after the pixels were read. A tall picture refused that late has
// a row table of 16 KB and a block of 64 KB, each more than all the rounds
// together may leave.
TEST_F(Image, UndecodableLooseFilesLeaveNoMemoryBehind)
{
    TempDir dir(true);
    MakeTextures();
    std::vector<UndecodablePicture> cases = UndecodablePictures();
    std::vector<unsigned char> tall(8 * 2048 * 3, 90);
    cases.push_back({"a tall picture with a second scan after all its pixels",
                     WithASecondScanAfterThePixels(EncodeJpeg(tall.data(), 8, 2048, 3, 90)),
                     "Didn't expect more than one scan"});
    for (size_t i = 0; i < cases.size(); i++)
        WriteWholeFile("textures/bad" + std::to_string(i) + ".jpg", cases[i].bytes);
    auto loadAll = [&] {
        for (size_t i = 0; i < cases.size(); i++) {
            int width = 0, height = 0;
            EXPECT_EQ(Load(("textures/bad" + std::to_string(i) + ".tga").c_str(), 0, &width, &height),
                      nullptr);
        }
    };
    CaptureStdout();
    loadAll(); // the first round also sets up the allocator's and stdio's own
    size_t before = HeapInUse();
    for (int round = 0; round < 20; round++)
        loadAll();
    size_t after = HeapInUse();
    GetCapturedStdout();
    // Less than the small pictures' row tables over the rounds (20 x 128 bytes).
    EXPECT_LE(after, before + 1024) << "bytes left behind by 20 rounds";
}

// Recoverable damage in a loose file still loads, with libjpeg's warning
// naming the file.
TEST_F(Image, WarningsAboutALooseFileNameIt)
{
    TempDir dir(true);
    MakeTextures();
    std::string jpeg = SolidJpeg(64, 64, 30, 60, 220);
    WriteWholeFile("textures/cut.jpg", jpeg.substr(0, jpeg.size() - 40));
    int width = 0, height = 0;
    CaptureStdout();
    unsigned char* block = Load("textures/cut.tga", 0, &width, &height);
    std::string console = GetCapturedStdout();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(console, "textures/cut.jpg: Premature end of JPEG file\n");
    free(block);
}

// The archive's entries are checked by their sums: one that still cannot be
// decoded ends the process with libjpeg's message, as a damaged archive does.
TEST_F(ImageDeathTest, ArchiveEntryThatCannotBeDecodedEndsTheProcessWithTheLibrarysMessage)
{
    TempDir dir(true);
    std::string error;
    ASSERT_TRUE(WriteArchiveFile("data.vrx", {{"textures/packed.jpg", "plain text in the archive"}},
                                 &error));
    LoadDataArchive();
    EXPECT_EXIT(Load("textures/packed.tga", 0, nullptr, nullptr), testing::ExitedWithCode(1),
                "Not a JPEG file");
}

// A camera names its files .JPG: the loader opens the file whose extension
// differs only in case, for the picture and its mask, and the exact name
// first.
TEST_F(Image, ExtensionInAnotherCaseLoads)
{
    TempDir dir(true);
    MakeTextures();
    WriteWholeFile("textures/player_mum.JPG", SolidJpeg(8, 8, 250, 0, 0));
    WriteWholeFile("textures/player_mum_mask.Jpg", SolidJpeg(8, 8, 70, 70, 70));
    WriteWholeFile("textures/both.JPG", SolidJpeg(8, 8, 250, 0, 0));
    WriteWholeFile("textures/both.jpg", SolidJpeg(8, 8, 0, 0, 250));
    WriteWholeFile("textures/other.JPEG", SolidJpeg(8, 8, 0, 250, 0));
    WriteWholeFile("textures/Name.jpg", SolidJpeg(8, 8, 0, 250, 0));
    struct Case {
        const char* path;
        std::vector<int> rgba; // empty: no picture
    } cases[] = {
        {"textures/player_mum.tga", {250, 0, 0, 70}},
        {"textures/both.tga", {0, 0, 250, 255}},
        {"textures/other.tga", {}}, // another extension, not another case
        {"textures/name.tga", {}},  // only the extension's case may differ
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        unsigned char* block = Load(c.path, 0x10, &width, &height);
        EXPECT_EQ(block != nullptr, !c.rgba.empty()) << c.path;
        if (block)
            ExpectNear(block, c.rgba, c.path);
        free(block);
    }
}
