// The program's start-up and the creation of the long-lived game objects;
// the window they open and the quit path are the engine's (window.h).
#pragma once

#include "window.h"

#include <cstdint>

// Start-up up to the main loop: platform start-up, window, options and
// saves, callbacks, game objects. Returns false when the platform refuses to
// start (the program then ends without a window).
bool StartProgram(int argc, char** argv);

// The start-up's reads of options.txt and savegames.txt, each written back
// in its own form unless it is there and could not be read whole.
void ReadAndRewriteGameFiles();

// Registers the window callbacks (also used by test drivers that wrap them).
void RegisterCallbacks();

void CreateGameObjects();

// Full screen without a window manager: GLUT may leave the screen-sized
// window off by its start position. While the program runs full screen and
// its window is as large as the screen but not at (0, 0), this moves it
// there; called every frame, it stops looking once the window was seen in
// place (or after some seconds of frames; a reshape looks again). It moves
// the window at most three times in all: a window system that keeps the
// window elsewhere is left to it, with one console line.
void KeepFullScreenWindowInPlace();
void FullScreenWindowReshaped();

// What the full-screen check reads and asks of the window system (test seam;
// null members, or a null table, use GLUT's own). get takes a glutGet
// value.
struct FullScreenCalls {
    int (*get)(unsigned int what);
    void (*positionWindow)(int x, int y);
    void (*fullScreen)();
};
void SetFullScreenCalls(const FullScreenCalls* calls);
// Forgets what the check has seen and tried (for tests).
void ResetFullScreenCheck();

// Frames held (FramesHeld in frame_timer.h) run nothing. The idle callback's
// turn while frames are held: it paces for kHeldFrameMs and keeps the window
// in place, and changes no game state.
const uint32_t kHeldFrameMs = 16;
void OnHeldIdle();
// The display callback: draws the frame the last idle ran (DrawFrame). A
// display the window system asks for during a hold (or after it, before a
// new frame has run) puts the held frame's picture back instead of drawing,
// so the game state stays as the frame left it.
void ShowFrame();

// The GLUT main loop; when it returns (the window was closed from outside),
// the platform shuts down as Quit does, and the program may return.
void RunMainLoop();
