// The sample sound framework stand-in without a device: voices, reuse,
// positions on the sound clock, clamping, and creation failures.
#include "game_state.h"
#include "random.h"
#include "sound_framework.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

// Each test starts from the game's state at load.
using SoundFrameworkLifetime = GameStateTest;

namespace {

// Each play the framework reports during a test is appended here by RecordPlay, in call order;
// TearDown clears it, so every test reads its plays from index 0.
std::vector<SoundPlayRecord> gPlays;

// Recorder callback given to SetSoundPlayRecorder; the second parameter is the context pointer,
// which SetUp passes as null and which is ignored here.
void RecordPlay(const SoundPlayRecord& play, void*)
{
    gPlays.push_back(play);
}

// Fixture for a manager with no device: the clock is fixed and set by hand, and each play is
// recorded, so voice choice, reuse and positions can be checked exactly.
class SoundFramework : public GameStateTest {
protected:
    void SetUp() override
    {
        // Set before Initialize, so the manager comes up without a device; the first test checks
        // HasDevice() is false.
        SetSoundDeviceDisabled(true);
        // Positions and clip ends are measured against this clock. Tests move it forward with
        // SetFakeSoundClock, and TearDown passes -1.0 after each test.
        SetFakeSoundClock(10.0);
        SetSoundPlayRecorder(RecordPlay, nullptr);
        // The manager must be initialised before CreateFromMemory is called in MakeSound.
        manager.Initialize(nullptr, DSSCL_PRIORITY);
        manager.SetPrimaryBufferFormat(2, 22050, 16);
    }
    void TearDown() override
    {
        // The recorder is detached before gPlays is cleared, so no later play can land in the
        // emptied list.
        SetSoundPlayRecorder(nullptr, nullptr);
        SetFakeSoundClock(-1.0);
        gPlays.clear();
    }

    // One second of 16-bit mono at 22050 Hz.
    CSound* MakeSound(DWORD voices, DWORD frames = 22050)
    {
        // Two bytes per 16-bit mono frame, all zero; the default 22050 frames at 22050 Hz is one
        // second.
        std::vector<BYTE> samples(frames * 2, 0);
        // PCM, 1 channel, 22050 Hz, 44100 bytes per second (22050 × 2), block align 2, 16 bits, no
        // extra bytes.
        WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        CSound* sound = nullptr;
        // The voices argument caps how many plays of this sound can overlap. A failed create is
        // reported here but the returned pointer can still be null, so callers ASSERT on it.
        EXPECT_EQ(manager.CreateFromMemory(&sound, samples.data(), (DWORD)samples.size(), &format,
                                           DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY, GUID_NULL,
                                           voices),
                  S_OK);
        return sound;
    }

    // Counts the voices whose playing flag is set over every index below VoiceCount(); the state
    // query must succeed for each of them.
    int PlayingVoices(CSound* sound)
    {
        int n = 0;
        for (DWORD i = 0; i < sound->VoiceCount(); i++) {
            SoundVoiceState state;
            EXPECT_TRUE(sound->GetVoiceState(i, &state));
            n += state.playing;
        }
        return n;
    }

    CSoundManager manager;
};

} // namespace

// Plays alternate between the two sounds, so records 0, 2 and 4 belong to the 10-voice sound and
// records 1, 3 and 5 to the 2-voice one.
TEST_F(SoundFramework, TenVoicesOverlapWhereTwoVoicesReuse)
{
    EXPECT_FALSE(manager.HasDevice());
    CSound* many = MakeSound(10);
    CSound* two = MakeSound(2);
    ASSERT_TRUE(many && two);
    for (int i = 0; i < 3; i++) {
        many->Play(0, 0, 0, 22050, 0);
        two->Play(0, 0, 0, 22050, 0);
    }
    EXPECT_EQ(PlayingVoices(many), 3);
    EXPECT_EQ(PlayingVoices(two), 2);
    // A play is recorded even when it reuses a busy voice, so 3 + 3 plays give 6 records.
    ASSERT_EQ(gPlays.size(), 6u);
    // The third play of the 10-voice sound takes voice 2; of the 2-voice one, a busy voice.
    EXPECT_EQ(gPlays[4].voice, 2u);
    EXPECT_FALSE(gPlays[4].reused);
    EXPECT_TRUE(gPlays[5].reused);
    EXPECT_LT(gPlays[5].voice, 2u);
    delete many;
    delete two;
}

