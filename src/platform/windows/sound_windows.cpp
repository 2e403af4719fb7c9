// Sound creation and playback of the Windows program: the manager on the
// foreground window at priority level, and every clip parsed by one WAV reader.
#include "sound_windows.h"

#include "archive.h"
#include "platform/platform.h"
#include "sound.h"
#include "user32.h"
#include "wav.h"

#include <cstring>

CSoundManager* gSoundMgr = nullptr;

void CloseSoundManager()
{
    delete gSoundMgr; // the sounds stay, without their device
    gSoundMgr = nullptr;
}

static const DWORD kSoundBufferFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY; // 0xA0

static DWORD VoiceCount()
{
    return gSoundManyVoices ? 10 : 2;
}

CSound* CreateSoundFromWavBytes(const unsigned char* bytes, size_t size)
{
    // A WAV file shorter than 80 bytes holds too little to be a clip.
    if (!gSoundMgr || !bytes || size < 80)
        return nullptr;
    WavClip clip;
    if (!ParseWav(bytes, size, &clip))
        return nullptr;
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, clip.channels, clip.rate,
                           clip.rate * clip.blockAlign, clip.blockAlign, clip.bits, 0};
    CSound* sound = nullptr;
    gSoundMgr->CreateFromMemory(&sound, clip.data, clip.dataSize, &format, kSoundBufferFlags,
                                GUID_NULL, VoiceCount());
    return sound;
}

CSound* CreateSound(const char* path)
{
    if (!gSoundMgr) {
        gSoundMgr = new CSoundManager;
        gSoundMgr->Initialize(GetForegroundWindow(), DSSCL_PRIORITY);
        gSoundMgr->SetPrimaryBufferFormat(2, 22050, 16);
    }
    if (!gSoundMgr || !path || !path[0])
        return nullptr;

    // The table's paths are constants: the archive lookup works on a copy.
    char name[1024];
    size_t length = strlen(path);
    if (length >= sizeof name)
        return nullptr;
    memcpy(name, path, length + 1);
    NativePath(name);
    int size = 0;
    const unsigned char* entry = FindArchiveEntry(name, &size);
    if (entry)
        return CreateSoundFromWavBytes(entry, size > 0 ? (size_t)size : 0);

    char file[4096];
    if (!PlatformFilePath(name, file, sizeof file))
        return nullptr;
    CSound* sound = nullptr;
    gSoundMgr->Create(&sound, file, kSoundBufferFlags, GUID_NULL, VoiceCount());
    return sound;
}

void PlaySoundAtPitch(CSound* sound, int32_t volume, float pitch)
{
    if (!sound)
        return;
    float frequency = pitch * 22050.0f;
    // Out-of-range pitches become frequencies the framework clamps, never an
    // undefined conversion.
    if (!(frequency > -1e9f))
        frequency = -1e9f;
    if (frequency > 1e9f)
        frequency = 1e9f;
    sound->Play(0, 0, volume, (LONG)frequency, 0);
}
