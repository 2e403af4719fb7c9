// The sound table, its id lists, and playback by id through the platform.
#include "sound.h"

#include "options.h"
#include "platform/platform.h"
#include "random.h"

#include <cstdio>

// These prefixes join the file names below by string-literal concatenation.
#define LO "sounds/Lo_Res/"
#define VO "sounds/voice/Best/"

// Rows sharing an id form one random pool for PlaySoundId, and a pool's rows need not be adjacent:
// id 24, for example, recurs far apart. One file may fill several rows, and each row still gets
// its own platform sound. Row 0 has id 0 and no path.
SoundEntry gSoundTable[kSoundRows] = {
    {0, nullptr, 0, nullptr},
    {1, "sounds/test.wav", 0, nullptr},
    {2, "sounds/test.wav", 0, nullptr},
    {3, LO "Bubble_Pop.wav", 0, nullptr},
    {4, LO "Electrical_Boing.wav", 0, nullptr},
    {5, LO "Health_Fill.wav", 0, nullptr},
    {6, LO "Bubbles_27_12.wav", 0, nullptr},
    {7, LO "bubblesMud_01.wav", 0, nullptr},
    {8, LO "wetJuicyImpact_01.wav", 0, nullptr},
    {9, LO "wetJuicyImpact_02.wav", 0, nullptr},
    {10, LO "Gum_0533_blow_bubble.wav", 0, nullptr},
    {11, LO "Gum_0533_blow_bubble.wav", 0, nullptr},
    {12, LO "BEEPFreq_01.wav", 0, nullptr},
    {13, LO "wetJuicyImpact_04.wav", SoundManyVoices, nullptr},
    {14, LO "shot_kip_mortar_02.wav", 0, nullptr},
    {14, LO "shot_kip_mortar_01.wav", 0, nullptr},
    {15, LO "shot_kip_blaster.wav", SoundManyVoices, nullptr},
    {16, LO "impact_kip_sword_02.wav", 0, nullptr},
    {16, LO "impact_kip_sword_01.wav", 0, nullptr},
    {17, LO "impact_kip_sizzle_01.wav", 0, nullptr},
    {17, LO "impact_kip_sizzle_02.wav", 0, nullptr},
    {17, LO "impact_kip_sizzle_03.wav", 0, nullptr},
    {18, LO "kip_swish_01.wav", SoundManyVoices, nullptr},
    // The boss growl plays voice recordings very slowly, as effects.
    {19, VO "vo_kip_ow_05.wav", 0, nullptr},
    {19, VO "vo_kip_yeah_04.wav", 0, nullptr},
    {19, VO "vo_set_ay_01.wav", 0, nullptr},
    {20, LO "SilkyChicken_01.wav", 0, nullptr},
    {20, LO "SilkyChicken_x_03.wav", 0, nullptr},
    {20, LO "SilkyChicken_x_04.wav", 0, nullptr},
    {21, VO "vo_kip_kipsgame_01.wav", SoundVoice, nullptr},
    {22, VO "vo_kip_gotit_04.wav", SoundVoice, nullptr},
    {23, VO "vo_kip_iwin_05.wav", SoundVoice, nullptr},
    {24, VO "vo_kip_ow_05.wav", SoundVoice, nullptr},
    {25, VO "vo_kip_pressstart_05.wav", SoundVoice, nullptr},
    {26, VO "vo_kip_whoopy_02.wav", SoundVoice, nullptr},
    {27, VO "vo_kip_yah_06.wav", SoundVoice, nullptr},
    {27, VO "vo_kip_yeah_04.wav", SoundVoice, nullptr},
    {27, VO "vo_kip_yes_03.wav", SoundVoice, nullptr},
    {24, VO "vo_set_ay_01.wav", SoundVoice, nullptr},
    {28, VO "vox_both_complete_02.wav", SoundVoice, nullptr},
    {29, VO "vox_both_levelone.wav", SoundVoice, nullptr},
    {30, VO "vox_both_leveltwo.wav", SoundVoice, nullptr},
    {31, VO "vox_both_levelthree.wav", SoundVoice, nullptr},
    {32, VO "vox_both_levelfour.wav", SoundVoice, nullptr},
    {33, VO "vox_both_levelfive.wav", SoundVoice, nullptr},
    {34, VO "vox_both_levelsix.wav", SoundVoice, nullptr},
    {35, VO "vox_both_levelseven.wav", SoundVoice, nullptr},
    {36, VO "vo_kip_yeah_04.wav", SoundVoice, nullptr},
    {37, VO "vox_set_ay_04.wav", SoundVoice, nullptr},
    {38, VO "vox_set_kipsgame_01.wav", SoundVoice, nullptr},
    {39, VO "vox_set_gotit_05.wav", SoundVoice, nullptr},
    {40, VO "vox_set_iwin_10.wav", SoundVoice, nullptr},
    {37, VO "vox_set_ow_11.wav", SoundVoice, nullptr},
    {41, VO "vox_set_pressstart_01.wav", SoundVoice, nullptr},
    {42, VO "vox_set_whoopy_03.wav", SoundVoice, nullptr},
    {43, VO "vox_set_yah_01.wav", SoundVoice, nullptr},
    {43, VO "vox_set_yeah_04.wav", SoundVoice, nullptr},
    {43, VO "vox_set_yes_11.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ay_01.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ay_04.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ay_10.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ay_hi_01.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ow_01.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ow_02.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ow_03.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ow_04.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ow_10.wav", SoundVoice, nullptr},
    {24, VO "vox_kip_ow_11.wav", SoundVoice, nullptr},
    {27, VO "vox_kip_yah_01.wav", SoundVoice, nullptr},
    {27, VO "vox_kip_yah_10.wav", SoundVoice, nullptr},
    {27, VO "vox_kip_yeah_01.wav", SoundVoice, nullptr},
    {27, VO "vox_kip_yeah_02.wav", SoundVoice, nullptr},
    {27, VO "vox_kip_yeah_10.wav", SoundVoice, nullptr},
    {27, VO "vox_kip_yes_01.wav", SoundVoice, nullptr},
    {27, VO "vox_kip_yes_10.wav", SoundVoice, nullptr},
    {27, VO "vox_kip_yes_11.wav", SoundVoice, nullptr},
    {22, VO "vox_kip_gotit_01.wav", SoundVoice, nullptr},
    {22, VO "vox_kip_gotit_04.wav", SoundVoice, nullptr},
    {22, VO "vox_kip_gotit_10.wav", SoundVoice, nullptr},
    {22, VO "vox_kip_gotit_11.wav", SoundVoice, nullptr},
};
// Always equal to kSoundRows; nothing here changes it.
int32_t gSoundTableCount = kSoundRows;

