// The QuickTime sound back end: records from the archive only, one movie per
// row restarted by every play, full volume, the pitch as the movie rate, and
// disposal.
#include "archive.h"
#include "carbon.h"
#include "game_state.h"
#include "mac_sound.h"
#include "mac_startup.h"
#include "openal_output.h"
#include "options.h"
#include "sound.h"
#include "test_support.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Each test starts from the game's state at load.
using MacSound = GameStateTest;

namespace {

// A bundle in a fresh folder; with the archive, data.vrx of the built game is
// linked beside it and loaded.
struct MacGame {
    // Declared first, so it is destroyed last, after the destructor's MacShutdown has run; the
    // game folder and bundle stay on disk for the whole test.
    TempDir dir;
    std::string game;
    // True only when the built archive exists and the symlink to it succeeded; the tests that need
    // records skip when it is false.
    bool hasArchive = false;
    explicit MacGame(bool archive)
    {
        // The real audio device is switched off and the sound clock is pinned at 10 seconds, so
        // movie times move only when a test moves the clock.
        SetSoundDeviceDisabled(true);
        SetFakeSoundClock(10.0);
        game = dir.file("Game");
        std::string bundle = game + "/KipsGame.app";
        // Parents come before their children in the list, because mkdir makes one level at a time.
        for (const std::string& folder : {game, game + "/sounds", bundle, bundle + "/Contents",
                                          bundle + "/Contents/MacOS", bundle + "/Contents/Resources"})
            mkdir(folder.c_str(), 0755);
        WriteWholeFile(bundle + "/Contents/MacOS/KipsGame", "program");
        // The fake executable inside the bundle is the program path, so startup looks for its
        // files in the folder that holds the bundle.
        SetCarbonProgramPathForTesting((bundle + "/Contents/MacOS/KipsGame").c_str());
        // KIPS_GAME_DIR is the folder of the built game; the archive is linked into the game
        // folder, not copied.
        std::string built = std::string(KIPS_GAME_DIR) + "/data.vrx";
        if (archive && FileExists(built)) {
            hasArchive = symlink(built.c_str(), (game + "/data.vrx").c_str()) == 0;
        }
        // Startup runs in both variants, but the archive is opened only when the link exists, so
        // the variant without an archive sees none at all.
        MacStartup();
        if (hasArchive)
            OpenDataArchive();
    }
    ~MacGame()
    {
        // Shutdown runs while the program path is still set; afterwards the path is cleared and -1
        // turns the fake clock off.
        MacShutdown();
        SetCarbonProgramPathForTesting(nullptr);
        SetFakeSoundClock(-1.0);
    }
};

// The back end keeps a SoundRecord behind each row's PlatformSound pointer; this cast reads it
// back and gives null for a row without one.
SoundRecord* RecordOf(int row)
{
    return reinterpret_cast<SoundRecord*>(gSoundTable[row].sound);
}

// The first row of an id that has a record.
int RowOf(int id)
{
    for (int row = 0; row < kSoundRows; row++)
        if (gSoundTable[row].id == id && gSoundTable[row].sound)
            return row;
    // -1 when no row of the id has a record; callers assert on it.
    return -1;
}

} // namespace

TEST_F(MacSound, WithoutAnArchiveNoRowGetsARecordEvenWithLooseFiles)
{
    MacGame mac(false);
    // Every row with a path gets a loose file in the game folder, yet LoadSounds must give none of
    // them a record.
    for (int row = 0; row < kSoundRows; row++)
        if (gSoundTable[row].path)
            WriteWholeFile(mac.game + "/" + gSoundTable[row].path, "RIFF");
    LoadSounds();
    for (int row = 0; row < kSoundRows; row++)
        EXPECT_EQ(gSoundTable[row].sound, nullptr) << row;
    // Null and empty paths both give no record.
    EXPECT_EQ(LoadSoundRecord(nullptr), nullptr);
    EXPECT_EQ(LoadSoundRecord(""), nullptr);
    // A row without a record is reported by the sound table, not played.
    int effectRow = 1;
    testing::internal::CaptureStdout();
    PlaySoundId(gSoundTable[effectRow].id, 1.0f, 1.0f, 0.0f);
    std::string said = testing::internal::GetCapturedStdout();
    // The output must not mention gSoundMgr, which shows the row was never handed on to be played.
    EXPECT_EQ(said.find("gSoundMgr"), std::string::npos) << said;
}

