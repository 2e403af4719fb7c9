// Program start-up in its fixed order, and what the registered callbacks add
// around the frame: held frames that run nothing, the full-screen check.
#include "startup.h"

#include "archive.h"
#include "boss.h"
#include "camera.h"
#include "cell_field.h"
#include "display.h"
#include "frame_timer.h"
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
#include <vector>

// A held frame is kept as the pixels it left on the screen, so that a display
// the window system asks for during the hold shows it again without drawing.
static std::vector<unsigned char> sHeldPicture;
static int sHeldSize[2] = {0, 0};
static uint32_t sFramesShown = 0; // gFramesTimed at the last drawn display

static void KeepHeldPicture()
{
    int width = gWindowSize[0], height = gWindowSize[1];
    if (width < 1 || height < 1)
        return;
    sHeldPicture.resize((size_t)width * (size_t)height * 4);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read before the swap, while the back buffer surely holds the frame.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, sHeldPicture.data());
    glPopClientAttrib();
    glPopAttrib();
    sHeldSize[0] = width;
    sHeldSize[1] = height;
}

// Puts the kept picture back on the screen, stretched to the window's size;
// black when no frame has been drawn yet. Touches no game state.
static void ShowHeldPicture()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glViewport(0, 0, gWindowSize[0], gWindowSize[1]);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!sHeldPicture.empty() && gWindowSize[0] > 0 && gWindowSize[1] > 0) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelZoom((float)gWindowSize[0] / (float)sHeldSize[0],
                    (float)gWindowSize[1] / (float)sHeldSize[1]);
        glRasterPos2f(-1.0f, -1.0f);
        glDrawPixels(sHeldSize[0], sHeldSize[1], GL_RGBA, GL_UNSIGNED_BYTE, sHeldPicture.data());
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    glPopClientAttrib();
    glPopAttrib();
    glutSwapBuffers();
}

void OnHeldIdle()
{
    // Placing the window changes no game state.
    KeepFullScreenWindowInPlace();
    PlatformPaceFrame(kHeldFrameMs);
}

void ShowFrame()
{
    // Also just after a hold, before the first new frame has run: a display
    // the window system asked for during the hold may come only then.
    bool noNewFrame = gFramesTimed == sFramesShown;
    if (noNewFrame && (FramesHeld() || !sHeldPicture.empty())) {
        ShowHeldPicture();
        return;
    }
    DrawFrame();
    sFramesShown = gFramesTimed;
    if (FramesHeld())
        KeepHeldPicture();
    else
        sHeldPicture.clear();
    glutSwapBuffers();
}

static void ProgramIdle()
{
    if (FramesHeld())
        OnHeldIdle();
    else
        OnIdle();
}

void RegisterCallbacks()
{
    glutIdleFunc(ProgramIdle);
    glutDisplayFunc(ShowFrame);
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

void ReadAndRewriteGameFiles()
{
    // Each is rewritten in its own form, unless it is there and could not be
    // read whole: it then holds what this run never saw.
    if (ReadOptions())
        WriteOptions();
    if (ReadSaveGames())
        WriteSaveGames();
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

    ReadAndRewriteGameFiles();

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

static int GlutGet(unsigned int what)
{
    return glutGet((GLenum)what);
}

static const FullScreenCalls kGlutFullScreenCalls = {GlutGet, glutPositionWindow, glutFullScreen};
static FullScreenCalls sFullScreenCalls = kGlutFullScreenCalls;

void SetFullScreenCalls(const FullScreenCalls* calls)
{
    sFullScreenCalls = kGlutFullScreenCalls;
    if (!calls)
        return;
    if (calls->get)
        sFullScreenCalls.get = calls->get;
    if (calls->positionWindow)
        sFullScreenCalls.positionWindow = calls->positionWindow;
    if (calls->fullScreen)
        sFullScreenCalls.fullScreen = calls->fullScreen;
}

// Where the full-screen window is in its check.
enum FullScreenCheck { CheckPlace, ReenterFullScreen, InPlace, GaveUp };
static FullScreenCheck sFullScreenCheck = CheckPlace;
static int sFullScreenChecks = 0; // frames looked since the last reshape
static int sFullScreenTries = 0;  // moves to the origin, in all
static const int kMaxFullScreenChecks = 600; // about ten seconds of frames
static const int kMaxFullScreenTries = 3;

void KeepFullScreenWindowInPlace()
{
    if (gOptionLaunchInWindow || gWindowId < 0 || sFullScreenCheck == InPlace ||
        sFullScreenCheck == GaveUp || sFullScreenChecks >= kMaxFullScreenChecks)
        return;
    sFullScreenChecks++;
    const FullScreenCalls& glut = sFullScreenCalls;
    int width = glut.get(GLUT_WINDOW_WIDTH);
    int height = glut.get(GLUT_WINDOW_HEIGHT);
    bool screenSized = width == glut.get(GLUT_SCREEN_WIDTH) && height == glut.get(GLUT_SCREEN_HEIGHT);
    bool atOrigin = glut.get(GLUT_WINDOW_X) == 0 && glut.get(GLUT_WINDOW_Y) == 0;
    if (sFullScreenCheck == CheckPlace) {
        if (screenSized && atOrigin) {
            sFullScreenCheck = InPlace;
        } else if (screenSized && sFullScreenTries >= kMaxFullScreenTries) {
            // Something (a window manager) keeps the window elsewhere.
            sFullScreenCheck = GaveUp;
            printf("full screen: the window stays where the window system keeps it\n");
        } else if (screenSized) {
            // GLUT leaves its full-screen state to move the window; once it
            // has left it at the origin, full screen is asked for again from
            // there.
            sFullScreenTries++;
            glut.positionWindow(0, 0);
            sFullScreenCheck = ReenterFullScreen;
        }
    } else if (!screenSized && atOrigin) {
        glut.fullScreen();
        sFullScreenCheck = CheckPlace;
    }
}

void FullScreenWindowReshaped()
{
    if (sFullScreenCheck == InPlace)
        sFullScreenCheck = CheckPlace;
    sFullScreenChecks = 0;
}

void ResetFullScreenCheck()
{
    sFullScreenCheck = CheckPlace;
    sFullScreenChecks = 0;
    sFullScreenTries = 0;
}

void RunMainLoop()
{
    // Closing the window from outside returns here instead of ending the
    // process inside GLUT, so that the shut-down below runs.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutMainLoop();
    PlatformShutdown();
}
