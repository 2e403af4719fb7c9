// The sound table, LoadSounds' id lists and PlaySoundId, played through the
// framework stand-in without a device and recorded.
#include "game_state.h"
#include "options.h"
#include "random.h"
#include "sound.h"
#include "sound_framework.h"
#include "test_support.h"
#include "platform/windows/sound_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

// Each test starts from the game's state at load.
using SoundTable = GameStateTest;

namespace {

// The rows of every id once every file loads.
const std::vector<int32_t> kIdRows[kSoundIds] = {
    {},           {1},          {2},          {3},
    {4},          {5},          {6},          {7},
    {8},          {9},          {10},         {11},
    {12},         {13},         {14, 15},     {16},
    {17, 18},     {19, 20, 21}, {22},         {23, 24, 25},
    {26, 27, 28}, {29},         {30, 76, 77, 78, 79},
    {31},         {32, 38, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67},
    {33},         {34},         {35, 36, 37, 68, 69, 70, 71, 72, 73, 74, 75},
    {39},         {40},         {41},         {42},
    {43},         {44},         {45},         {46},
    {47},         {48, 52},     {49},         {50},
    {51},         {53},         {54},         {55, 56, 57},
};

// The state before the draw that makes RandomInt return value (small values
// are returned unchanged by the fold).
uint32_t SeedGiving(uint32_t value)
{
    // Inverts the multiplier of next = state × 1103515245 + 12345 (mod 2^32). The odd multiplier
    // is its own inverse to 3 bits, and each Newton step doubles the correct bits (3, 6, 12, 24,
    // 48), so five steps cover all 32.
    uint32_t inverse = 1103515245u;
    for (int i = 0; i < 5; i++)
        inverse *= 2u - 1103515245u * inverse;
    // Undoes one step: subtracting the increment and multiplying by the inverse gives the state
    // whose next draw is value.
    return (value - 12345u) * inverse;
}

// One recorded play: the table row whose sound was played, and the volume and frequency handed to
// the voice.
struct Play {
    int row;
    LONG volume;
    LONG frequency;
};
std::vector<Play> gPlays;

// Maps the played sound back to its row by comparing pointers with every table row; row stays -1
// if no row holds that sound. Rows never share a sound object, so at most one row matches.
void RecordPlay(const SoundPlayRecord& play, void*)
{
    int row = -1;
    for (int r = 0; r < kSoundRows; r++)
        if (reinterpret_cast<const CSound*>(gSoundTable[r].sound) == play.sound)
            row = r;
    gPlays.push_back(Play{row, play.volume, play.frequency});
}

class Sounds : public GameStateTest {
protected:
    // The tests write the table's files under dir.path() and then reach them by relative paths
    // such as sounds/test.wav.
    Sounds() : dir(true) {}
    void SetUp() override
    {
        // With no device, the fixed clock keeps every started clip playing, so voice counts in
        // OverlappingPlaysOfOneRow stay exact. Both options start on so effect rows and voice rows
        // can play.
        SetSoundDeviceDisabled(true);
        SetFakeSoundClock(1.0);
        SetSoundPlayRecorder(RecordPlay, nullptr);
        gOptionSoundEffectsOn = 1;
        gOptionVoicesOn = 1;
    }
    void TearDown() override
    {
        // The recorder is detached first so nothing records into gPlays while it is cleared.
        // gPlays is global, so it must be emptied between tests.
        SetSoundPlayRecorder(nullptr, nullptr);
        gPlays.clear();
    }
    // Copies an id's loaded rows, in list order, for comparison with kIdRows.
    std::vector<int32_t> Rows(int id)
    {
        const SoundIdList& list = gSoundIdLists[id];
        return std::vector<int32_t>(list.rows, list.rows + list.count);
    }
    TempDir dir;
};

} // namespace

