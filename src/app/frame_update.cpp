// One frame of the game: timer, key edges, the current mode's updates in
// their fixed order, the end of a completed level; and the input callbacks.
#include "frame_update.h"

#include "boss.h"
#include "bubble.h"
#include "camera.h"
#include "cell_field.h"
#include "display.h"
#include "emitter.h"
#include "frame_timer.h"
#include "hub.h"
#include "hud_graph.h"
#include "input.h"
#include "input_routing.h"
#include "menu.h"
#include "platform/platform.h"
#include "player.h"
#include "save_games.h"
#include "shot.h"
#include "startup.h"
#include "swarm.h"

#include <GL/freeglut.h>
#include <cstdio>

static const uint32_t kMinFrameMs = 16; // at most about 60 frames a second

static void MenuStep()
{
    gPaused = 0;
    if (gMenu)
        gMenu->UpdateTitleSequence();
    if (gMenuSwarm) {
        gMenuSwarm->Tick();
        gMenuSwarm->Update();
        gMenuSwarm->Collide();
    }
    ClearBubbles();
}

static void IntroStep()
{
    gPaused = 0;
    gHub->UpdateSelect();
    CameraOrbitByInput();
    gHub->UpdateIntro();
    ClearBubbles();
}

void HubStep()
{
    gHub->UpdateSelect();
    for (Player* p = gPlayers; p; p = p->next)
        p->HandleControls();
    for (Player* p = gPlayers; p; p = p->next)
        p->Move();
    for (Player* p = gPlayers; p; p = p->next)
        p->Collide();
    CameraOrbitByInput();
    // A level that began here has a cleared field: its living-cell graph
    // starts again.
    if (gHub->UpdateLevelStart())
        RestartCellGraph();
    CameraFollowPlayers();
    ClearBubbles();
}

// The level ends when its countdown runs out: the field is cleared, the
// riders are put back, and the game goes on in the hub or, after the seventh
// level, on the you-win screen.
static void EndLevel()
{
    gField->Clear();
    RestartCellGraph();
    for (Player* p = gPlayers; p; p = p->next) {
        const Vec3 origin{0.0f, 0.0f, 0.0f};
        Mat4SetColumn(&p->body, 3, &origin);
        p->velocity = origin;
        Mat4Copy(&p->previous, &p->body);
        p->trailHead = -1;
    }
    // The hub and the you-win screen have no barriers.
    gField->setbackCount = 0;
    if (StoreCompletedLevel()) {
        gGameMode = 0;
        gMenu->screen = ScreenYouWin;
    } else {
        gGameMode = 2;
    }
}

static void LevelStep()
{
    // Control pass:
    gField->Update();
    gBoss->Update();
    for (Player* p = gPlayers; p; p = p->next)
        p->HandleControls();
    UpdateShots();
    ControlEmitters();
    KeepBubblesStocked();
    // Move pass:
    gBoss->Move();
    for (Player* p = gPlayers; p; p = p->next)
        p->Move();
    MoveShots();
    UpdateEmitters();
    UpdateBubbles();
    // Collide pass:
    gBoss->Collide();
    for (Player* p = gPlayers; p; p = p->next)
        p->Collide();
    FollowShotEmitters();
    CollideEmitters();
    BounceBubbles();
    // Tail:
    CameraOrbitByInput();
    CameraFollowPlayers();
    DeleteDeadShots();
    ClearBubbles();
    // Then the level-complete countdown.
    UpdateLevelCountdown();
}

void UpdateLevelCountdown()
{
    if (gLevelCountdown > 0.0f) {
        gLevelCountdown -= gDt;
        if (gLevelCountdown <= 0.0f)
            EndLevel();
    }
}

void OnIdle()
{
    PlatformPaceFrame(kMinFrameMs);
    glutForceJoystickFunc();
    UpdateFrameTime();
    for (int key = 0; key < 255; key++)
        UpdateKeyEdges(key);

    if (gGameMode == 0)
        MenuStep();

    switch (gGameMode) {
    case 1:
        IntroStep();
        break;
    case 2:
        HubStep();
        break;
    default: // the level, and behind the menus
        LevelStep();
        break;
    }

    KeepFullScreenWindowInPlace();
    glutPostRedisplay();
    if (gQuitRequested) {
        gQuitRequested = 0;
        Quit(0);
    }
}

void OnReshape(int width, int height)
{
    gWindowSize[0] = width;
    gWindowSize[1] = height;
    FullScreenWindowReshaped();
}

// A key going down is routed (Escape's pause toggle) before its state is set.
void OnKeyDown(unsigned char key, int, int)
{
    HandleEscape(key);
    SetKeyState(key, 1);
}

void OnKeyUp(unsigned char key, int, int)
{
    SetKeyState(key, 0);
}

int SpecialKeyCode(int glutKey)
{
    switch (glutKey) {
    case GLUT_KEY_LEFT:
        return 226;
    case GLUT_KEY_UP:
        return 228;
    case GLUT_KEY_RIGHT:
        return 225;
    case GLUT_KEY_DOWN:
        return 227;
    default:
        return -1;
    }
}

void OnSpecialDown(int key, int, int)
{
    int code = SpecialKeyCode(key);
    if (code < 0) {
        printf("special key: %d\n", key);
        return;
    }
    HandleEscape(code);
    SetKeyState(code, 1);
}

void OnSpecialUp(int key, int, int)
{
    int code = SpecialKeyCode(key);
    if (code >= 0)
        SetKeyState(code, 0);
}

void OnMouse(int button, int state, int x, int y)
{
    // freeglut reports the wheel as buttons 3 and up; the game knows only
    // the three real buttons.
    if (button > 2)
        return;
    HandleMouseButton(button, state, x, y);
}

void OnMotion(int x, int y)
{
    HandleMouseMotion(x, y);
}

void OnJoystick(unsigned int, int, int, int)
{
    StoreJoystick(0, 0.0f, 0.0f, 0.0f, 0.0f);
}
