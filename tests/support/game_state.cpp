// The game's globals at load, copied before the first test, and their
// restoration unit by unit.
#include "game_state.h"

#include "archive.h"
#include "atomic_file.h"
#include "boss.h"
#include "boss_projectiles.h"
#include "bubble.h"
#include "buttons.h"
#include "camera.h"
#include "carousel.h"
#include "cell_field.h"
#include "emitter.h"
#include "field_drawing.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "hub.h"
#include "hud.h"
#include "hud_graph.h"
#include "image.h"
#include "input.h"
#include "language.h"
#include "level_records.h"
#include "menu.h"
#include "menu_drawing.h"
#include "options.h"
#include "overlay_pages.h"
#include "picture_catalogue.h"
#include "player.h"
#include "random.h"
#include "save_games.h"
#include "setbacks.h"
#include "shell_quad.h"
#include "shot.h"
#include "sound.h"
#include "startup.h"
#include "swarm.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"
#include "title_sequence.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// The bytes of a unit's globals as they were at load.
class AtLoad {
public:
    // Takes the snapshot at the moment of the call: it stores the global's address with a copy of
    // its bytes and returns itself, so one unit's globals chain in one statement. A global kept
    // twice gets two entries, both written back.
    template <class T> AtLoad& Keep(T& global)
    {
        // The snapshot is a byte copy that is written back with memcpy, which is only sound for
        // trivially copyable types. A global holding a std::string or std::vector stops the build
        // here instead of being corrupted at restore.
        static_assert(std::is_trivially_copyable<T>::value, "kept globals are plain data");
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&global);
        kept_.push_back({&global, std::vector<unsigned char>(bytes, bytes + sizeof global)});
        return *this;
    }
    // Writes each copy back in the order it was kept. It copies bytes only: memory that a global
    // points to now is neither freed nor checked, so a reset that must release something does it
    // before calling this.
    void Restore() const
    {
        for (const Kept& k : kept_)
            memcpy(k.at, k.bytes.data(), k.bytes.size());
    }

private:
    // One kept global: where to write and what to write there.
    struct Kept {
        void* at;
        std::vector<unsigned char> bytes;
    };
    std::vector<Kept> kept_;
};

// Every unit's copy, made on first use. The environment below makes the first
// use happen before any test has run.
struct Units {
    // One snapshot per unit, so each Reset function below restores its own unit's globals and
    // leaves the rest alone.
    AtLoad archive, frameTimer, frameUpdate, input, languages, options, random, saveGames,
        shellTables, soundTable, startup, textRenderer, textures, boss, bubbles, camera, emitters,
        field, hub, levels, players, shots, buttons, carousel, hud, menu, catalogue, swarms;