TEST_F(SoundFramework, ReusedVoiceKeepsItsPositionAndTakesTheNewFrequency)
{
    CSound* sound = MakeSound(2);
    sound->Play(0, 0, -100, 22050, 0); // voice 0 at 10.0 s
    SetFakeSoundClock(10.1);
    sound->Play(0, 0, -200, 22050, 0); // voice 1 at 10.1 s
    SetFakeSoundClock(10.2);
    sound->Play(0, 0, -300, 44100, 0); // both busy: one goes on, faster
    ASSERT_EQ(gPlays.size(), 3u);
    ASSERT_TRUE(gPlays[2].reused);
    DWORD voice = gPlays[2].voice;
    // At 10.2 s voice 0 has run 0.2 s and voice 1 has run 0.1 s at 22050 Hz, which puts them at
    // 4410 and 2205 frames.
    double positionAtReuse = voice == 0 ? 0.2 * 22050 : 0.1 * 22050;

    SetFakeSoundClock(10.3);
    SoundVoiceState state;
    ASSERT_TRUE(sound->GetVoiceState(voice, &state));
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.frequency, 44100);
    EXPECT_EQ(state.volume, -300);
    // The reused voice keeps its place and then runs 0.1 s at the new 44100 Hz, which adds 4410
    // frames. For voice 0 that gives 4410 + 4410 = 8820, within one frame.
    EXPECT_NEAR(state.position, positionAtReuse + 0.1 * 44100, 1.0);
    // The other voice is untouched.
    ASSERT_TRUE(sound->GetVoiceState(1 - voice, &state));
    EXPECT_EQ(state.frequency, 22050);
    EXPECT_EQ(state.volume, voice == 0 ? -200 : -100);
    delete sound;
}

TEST_F(SoundFramework, VoicesEndAfterTheClipAndStartOverFromTheBeginning)
{
    CSound* sound = MakeSound(2); // one second at 22050 Hz
    // The clip is 22050 frames, so at 44100 Hz it lasts 0.5 s and ends between 10.49 and 10.51.
    sound->Play(0, 0, 0, 44100, 0);
    SetFakeSoundClock(10.49);
    EXPECT_TRUE(sound->IsSoundPlaying());
    SetFakeSoundClock(10.51); // twice the rate: done after half a second
    EXPECT_FALSE(sound->IsSoundPlaying());
    sound->Play(0, 0, 0, 22050, 0);
    ASSERT_EQ(gPlays.size(), 2u);
    // The ended voice is free again, so voice 0 is taken without reuse and restarts at frame 0. At
    // 10.61, 0.1 s later, it is at 2205.
    EXPECT_EQ(gPlays[1].voice, 0u);
    EXPECT_FALSE(gPlays[1].reused);
    SetFakeSoundClock(10.61);
    SoundVoiceState state;
    ASSERT_TRUE(sound->GetVoiceState(0, &state));
    EXPECT_NEAR(state.position, 0.1 * 22050, 1.0);

    // A looping voice never ends.
    sound->Play(0, DSBPLAY_LOOPING, 0, 22050, 0);
    // Ten seconds on is far past the one-second clip.
    SetFakeSoundClock(20.0);
    EXPECT_TRUE(sound->IsSoundPlaying());
    sound->Stop();
    EXPECT_FALSE(sound->IsSoundPlaying());
    delete sound;
}

// Volume is kept within [-10000, 0] and frequency within [100, 200000]. A frequency of 0 gives the
// clip's own 22050 Hz. Each case uses a fresh one-voice sound, so no case sees an earlier one's
// state.
TEST_F(SoundFramework, VolumeAndFrequencyAreClamped)
{
    struct Case {
        LONG volume, frequency;
        LONG wantVolume, wantFrequency;
    } cases[] = {
        {0, 22050, 0, 22050},          {100, 22050, 0, 22050},
        {-20000, 22050, -10000, 22050}, {-5000, 50, -5000, 100},
        {0, 300000, 0, 200000},         {0, 0, 0, 22050}, // 0: the clip's own rate
        {0, 200000, 0, 200000},         {0, 100, 0, 100},
    };
    for (const Case& c : cases) {
        CSound* sound = MakeSound(1);
        sound->Play(0, 0, c.volume, c.frequency, 0);
        SoundVoiceState state;
        ASSERT_TRUE(sound->GetVoiceState(0, &state));
        EXPECT_EQ(state.volume, c.wantVolume) << c.volume;
        EXPECT_EQ(state.frequency, c.wantFrequency) << c.frequency;
        delete sound;
    }
    // -1 keeps the frequency the voice had.
    CSound* sound = MakeSound(1);
    sound->Play(0, 0, 0, 30000, 0);
    // On a one-voice sound this second play lands on the same voice as the 30000 Hz play.
    sound->Play(0, 0, 0, -1, 0);
    SoundVoiceState state;
    ASSERT_TRUE(sound->GetVoiceState(0, &state));
    EXPECT_EQ(state.frequency, 30000);
    delete sound;
}

