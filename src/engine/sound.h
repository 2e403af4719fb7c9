// The sound table: every clip of the game by row, grouped into lists per sound
// id, and playback by id with the two sound options.
#pragma once

#include <cstdint>

struct PlatformSound;

enum SoundFlags : int32_t {
    SoundVoice = 0x1,      // a voice clip: gOptionVoicesOn, pitch x gVoicePitch
    SoundManyVoices = 0x2, // 10 overlapping plays instead of 2 (Windows)
};

// One row. sound is the platform's object for the row's own copy of the clip,
// null until LoadSounds and when loading failed; never freed.
struct SoundEntry {
    int32_t id;         // SoundId, 0 to 43
    const char* path;   // relative WAV path with forward slashes, or null
    int32_t flags;      // SoundFlags
    PlatformSound* sound;
};

const int kSoundRows = 80;
const int kSoundIds = 44;

extern SoundEntry gSoundTable[kSoundRows];
extern int32_t gSoundTableCount; // 80

// The rows of one id that have a sound, in increasing row order. rows is null
// while count is 0; built once by LoadSounds and never freed.
struct SoundIdList {
    int32_t count;
    int32_t* rows;
};
extern SoundIdList gSoundIdLists[kSoundIds];

extern uint8_t gSoundManyVoices; // read by the platform's sound creation
extern float gVoicePitch;        // 1.275

// Creates every row's sound in row order, then builds the id lists.
void LoadSounds();

// Plays one of the id's clips, chosen with one RandomInt draw, when its option
// is on. volume 0 silent to 1 full (clamped); pitch 1 plays at the clip's own
// speed; extra is not used. Prints a line for a missing sound service, an id
// outside 0 to 43 and a chosen row without a sound.
void PlaySoundId(int32_t id, float volume, float pitch, float extra = 0.0f);
