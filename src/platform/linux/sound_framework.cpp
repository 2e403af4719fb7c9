// The sample sound framework's manager and sounds over OpenAL Soft: one buffer
// per sound, one source per voice. Every voice also keeps its own play position
// on a clock, so sounds without a device behave as if they were heard.
#include "sound_framework.h"

#include "file_bytes.h"
#include "openal_output.h"
#include "wav.h"

#include <AL/al.h>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// A voice is heard through its OpenAL source when it has one; otherwise position, since and
// frequency let the clock tell where it is and when it ends.
struct CSound::Voice {
    ALuint source;   // 0 when the voice plays into silence
    bool playing;    // as last started; the clock tells when it ends
    bool looping;
    double position; // frames into the clip at time `since`
    double since;    // seconds on the sound clock
    // Playback frames per second; its ratio to the clip rate is the pitch.
    LONG frequency;
    // Volume and pan as Play clamped them; volume is in hundredths of a decibel.
    LONG volume;
    LONG pan;
};

// Called from every Play with the chosen voice, before that voice changes.
static void (*sRecorder)(const SoundPlayRecord&, void*) = nullptr;
static void* sRecorderContext = nullptr;

// The largest WAV file read from disk; anything bigger is not a game clip.
static const long kMaxWaveFileBytes = 256L * 1024 * 1024;

void SetSoundPlayRecorder(void (*recorder)(const SoundPlayRecord&, void*), void* context)
{
    sRecorder = recorder;
    sRecorderContext = context;
}

static double SoundClock()
{
    return SoundClockSeconds();
}

static void UseContext(const SoundDevice* device)
{
    UseSoundDevice(device);
}

static LONG Clamp(LONG value, LONG low, LONG high)
{
    return value < low ? low : value > high ? high : value;
}

// ---------------------------------------------------------------------------

CSoundManager::CSoundManager()
    : device_(nullptr), sounds_(nullptr), voiceRandom_(0x2545F491u), primaryFrequency_(0)
{
}

CSoundManager::~CSoundManager()
{
    // Each sound's OpenAL objects go before the device is closed; clearing manager_ lets sounds
    // that outlive the manager be deleted without touching it.
    for (CSound* sound = sounds_; sound; sound = sound->next_) {
        sound->ReleaseDeviceObjects();
        sound->manager_ = nullptr;
    }
    CloseSoundDevice(device_);
}

HRESULT CSoundManager::Initialize(HWND, DWORD)
{
    // A second Initialize keeps the open device.
    if (device_)
        return S_OK;
    device_ = OpenSoundDevice();
    return device_ ? S_OK : E_FAIL;
}

