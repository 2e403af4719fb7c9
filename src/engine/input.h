// Keyboard and joystick state, polled by the frame update. Where a key or a
// mouse event goes beyond its state is the program's (app/input_routing).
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
// The key callbacks route a key going down (HandleEscape) just before it.
void SetKeyState(int key, int down);

// Derives one key's edges for this frame.
void UpdateKeyEdges(int key);

void StoreJoystick(int32_t buttons, float axis0, float axis1, float axis2, float axis3);

// The partner of a key code, or -1 when it has none.
int KeyPartner(int key);
