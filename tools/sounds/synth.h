// Building blocks for the generated sounds: mono float clips at 22050 Hz, a
// deterministic noise source, filters, envelopes and the WAV writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

const int kRate = 22050;

typedef std::vector<float> Clip; // mono samples in [-1, 1] at kRate

// Linear congruential noise: the same seed gives the same sounds on every run.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    float Next(); // uniform in [-1, 1)
};

// RBJ biquad band-pass (constant peak gain) and one-pole filters.
struct BandPass {
    float b0, b2, a1, a2, x1, x2, y1, y2;
    BandPass() : b0(0), b2(0), a1(0), a2(0), x1(0), x2(0), y1(0), y2(0) {}
    void Set(float centreHz, float q);
    float Step(float x);
};
void LowPass(Clip* clip, float cutoffHz);
void HighPass(Clip* clip, float cutoffHz);

// Scales to the given peak (no change for a silent clip).
void Normalize(Clip* clip, float peak);
// Linear fades at both ends, in seconds.
void Fade(Clip* clip, float inSeconds, float outSeconds);
// Drops the quiet ends (below threshold), keeping padSeconds of each.
void TrimSilence(Clip* clip, float threshold, float padSeconds);
// Adds source into *mix starting at offsetSeconds, growing the mix as needed.
void MixInto(Clip* mix, const Clip& source, float offsetSeconds, float gain);

// Resamples interleaved frames of the given rate and channel count to mono kRate.
Clip ToMonoRate(const std::vector<float>& interleaved, int channels, int rate);

// Writes a canonical 44-byte-header PCM WAV: 22050 Hz, 16-bit, mono.
bool WriteWav16(const std::string& path, const Clip& clip);

// Every effect by file name (without folder and ".wav"); false for a name
// this generator does not know.
bool MakeEffect(const std::string& name, Clip* out);