TEST_F(SoundFramework, ReuseSpreadsOverVoicesWithoutTouchingTheGameSequence)
{
    CSound* sound = MakeSound(2);
    // Default-argument plays fill both voices. Because the clock stands still, neither voice ends,
    // and each of the 200 plays below must reuse one.
    sound->Play();
    sound->Play();
    uint32_t before = gRandomState;
    int picked[2] = {0, 0};
    for (int i = 0; i < 200; i++)
        sound->Play(0, 0, 0, 22050, 0);
    for (size_t i = 2; i < gPlays.size(); i++) {
        ASSERT_TRUE(gPlays[i].reused);
        picked[gPlays[i].voice]++;
    }
    // Choosing the voice to reuse leaves the game's random state as it was.
    EXPECT_EQ(gRandomState, before);
    // With 200 reuses over two voices, each voice must be picked more than 50 times.
    EXPECT_GT(picked[0], 50);
    EXPECT_GT(picked[1], 50);
    delete sound;
}

TEST_F(SoundFramework, CreationFailures)
{
    std::vector<BYTE> samples(100, 0);
    // A non-null sentinel, so the test can see that a failed create writes null to the output.
    CSound* sound = reinterpret_cast<CSound*>(1);
    // A block align of 0 gives zero-byte frames, and the create is refused.
    WAVEFORMATEX bad = {WAVE_FORMAT_PCM, 1, 22050, 44100, 0, 16, 0};
    EXPECT_NE(manager.CreateFromMemory(&sound, samples.data(), 100, &bad, 0, GUID_NULL, 2), S_OK);
    EXPECT_EQ(sound, nullptr);
    WAVEFORMATEX good = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    // Three bytes are less than one 4-byte stereo 16-bit frame. The next call asks for zero
    // voices, and both are refused.
    EXPECT_NE(manager.CreateFromMemory(&sound, samples.data(), 3, &good, 0, GUID_NULL, 2), S_OK);
    EXPECT_NE(manager.CreateFromMemory(&sound, samples.data(), 100, &good, 0, GUID_NULL, 0), S_OK);
    ASSERT_EQ(manager.CreateFromMemory(&sound, samples.data(), 103, &good, 0, GUID_NULL, 2), S_OK);
    // The 103 bytes hold 25 whole 4-byte frames; the 3 trailing bytes are not counted.
    EXPECT_EQ(sound->FrameCount(), 25u);
    delete sound;

    TempDir dir;
    EXPECT_NE(manager.Create(&sound, dir.file("missing.wav").c_str(), 0, GUID_NULL, 2), S_OK);
    EXPECT_EQ(sound, nullptr);
    // A 16-byte RIFF/WAVE header with a data tag but no fmt chunk and no data size.
    WriteWholeFile(dir.file("bad.wav"), std::string("RIFF\x04\0\0\0WAVEdata", 16));
    EXPECT_NE(manager.Create(&sound, dir.file("bad.wav").c_str(), 0, GUID_NULL, 2), S_OK);
    EXPECT_EQ(sound, nullptr);
    // Special files named like clips are missing clips; a FIFO nobody writes
    // must not hold the start-up.
    ASSERT_EQ(mkfifo(dir.file("fifo.wav").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(dir.file("folder.wav").c_str(), 0755), 0);
    // A link to /dev/zero, a character device that never ends.
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.wav").c_str()), 0);
    for (const char* name : {"fifo.wav", "folder.wav", "zero.wav"}) {
        EXPECT_NE(manager.Create(&sound, dir.file(name).c_str(), 0, GUID_NULL, 2), S_OK) << name;
        EXPECT_EQ(sound, nullptr) << name;
    }
}

// Uses the plain fixture so the test owns the manager and can delete it before the sounds.
TEST_F(SoundFrameworkLifetime, SoundsOutliveTheirManager)
{
    SetSoundDeviceDisabled(true);
    CSoundManager* manager = new CSoundManager;
    manager->Initialize(nullptr, DSSCL_PRIORITY);
    std::vector<BYTE> samples(200, 0);
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    CSound* a = nullptr;
    CSound* b = nullptr;
    manager->CreateFromMemory(&a, samples.data(), 200, &format, 0, GUID_NULL, 2);
    manager->CreateFromMemory(&b, samples.data(), 200, &format, 0, GUID_NULL, 2);
    ASSERT_TRUE(a && b);
    delete a; // unlinks itself from the manager's list
    delete manager;
    // b must still play after its manager is gone.
    EXPECT_EQ(b->Play(0, 0, 0, 22050, 0), S_OK);
    delete b;
}