SoundIdList gSoundIdLists[kSoundIds];
// This is a side channel to sound creation. LoadSounds sets it from each row's flag just before
// creating that row's sound, so after loading it holds the last row's flag.
uint8_t gSoundManyVoices = 0;
float gVoicePitch = 1.275f;

// The first pass creates the sounds. The second pass counts, then fills, each id's list, so every
// array is allocated at exactly its size. Rows whose creation returned null are left out of every
// list.
void LoadSounds()
{
    for (int row = 0; row < kSoundRows; row++) {
        // This must come before PlatformCreateSound, which reads it while creating this row.
        gSoundManyVoices = (gSoundTable[row].flags & SoundManyVoices) != 0;
        gSoundTable[row].sound = PlatformCreateSound(gSoundTable[row].path);
    }
    for (int id = 0; id < kSoundIds; id++) {
        int32_t count = 0;
        for (int row = 0; row < kSoundRows; row++)
            if (gSoundTable[row].id == id && gSoundTable[row].sound)
                count++;
        gSoundIdLists[id].count = count;
        gSoundIdLists[id].rows = nullptr;
        // An id with no loaded rows, such as one whose every clip failed to load, keeps count 0
        // and null rows. PlaySoundId then returns without playing.
        if (count == 0)
            continue;
        int32_t* rows = new int32_t[count];
        int32_t n = 0;
        for (int row = 0; row < kSoundRows; row++)
            if (gSoundTable[row].id == id && gSoundTable[row].sound)
                rows[n++] = row;
        gSoundIdLists[id].rows = rows;
    }
}

// The fourth parameter is unnamed and never read.
void PlaySoundId(int32_t id, float volume, float pitch, float)
{
    if (!PlatformSoundServiceExists()) {
        printf("gSoundMgr is NULL\n");
        return;
    }
    if (id < 0 || id >= kSoundIds) {
        printf("sound id is out of range\n");
        return;
    }
    const SoundIdList& list = gSoundIdLists[id];
    // An empty list returns silently, before the random draw, so no random value is used up.
    if (list.count <= 0)
        return;
    // The draw comes before the option gates: the options never change the
    // game's random sequence.
    int32_t k = (int32_t)(RandomFraction() * 65536.0f);
    int32_t row = list.rows[k % list.count];
    // A row index from the list is still checked against the table before it is used.
    if (row < 0 || row >= kSoundRows)
        return;
    const SoundEntry& entry = gSoundTable[row];
    if (!entry.sound) {
        printf("sound is NULL\n");
        return;
    }
    // A voice clip obeys gOptionVoicesOn and any other clip obeys gOptionSoundEffectsOn. Only
    // voices get the pitch factor, so a pitch of 1 becomes 1.275.
    if (entry.flags & SoundVoice) {
        if (!gOptionVoicesOn)
            return;
        pitch *= gVoicePitch;
    } else if (!gOptionSoundEffectsOn) {
        return;
    }
    // A NaN fails the >= comparison and so becomes 0 (silent).
    if (!(volume >= 0.0f)) // also a NaN
        volume = 0.0f;
    if (volume > 1.0f)
        volume = 1.0f;
    // A linear map of 0..1 onto -100..0 dB, in hundredths of a decibel.
    float hundredths = volume * 10000.0f - 10000.0f;
    PlatformPlaySound(row, entry.sound, (int32_t)hundredths, pitch);
}