HRESULT CSoundManager::SetPrimaryBufferFormat(DWORD channels, DWORD frequency, DWORD bitsPerSample)
{
    if (channels < 1 || channels > 2 || (bitsPerSample != 8 && bitsPerSample != 16) ||
        frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
        return E_INVALIDARG;
    // The frequency is kept even without a device, where nothing else changes.
    primaryFrequency_ = frequency;
    if (!device_)
        return S_OK;
    return ResetSoundDeviceRate(device_, frequency) ? S_OK : E_FAIL;
}

bool CSoundManager::HasDevice() const
{
    return device_ != nullptr;
}

HRESULT CSoundManager::Create(CSound** sound, const char* waveFileName, DWORD creationFlags,
                              GUID algorithm3d, DWORD voiceCount)
{
    if (!sound)
        return E_INVALIDARG;
    *sound = nullptr;
    if (!waveFileName)
        return E_INVALIDARG;
    FILE* file = OpenRegularFile(waveFileName, "rb");
    if (!file)
        return E_FAIL;
    // The size comes from seeking to the end; an empty, unmeasurable or oversized file fails
    // before any allocation.
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        size = ftell(file);
    if (size <= 0 || size > kMaxWaveFileBytes || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return E_FAIL;
    }
    std::vector<unsigned char> bytes((size_t)size);
    size_t got = fread(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    WavClip clip;
    // Parses only the bytes fread actually returned.
    if (!ParseWav(bytes.data(), got, &clip))
        return E_FAIL;
    // Rebuilt as a PCM format so file and memory sounds share one path; average bytes per second
    // is rate times blockAlign.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, clip.channels, clip.rate,
                           clip.rate * clip.blockAlign, clip.blockAlign, clip.bits, 0};
    return CreateFromMemory(sound, clip.data, clip.dataSize, &format, creationFlags, algorithm3d,
                            voiceCount);
}

HRESULT CSoundManager::CreateFromMemory(CSound** sound, const BYTE* samples, DWORD sampleBytes,
                                        const WAVEFORMATEX* format, DWORD, GUID, DWORD voiceCount)
{
    if (!sound)
        return E_INVALIDARG;
    *sound = nullptr;
    // Between 1 and 64 voices.
    if (!samples || !format || voiceCount < 1 || voiceCount > 64)
        return E_INVALIDARG;
    if (!WavFormatPlayable(format->wFormatTag, format->nChannels, format->nSamplesPerSec,
                           format->wBitsPerSample, format->nBlockAlign))
        return E_INVALIDARG;
    // A trailing partial frame is dropped: 1001 bytes with blockAlign 4 make 250 frames, and 1000
    // bytes go to the buffer.
    DWORD frames = sampleBytes / format->nBlockAlign;
    if (frames == 0)
        return E_INVALIDARG;

    CSound* created = new CSound(this, voiceCount, frames, format->nSamplesPerSec);
    // Pushed at the head of the doubly linked list the manager walks when it is destroyed.
    created->next_ = sounds_;
    if (sounds_)
        sounds_->previous_ = created;
    sounds_ = created;

    if (device_) {
        created->buffer_ = CreateSoundBuffer(device_, format->nChannels, format->wBitsPerSample,
                                             samples, (size_t)frames * format->nBlockAlign,
                                             format->nSamplesPerSec);
        // Voices past the device's source limit play into silence.
        for (DWORD i = 0; created->buffer_ && i < voiceCount; i++) {
            // Every voice's source plays the one shared buffer.
            ALuint source = CreateSoundSource(device_, created->buffer_);
            if (!source)
                break;
            created->voices_[i].source = source;
        }
    }
    *sound = created;
    return S_OK;
}

// ---------------------------------------------------------------------------

CSound::CSound(CSoundManager* manager, DWORD voiceCount, DWORD frames, DWORD rate)
    : manager_(manager), next_(nullptr), previous_(nullptr), voices_(new Voice[voiceCount]),
      voiceCount_(voiceCount), frames_(frames), rate_(rate), buffer_(0)
{
    // Every voice starts stopped at the clip's own rate, with volume 0 (no attenuation) and pan 0
    // (centre).
    for (DWORD i = 0; i < voiceCount; i++)
        voices_[i] = Voice{0, false, false, 0.0, 0.0, (LONG)rate, 0, 0};
}

CSound::~CSound()
{
    ReleaseDeviceObjects();
    // Unlinks only while the manager lives; after its destructor manager_ is null and its list is
    // gone.
    if (manager_) {
        if (previous_)
            previous_->next_ = next_;
        else
            manager_->sounds_ = next_;
        if (next_)
            next_->previous_ = previous_;
    }
    delete[] voices_;
}

void CSound::ReleaseDeviceObjects()
{
    // Without a manager or device there are no OpenAL objects to delete.
    if (!manager_ || !manager_->device_)
        return;
    for (DWORD i = 0; i < voiceCount_; i++)
        DeleteSoundSource(manager_->device_, &voices_[i].source);
    DeleteSoundBuffer(manager_->device_, &buffer_);
}

bool CSound::VoicePlaying(Voice* voice, double now)
{
    // With a source, OpenAL's state is the truth and the flag is refreshed from it.
    if (voice->source && manager_ && manager_->device_) {
        UseContext(manager_->device_);
        ALint state = AL_STOPPED;
        alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
        voice->playing = state == AL_PLAYING;
        return voice->playing;
    }
    if (!voice->playing)
        return false;
    // A looping silent voice plays until Stop or another Play.
    if (voice->looping)
        return true;
    // Silent end test: 0.5 seconds at 22050 frames per second from position 0 reaches frame 11025,
    // so a clip of 11025 frames has ended.
    double at = voice->position + (now - voice->since) * voice->frequency;
    if (at >= frames_)
        voice->playing = false;
    return voice->playing;
}

static void ApplyToSource(ALuint source, LONG volume, LONG frequency, LONG pan, bool looping,
                          DWORD clipRate)
{
    // Hundredths of a decibel to linear gain: -2000 gives 0.1, -600 about 0.5, 0 full;
    // DSBVOLUME_MIN and below are silent.
    float gain = volume <= DSBVOLUME_MIN ? 0.0f : (float)pow(10.0, volume / 2000.0);
    float x = pan / 10000.0f;
    alSourcef(source, AL_GAIN, gain);
    // Pitch is playback over clip rate: 44100 on a 22050 Hz clip plays at 2.0.
    alSourcef(source, AL_PITCH, (float)frequency / (float)clipRate);
    // Pan -10000 to 10000 maps x to -1 to 1 on a unit circle in front of the listener (negative
    // z), so the distance stays 1 across the pan.
    alSource3f(source, AL_POSITION, x, 0.0f, -sqrtf(1.0f - x * x));
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

HRESULT CSound::Play(DWORD, DWORD flags, LONG volume, LONG frequency, LONG pan)
{
    double now = SoundClock();
    DWORD pick = voiceCount_;
    for (DWORD i = 0; i < voiceCount_; i++) {
        // The first voice not playing is taken; each check also refreshes that voice's flag.
        if (!VoicePlaying(&voices_[i], now)) {
            pick = i;
            break;
        }
    }
    bool reused = pick == voiceCount_;
    // All busy: a voice is stolen, chosen by xorshift32 from the manager's own state, which never
    // reaches zero from its nonzero seed; without a manager voice 0 is stolen.
    if (reused) {
        pick = 0;
        if (manager_) {
            // xorshift32: the game's own random sequence is never touched here.
            uint32_t r = manager_->voiceRandom_;
            r ^= r << 13;
            r ^= r >> 17;
            r ^= r << 5;
            manager_->voiceRandom_ = r;
            pick = r % voiceCount_;
        }
    }
    if (sRecorder)
        sRecorder(SoundPlayRecord{this, pick, reused, volume, frequency, pan, flags},
                  sRecorderContext);

    Voice& voice = voices_[pick];
    if (reused) {
        // A stolen voice keeps its place: elapsed time at the old frequency is added and wrapped
        // for a loop, so 30000 on a 20000-frame loop becomes 10000.
        double at = voice.position + (now - voice.since) * voice.frequency;
        voice.position = voice.looping ? fmod(at, (double)frames_) : at;
    } else {
        voice.position = 0.0;
    }
    voice.since = now;
    voice.playing = true;
    voice.looping = (flags & DSBPLAY_LOOPING) != 0;
    voice.volume = Clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
    // DSBFREQUENCY_ORIGINAL returns to the clip rate and -1 keeps the voice's current frequency;
    // anything else is clamped to the DSBFREQUENCY range.
    if (frequency == DSBFREQUENCY_ORIGINAL)
        voice.frequency = (LONG)rate_;
    else if (frequency != -1)
        voice.frequency = Clamp(frequency, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX);
    voice.pan = Clamp(pan, -10000, 10000);

    // Parameters apply even to a busy source, so a stolen audible voice changes volume, pitch and
    // pan in mid-sound.
    if (voice.source && manager_ && manager_->device_) {
        UseContext(manager_->device_);
        ApplyToSource(voice.source, voice.volume, voice.frequency, voice.pan, voice.looping, rate_);
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        // A busy voice goes on from where it is; one that ended meanwhile starts over.
        if (state != AL_PLAYING) {
            voice.position = 0.0;
            alSourcePlay(voice.source);
        }
    }
    return S_OK;
}

HRESULT CSound::Stop()
{
    // Positions are left as they are; the next Play finds these voices free and starts them from
    // 0.
    for (DWORD i = 0; i < voiceCount_; i++) {
        voices_[i].playing = false;
        if (voices_[i].source && manager_ && manager_->device_) {
            UseContext(manager_->device_);
            alSourceStop(voices_[i].source);
        }
    }
    return S_OK;
}

BOOL CSound::IsSoundPlaying()
{
    double now = SoundClock();
    for (DWORD i = 0; i < voiceCount_; i++)
        if (VoicePlaying(&voices_[i], now))
            return 1;
    return 0;
}

bool CSound::GetVoiceState(DWORD index, SoundVoiceState* out)
{
    if (index >= voiceCount_ || !out)
        return false;
    Voice& voice = voices_[index];
    double now = SoundClock();
    out->playing = VoicePlaying(&voice, now);
    out->frequency = voice.frequency;
    out->volume = voice.volume;
    // Audible voices report OpenAL's offset; silent ones report the clock position, wrapped for
    // loops, or 0 when stopped.
    out->audible = voice.source != 0 && manager_ && manager_->device_;
    if (out->audible) {
        ALfloat offset = 0.0f;
        alGetSourcef(voice.source, AL_SAMPLE_OFFSET, &offset);
        out->position = offset;
    } else if (!out->playing) {
        out->position = 0.0;
    } else {
        double at = voice.position + (now - voice.since) * voice.frequency;
        out->position = voice.looping ? fmod(at, (double)frames_) : at;
    }
    return true;
}
