// Our stand-in for the part of the DirectX SDK's sample sound framework that the
// Windows side uses: a sound manager and sounds of several voices, played with a
// volume and a frequency. Written over OpenAL Soft; without an audio device the
// sounds still exist and play into silence, keeping their voices' timing.
#pragma once

#include "openal_output.h"
#include "win32.h"

#include <cstdint>

typedef long HRESULT;

#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_INVALIDARG ((HRESULT)0x80070057L)

#define DSSCL_PRIORITY 2
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBPLAY_LOOPING 0x00000001
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 200000
#define WAVE_FORMAT_PCM 1

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
extern const GUID GUID_NULL; // also the null 3-D algorithm

struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};

class CSound;
struct SoundDevice;

// Owns the audio device and every sound made through it. Deleting it releases
// the device; sounds still alive then go on playing into silence.
class CSoundManager {
public:
    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Opens the default audio device. The window and cooperative level are
    // accepted for the caller's sake; OpenAL needs neither. Without a device
    // it returns E_FAIL, and the manager works on in silence all the same.
    HRESULT Initialize(HWND window, DWORD cooperativeLevel);

    // Asks the device to mix at this format (the rate is what OpenAL can take).
    HRESULT SetPrimaryBufferFormat(DWORD channels, DWORD frequency, DWORD bitsPerSample);

    // A sound of voiceCount voices (1 to 64) from a WAV file on disk; the
    // file is read whole and parsed. *sound is null on failure.
    HRESULT Create(CSound** sound, const char* waveFileName, DWORD creationFlags,
                   GUID algorithm3d, DWORD voiceCount);

    // The same from PCM samples in memory (copied; the caller keeps its bytes)
    // in the given format. The size is cut to whole frames.
    HRESULT CreateFromMemory(CSound** sound, const BYTE* samples, DWORD sampleBytes,
                             const WAVEFORMATEX* format, DWORD creationFlags, GUID algorithm3d,
                             DWORD voiceCount);

    // Whether plays reach a real audio device.
    bool HasDevice() const;

private:
    friend class CSound;
    SoundDevice* device_; // null until Initialize opens one
    CSound* sounds_;      // every live sound, through CSound::next_
    uint32_t voiceRandom_; // own generator for the voice to reuse
    DWORD primaryFrequency_;
};

// What one voice is doing, for the tests.
struct SoundVoiceState {
    bool playing;
    double position;   // frames into the clip
    LONG frequency;    // Hz, as clamped
    LONG volume;       // hundredths of a decibel, as clamped
    bool audible;      // backed by an OpenAL source
};

class CSound {
public:
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Plays on the first voice that is not playing; when all are busy, on one
    // picked at random by the manager's own generator, which keeps playing
    // from where it is with the new settings. volume in hundredths of a
    // decibel (0 full, -10000 silent), frequency in Hz (-1 keeps the voice's,
    // 0 the clip's own rate), pan -10000 left to 10000 right; all clamped.
    HRESULT Play(DWORD priority = 0, DWORD flags = 0, LONG volume = 0, LONG frequency = -1,
                 LONG pan = 0);
    HRESULT Stop();
    BOOL IsSoundPlaying();

    DWORD VoiceCount() const { return voiceCount_; }
    DWORD FrameCount() const { return frames_; }
    DWORD ClipRate() const { return rate_; }
    bool GetVoiceState(DWORD voice, SoundVoiceState* out);

private:
    friend class CSoundManager;
    struct Voice;
    CSound(CSoundManager* manager, DWORD voiceCount, DWORD frames, DWORD rate);
    void ReleaseDeviceObjects();
    bool VoicePlaying(Voice* voice, double now);

    CSoundManager* manager_;
    CSound* next_;
    CSound* previous_;
    Voice* voices_;
    DWORD voiceCount_;
    DWORD frames_;
    DWORD rate_;
    unsigned int buffer_; // OpenAL buffer, 0 when silent
};

// Test hooks SetSoundDeviceDisabled and SetFakeSoundClock (openal_output.h):
// with the device disabled, Initialize opens none (as on a machine without
// audio); the fake clock drives the voices that play into silence.

// Test hook: called for every Play with what was asked, before clamping.
struct SoundPlayRecord {
    const CSound* sound;
    DWORD voice;
    bool reused;
    LONG volume;
    LONG frequency;
    LONG pan;
    DWORD flags;
};
void SetSoundPlayRecorder(void (*recorder)(const SoundPlayRecord& play, void* context),
                          void* context);
