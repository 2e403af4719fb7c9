// The OpenAL Soft device, buffers and sources behind our sound stand-ins, and
// the clock that times sounds without a device.
#include "openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <ctime>

// Pairs the device with the one context made for it; CloseSoundDevice tears down both, context
// first.
struct SoundDevice {
    ALCdevice* device;
    ALCcontext* context;
};

static bool sDeviceDisabled = false;
// Negative means the real monotonic clock; setting 0 or more freezes the clock at that value until
// it is set again.
static double sFakeClock = -1.0;

void SetSoundDeviceDisabled(bool disabled)
{
    sDeviceDisabled = disabled;
}

void SetFakeSoundClock(double seconds)
{
    sFakeClock = seconds;
}

double SoundClockSeconds()
{
    if (sFakeClock >= 0.0)
        return sFakeClock;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds are joined into one double: tv_sec 12 and tv_nsec 500000000 give
    // 12.5.
    return (double)now.tv_sec + now.tv_nsec * 1e-9;
}

SoundDevice* OpenSoundDevice()
{
    // A disabled device gives the same null result as a machine without audio, so callers take one
    // path for both.
    if (sDeviceDisabled)
        return nullptr;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // On failure everything opened so far is released, so no device stays open behind a null
    // result.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return new SoundDevice{device, context};
}

void CloseSoundDevice(SoundDevice* device)
{
    if (!device)
        return;
    // The context is taken off current first, as OpenAL refuses to destroy a context that is still
    // current.
    if (alcGetCurrentContext() == device->context)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(device->context);
    alcCloseDevice(device->device);
    delete device;
}

bool ResetSoundDeviceRate(const SoundDevice* device, uint32_t frequency)
{
    // No device, no extension or no reset function counts as success: there was nothing to refuse.
    if (!device || !alcIsExtensionPresent(device->device, "ALC_SOFT_HRTF"))
        return true;
    auto reset = (LPALCRESETDEVICESOFT)alcGetProcAddress(device->device, "alcResetDeviceSOFT");
    if (!reset)
        return true;
    const ALCint attributes[] = {ALC_FREQUENCY, (ALCint)frequency, 0};
    return reset(device->device, attributes) != 0;
}

void UseSoundDevice(const SoundDevice* device)
{
    if (device && alcGetCurrentContext() != device->context)
        alcMakeContextCurrent(device->context);
}

unsigned int CreateSoundBuffer(const SoundDevice* device, uint16_t channels, uint16_t bits,
                               const void* frames, size_t bytes, uint32_t rate)
{
    if (!device || !frames || bytes == 0 || (channels != 1 && channels != 2) ||
        (bits != 8 && bits != 16))
        return 0;
    UseSoundDevice(device);
    ALenum format = channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                  : (bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
    // Clears any error left by earlier calls, so the checks below see only the errors of this
    // buffer.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alBufferData(buffer, format, frames, (ALsizei)bytes, (ALsizei)rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void DeleteSoundBuffer(const SoundDevice* device, unsigned int* buffer)
{
    // Zero means no buffer; setting the handle back to zero after deleting makes a second call do
    // nothing.
    if (!device || !*buffer)
        return;
    UseSoundDevice(device);
    ALuint name = *buffer;
    alDeleteBuffers(1, &name);
    *buffer = 0;
}

unsigned int CreateSoundSource(const SoundDevice* device, unsigned int buffer)
{
    if (!device || !buffer)
        return 0;
    UseSoundDevice(device);
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alSourcei(source, AL_BUFFER, (ALint)buffer);
    // Relative to the listener and at the origin, so the source is heard centred however the
    // listener moves.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return source;
}

void DeleteSoundSource(const SoundDevice* device, unsigned int* source)
{
    if (!device || !*source)
        return;
    UseSoundDevice(device);
    ALuint name = *source;
    // Stops the source before deleting its name; the zeroed handle makes a repeated delete do
    // nothing.
    alSourceStop(name);
    alDeleteSources(1, &name);
    *source = 0;
}

bool SoundSourcePlaying(const SoundDevice* device, unsigned int source)
{
    if (!device || !source)
        return false;
    UseSoundDevice(device);
    ALint state = AL_STOPPED;
    // Paused, initial and stopped sources all answer false.
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}
