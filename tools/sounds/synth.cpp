// The synthesised effects: pops, boings, impacts, shots, clangs, sizzles,
// swishes, growls and the engine hum, each made to fit its file name.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Provides sample-level building blocks (noise, a band-pass biquad, one-pole filters, normalizing,
// fades, trimming, mixing, resampling and 16-bit mono WAV writing) and the effect generators built
// from them. A Clip is a vector of float samples at kRate, and times in seconds become sample
// counts by truncation. MakeEffect maps a file's base name to one generator, normalizes the result
// to a 0.7 peak, and adds 1 ms and 10 ms fades to every clip except the looping hum. Each
// generator seeds its own Noise from a fixed number, so every run produces the same samples.
static const float kPi = 3.14159265f;
static const float kTwoPi = 2.0f * kPi;

float Noise::Next()
{
    // This is a linear congruential step on 32-bit unsigned state, wrapping modulo 2^32. The top
    // 24 bits are scaled by 2^-23 and shifted down by 1, which gives a value in [-1, 1).
    state = state * 1664525u + 1013904223u;
    return (float)(state >> 8) / 8388608.0f - 1.0f;
}

void BandPass::Set(float centreHz, float q)
{
    // These are band-pass biquad coefficients with a peak gain of 1 at centreHz. b1 is zero, so
    // Step has no x1 term. Set leaves the x and y history alone, which lets Swish retune the
    // filter every sample without a reset.
    float w = kTwoPi * centreHz / kRate;
    float alpha = sinf(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0f * cosf(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

float BandPass::Step(float x)
{
    // This is direct form I: the output uses the two previous inputs and outputs, and the history
    // is shifted after the output is computed.
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void LowPass(Clip* clip, float cutoffHz)
{
    // This is a one-pole low pass with k = 1 - e^(-2π·cutoff/kRate); each sample moves y a
    // fraction k toward the input. y starts at 0 on every call, so the first samples rise from
    // silence.
    float k = 1.0f - expf(-kTwoPi * cutoffHz / kRate);
    float y = 0.0f;
    for (float& s : *clip) {
        y += k * (s - y);
        s = y;
    }
}

void HighPass(Clip* clip, float cutoffHz)
{
    float k = 1.0f - expf(-kTwoPi * cutoffHz / kRate);
    float low = 0.0f;
    for (float& s : *clip) {
        low += k * (s - low);
        // The high pass is the input minus the same one-pole low pass.
        s -= low;
    }
}

void Normalize(Clip* clip, float peak)
{
    float most = 0.0f;
    for (float s : *clip)
        most = std::max(most, fabsf(s));
    // A silent or empty clip is left unchanged, which avoids dividing by zero.
    if (most <= 0.0f)
        return;
    float gain = peak / most;
    for (float& s : *clip)
        s *= gain;
}

void Fade(Clip* clip, float inSeconds, float outSeconds)
{
    size_t n = clip->size();
    // Both fade lengths are clamped to the clip length. The fade-out mirrors the fade-in from the
    // end, so the last sample becomes 0. On a clip shorter than both fades, the two ramps overlap
    // and multiply.
    size_t in = std::min(n, (size_t)(inSeconds * kRate));
    size_t out = std::min(n, (size_t)(outSeconds * kRate));
    for (size_t i = 0; i < in; i++)
        (*clip)[i] *= (float)i / in;
    for (size_t i = 0; i < out; i++)
        (*clip)[n - 1 - i] *= (float)i / out;
}

void TrimSilence(Clip* clip, float threshold, float padSeconds)
{
    size_t n = clip->size();
    size_t first = 0;
    // first and last are the outermost samples at or above threshold. A clip with no such sample
    // is left unchanged. The pad is added on each side and clamped to the clip's bounds.
    while (first < n && fabsf((*clip)[first]) < threshold)
        first++;
    if (first == n)
        return;
    size_t last = n - 1;
    while (last > first && fabsf((*clip)[last]) < threshold)
        last--;
    size_t pad = (size_t)(padSeconds * kRate);
    first = first > pad ? first - pad : 0;
    last = std::min(n - 1, last + pad);
    *clip = Clip(clip->begin() + first, clip->begin() + last + 1);
}

void MixInto(Clip* mix, const Clip& source, float offsetSeconds, float gain)
{
    // The mix grows with zeros to fit the source. The offset is truncated to a whole sample.
    size_t offset = (size_t)(offsetSeconds * kRate);
    if (mix->size() < offset + source.size())
        mix->resize(offset + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); i++)
        (*mix)[offset + i] += gain * source[i];
}

Clip ToMonoRate(const std::vector<float>& interleaved, int channels, int rate)
{
    // channels must be positive, and a trailing partial frame is dropped. Resampling interpolates
    // linearly between neighbouring input frames and clamps the index at the last frame.
    size_t frames = interleaved.size() / channels;
    Clip mono(frames);
    for (size_t i = 0; i < frames; i++) {
        float sum = 0.0f;
        for (int c = 0; c < channels; c++)
            sum += interleaved[i * channels + c];
        mono[i] = sum / channels;
    }
    if (rate == kRate || frames < 2)
        return mono;
    size_t outFrames = (size_t)((double)frames * kRate / rate);
    Clip out(outFrames);
    for (size_t i = 0; i < outFrames; i++) {
        double at = (double)i * rate / kRate;
        size_t j = (size_t)at;
        float f = (float)(at - j);
        float a = mono[std::min(j, frames - 1)];
        float b = mono[std::min(j + 1, frames - 1)];
        out[i] = a + (b - a) * f;
    }
    return out;
}

static void PutU32(unsigned char* p, uint32_t v)
{
    p[0] = v & 255;
    p[1] = v >> 8 & 255;
    p[2] = v >> 16 & 255;
    p[3] = v >> 24 & 255;
}

static void PutU16(unsigned char* p, uint16_t v)
{
    p[0] = v & 255;
    p[1] = v >> 8 & 255;
}

bool WriteWav16(const std::string& path, const Clip& clip)
{
    // This builds the 44-byte little-endian header for PCM format 1 with 1 channel, 2 bytes per
    // sample and 16 bits. Samples are clamped to [-1, 1], scaled by 32767 and rounded.
    uint32_t dataBytes = (uint32_t)clip.size() * 2;
    std::vector<unsigned char> bytes(44 + dataBytes);
    unsigned char* h = bytes.data();
    memcpy(h, "RIFF", 4);
    PutU32(h + 4, 36 + dataBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);
    PutU16(h + 22, 1);
    PutU32(h + 24, kRate);
    PutU32(h + 28, kRate * 2);
    PutU16(h + 32, 2);
    PutU16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
    for (size_t i = 0; i < clip.size(); i++) {
        float s = std::max(-1.0f, std::min(1.0f, clip[i]));
        PutU16(h + 44 + 2 * i, (uint16_t)(int16_t)lrintf(s * 32767.0f));
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The result counts both the write and the close, so an error either one reports is returned
    // as false.
    return fclose(file) == 0 && ok;
}

// ---------------------------------------------------------------------------
// The effects. t is the time in seconds of sample i.

static Clip Blank(float seconds)
{
    return Clip((size_t)(seconds * kRate), 0.0f);
}

static float Decay(float t, float attack, float decay)
{
    // Rises linearly from 0 to 1 over attack, then decays exponentially with time constant decay.
    // At t = attack + decay the value is e^-1, about 0.37.
    return t < attack ? t / attack : expf(-(t - attack) / decay);
}

// A sine whose frequency glides exponentially from f0 to f1 over glide seconds.
static void AddGlide(Clip* clip, float start, float f0, float f1, float glide, float attack,
                     float decay, float gain)
{
    float phase = 0.0f;
    // Phase is accumulated per sample, so changing the frequency never makes the wave jump. With
    // BubblePop's 350 to 1400 Hz over 0.06 s, the tone is at 700 Hz at 0.03 s.
    size_t from = (size_t)(start * kRate);
    for (size_t i = from; i < clip->size(); i++) {
        float t = (float)(i - from) / kRate;
        float f = t < glide ? f0 * powf(f1 / f0, t / glide) : f1;
        phase += kTwoPi * f / kRate;
        (*clip)[i] += gain * Decay(t, attack, decay) * sinf(phase);
    }
}

static void AddNoiseBurst(Clip* clip, Noise* noise, float start, float attack, float decay,
                          float gain)
{
    // The burst starts at start, runs to the end of the clip, and draws one Noise value per
    // sample.
    for (size_t i = (size_t)(start * kRate); i < clip->size(); i++) {
        float t = (float)i / kRate - start;
        (*clip)[i] += gain * Decay(t, attack, decay) * noise->Next();
    }
}

static Clip TestTone()
{
    Clip c = Blank(0.5f);
    for (size_t i = 0; i < c.size(); i++)
        c[i] = sinf(kTwoPi * 440.0f * i / kRate);
    return c;
}

static Clip BubblePop(float f0, float f1, float length, uint32_t seed)
{
    Clip c = Blank(length);
    Noise noise(seed);
    AddGlide(&c, 0.0f, f0, f1, length * 0.5f, 0.002f, length * 0.25f, 1.0f);
    Clip click = Blank(0.006f);
    AddNoiseBurst(&click, &noise, 0.0f, 0.0005f, 0.0015f, 0.4f);
    MixInto(&c, click, 0.0f, 1.0f);
    return c;
}

static Clip ElectricBoing()
{
    Clip c = Blank(0.75f);
    Noise noise(404);
    float phase = 0.0f;
    for (size_t i = 0; i < c.size(); i++) {
        float t = (float)i / kRate;
        // A 13 Hz vibrato fades with a 0.25 s time constant. Pitch starts at 470 Hz and settles
        // toward 170 Hz with a 0.05 s time constant, and tanh soft-clips the sine into a buzz.
        float wobble = 1.0f + 0.3f * expf(-t / 0.25f) * sinf(kTwoPi * 13.0f * t);
        float f = (170.0f + 300.0f * expf(-t / 0.05f)) * wobble;
        phase += kTwoPi * f / kRate;
        float buzz = tanhf(3.0f * sinf(phase)) * 0.7f + 0.3f * sinf(2.0f * phase);
        // Crackle: noise gated by a 50 Hz hum, as from a spark.
        float crackle = sinf(kTwoPi * 50.0f * t) > 0.7f ? noise.Next() * 0.35f : 0.0f;
        c[i] = Decay(t, 0.004f, 0.22f) * (buzz + crackle * expf(-t / 0.15f));
    }
    LowPass(&c, 5000.0f);
    return c;
}

static Clip RisingFill()
{
    Clip c = Blank(0.9f);
    float phase = 0.0f;
    for (size_t i = 0; i < c.size(); i++) {
        float t = (float)i / kRate;
        // The pitch rises exponentially from 250 to 1000 Hz over 0.9 s, with a 16 Hz tremolo on
        // top.
        float f = 250.0f * powf(4.0f, t / 0.9f);
        phase += kTwoPi * f / kRate;
        float bubble = 0.65f + 0.35f * sinf(kTwoPi * 16.0f * t);
        float envelope = std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.9f - t) / 0.12f);
        c[i] = envelope * bubble * (sinf(phase) + 0.3f * sinf(2.0f * phase));
    }
    return c;
}

static Clip MenuBubbles()
{
    Clip c = Blank(0.16f);
    // Two rising chirps start 60 ms apart, the second one higher and quieter.
    AddGlide(&c, 0.0f, 600.0f, 1100.0f, 0.03f, 0.002f, 0.02f, 0.8f);
    AddGlide(&c, 0.06f, 800.0f, 1500.0f, 0.03f, 0.002f, 0.018f, 0.6f);
    return c;
}

static Clip MudClick()
{
    Clip c = Blank(0.13f);
    Noise noise(77);
    AddGlide(&c, 0.0f, 110.0f, 320.0f, 0.04f, 0.002f, 0.025f, 1.0f);
    Clip click = Blank(0.02f);
    AddNoiseBurst(&click, &noise, 0.0f, 0.0005f, 0.003f, 0.8f);
    LowPass(&click, 2500.0f);
    MixInto(&c, click, 0.0f, 1.0f);
    return c;
}

static Clip JuicyImpact(float thumpHz, float length, uint32_t seed)
{
    Clip c = Blank(length);
    Noise noise(seed);
    // The thump glides down one octave over 0.1 s.
    AddGlide(&c, 0.0f, thumpHz, thumpHz * 0.5f, 0.1f, 0.002f, 0.08f, 1.0f);
    Clip squelch = Blank(length);
    for (size_t i = 0; i < squelch.size(); i++) {
        float t = (float)i / kRate;
        // The gurgle rate is 28 Hz plus seed % 7, so seed 101 gives 31 Hz.
        float gurgle = 0.5f + 0.5f * sinf(kTwoPi * (28.0f + seed % 7) * t);
        squelch[i] = noise.Next() * Decay(t, 0.003f, length * 0.3f) * gurgle;
    }
    // Filtering twice at 1400 Hz gives a steeper roll-off than a single pass.
    LowPass(&squelch, 1400.0f);
    LowPass(&squelch, 1400.0f);
    MixInto(&c, squelch, 0.0f, 1.6f);
    return c;
}

static Clip EngineHum()
{
    // 1.2 s holds whole cycles of every partial (55 Hz: 66, 5 Hz: 6), so the
    // last sample runs smoothly into the first when the clip repeats.
    Clip c = Blank(1.2f);
    const float partials[][2] = {{55.0f, 1.0f}, {110.0f, 0.6f}, {165.0f, 0.35f}, {220.0f, 0.2f},
                                 {330.0f, 0.1f}};
    for (size_t i = 0; i < c.size(); i++) {
        float t = (float)i / kRate;
        float s = 0.0f;
        for (const auto& p : partials)
            s += p[1] * sinf(kTwoPi * p[0] * t);
        float bubble = 0.8f + 0.2f * sinf(kTwoPi * 5.0f * t);
        c[i] = s * bubble;
    }
    return c;
}

static Clip Beep()
{
    Clip c = Blank(0.15f);
    for (size_t i = 0; i < c.size(); i++) {
        float t = (float)i / kRate;
        float envelope = std::min(1.0f, t / 0.003f) * std::min(1.0f, (0.15f - t) / 0.02f);
        c[i] = envelope * (sinf(kTwoPi * 1000.0f * t) + 0.3f * sinf(kTwoPi * 3000.0f * t));
    }
    return c;
}

static Clip MortarShot(float boomHz, uint32_t seed)
{
    Clip c = Blank(0.7f);
    Noise noise(seed);
    // A falling boom and a low-passed noise blast make the launch.
    AddGlide(&c, 0.0f, boomHz, boomHz * 0.55f, 0.15f, 0.003f, 0.18f, 1.0f);
    Clip blast = Blank(0.7f);
    AddNoiseBurst(&blast, &noise, 0.0f, 0.002f, 0.12f, 1.0f);
    LowPass(&blast, 900.0f);
    MixInto(&c, blast, 0.0f, 1.5f);
    // The firework's crackle after the launch: short sparks at random times.
    Clip crackle = Blank(0.7f);
    for (int k = 0; k < 28; k++) {
        // Each spark starts between 0.18 and 0.63 s. The times and gains draw from the same Noise
        // stream as the blast, so changing the blast changes the sparks.
        float when = 0.18f + 0.45f * (0.5f + 0.5f * noise.Next());
        Clip spark = Blank(0.02f);
        AddNoiseBurst(&spark, &noise, 0.0f, 0.0003f, 0.004f, 0.5f + 0.5f * fabsf(noise.Next()));
        MixInto(&crackle, spark, when, 1.0f);
    }
    // The resize holds the crackle at exactly 0.7 s before it is filtered and mixed.
    crackle.resize((size_t)(0.7f * kRate));
    HighPass(&crackle, 1500.0f);
    MixInto(&c, crackle, 0.0f, 0.6f);
    return c;
}

static Clip Blaster()
{
    Clip c = Blank(0.3f);
    float phase = 0.0f;
    for (size_t i = 0; i < c.size(); i++) {
        float t = (float)i / kRate;
        // The pitch falls exponentially from 1800 to 250 Hz over 0.3 s. Taking the sign of the
        // sine makes a square wave, which is then low-passed at 4 kHz.
        float f = 1800.0f * powf(250.0f / 1800.0f, t / 0.3f);
        phase += kTwoPi * f / kRate;
        c[i] = Decay(t, 0.002f, 0.1f) * (sinf(phase) > 0.0f ? 1.0f : -1.0f);
    }
    LowPass(&c, 4000.0f);
    return c;
}

static Clip SwordHit(float base, uint32_t seed)
{
    Clip c = Blank(0.55f);
    Noise noise(seed);
    // These are fixed, inharmonic partials with their own decay times. A base of 523 gives about
    // 523, 1349, 2489 and 3713 Hz.
    const float ratios[][2] = {{1.0f, 0.25f}, {2.58f, 0.15f}, {4.76f, 0.1f}, {7.1f, 0.06f}};
    for (const auto& r : ratios)
        AddGlide(&c, 0.0f, base * r[0], base * r[0], 0.01f, 0.001f, r[1], 0.5f);
    Clip hit = Blank(0.02f);
    AddNoiseBurst(&hit, &noise, 0.0f, 0.0005f, 0.004f, 0.9f);
    MixInto(&c, hit, 0.0f, 1.0f);
    return c;
}

static Clip Sizzle(float length, uint32_t seed)
{
    Clip c = Blank(length);
    Noise noise(seed);
    float gate = 1.0f;
    for (size_t i = 0; i < c.size(); i++) {
        float t = (float)i / kRate;
        // The gate takes a new random level every 220 samples and holds it in between.
        if (i % 220 == 0)
            gate = 0.3f + 0.7f * fabsf(noise.Next()); // the crackle of the fat
        c[i] = noise.Next() * gate * Decay(t, 0.01f, length * 0.4f);
    }
    HighPass(&c, 3000.0f);
    return c;
}

static Clip Swish()
{
    Clip c = Blank(0.32f);
    Noise noise(2222);
    BandPass filter;
    for (size_t i = 0; i < c.size(); i++) {
        float t = (float)i / kRate;
        float u = t / 0.32f;
        // The band centre starts at 500 Hz, peaks near 2500 Hz at u 0.5 (500 + 2500 × 0.8), and
        // ends back at 500 Hz. A squared sine envelopes the level.
        float centre = 500.0f + 2500.0f * sinf(kPi * u) * (1.0f - 0.4f * u);
        filter.Set(centre, 3.0f);
        float bell = sinf(kPi * u);
        c[i] = filter.Step(noise.Next()) * bell * bell;
    }
    return c;
}

// "Buk buk buk bukaaawk": clucks of a rough, falling sawtooth through a formant.
static Clip ChickenGrowl(int clucks, float pitch, uint32_t seed)
{
    Clip c;
    Noise noise(seed);
    float at = 0.0f;
    // The loop runs clucks + 1 times, and only the last pass is the long call. So clucks 3 makes
    // four sounds spanning 3 × (0.09 + 0.05) + 0.38 = 0.80 s.
    for (int k = 0; k <= clucks; k++) {
        bool last = k == clucks;
        float length = last ? 0.38f : 0.09f;
        Clip cluck = Blank(length);
        BandPass formant;
        formant.Set(last ? 1300.0f : 900.0f, 2.0f);
        float phase = 0.0f;
        for (size_t i = 0; i < cluck.size(); i++) {
            float t = (float)i / kRate;
            float u = t / length;
            // Short clucks fall from 1.1 to 0.8 of pitch. The final call rises to 1.8 of pitch at
            // its middle and returns to 1.2.
            float f = last ? pitch * (1.2f + 0.6f * sinf(kPi * u)) : pitch * (1.1f - 0.3f * u);
            // Phase is counted in cycles and wrapped to [0, 1), so 2 × phase - 1 is a sawtooth.
            phase += f / kRate;
            phase -= floorf(phase);
            float saw = 2.0f * phase - 1.0f;
            float growl = 0.6f + 0.4f * sinf(kTwoPi * 38.0f * t) + 0.1f * noise.Next();
            float envelope = std::min(1.0f, t / 0.008f) * std::min(1.0f, (length - t) / 0.03f);
            cluck[i] = formant.Step(saw * growl) * envelope;
        }
        MixInto(&c, cluck, at, 1.0f);
        at += length + 0.05f;
    }
    return c;
}

bool MakeEffect(const std::string& name, Clip* out)
{
    Clip c;
    bool loop = false;
    // Names must match exactly. An unknown name returns false, which makes main stop.
    if (name == "test")
        c = TestTone();
    else if (name == "Bubble_Pop")
        c = BubblePop(350.0f, 1400.0f, 0.12f, 31);
    else if (name == "Electrical_Boing")
        c = ElectricBoing();
    else if (name == "Health_Fill")
        c = RisingFill();
    else if (name == "Bubbles_27_12")
        c = MenuBubbles();
    else if (name == "bubblesMud_01")
        c = MudClick();
    else if (name == "wetJuicyImpact_01")
        c = JuicyImpact(95.0f, 0.4f, 101);
    else if (name == "wetJuicyImpact_02")
        c = JuicyImpact(75.0f, 0.5f, 202);
    else if (name == "wetJuicyImpact_04")
        c = JuicyImpact(130.0f, 0.3f, 404);
    else if (name == "Gum_0533_blow_bubble") {
        c = EngineHum();
        // loop skips the fades, so the hum's ends stay continuous when the clip repeats.
        loop = true;
    } else if (name == "BEEPFreq_01")
        c = Beep();
    else if (name == "shot_kip_mortar_01")
        c = MortarShot(80.0f, 11);
    else if (name == "shot_kip_mortar_02")
        c = MortarShot(65.0f, 22);
    else if (name == "shot_kip_blaster")
        c = Blaster();
    else if (name == "impact_kip_sword_01")
        c = SwordHit(523.0f, 5);
    else if (name == "impact_kip_sword_02")
        c = SwordHit(659.0f, 6);
    else if (name == "impact_kip_sizzle_01")
        c = Sizzle(0.45f, 71);
    else if (name == "impact_kip_sizzle_02")
        c = Sizzle(0.55f, 72);
    else if (name == "impact_kip_sizzle_03")
        c = Sizzle(0.65f, 73);
    else if (name == "kip_swish_01")
        c = Swish();
    else if (name == "SilkyChicken_01")
        c = ChickenGrowl(3, 320.0f, 91);
    else if (name == "SilkyChicken_x_03")
        c = ChickenGrowl(2, 280.0f, 93);
    else if (name == "SilkyChicken_x_04")
        c = ChickenGrowl(4, 360.0f, 94);
    else
        return false;
    Normalize(&c, 0.7f);
    if (!loop)
        Fade(&c, 0.001f, 0.01f);
    *out = c;
    return true;
}
