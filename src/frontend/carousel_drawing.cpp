// The weapon carousel's drawing in the HUD pass, which also runs its
// per-frame step (carousel.cpp holds the rules).
#include "carousel_drawing.h"

#include "carousel.h"
#include "hud.h"
#include "player.h"
#include "texture.h"
#include "vector.h"

#include <GL/gl.h>

// Draws each of up to two players' three weapon slots on a small rotating ring in the 640 x 480
// HUD space, lighting the slots that hold the paired item while a combo is counted. The per-frame
// carousel step runs here, so the step happens only when the carousel is drawn. The overlay
// wrapper sets up a top-down orthographic pass with depth, lighting and culling off, calls the
// drawer, then restores the matrices and depth state.
void DrawWeaponCarousel()
{
    int players = gNumPlayers < 2 ? gNumPlayers : 2;
    for (int p = 0; p < players; p++) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_TEXTURE_2D);
        WeaponItem pairItem = 0;
        int32_t count = StepWeaponCarousel(p, &pairItem);
        // A timer of 1 turns the ring back by -120 degrees, one slot's spacing.
        float turn = -120.0f * gCarouselTimer[p];

        // E.g. count 2 and pulse 1 give 0.86; the result is clamped to 0 to 1.
        float highlight = 0.33f * (float)count * gComboPulse[p] + 0.2f;
        if (highlight < 0.0f)
            highlight = 0.0f;
        if (highlight > 1.0f)
            highlight = 1.0f;

        // Player 0's ring is centred at x 320, player 1's at 220.
        const float cx = p == 0 ? 320.0f : 220.0f;
        const float cy = 65.0f;
        for (int k = 0; k < 3; k++) {
            WeaponItem item = gWeaponSlots[p][k];
            float alpha = (count > 0 && item == pairItem) ? highlight : 0.2f;
            float sa, ca;
            // Slot k sits at turn + 120k on a radius-24 circle; angle 0 is straight up, e.g. (320,
            // 41) for player 0.
            SinCosDeg(turn + 120.0f * (float)k, &sa, &ca);
            float x = cx + 24.0f * sa;
            float y = cy - 24.0f * ca;
            glColor4f(1.0f, 1.0f, 1.0f, alpha);
            // Texture 67 is drawn first as the backing; the item's value is then bound as its own
            // texture id.
            BindTexture(67, false);
            DrawQuad(x - 20.0f, y - 20.0f, 40.0f, 40.0f);
            if (item != 0) {
                BindTexture(item, false);
                DrawQuad(x - 20.0f, y - 20.0f, 40.0f, 40.0f);
            }
        }
        // Back to normal alpha blending after the additive pass.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void DrawWeaponCarouselOverlay()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom 480, top 0, so y points down as in the menu space.
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    DrawWeaponCarousel();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
}
