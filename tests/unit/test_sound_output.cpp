// Real output: a clip played by id through the whole path into OpenAL Soft's
// wave back end, which writes the device's mix to a file we then measure.
#include "game_state.h"
#include "options.h"
#include "sound.h"
#include "test_support.h"
#include "platform/windows/sound_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Each test starts from the game's state at load.
using SoundOutput = GameStateTest;

namespace {

std::string U32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++)
        s[i] = (char)(v >> (8 * i) & 255);
    return s;
}

// One second of a 441 Hz sine at 22050 Hz, 16-bit mono.
std::string SineWav()
{
    std::string samples;
    for (int i = 0; i < 22050; i++) {
        int16_t s = (int16_t)lrint(20000.0 * sin(2.0 * M_PI * 441.0 * i / 22050.0));
        samples += (char)(s & 255);
        samples += (char)((uint16_t)s >> 8);
    }
    std::string fmt = std::string("\x01\x00\x01\x00", 4) + U32(22050) + U32(44100) +
                      std::string("\x02\x00\x10\x00", 4);
    return "RIFF" + U32(36 + (uint32_t)samples.size()) + "WAVEfmt " + U32(16) + fmt + "data" +
           U32((uint32_t)samples.size()) + samples;
}

uint32_t Get32(const std::string& s, size_t at)
{
    return (uint8_t)s[at] | (uint8_t)s[at + 1] << 8 | (uint8_t)s[at + 2] << 16 |
           (uint32_t)(uint8_t)s[at + 3] << 24;
}

uint16_t Get16(const std::string& s, size_t at)
{
    return (uint16_t)((uint8_t)s[at] | (uint8_t)s[at + 1] << 8);
}

// The first channel of the wave back end's file (16-bit or float samples,
// plain or extensible format).
bool ReadMix(const std::string& bytes, std::vector<float>* out, int* rate)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    size_t at = 12, fmt = 0, data = 0, dataSize = 0;
    while (at + 8 <= bytes.size()) {
        uint32_t size = Get32(bytes, at + 4);
        if (bytes.compare(at, 4, "fmt ") == 0)
            fmt = at + 8;
        if (bytes.compare(at, 4, "data") == 0) {
            data = at + 8;
            dataSize = std::min<size_t>(size, bytes.size() - data);
        }
        at += 8 + size + (size & 1);
    }
    if (!fmt || !data)
        return false;
    uint16_t tag = Get16(bytes, fmt);
    int channels = Get16(bytes, fmt + 2);
    *rate = (int)Get32(bytes, fmt + 4);
    int bits = Get16(bytes, fmt + 14);
    if (tag == 0xFFFE)
        tag = Get16(bytes, fmt + 24); // the sub-format's leading code
    size_t frameBytes = (size_t)channels * bits / 8;
    if (!frameBytes)
        return false;
    for (size_t i = 0; i + frameBytes <= dataSize; i += frameBytes) {
        size_t p = data + i;
        if (tag == 3 && bits == 32) {
            uint32_t word = Get32(bytes, p);
            float f;
            memcpy(&f, &word, 4);
            out->push_back(f);
        } else if (tag == 1 && bits == 16) {
            out->push_back((int16_t)Get16(bytes, p) / 32768.0f);
        } else {
            return false;
        }
    }
    return true;
}

struct Burst {
    size_t start, end; // samples
};

// Stretches of sound, in 10 ms windows, joined across gaps under 50 ms.
std::vector<Burst> FindBursts(const std::vector<float>& mix, int rate)
{
    size_t window = rate / 100;
    std::vector<Burst> bursts;
    for (size_t w = 0; w + window <= mix.size(); w += window) {
        float peak = 0.0f;
        for (size_t i = w; i < w + window; i++)
            peak = std::max(peak, fabsf(mix[i]));
        if (peak < 0.02f)
            continue;
        if (!bursts.empty() && w - bursts.back().end < 5 * window)
            bursts.back().end = w + window;
        else
            bursts.push_back(Burst{w, w + window});
    }
    return bursts;
}

int ZeroCrossings(const std::vector<float>& mix, size_t from, size_t count)
{
    int n = 0;
    for (size_t i = from + 1; i < from + count && i < mix.size(); i++)
        n += (mix[i - 1] < 0.0f) != (mix[i] < 0.0f);
    return n;
}

// Waits (at most 5 s) for the device to mix the clip to its end, then leaves
// a stretch of silence after it.
void WaitUntilQuiet(CSound* sound)
{
    for (int i = 0; i < 500 && sound->IsSoundPlaying(); i++)
        usleep(10 * 1000);
    usleep(300 * 1000);
}

} // namespace

TEST_F(SoundOutput, PlayedClipReachesTheDeviceMix)
{
    // OpenAL Soft reads ALSOFT_CONF at its first call in a process.
    if (!InFreshProcess())
        return;
    TempDir dir(true);
    std::string mixPath = dir.file("mix.wav");
    WriteWholeFile(dir.file("alsoft.conf"), "drivers = wave\n[wave]\nfile = " + mixPath + "\n");
    // Before the first sound opens the device.
    setenv("ALSOFT_CONF", dir.file("alsoft.conf").c_str(), 1);
    mkdir("sounds", 0755);
    mkdir("sounds/Lo_Res", 0755);
    WriteWholeFile("sounds/Lo_Res/BEEPFreq_01.wav", SineWav()); // row 12, id 12
    gOptionSoundEffectsOn = 1;

    LoadSounds();
    ASSERT_NE(gSoundMgr, nullptr);
    if (!gSoundMgr->HasDevice())
        GTEST_SKIP() << "this OpenAL Soft opened no wave device";
    ASSERT_NE(gSoundTable[12].sound, nullptr);

    CSound* beep = reinterpret_cast<CSound*>(gSoundTable[12].sound);
    PlaySoundId(12, 1.0f, 1.0f);
    usleep(300 * 1000);
    WaitUntilQuiet(beep);
    PlaySoundId(12, 1.0f, 2.0f); // twice the frequency, half the length
    usleep(100 * 1000);
    WaitUntilQuiet(beep);
    delete gSoundMgr; // closes the device, which completes the file
    gSoundMgr = nullptr;

    std::vector<float> mix;
    int rate = 0;
    ASSERT_TRUE(ReadMix(ReadWholeFile(mixPath), &mix, &rate));
    ASSERT_GT(rate, 0);
    float peak = 0.0f;
    for (float s : mix)
        peak = std::max(peak, fabsf(s));
    EXPECT_GT(peak, 0.2f) << "the mix is silent";

    std::vector<Burst> bursts = FindBursts(mix, rate);
    ASSERT_EQ(bursts.size(), 2u);
    double first = (double)(bursts[0].end - bursts[0].start) / rate;
    double second = (double)(bursts[1].end - bursts[1].start) / rate;
    EXPECT_NEAR(first, 1.0, 0.05);
    EXPECT_NEAR(second, 0.5, 0.05);

    // Equal stretches from inside each burst: twice the zero crossings.
    size_t span = (size_t)(0.4 * rate);
    int slow = ZeroCrossings(mix, bursts[0].start + rate / 50, span);
    int fast = ZeroCrossings(mix, bursts[1].start + rate / 50, span);
    EXPECT_NEAR(slow, 2 * 441 * 0.4, 6);
    EXPECT_NEAR((double)fast / slow, 2.0, 0.05);
}
