// Sound creation and playback of the Windows program, through the sample
// sound framework's manager.
#pragma once

#include "sound_framework.h"

#include <cstddef>

// Null until the first CreateSound; released only by CloseSoundManager.
extern CSoundManager* gSoundMgr;

// At the program's end: stops every sound, deletes their sources and buffers,
// then the audio context and device, and sets gSoundMgr to null.
void CloseSoundManager();

// One row's sound from a relative path: the archive's entry when there is one,
// else the loose file relative to the working folder. Starts the manager on
// the first call. Null for a null or empty path or a clip that will not load.
CSound* CreateSound(const char* path);

// A sound from a whole WAV file in memory, as an archive entry holds it, with
// the voice count gSoundManyVoices chooses. Needs gSoundMgr. Null when the
// bytes are fewer than 80 or are not a playable WAV.
CSound* CreateSoundFromWavBytes(const unsigned char* bytes, size_t size);

// Plays once with priority 0, no flags and pan 0, at frequency pitch x 22050
// Hz (truncated); volume in hundredths of a decibel.
void PlaySoundAtPitch(CSound* sound, int32_t volume, float pitch);
