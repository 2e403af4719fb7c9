// Keyboard, mouse and joystick state, polled by the frame update.
#pragma once

#include <cstdint>

// Key codes are the unsigned 8-bit GLUT characters, plus the arrow keys.
enum : uint8_t {
    kKeyTab = 9,
    kKeyEscape = 27,
    kKeyRight = 225,
    kKeyLeft = 226,
    kKeyDown = 227,
    kKeyUp = 228,
};

extern uint8_t gKeyDown[256];     // 1 while held
extern uint8_t gKeyPressed[256];  // 1 in the frame the key went down
extern uint8_t gKeyReleased[256]; // 1 in the frame the key went up
extern uint8_t gKeyDownPrev[256]; // gKeyDown when the edges were last derived

extern int32_t gJoyButtons;
extern int32_t gJoyButtonsPrev;
extern float gJoyAxes[4];

// Sets a key and its shifted or unshifted partner ('a' and 'A', '1' and '!').
void SetKeyState(int key, int down);

// Escape toggles the pause in the hub and in levels.
void HandleEscape(int key);

// Derives one key's edges for this frame.
void UpdateKeyEdges(int key);

void StoreJoystick(int32_t buttons, float axis0, float axis1, float axis2, float axis3);

// GLUT mouse events (window pixels, y down): to the menu in game mode 0 and
// on the pause screen; a click in an unpaused hub or level pauses it.
void HandleMouseButton(int button, int state, int x, int y);
void HandleMouseMotion(int x, int y);

// Where a button going down goes in a game mode and pause state.
enum class MouseRoute { Nothing, Menu, Pause };
MouseRoute RouteMouseButton(int gameMode, bool paused);
bool MotionReachesMenu(int gameMode, bool paused);

// The partner of a key code, or -1 when it has none.
int KeyPartner(int key);