    // Runs once, on the first call of AtStart, and reads every kept global at that moment.
    Units()
    {
        archive.Keep(gDataArchive).Keep(gDataArchiveSize).Keep(gArchiveTotal);
        frameTimer.Keep(gDt).Keep(gRawDt).Keep(gTimeScale).Keep(gMaxDt).Keep(gFrameClock)
            .Keep(gPrevFrameClock).Keep(gFpsSum).Keep(gFpsFrames).Keep(gFps);
        frameUpdate.Keep(gGameMode).Keep(gPaused).Keep(gQuitRequested).Keep(gLevelCountdown);
        input.Keep(gKeyDown).Keep(gKeyPressed).Keep(gKeyReleased).Keep(gKeyDownPrev)
            .Keep(gJoyButtons).Keep(gJoyButtonsPrev).Keep(gJoyAxes);
        languages.Keep(gLanguageNames).Keep(gLanguageTexts).Keep(gLanguageTextLengths)
            .Keep(gNumLanguages).Keep(gCurrentLanguage).Keep(gLanguageChanged)
            .Keep(gBuiltInTextsInUse).Keep(gTextLines);
        options.Keep(gOptionLaunchInWindow).Keep(gOptionMipMap).Keep(gOptionSoundEffectsOn)
            .Keep(gOptionVoicesOn).Keep(gOptionWaves).Keep(gOptionAutoSave).Keep(gOptionLanguage);
        random.Keep(gRandomState);
        saveGames.Keep(gSaveGames);
        shellTables.Keep(gShellPhase).Keep(gShellRate).Keep(gShellFade).Keep(gShellAlpha)
            .Keep(gShellDriftX).Keep(gShellDriftY);
        soundTable.Keep(gSoundTable).Keep(gSoundTableCount).Keep(gSoundIdLists)
            .Keep(gSoundManyVoices).Keep(gVoicePitch);
        startup.Keep(gWindowId).Keep(gWindowSize);
        textRenderer.Keep(gTextRenderer);
        // The texture table is restored as bytes. Each row's name, pixel pointer and glName go
        // back to their values at load, and nothing loaded or uploaded since is released by this.
        textures.Keep(gTextureTable).Keep(gHighestTextureId).Keep(gImageLoadFlags);

        boss.Keep(gBoss).Keep(gBossSeedClock);
        bubbles.Keep(gBubbleList).Keep(gShieldFlash);
        camera.Keep(gCamFrame).Keep(gCamTarget).Keep(gCamInput);
        emitters.Keep(gEmitters);
        field.Keep(gField).Keep(gSizzleCount).Keep(gSkyPhase).Keep(gWavePhase).Keep(gZapPhase)
            .Keep(gZapFrame);
        hub.Keep(gHub).Keep(gIntroPathWalker).Keep(gLevelPathWalkers).Keep(gLevelFlightWalker)
            .Keep(gSelectedLevel).Keep(gLevelStartClock).Keep(gFlightSteer).Keep(gPortalScrollU)
            .Keep(gPortalScrollV).Keep(gPortalSpin);
        levels.Keep(gLevelRecords).Keep(gCurrentLevel).Keep(gDifficulty).Keep(gNextLevelNumber);
        players.Keep(gPlayers).Keep(gPlayer1).Keep(gPlayer2).Keep(gKeyBindings).Keep(gSpinTimer)
            .Keep(gSpinShotTimer).Keep(gOmniWave).Keep(gOmniWaveCentre).Keep(gForwardWave)
            .Keep(gForwardWaveCentre).Keep(gHealth).Keep(gAmmo).Keep(gAttitude)
            .Keep(gNumPlayers).Keep(gRampWidth);
        shots.Keep(gShotList).Keep(gLaunchTargetIndex).Keep(gLaunchFlapAngle);

        buttons.Keep(gButtons).Keep(gMainMenuButtons);
        carousel.Keep(gShields).Keep(gWeaponSlots).Keep(gCarouselTimer).Keep(gComboBeeps)
            .Keep(gComboPulse).Keep(gTripleReady);
        hud.Keep(gPauseFade).Keep(gCompassPhase).Keep(gMeterBlink).Keep(gShieldWave)
            .Keep(gFlashAlpha).Keep(gFlashRate).Keep(gFlashColor).Keep(gGraphSampleCount)
            .Keep(gGraphSamples).Keep(gGraphHead).Keep(gGraphTimer);
        menu.Keep(gMenu).Keep(gMenuPage).Keep(gHelpPageIndex).Keep(gThanksPageIndex)
            .Keep(gFortuneIndex).Keep(gPreviewSpin).Keep(gTitleStage).Keep(gTitleTimer)
            .Keep(gCurtain).Keep(gTitleFade).Keep(gPageFade).Keep(gCaptionText).Keep(gCaptionX)
            .Keep(gCaptionY).Keep(gCaptionTimer).Keep(gPreviewAngle).Keep(gTypewriterCount)
            .Keep(gTypeTimer).Keep(gBouncerTexture).Keep(gBouncerPos).Keep(gBouncerVel)
            .Keep(gBouncerAngle).Keep(gBouncerSpin).Keep(gBouncerHalfSize).Keep(gBouncersReady)
            .Keep(gBouncerSpeed);
        catalogue.Keep(gPlayerImages).Keep(gNumPlayerImages).Keep(gBoardImages)
            .Keep(gNumBoardImages);
        swarms.Keep(gMenuSwarm).Keep(gFireworks).Keep(gFireworkTimer);
    }
};

// The function-local static is built on first use, once, and lives until exit. Every Reset call
// therefore restores the same snapshot, however many tests have changed the globals since.
const Units& AtStart()
{
    static const Units units;
    return units;
}

// Copies the values at load before the first test changes any of them.
class TakeTheStateAtLoad : public testing::Environment {
public:
    // Forces the snapshot before the first test, which would otherwise take it inside whichever
    // Reset ran first, after that test's changes.
    void SetUp() override { AtStart(); }
};