TEST_F(SoundTable, RowsFlagsAndPaths)
{
    // 80 rows; row 0 is an empty slot with no path and no sound.
    EXPECT_EQ(gSoundTableCount, 80);
    std::set<std::string> files;
    for (int row = 0; row < kSoundRows; row++) {
        const SoundEntry& entry = gSoundTable[row];
        // Rows 29 and up are voices; rows 13, 16 and 22 are the only effects with many voices; all
        // other effect rows have no flags.
        int32_t flags = row >= 29 ? SoundVoice : (row == 13 || row == 16 || row == 22) ? SoundManyVoices : 0;
        EXPECT_EQ(entry.flags, flags) << row;
        // Before LoadSounds no row holds a sound.
        EXPECT_EQ(entry.sound, nullptr) << row;
        EXPECT_EQ(entry.path == nullptr, row == 0) << row;
        if (entry.path) {
            EXPECT_EQ(strncmp(entry.path, "sounds/", 7), 0) << row;
            files.insert(entry.path);
        }
    }
    // The 79 paths name 73 distinct files because of the six sharing pairs checked below: 79 − 6 =
    // 73.
    EXPECT_EQ(files.size(), 73u);
    // Rows sharing a file.
    const int pairs[][2] = {{1, 2}, {10, 11}, {23, 32}, {24, 36}, {24, 47}, {25, 38}};
    for (const auto& p : pairs)
        EXPECT_STREQ(gSoundTable[p[0]].path, gSoundTable[p[1]].path);
    EXPECT_STREQ(gSoundTable[79].path, "sounds/voice/Best/vox_kip_gotit_11.wav");
    EXPECT_STREQ(gSoundTable[3].path, "sounds/Lo_Res/Bubble_Pop.wav");
    // Voice rows play 1.275 times faster than their pitch asks; PlayByIdConvertsVolumeAndPitch
    // checks this as 22050 × 1.275 = 28113.
    EXPECT_FLOAT_EQ(gVoicePitch, 1.275f);
}

TEST_F(Sounds, EveryLoadedRowJoinsItsIdListInRowOrder)
{
    // Writes a clip for every path under the temporary folder, so every row from 1 to 79 should
    // load.
    WriteSoundTableFiles(dir.path());
    LoadSounds();
    ASSERT_NE(gSoundMgr, nullptr);
    EXPECT_EQ(gSoundTable[0].sound, nullptr);
    for (int row = 1; row < kSoundRows; row++) {
        ASSERT_NE(gSoundTable[row].sound, nullptr) << row;
        CSound* sound = reinterpret_cast<CSound*>(gSoundTable[row].sound);
        // Rows flagged SoundManyVoices get 10 voices; every other row gets 2.
        EXPECT_EQ(sound->VoiceCount(), (gSoundTable[row].flags & SoundManyVoices) ? 10u : 2u) << row;
    }
    // Each row has its own copy, also where rows share a file.
    EXPECT_NE(gSoundTable[1].sound, gSoundTable[2].sound);
    EXPECT_NE(gSoundTable[10].sound, gSoundTable[11].sound);
    // Each id's list must hold exactly the rows of kIdRows, in ascending row order.
    for (int id = 0; id < kSoundIds; id++)
        EXPECT_EQ(Rows(id), kIdRows[id]) << "id " << id;
}

TEST_F(Sounds, MissingAndDamagedFilesLeaveTheirRowsOut)
{
    WriteSoundTableFiles(dir.path());
    remove("sounds/test.wav");                                      // rows 1 and 2
    remove("sounds/voice/Best/vo_kip_ow_05.wav");                   // rows 23 and 32
    WriteWholeFile("sounds/voice/Best/vox_kip_ay_04.wav", "RIFF");  // row 59
    // Bytes 24 to 27 of the header are the sample rate; zeroing them makes the clip unloadable
    // even though its size is right.
    WriteWholeFile("sounds/Lo_Res/BEEPFreq_01.wav",                 // row 12: rate 0
                   MakeWavFile(100).replace(24, 4, std::string(4, '\0')));
    LoadSounds();
    for (int row : {1, 2, 12, 23, 32, 59})
        EXPECT_EQ(gSoundTable[row].sound, nullptr) << row;
    // Ids 1 and 12 each had one row, and that row failed, so their lists are empty.
    EXPECT_EQ(Rows(1).size(), 0u);
    EXPECT_EQ(Rows(12).size(), 0u);
    // Id 19 was {23, 24, 25}; losing row 23 leaves {24, 25}. Id 24 loses rows 32 and 59, leaving
    // 10 of its 12 rows.
    EXPECT_EQ(Rows(19), (std::vector<int32_t>{24, 25}));
    EXPECT_EQ(Rows(24), (std::vector<int32_t>{38, 58, 60, 61, 62, 63, 64, 65, 66, 67}));

    // Ids left empty are silent, print nothing and draw no random number.
    uint32_t before = gRandomState;
    // An id with an empty list returns before it draws a row or prints anything, just like id 0.
    testing::internal::CaptureStdout();
    PlaySoundId(0, 1, 1);
    PlaySoundId(1, 1, 1);
    PlaySoundId(12, 1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(gRandomState, before);
    EXPECT_TRUE(gPlays.empty());
}

TEST_F(Sounds, ArchiveEntriesOfWavBytes)
{
    LoadSounds(); // no files: starts the manager, every row fails
    for (int id = 0; id < kSoundIds; id++)
        EXPECT_EQ(gSoundIdLists[id].count, 0) << id;
    ASSERT_NE(gSoundMgr, nullptr);

    // 18 frames of 16-bit mono: 36 bytes of data after the 44-byte header.
    std::string clip = MakeWavFile(18); // 44 + 36 = 80 bytes
    ASSERT_EQ(clip.size(), 80u);
    const unsigned char* bytes = (const unsigned char*)clip.data();
    CSound* sound = CreateSoundFromWavBytes(bytes, clip.size());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->FrameCount(), 18u); // every sample, none of the header
    EXPECT_EQ(sound->VoiceCount(), 2u);
    // The global flag makes the next creation build 10 voices; it is reset so later creations get
    // 2 again.
    gSoundManyVoices = 1;
    CSound* many = CreateSoundFromWavBytes(bytes, clip.size());
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->VoiceCount(), 10u);
    gSoundManyVoices = 0;

    // 17 frames (78 bytes) are refused, so 18 frames is the smallest clip accepted here.
    std::string shorter = MakeWavFile(17);
    EXPECT_EQ(CreateSoundFromWavBytes((const unsigned char*)shorter.data(), shorter.size()), nullptr);
    std::string longer = MakeWavFile(1000);
    // When the data chunk claims more than the entry holds, only the bytes present are used: (500
    // − 44) / 2 = 228 frames.
    std::string cut = longer.substr(0, 500); // the entry ends inside the data chunk
    CSound* partial = CreateSoundFromWavBytes((const unsigned char*)cut.data(), cut.size());
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->FrameCount(), (500u - 44u) / 2);
    std::string damaged = longer;
    // Bytes 32 and 33 are the block alignment; a zero there makes the bytes refused.
    damaged.replace(32, 2, std::string(2, '\0')); // block alignment 0
    EXPECT_EQ(CreateSoundFromWavBytes((const unsigned char*)damaged.data(), damaged.size()), nullptr);
}

