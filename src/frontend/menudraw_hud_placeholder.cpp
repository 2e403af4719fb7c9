// PLACEHOLDER until the HUD branch lands (see the header).
#include "menudraw_hud_placeholder.h"

#include <GL/gl.h>

// Holds the menu swarm, firework and pause-fade globals, empty firework and disc steps, and a quad
// drawer that textures an upright rectangle.
Swarm* gMenuSwarm = nullptr;
Swarm* gFireworks[3] = {nullptr, nullptr, nullptr};
float gPauseFade = 0.0f;

void LaunchFireworks() {}

// Texture t=1 maps to the edge at y and t=0 to the edge at y + h.
void DrawQuad(float x, float y, float w, float h)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y + h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + w, y + h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + w, y);
    glEnd();
}

void DrawDisc(float, float, float, float) {}