TEST_F(MacSound, RecordsHoldTheWholeArchiveFile)
{
    MacGame mac(true);
    if (!mac.hasArchive)
        GTEST_SKIP() << "data.vrx is not built";
    LoadSounds();
    // Row 0 is left out; every other row must have a record.
    for (int row = 1; row < kSoundRows; row++) {
        SoundRecord* r = RecordOf(row);
        ASSERT_NE(r, nullptr) << row;
        int size = 0;
        const unsigned char* entry = FindArchiveEntry(gSoundTable[row].path, &size);
        // fileData points straight into the archive's bytes. samples and sampleBytes skip a fixed
        // 40 bytes at the front, so an entry of 1000 bytes gives sampleBytes 960.
        EXPECT_EQ(r->fileData, entry);
        EXPECT_EQ(r->fileSize, size);
        EXPECT_EQ(r->samples, entry + 40);
        EXPECT_EQ(r->sampleBytes, size - 40);
        // Loading builds no movie and no data handle; both appear only on the first play.
        EXPECT_EQ(r->movie, nullptr);
        EXPECT_EQ(r->dataHandle, nullptr);
    }
}

TEST_F(MacSound, EveryPlayRestartsTheRowsOneMovieAtFullVolume)
{
    MacGame mac(true);
    if (!mac.hasArchive)
        GTEST_SKIP() << "data.vrx is not built";
    LoadSounds();
    int row = RowOf(gSoundTable[1].id);
    ASSERT_GE(row, 0);
    // The rate argument is 16.16 fixed point, so 65536 is normal speed; whatever the first
    // argument is, the movie volume must read kFullVolume.
    ASSERT_EQ(PlaySoundMovie(row, -8000, 65536, 0), noErr);
    SoundRecord* r = RecordOf(row);
    Movie first = r->movie;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(r->dataHandle, nullptr);
    // The data handle holds the whole file, front bytes included, so its size equals fileSize.
    EXPECT_EQ(GetHandleSize(r->dataHandle), r->fileSize);
    EXPECT_EQ(GetMovieVolume(first), kFullVolume);
    EXPECT_EQ(GetMovieRate(first), 65536);
    EXPECT_FALSE(IsMovieDone(first));

    // Movie time follows the fake sound clock: it is 0 at 10.0 s and positive once the clock is 50
    // ms on.
    EXPECT_EQ(GetMovieTime(first, nullptr), 0);
    SetFakeSoundClock(10.05);
    EXPECT_GT(GetMovieTime(first, nullptr), 0);

    // A second play at double rate reuses the same movie, rewinds it to 0 and counts a second
    // start.
    ASSERT_EQ(PlaySoundMovie(row, 0, 2 * 65536, 0), noErr);
    EXPECT_EQ(GetMovieTime(first, nullptr), 0) << "a play starts the row again from the beginning";
    EXPECT_EQ(r->movie, first) << "one movie per row";
    EXPECT_EQ(GetMovieStartCount(first), 2);
    EXPECT_EQ(GetMovieRate(first), 2 * 65536);
    // The clip ends on the sound clock.
    SetFakeSoundClock(10.0 + 60.0);
    EXPECT_TRUE(IsMovieDone(first));
}

