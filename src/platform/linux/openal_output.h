// The OpenAL Soft plumbing shared by our sound stand-ins (the sample sound
// framework and QuickTime): the one audio device, clip buffers, sources and a
// clock that also times the sounds that play into silence.
#pragma once

#include <cstddef>
#include <cstdint>

struct SoundDevice;

// Opens the default audio device and makes its context current. Null when the
// device is disabled by the test hook or none can be opened; OpenAL reports
// its troubles on standard error, never on standard output.
SoundDevice* OpenSoundDevice();
void CloseSoundDevice(SoundDevice* device);

// Asks the device to mix at this rate where OpenAL offers that (OpenAL mixes
// in float and picks its own channel layout). False when the device refused.
bool ResetSoundDeviceRate(const SoundDevice* device, uint32_t frequency);

// Makes the device's context current when it is not.
void UseSoundDevice(const SoundDevice* device);

// A buffer of interleaved PCM frames (1 or 2 channels, 8-bit unsigned or
// 16-bit signed little-endian); the bytes are copied. 0 on failure.
unsigned int CreateSoundBuffer(const SoundDevice* device, uint16_t channels, uint16_t bits,
                               const void* frames, size_t bytes, uint32_t rate);
void DeleteSoundBuffer(const SoundDevice* device, unsigned int* buffer);

// A listener-relative source centred on the listener playing buffer; 0 when
// the device has no source left.
unsigned int CreateSoundSource(const SoundDevice* device, unsigned int buffer);
void DeleteSoundSource(const SoundDevice* device, unsigned int* source);

// Whether the source is playing now.
bool SoundSourcePlaying(const SoundDevice* device, unsigned int source);

// Seconds on the sound clock: monotonic, or the fake clock while it is set.
double SoundClockSeconds();

// Test hooks. With the device disabled, OpenSoundDevice opens none (as on a
// machine without audio). The fake clock (seconds; negative for the real one)
// drives the sounds that play into silence.
void SetSoundDeviceDisabled(bool disabled);
void SetFakeSoundClock(double seconds);
