// Program start-up in its fixed order.
#include "startup.h"

#include "archive.h"
#include "boss.h"
#include "camera.h"
#include "cell_field.h"
#include "display.h"
#include "frame_update.h"
#include "hub.h"
#include "language.h"
#include "menu.h"
#include "options.h"
#include "player.h"
#include "platform/platform.h"
#include "save_games.h"
#include "sound.h"
#include "swarm.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"

#include <GL/freeglut.h>
#include <cstdio>

void RegisterCallbacks()
{
    glutIdleFunc(OnIdle);
    glutDisplayFunc(OnDisplay);
    glutKeyboardFunc(OnKeyDown);
    glutKeyboardUpFunc(OnKeyUp);
    glutSpecialFunc(OnSpecialDown);
    glutSpecialUpFunc(OnSpecialUp);
    glutMouseFunc(OnMouse);
    glutMotionFunc(OnMotion);
    glutPassiveMotionFunc(OnMotion);
    if (PlatformHasJoystick())
        glutJoystickFunc(OnJoystick, -1);
    glutReshapeFunc(OnReshape);
}

bool StartProgram(int argc, char** argv)
{
    // Console lines reach a log or a pipe as they are printed.
    setvbuf(stdout, nullptr, _IOLBF, 0);

    if (!PlatformStartup())
        return false;
    glutInit(&argc, argv);
    glutInitDisplayMode(PlatformDisplayMode());
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(gWindowSize[0], gWindowSize[1]);
    // No language has been read yet: the title is the built-in English one.
    gWindowId = glutCreateWindow(gTextLines[0]);

    ReadOptions();
    WriteOptions();
    ReadSaveGames();
    WriteSaveGames();

    if (!gOptionLaunchInWindow)
        glutFullScreen();
    glutSetWindow(gWindowId);
    glutIgnoreKeyRepeat(1);
    RegisterCallbacks();
    glutShowWindow();
    PlatformEnableSwapInterval();
    CreateGameObjects();
    return true;
}

void CreateGameObjects()
{
    OpenDataArchive();   // 1: before anything looks for its entries
    InitLanguages();     // 2: each language listed with its flag picture
    LoadAllTextures();   // 3
    CameraReset();       // 4
    LoadSounds();        // 5
    gHub = new Hub;      // 6
    gField = new CellField(200, 200); // 7: the field keeps its own size
    gBoss = new Boss;    // 8: dead until a level starts
    gPlayer1 = new Player; // 9: index 0
    gPlayer2 = new Player; // 10: index 1
    gMenu = new Menu;    // 11
    gTextRenderer = new TextRenderer; // 12
    gTextRenderer->LoadDefaultFont();
    gMenuSwarm = new Swarm(SwarmMenu, 200); // 13
    for (Swarm*& firework : gFireworks)     // 14
        firework = new Swarm(SwarmFirework, 50);
    SelectLanguageByName(gOptionLanguage); // 15: after 12, it reloads the font
}

// Where the full-screen window is in its check.
enum FullScreenCheck { CheckPlace, ReenterFullScreen, InPlace };
static FullScreenCheck sFullScreenCheck = CheckPlace;
static int sFullScreenChecks = 0;
static const int kMaxFullScreenChecks = 600; // about ten seconds of frames

void KeepFullScreenWindowInPlace()
{
    if (gOptionLaunchInWindow || gWindowId < 0 || sFullScreenCheck == InPlace ||
        sFullScreenChecks >= kMaxFullScreenChecks)
        return;
    sFullScreenChecks++;
    int width = glutGet(GLUT_WINDOW_WIDTH);
    int height = glutGet(GLUT_WINDOW_HEIGHT);
    bool screenSized = width == glutGet(GLUT_SCREEN_WIDTH) && height == glutGet(GLUT_SCREEN_HEIGHT);
    bool atOrigin = glutGet(GLUT_WINDOW_X) == 0 && glutGet(GLUT_WINDOW_Y) == 0;
    if (sFullScreenCheck == CheckPlace) {
        if (screenSized && atOrigin) {
            sFullScreenCheck = InPlace;
        } else if (screenSized) {
            // GLUT leaves its full-screen state to move the window; once it
            // has left it at the origin, full screen is asked for again from
            // there.
            glutPositionWindow(0, 0);
            sFullScreenCheck = ReenterFullScreen;
        }
    } else if (!screenSized && atOrigin) {
        glutFullScreen();
        sFullScreenCheck = CheckPlace;
    }
}

void FullScreenWindowReshaped()
{
    if (sFullScreenCheck == InPlace)
        sFullScreenCheck = CheckPlace;
    sFullScreenChecks = 0;
}

void RunMainLoop()
{
    // Closing the window from outside returns here instead of ending the
    // process inside GLUT, so that the shut-down below runs.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutMainLoop();
    PlatformShutdown();
}
