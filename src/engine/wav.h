// Reading RIFF WAVE data: one bounds-checked parser for every clip, whether it
// comes from the data archive or from a loose file.
#pragma once

#include <cstddef>
#include <cstdint>

// The playable part of a WAV file. data points into the caller's bytes and
// lives as long as they do.
struct WavClip {
    uint16_t channels;   // 1 or 2
    uint32_t rate;       // frames per second, 100 to 200000
    uint16_t bits;       // 8 (unsigned) or 16 (signed little-endian)
    uint16_t blockAlign; // bytes per frame: channels x bits / 8
    const unsigned char* data;
    uint32_t dataSize;   // a whole number of frames, at least one
};

// Finds the "fmt " and "data" chunks in any order. Accepts uncompressed PCM
// with 8 or 16 bits, 1 or 2 channels, a rate of 100 to 200000 and a block
// alignment that matches them. A data chunk whose size runs past the end is
// cut to the bytes there are (and to whole frames). Returns false, leaving
// out untouched, for anything else; never reads outside bytes[0, size).
bool ParseWav(const unsigned char* bytes, size_t size, WavClip* out);

// Whether a format could be played, by the same rules as ParseWav.
bool WavFormatPlayable(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits,
                       uint16_t blockAlign);