// Registering at namespace scope happens during static initialisation, before RUN_ALL_TESTS.
// Google Test owns the environment and deletes it; the pointer only gives the call a place to run.
testing::Environment* const kTakeTheStateAtLoad =
    testing::AddGlobalTestEnvironment(new TakeTheStateAtLoad);

} // namespace

void ResetArchive()
{
    // Freeing must come before the restore. Afterwards the global holds its load-time value again,
    // and the buffer LoadDataArchive allocated could no longer be reached.
    free(gDataArchive); // only LoadDataArchive fills it, with malloc
    AtStart().archive.Restore();
}

void ResetFrameTimer()
{
    // The clock is reset first, so if it touches any of the timer's globals, the restored values
    // are the ones left.
    ResetFrameClock();
    AtStart().frameTimer.Restore();
}

void ResetFrameUpdate() { AtStart().frameUpdate.Restore(); }
void ResetInput() { AtStart().input.Restore(); }

void ResetLanguages()
{
    // The text and archive hooks are not among the kept globals, so they are cleared by their
    // setters.
    SetLanguageTextureSetter(nullptr);
    SetLanguageArchiveLookup(nullptr);
    AtStart().languages.Restore();
}

void ResetOptions()
{
    AtStart().options.Restore();
    // The write and lock-wait hooks are put back here and in ResetSaveGames alike, so resetting
    // either unit alone leaves them in their default state.
    SetAtomicWriteCalls(nullptr);
    SetGameFileLockWaitForTesting(-1);
}
void ResetRandom() { AtStart().random.Restore(); }
void ResetSaveGames()
{
    AtStart().saveGames.Restore();
    SetAtomicWriteCalls(nullptr);
    SetGameFileLockWaitForTesting(-1);
}

void ResetShellTables()
{
    // Releases the shell tables before their globals are restored, so the restored values are not
    // overwritten afterwards.
    ForgetShellTables();
    AtStart().shellTables.Restore();
}

void ResetSoundTable() { AtStart().soundTable.Restore(); }
void ResetStartup() { AtStart().startup.Restore(); }
void ResetTextRenderer() { AtStart().textRenderer.Restore(); }
void ResetTextures()
{
    AtStart().textures.Restore();
    // The driver texture limit is not among the kept globals and is set back through its setter.
    SetDriverTextureLimit(0);
}

void ResetBoss()
{
    // The seed clock is forgotten first, so the restored boss globals are the last word.
    ForgetBossSeedClock();
    AtStart().boss.Restore();
}

void ResetBubbles() { AtStart().bubbles.Restore(); }
void ResetCamera() { AtStart().camera.Restore(); }
void ResetEmitters() { AtStart().emitters.Restore(); }
void ResetField() { AtStart().field.Restore(); }
void ResetHub() { AtStart().hub.Restore(); }
void ResetLevels() { AtStart().levels.Restore(); }
void ResetPlayers() { AtStart().players.Restore(); }
void ResetShots() { AtStart().shots.Restore(); }
void ResetButtons() { AtStart().buttons.Restore(); }
void ResetCarousel() { AtStart().carousel.Restore(); }
void ResetHud() { AtStart().hud.Restore(); }
void ResetMenu() { AtStart().menu.Restore(); }

void ResetPictureCatalogue()
{
    // The character images and the catalogue hooks are cleared before the counts and image globals
    // are rewritten to their load-time values.
    ClearCharacterImages();
    SetCatalogueTextureSetter(nullptr);
    SetCatalogueFolderLister(nullptr);
    AtStart().catalogue.Restore();
}

void ResetSwarms() { AtStart().swarms.Restore(); }

// Calls every unit's reset, one for each snapshot in Units, so a test fixture can return all kept
// globals to load state with one call.
void ResetGameState()
{
    ResetPlatformState(); // first: the Mac side disposes of the sounds' movies
    ResetArchive();
    ResetFrameTimer();
    ResetFrameUpdate();
    ResetInput();
    ResetLanguages();
    ResetOptions();
    ResetRandom();
    ResetSaveGames();
    ResetShellTables();
    ResetSoundTable();
    ResetStartup();
    ResetTextRenderer();
    ResetTextures();
    ResetBoss();
    ResetBubbles();
    ResetCamera();
    ResetEmitters();
    ResetField();
    ResetHub();
    ResetLevels();
    ResetPlayers();
    ResetShots();
    ResetButtons();
    ResetCarousel();
    ResetHud();
    ResetMenu();
    ResetPictureCatalogue();
    ResetSwarms();
}
