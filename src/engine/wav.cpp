// Reading RIFF WAVE data: chunk walk with every size checked against the bytes held.
#include "wav.h"

static uint32_t ReadU32(const unsigned char* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static uint16_t ReadU16(const unsigned char* p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}

static bool SameTag(const unsigned char* p, const char* tag)
{
    return p[0] == (unsigned char)tag[0] && p[1] == (unsigned char)tag[1] &&
           p[2] == (unsigned char)tag[2] && p[3] == (unsigned char)tag[3];
}

bool WavFormatPlayable(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits,
                       uint16_t blockAlign)
{
    if (formatTag != 1)
        return false; // uncompressed PCM only
    if (channels != 1 && channels != 2)
        return false;
    if (bits != 8 && bits != 16)
        return false;
    if (rate < 100 || rate > 200000)
        return false;
    return blockAlign == channels * (bits / 8);
}

bool ParseWav(const unsigned char* bytes, size_t size, WavClip* out)
{
    if (!bytes || size < 12 || !SameTag(bytes, "RIFF") || !SameTag(bytes + 8, "WAVE"))
        return false;

    const unsigned char* format = nullptr;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    // The RIFF size field is often wrong in files written while streaming:
    // walk to the end of the bytes actually held instead.
    size_t at = 12;
    while (size - at >= 8) {
        const unsigned char* chunk = bytes + at;
        size_t chunkSize = ReadU32(chunk + 4);
        size_t body = at + 8;
        size_t held = size - body;
        if (SameTag(chunk, "fmt ")) {
            if (chunkSize < 16 || chunkSize > held)
                return false;
            if (!format)
                format = bytes + body;
        } else if (SameTag(chunk, "data")) {
            if (!data) {
                data = bytes + body;
                dataSize = chunkSize < held ? chunkSize : held;
            }
        }
        if (chunkSize >= held)
            break; // this chunk reaches the end: nothing follows it
        at = body + chunkSize + (chunkSize & 1); // chunks are padded to even sizes
        if (at > size)
            break;
    }
    if (!format || !data)
        return false;

    uint16_t formatTag = ReadU16(format);
    uint16_t channels = ReadU16(format + 2);
    uint32_t rate = ReadU32(format + 4);
    uint16_t blockAlign = ReadU16(format + 12);
    uint16_t bits = ReadU16(format + 14);
    if (!WavFormatPlayable(formatTag, channels, rate, bits, blockAlign))
        return false;
    dataSize -= dataSize % blockAlign;
    if (dataSize == 0)
        return false;

    out->channels = channels;
    out->rate = rate;
    out->bits = bits;
    out->blockAlign = blockAlign;
    out->data = data;
    out->dataSize = (uint32_t)dataSize;
    return true;
}
