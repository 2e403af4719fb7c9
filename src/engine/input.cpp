// Key states with shift partners and per-frame edges, and the joystick's state.
#include "input.h"

uint8_t gKeyDown[256];
uint8_t gKeyPressed[256];
uint8_t gKeyReleased[256];
uint8_t gKeyDownPrev[256];

int32_t gJoyButtons = 0;
int32_t gJoyButtonsPrev = 0;
float gJoyAxes[4];

// Position i of the second string is the partner of position i of the first:
// the unshifted row, a space, the shifted row; and the same the other way.
static const char kPartnersFrom[] =
    "`1234567890-=qwertyuiop[]asdfghjkl;zxcvbnm,./'\\ ~!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:ZXCVBNM<>?\"|";
static const char kPartnersTo[] =
    "~!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:ZXCVBNM<>?\"| `1234567890-=qwertyuiop[]asdfghjkl;zxcvbnm,./'\\";
static_assert(sizeof kPartnersFrom - 1 == 95, "the partner strings hold 95 characters");
static_assert(sizeof kPartnersTo - 1 == 95, "the partner strings hold 95 characters");

int KeyPartner(int key)
{
    key &= 0xFF;
    for (int i = 0; kPartnersFrom[i] != '\0'; i++)
        if ((uint8_t)kPartnersFrom[i] == key)
            return (uint8_t)kPartnersTo[i];
    return -1;
}

void SetKeyState(int key, int down)
{
    key &= 0xFF;
    gKeyDown[key] = (uint8_t)down;
    int partner = KeyPartner(key);
    if (partner >= 0)
        gKeyDown[partner] = (uint8_t)down;
}

void UpdateKeyEdges(int key)
{
    gKeyPressed[key] = 0;
    gKeyReleased[key] = 0;
    if (gKeyDownPrev[key] != gKeyDown[key]) {
        if (gKeyDown[key])
            gKeyPressed[key] = 1;
        else
            gKeyReleased[key] = 1;
        gKeyDownPrev[key] = gKeyDown[key];
    }
}

void StoreJoystick(int32_t buttons, float axis0, float axis1, float axis2, float axis3)
{
    gJoyAxes[0] = axis0;
    gJoyAxes[1] = axis1;
    gJoyAxes[2] = axis2;
    gJoyAxes[3] = axis3;
    gJoyButtonsPrev = gJoyButtons;
    gJoyButtons = buttons;
}
