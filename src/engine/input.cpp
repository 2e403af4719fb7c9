// Key states with shift partners and per-frame edges; mouse routing.
#include "input.h"

#include "frame_update.h"
#include "menu.h"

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
    if (down)
        HandleEscape(key);
    gKeyDown[key] = (uint8_t)down;
    int partner = KeyPartner(key);
    if (partner >= 0)
        gKeyDown[partner] = (uint8_t)down;
}

// The pause screen is the menu's screen from the moment the game pauses: a
// click before the HUD's next frame must not reach the screen the menu was
// on before the game started.
static void Pause()
{
    gPaused = 1;
    if (gMenu)
        gMenu->screen = ScreenPause;
}

void HandleEscape(int key)
{
    if (key != kKeyEscape || (gGameMode != 2 && gGameMode != 3))
        return;
    if (gPaused)
        gPaused = 0;
    else
        Pause();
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

MouseRoute RouteMouseButton(int gameMode, bool paused)
{
    if (gameMode == 0)
        return MouseRoute::Menu;
    if (gameMode == 2 || gameMode == 3)
        return paused ? MouseRoute::Menu : MouseRoute::Pause;
    return MouseRoute::Nothing;
}

bool MotionReachesMenu(int gameMode, bool paused)
{
    return gameMode == 0 || paused;
}

void HandleMouseButton(int, int state, int x, int y)
{
    if (state != 0)
        return;
    switch (RouteMouseButton(gGameMode, gPaused)) {
    case MouseRoute::Menu:
        if (gMenu)
            gMenu->Click(x, y);
        break;
    case MouseRoute::Pause:
        Pause();
        break;
    case MouseRoute::Nothing:
        break;
    }
}

void HandleMouseMotion(int x, int y)
{
    if (gMenu && MotionReachesMenu(gGameMode, gPaused))
        gMenu->Hover(x, y);
}
