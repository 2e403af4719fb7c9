// The WAV parser on good and damaged files: chunk order, foreign chunks,
// truncation and formats the mixer must never see.
#include "wav.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Little-endian, low byte first as RIFF stores it: 0x01020304 becomes the bytes 04 03 02 01.
std::string U32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++)
        s[i] = (char)(v >> (8 * i) & 255);
    return s;
}

std::string U16(uint16_t v)
{
    return std::string(1, (char)(v & 255)) + std::string(1, (char)(v >> 8));
}

// Builds the tag, the size field, the body, and then one zero pad byte when the body is odd; the
// size field does not count the pad. This overload lets a case write a size field that disagrees
// with the body. For "abc" it gives 4 + 4 + 3 + 1 = 12 bytes with size 3.
std::string Chunk(const char* tag, const std::string& body, uint32_t sizeField)
{
    std::string s = std::string(tag, 4) + U32(sizeField) + body;
    if (body.size() & 1)
        s += '\0';
    return s;
}

std::string Chunk(const char* tag, const std::string& body)
{
    return Chunk(tag, body, (uint32_t)body.size());
}

std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align)
{
    // The 16-byte PCM format body: format tag, channels, rate, byte rate (rate × align), block
    // align and bits per sample.
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

std::string Riff(const std::string& chunks)
{
    // The RIFF size counts the "WAVE" tag plus all the chunks.
    return "RIFF" + U32((uint32_t)(4 + chunks.size())) + "WAVE" + chunks;
}

// Format tag 1, one channel, 22050 Hz, 16 bits and 2-byte frames.
const std::string kMonoFormat = Format(1, 1, 22050, 16, 2);
const std::string kSamples(100, '\x11'); // 50 frames of 16-bit mono

bool Parse(const std::string& bytes, WavClip* clip)
{
    return ParseWav((const unsigned char*)bytes.data(), bytes.size(), clip);
}

} // namespace

TEST(Wav, AcceptsGoodLayouts)
{
    // Every case must yield 100 data bytes. In the truncated and streaming cases the size field
    // claims more than the file holds, so only the 100 bytes present are taken. In the 16-bit
    // stereo case, 4-byte frames cut 103 bytes down to 100. The RIFF size of 4 is ignored and the
    // chunks are still walked.
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t dataSize;
        uint16_t channels, bits;
    } cases[] = {
        {"canonical", Riff(Chunk("fmt ", kMonoFormat) + Chunk("data", kSamples)), 100, 1, 16},
        {"data before fmt", Riff(Chunk("data", kSamples) + Chunk("fmt ", kMonoFormat)), 100, 1, 16},
        {"LIST before data",
         Riff(Chunk("fmt ", kMonoFormat) + Chunk("LIST", "INFOISFT\x05\0\0\0kips\0") +
              Chunk("data", kSamples)),
         100, 1, 16},
        {"odd-sized chunk is padded",
         Riff(Chunk("fmt ", kMonoFormat) + Chunk("junk", "abc") + Chunk("data", kSamples)), 100, 1,
         16},
        {"fmt with extension bytes",
         Riff(Chunk("fmt ", kMonoFormat + U16(0)) + Chunk("data", kSamples)), 100, 1, 16},
        {"8-bit stereo", Riff(Chunk("fmt ", Format(1, 2, 11025, 8, 2)) + Chunk("data", kSamples)),
         100, 2, 8},
        {"truncated data is cut to what is there",
         Riff(Chunk("fmt ", kMonoFormat)) + "data" + U32(100000) + kSamples, 100, 1, 16},
        {"streaming size field", Riff(Chunk("fmt ", kMonoFormat)) + "data" + U32(0xFFFFFFFFu) + kSamples,
         100, 1, 16},
        {"data cut to whole frames",
         Riff(Chunk("fmt ", Format(1, 2, 22050, 16, 4)) + Chunk("data", std::string(103, 'x'))), 100,
         2, 16},
        {"wrong RIFF size is ignored",
         "RIFF" + U32(4) + "WAVE" + Chunk("fmt ", kMonoFormat) + Chunk("data", kSamples), 100, 1, 16},
    };
    for (const Case& c : cases) {
        WavClip clip;
        ASSERT_TRUE(Parse(c.bytes, &clip)) << c.what;
        EXPECT_EQ(clip.dataSize, c.dataSize) << c.what;
        EXPECT_EQ(clip.channels, c.channels) << c.what;
        EXPECT_EQ(clip.bits, c.bits) << c.what;
        // For every accepted layout, the block align must equal channels × bits / 8.
        EXPECT_EQ(clip.blockAlign, c.channels * c.bits / 8) << c.what;
        const unsigned char* begin = (const unsigned char*)c.bytes.data();
        // The clip's data pointer and its dataSize bytes must lie wholly within the input buffer.
        EXPECT_GE(clip.data, begin) << c.what;
        EXPECT_LE(clip.data + clip.dataSize, begin + c.bytes.size()) << c.what;
    }
}

