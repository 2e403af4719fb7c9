// The display frame: projection, the current mode's drawing, the swap.
#include "display.h"

#include "boss.h"
#include "bubble.h"
#include "camera.h"
#include "cell_field.h"
#include "emitter.h"
#include "frame_update.h"
#include "hub.h"
#include "hud.h"
#include "menu.h"
#include "player.h"
#include "setbacks.h"
#include "shot.h"
#include "startup.h"

#include <GL/freeglut.h>

// Each frame clears the screen, loads a perspective projection sized to the window and the
// camera's view, then draws the scene of the current game mode into the back buffer. BeginFrame
// must run before any drawing in DrawFrame, and OnDisplay swaps only after DrawFrame returns.
void FrameFrustum(int width, int height, float out[4])
{
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    // Height over width; an 800 by 600 window gives 0.75, so bottom and top are -0.375 and 0.375.
    float aspect = (float)((double)height / (double)width);
    out[0] = -0.5f;
    out[1] = 0.5f;
    out[2] = -0.5f * aspect;
    out[3] = 0.5f * aspect;
}

void BeginFrame()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, gWindowSize[0], gWindowSize[1]);
    float f[4];
    FrameFrustum(gWindowSize[0], gWindowSize[1], f);
    glFrustum(f[0], f[1], f[2], f[3], 1.0, 1000.0);
    CameraApplyView(); // leaves the model-view matrix current with the view
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
}

void EndFrameHook()
{
}

void DrawFrame()
{
    BeginFrame();
    // Mode 0 draws the menu only when it exists; any mode above 2 draws the level.
    switch (gGameMode) {
    case 0:
        if (gMenu)
            gMenu->Draw();
        break;
    case 1:
        gHub->Draw(); // then every player; no HUD
        for (Player* p = gPlayers; p; p = p->next)
            p->Draw();
        break;
    case 2:
        gHub->Draw(); // then every player, then DrawHud()
        for (Player* p = gPlayers; p; p = p->next)
            p->Draw();
        DrawHud();
        break;
    default:
        // Sky and rim come before the field; the HUD is drawn last.
        gField->DrawSky();
        gField->DrawRim();
        gField->Draw();
        gBoss->Draw();
        for (Player* p = gPlayers; p; p = p->next)
            p->Draw();
        DrawSetbacks(gField);
        DrawBubbles();
        DrawShots();
        DrawEmitters();
        DrawHud();
        break;
    }
    EndFrameHook();
}

void OnDisplay()
{
    DrawFrame();
    glutSwapBuffers();
}