TEST_F(MacSound, TheTableGivesPitchAsRateAndIgnoresVolume)
{
    MacGame mac(true);
    if (!mac.hasArchive)
        GTEST_SKIP() << "data.vrx is not built";
    LoadSounds();
    gOptionSoundEffectsOn = 1;
    gOptionVoicesOn = 1;
    int effect = RowOf(gSoundTable[1].id);
    int voiceId = -1;
    for (int row = 0; row < kSoundRows; row++)
        if ((gSoundTable[row].flags & SoundVoice) && gSoundTable[row].sound) {
            voiceId = gSoundTable[row].id;
            break;
        }
    ASSERT_GE(voiceId, 0);
    // Give each id only its first row, so the random pick is known.
    SoundIdList saved[2] = {gSoundIdLists[gSoundTable[effect].id], gSoundIdLists[voiceId]};
    gSoundIdLists[gSoundTable[effect].id].count = 1;
    gSoundIdLists[voiceId].count = 1;
    // The only row left in the voice's list, so it is the one PlaySoundId must pick.
    int voice = gSoundIdLists[voiceId].rows[0];

    // The effect is given volume 0.2, yet its movie must play at normal rate and full volume.
    PlaySoundId(gSoundTable[effect].id, 0.2f, 1.0f, 0.0f);
    Movie m = RecordOf(effect)->movie;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMovieRate(m), 65536);
    EXPECT_EQ(GetMovieVolume(m), kFullVolume);

    PlaySoundId(voiceId, 1.0f, 1.0f, 0.0f);
    Movie v = RecordOf(voice)->movie;
    ASSERT_NE(v, nullptr);
    // A voice plays at gVoicePitch converted to 16.16 fixed point, and that must be faster than
    // normal.
    EXPECT_EQ(GetMovieRate(v), (int32_t)(gVoicePitch * 65536.0f));
    EXPECT_GT(GetMovieRate(v), 65536);
    // The saved lists are put back so the later code sees every row again.
    gSoundIdLists[gSoundTable[effect].id] = saved[0];
    gSoundIdLists[voiceId] = saved[1];
}

TEST_F(MacSound, DisposalClearsTheMoviesAndTheNextPlayBuildsAgain)
{
    MacGame mac(true);
    if (!mac.hasArchive)
        GTEST_SKIP() << "data.vrx is not built";
    LoadSounds();
    // Rows 1 to 4 get movies. Disposal must clear every row's movie and handle, but keep the
    // records themselves.
    for (int row = 1; row < 5; row++)
        ASSERT_EQ(PlaySoundMovie(row, 0, 65536, 0), noErr);
    DisposeSoundMovies();
    for (int row = 1; row < kSoundRows; row++) {
        ASSERT_NE(RecordOf(row), nullptr);
        EXPECT_EQ(RecordOf(row)->movie, nullptr) << row;
        EXPECT_EQ(RecordOf(row)->dataHandle, nullptr) << row;
    }
    // A play after disposal builds a fresh movie that is not yet done.
    EXPECT_EQ(PlaySoundMovie(2, 0, 65536, 0), noErr);
    EXPECT_FALSE(IsMovieDone(RecordOf(2)->movie));

    // After a full-screen shutdown QuickTime is entered again by the next play.
    MacShutdown();
    EXPECT_FALSE(MoviesEntered());
    // Shutdown disposes the movies as well.
    EXPECT_EQ(RecordOf(2)->movie, nullptr);
    EXPECT_EQ(PlaySoundMovie(2, 0, 65536, 0), noErr);
    EXPECT_TRUE(MoviesEntered());
    EXPECT_FALSE(IsMovieDone(RecordOf(2)->movie));
}

TEST_F(MacSound, AFileThatDoesNotImportStaysSilent)
{
    MacGame mac(false);
    // Only the first four bytes are set and the rest are zero, so this data does not import.
    static const uint8_t junk[64] = {'R', 'I', 'F', 'F'};
    SoundRecord record = {nullptr, nullptr, (int32_t)sizeof junk, junk, junk + 20, junk + 40,
                          (int32_t)sizeof junk - 40};
    // Row 3 is pointed at this local record and restored at the end, so the table gets its own
    // record back.
    PlatformSound* saved = gSoundTable[3].sound;
    gSoundTable[3].sound = reinterpret_cast<PlatformSound*>(&record);
    // The first play reports the failure but keeps the empty movie. The second play reuses that
    // movie without error, and it is done at once, so nothing sounds.
    EXPECT_NE(PlaySoundMovie(3, 0, 65536, 0), noErr);
    EXPECT_NE(record.movie, nullptr) << "the empty movie is kept";
    EXPECT_EQ(PlaySoundMovie(3, 0, 65536, 0), noErr);
    EXPECT_TRUE(IsMovieDone(record.movie));
    // Rows outside 0 to kSoundRows - 1 give paramErr.
    EXPECT_EQ(PlaySoundMovie(-1, 0, 65536, 0), paramErr);
    EXPECT_EQ(PlaySoundMovie(kSoundRows, 0, 65536, 0), paramErr);
    DisposeSoundMovies();
    // Disposal clears this record's movie too.
    EXPECT_EQ(record.movie, nullptr);
    gSoundTable[3].sound = saved;
}