TEST(Wav, RejectsDamagedAndUnplayable)
{
    std::string good = Riff(Chunk("fmt ", kMonoFormat) + Chunk("data", kSamples));
    // Rates 0, 99 and 200001 are rejected, while 11025 and 22050 pass elsewhere. "block alignment
    // wrong" gives 4 where 1 channel of 16 bits needs 2. The LIST size of 1000 swallows the data
    // chunk behind it. "fmt size past the end" claims 64 bytes where only 16 follow.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 12)},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"no data chunk", Riff(Chunk("fmt ", kMonoFormat))},
        {"no fmt chunk", Riff(Chunk("data", kSamples))},
        {"empty data", Riff(Chunk("fmt ", kMonoFormat) + Chunk("data", ""))},
        {"less than one frame",
         Riff(Chunk("fmt ", Format(1, 2, 22050, 16, 4)) + Chunk("data", "abc"))},
        {"block alignment 0", Riff(Chunk("fmt ", Format(1, 1, 22050, 16, 0)) + Chunk("data", kSamples))},
        {"block alignment wrong",
         Riff(Chunk("fmt ", Format(1, 1, 22050, 16, 4)) + Chunk("data", kSamples))},
        {"rate 0", Riff(Chunk("fmt ", Format(1, 1, 0, 16, 2)) + Chunk("data", kSamples))},
        {"rate 99", Riff(Chunk("fmt ", Format(1, 1, 99, 16, 2)) + Chunk("data", kSamples))},
        {"rate past 200000",
         Riff(Chunk("fmt ", Format(1, 1, 200001, 16, 2)) + Chunk("data", kSamples))},
        {"24-bit", Riff(Chunk("fmt ", Format(1, 1, 22050, 24, 3)) + Chunk("data", kSamples))},
        {"3 channels", Riff(Chunk("fmt ", Format(1, 3, 22050, 16, 6)) + Chunk("data", kSamples))},
        {"compressed", Riff(Chunk("fmt ", Format(2, 1, 22050, 16, 2)) + Chunk("data", kSamples))},
        {"fmt too short", Riff(Chunk("fmt ", kMonoFormat.substr(0, 14)) + Chunk("data", kSamples))},
        {"fmt size past the end", Riff(Chunk("data", kSamples)) + "fmt " + U32(64) + kMonoFormat},
        {"chunk size past the end hides data",
         Riff(Chunk("fmt ", kMonoFormat) + "LIST" + U32(1000) + Chunk("data", kSamples))},
        {"fmt cut in the middle", Riff("fmt " + U32(16) + kMonoFormat.substr(0, 8))},
    };
    for (const Case& c : cases) {
        WavClip clip;
        // Filled with 0xAB so that any write by a failing parse shows up in the rate check.
        memset(&clip, 0xAB, sizeof clip);
        EXPECT_FALSE(Parse(c.bytes, &clip)) << c.what;
        EXPECT_EQ(clip.rate, 0xABABABABu) << c.what << ": output touched";
    }
}

TEST(Wav, EveryPrefixOfAFileIsSafe)
{
    // Under AddressSanitizer each prefix lives in its own exact-sized buffer,
    // so any read past the end is caught.
    std::string bytes = Riff(Chunk("fmt ", kMonoFormat) + Chunk("LIST", "abcd") +
                             Chunk("data", kSamples));
    // The samples start at byte 56 of 156: the 12-byte RIFF header, the 24-byte fmt chunk, the
    // 12-byte LIST chunk and the 8-byte data header.
    for (size_t n = 0; n <= bytes.size(); n++) {
        // Allocates exactly n bytes, or one byte when n is 0.
        unsigned char* copy = new unsigned char[n ? n : 1];
        memcpy(copy, bytes.data(), n);
        WavClip clip;
        bool ok = ParseWav(copy, n, &clip);
        // It parses once the data chunk's header and a first frame are in.
        EXPECT_EQ(ok, n >= bytes.size() - kSamples.size() + 2) << n;
        if (ok) {
            // The data size is whatever has arrived past the data header, rounded down to whole
            // 2-byte frames: n = 59 gives 3 & ~1 = 2.
            EXPECT_EQ(clip.dataSize, (uint32_t)((n - (bytes.size() - kSamples.size())) & ~1u)) << n;
        }
        delete[] copy;
    }
}
