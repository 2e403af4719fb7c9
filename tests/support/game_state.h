// Puts the game's globals back as they were when the test program started, so
// that a test owns its state whatever ran before it in the same process.
//
// The values at load are copied once, before the first test runs (a global
// test environment takes the copy). Each Reset function below restores the
// globals of one unit; ResetGameState() restores every unit of the shared
// code and of the platform side the test program links. Objects a test left
// in a pointer or list global are dropped, not deleted (the owner is the
// test), and the heap a unit owns is freed where the unit says it owns it.
#pragma once

#include <gtest/gtest.h>

// Engine.
void ResetArchive();     // frees the archive read
void ResetFrameTimer();  // frame time, time scale, the frame clock, the frame-rate sample
void ResetFrameUpdate(); // game mode, pause, quit request, level countdown
void ResetInput();       // keys, their edges, the joystick
void ResetLanguages();   // the language list, texts, the current language, the text lines
void ResetOptions();     // and the write seam of the options and save files
void ResetRandom();
void ResetSaveGames();
void ResetShellTables(); // the boss and portal shells' wobble tables
void ResetSoundTable();  // the rows' sounds and the id lists
void ResetStartup();     // window id and size
void ResetTextRenderer();
void ResetTextures();    // the texture table's rows, names and pixels, the driver's size limit

// Game world.
void ResetBoss();        // the boss pointer and its seeding clock
void ResetBubbles();
void ResetCamera();
void ResetEmitters();
void ResetField();       // the cell field pointer, sizzles, the sky and wave phases, the zap animation
void ResetHub();         // the hub, its paths, the chosen level and the flight
void ResetLevels();      // level records, current level, difficulty, entry numbers
void ResetPlayers();     // the list, both riders, key bindings, meters, waves and barrages
void ResetShots();       // the shot list and the boss's launch aim

// HUD and front end.
void ResetButtons();
void ResetCarousel();    // shields, weapon slots and their animations
void ResetHud();         // flash, pause fade, the pulses and the living-cell graph
void ResetMenu();        // the menu, its page, the pages' indices, the title sequence, captions, bouncers
void ResetPictureCatalogue(); // frees the catalogue's entries; the hooks back to the texture table
void ResetSwarms();

// The platform side the program links (Windows or Mac stand-ins): fake
// clocks, the sound device switch, the sound manager, the application folder.
void ResetPlatformState();

// Every unit above.
void ResetGameState();

// The fixture of a test that starts from the game's state at load. The reset
// runs in the constructor, before the members of a derived fixture are made
// (a Player member links itself into gPlayers, an Emitter into gEmitters).
class GameStateTest : public testing::Test {
protected:
    GameStateTest() { ResetGameState(); }
};
