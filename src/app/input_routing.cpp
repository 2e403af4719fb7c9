// Where input goes beyond the key state: Escape's pause toggle, and mouse
// clicks and motion to the menu or to the pause flag.
#include "input_routing.h"

#include "game_mode.h"
#include "input.h"
#include "menu.h"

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