TEST_F(Sounds, PlayByIdConvertsVolumeAndPitch)
{
    WriteSoundTableFiles(dir.path());
    LoadSounds();
    struct Case {
        int id;
        float volume, pitch;
        bool effects, voices;
        int row; // -1: nothing plays
        LONG volumeOut, frequency;
    } cases[] = {
        {3, 1.0f, 1.0f, true, true, 3, 0, 22050},
        {3, 0.5f, 1.0f, true, true, 3, -5000, 22050},
        {3, 1.5f, 1.0f, true, true, 3, 0, 22050},
        {3, -1.0f, 1.0f, true, true, 3, -10000, 22050},
        {3, 0.9f, 0.5f, true, true, 3, -1000, 11025},
        {12, 0.8f, 1.5f, true, true, 12, -2000, 33075},
        {21, 1.0f, 1.0f, true, true, 29, 0, 28113}, // a voice row: x 1.275
        {38, 0.8f, 1.0f, true, true, 49, -2000, 28113},
        {21, 1.0f, 1.0f, true, false, -1, 0, 0},
        {40, 1.0f, 1.0f, true, false, -1, 0, 0},
        {21, 1.0f, 1.0f, false, true, 29, 0, 28113},
        {3, 1.0f, 1.0f, false, true, -1, 0, 0},
        {19, 1.0f, 0.1f, true, false, -2, 0, 2205},  // growl rows are effects
        {20, 1.0f, 0.5f, true, false, -2, 0, 11025},
        {19, 1.0f, 0.1f, false, true, -1, 0, 0},
    };
    for (const Case& c : cases) {
        gPlays.clear();
        gOptionSoundEffectsOn = c.effects;
        gOptionVoicesOn = c.voices;
        uint32_t before = gRandomState;
        PlaySoundId(c.id, c.volume, c.pitch, 0.0f);
        // A random number is drawn even when the options then silence the play, so the random
        // sequence does not depend on the options.
        EXPECT_NE(gRandomState, before) << "id " << c.id << ": the row draw comes before the options";
        if (c.row == -1) {
            EXPECT_TRUE(gPlays.empty()) << "id " << c.id;
            continue;
        }
        ASSERT_EQ(gPlays.size(), 1u) << "id " << c.id;
        // Row -2 means any row of the id may play, because its list has several rows; the check
        // then looks only at the played row's id.
        if (c.row >= 0)
            EXPECT_EQ(gPlays[0].row, c.row) << "id " << c.id;
        else
            EXPECT_EQ(gSoundTable[gPlays[0].row].id, c.id);
        // Volume maps linearly to hundredths of a decibel and is clamped to [-10000, 0]: 0.5 gives
        // -5000, 0.9 gives -1000, 1.5 gives 0 and -1.0 gives -10000. Frequency is 22050 × pitch,
        // times 1.275 on voice rows: 0.5 gives 11025 and 1.5 gives 33075. Growl ids 19 and 20 use
        // effect rows, so they play with voices off and get no 1.275 factor: 0.1 gives 2205.
        EXPECT_EQ(gPlays[0].volume, c.volumeOut) << "id " << c.id << " volume " << c.volume;
        EXPECT_EQ(gPlays[0].frequency, c.frequency) << "id " << c.id << " pitch " << c.pitch;
    }
}

