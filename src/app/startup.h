// The program's start-up and the creation of the long-lived game objects;
// the window they open and the quit path are the engine's (window.h).
#pragma once

#include "window.h"

// Start-up up to the main loop: platform start-up, window, options and
// saves, callbacks, game objects. Returns false when the platform refuses to
// start (the program then ends without a window).
bool StartProgram(int argc, char** argv);

// Registers the window callbacks (also used by test drivers that wrap them).
void RegisterCallbacks();

void CreateGameObjects();

// Full screen without a window manager: GLUT may leave the screen-sized
// window off by its start position. While the program runs full screen and
// its window is as large as the screen but not at (0, 0), this moves it
// there; called every frame, it stops asking once the window was seen in
// place (or after some seconds of frames). A reshape asks again.
void KeepFullScreenWindowInPlace();
void FullScreenWindowReshaped();
// The GLUT main loop; when it returns (the window was closed from outside),
// the platform shuts down as Quit does, and the program may return.
void RunMainLoop();
