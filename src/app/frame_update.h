// The GLUT callbacks and the game-mode state machine: the idle callback is
// the whole per-frame update.
#pragma once

#include "game_mode.h" // gGameMode, gPaused, gQuitRequested, gLevelCountdown

void OnIdle();
void OnReshape(int width, int height);
void OnKeyDown(unsigned char key, int x, int y);
void OnKeyUp(unsigned char key, int x, int y);
void OnSpecialDown(int key, int x, int y);
void OnSpecialUp(int key, int x, int y);
void OnMouse(int button, int state, int x, int y);
void OnMotion(int x, int y);
void OnJoystick(unsigned int buttons, int x, int y, int z);

// One frame of the hub (game mode 2) after the timer and the key edges: the
// portal choice, the riders' control, move and collide passes, the camera
// and the flight into a level. Needs gHub, gField, gBoss and the players; no
// window.
void HubStep();

// The level-complete countdown of the level step: counts gLevelCountdown
// down by gDt while it runs and ends the level when it reaches 0.
void UpdateLevelCountdown();

// The key code of a GLUT special key (the arrows), or -1.
int SpecialKeyCode(int glutKey);