TEST_F(Sounds, RowChoiceOfId24)
{
    WriteSoundTableFiles(dir.path());
    LoadSounds();
    // k = RandomInt / 2^31 x 65536; the row is entry k mod 12 of the list.
    const struct {
        uint32_t k;
        int row;
    } cases[] = {{0, 32}, {1, 38}, {2, 58}, {11, 67}, {12, 32}, {13, 38}, {65535, 59}};
    // k × 32768 is RandomInt's result for k, since 32768 = 2^31 / 65536. Id 24 has 12 rows, so k =
    // 12 wraps back to row 32, and k = 65535 gives 65535 mod 12 = 3, the fourth entry, row 59.
    for (const auto& c : cases) {
        gPlays.clear();
        SeedRandom(SeedGiving(c.k * 32768u));
        PlaySoundId(24, 1, 1);
        ASSERT_EQ(gPlays.size(), 1u);
        EXPECT_EQ(gPlays[0].row, c.row) << "k " << c.k;
    }
}

TEST_F(Sounds, Messages)
{
    uint32_t before = gRandomState;
    testing::internal::CaptureStdout();
    // Without a manager the call prints and returns before drawing a number.
    PlaySoundId(3, 1, 1); // no manager yet
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "gSoundMgr is NULL\n");

    WriteSoundTableFiles(dir.path());
    LoadSounds();
    testing::internal::CaptureStdout();
    // Both ends are out of range: -1, and 44, which is one past the last id.
    PlaySoundId(-1, 1, 1);
    PlaySoundId(44, 1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "sound id is out of range\nsound id is out of range\n");
    // None of the rejected calls so far drew a number.
    EXPECT_EQ(gRandomState, before);

    // A listed row whose sound went away.
    gSoundTable[3].sound = nullptr;
    testing::internal::CaptureStdout();
    PlaySoundId(3, 1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sound is NULL\n");
    // Here the row is drawn first and its sound is found missing only afterwards, so the state has
    // moved but nothing plays.
    EXPECT_NE(gRandomState, before);
    EXPECT_TRUE(gPlays.empty());
}

TEST_F(Sounds, OverlappingPlaysOfOneRow)
{
    WriteSoundTableFiles(dir.path());
    LoadSounds();
    // Plain shot, 10 voices: a third play while two sound is a third copy.
    CSound* shot = reinterpret_cast<CSound*>(gSoundTable[13].sound);
    // Row 7 has only 2 voices, so its third play starts no third voice.
    CSound* click = reinterpret_cast<CSound*>(gSoundTable[7].sound);
    for (int i = 0; i < 3; i++) {
        PlaySoundId(13, 1, 1);
        PlaySoundId(7, 1, 1);
    }
    int shots = 0, clicks = 0;
    for (DWORD v = 0; v < 10; v++) {
        SoundVoiceState state;
        ASSERT_TRUE(shot->GetVoiceState(v, &state));
        shots += state.playing;
        // Only the click's first two voices are read, since it has just two.
        if (v < 2 && click->GetVoiceState(v, &state))
            clicks += state.playing;
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Sounds, AbsurdVolumeAndPitchReachTheVoiceClamped)
{
    WriteSoundTableFiles(dir.path());
    LoadSounds();
    CSound* pop = reinterpret_cast<CSound*>(gSoundTable[3].sound);
    const struct {
        float volume, pitch;
        LONG wantVolume, wantFrequency;
    } cases[] = {
        {NAN, NAN, -10000, 100},
        {INFINITY, INFINITY, 0, 200000},
        {-INFINITY, -INFINITY, -10000, 100},
        {1.0f, 1e30f, 0, 200000},
        {1.0f, 0.001f, 0, 100},
    };
    for (const auto& c : cases) {
        // The voices are stopped before each case, so the play under test can be read from voice
        // 0.
        pop->Stop();
        // NaN and negative infinite volumes come out silent (-10000); frequency is held between
        // 100 and 200000, so 22050 × 0.001 ≈ 22 rises to 100.
        PlaySoundId(3, c.volume, c.pitch);
        SoundVoiceState state;
        ASSERT_TRUE(pop->GetVoiceState(0, &state));
        EXPECT_EQ(state.volume, c.wantVolume) << c.volume;
        EXPECT_EQ(state.frequency, c.wantFrequency) << c.pitch;
    }
}
