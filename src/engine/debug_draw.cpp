// Debug drawing: outlines, a grid and stroke text.
#include "debug_draw.h"

#include "window.h"

#include <GL/freeglut.h>
#include <cstdarg>
#include <cstdio>

// The square is drawn as a loop of its four corners at half the size from the centre; size 1 at
// (2, 0) gives corners from 1.5 to 2.5 on each axis.
void DrawSquareOutline(float cx, float cy, float z, float size)
{
    float h = size / 2.0f;
    glBegin(GL_LINE_LOOP);
    glVertex3f(cx - h, cy - h, z);
    glVertex3f(cx + h, cy - h, z);
    glVertex3f(cx + h, cy + h, z);
    glVertex3f(cx - h, cy + h, z);
    glEnd();
}

// Blending is left off and the colour left blue after the call, since neither is restored here.
void DrawDebugGrid()
{
    glDisable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    // Both indices run over -5 to 5, eleven values each, so the square centres lie at every even
    // coordinate from -10 to 10.
    for (int i = -5; i <= 5; i++)
        for (int j = -5; j <= 5; j++)
            DrawSquareOutline(2.0f * (float)i, 2.0f * (float)j, -1.0f, 1.0f);
}

void DrawDebugText(unsigned x, unsigned y, unsigned size, const char* format, ...)
{
    // Output longer than 254 characters is cut by vsnprintf, which still ends the text with a
    // zero.
    char text[255];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);

    // The pushed enable bits and both pushed matrices restore the caller's state at the end, so
    // the disabling and the pixel projection stay local to this call.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, (double)gWindowSize[0], 0.0, (double)gWindowSize[1], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef((float)x, (float)y, 0.0f);
    // The scale maps the font to the requested height; size 20 gives a scale of about 0.131.
    float scale = (float)size / 152.38f;
    glScalef(scale, scale, scale);
    // Each stroke character moves the modelview matrix on by its own width, so the characters
    // follow one another without an explicit advance.
    for (const char* c = text; *c; c++)
        glutStrokeCharacter(GLUT_STROKE_MONO_ROMAN, (unsigned char)*c);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
