// The menu screens' own parts: the splash curtain, the title texts, the
// main menu's ring, flags and centre picture, the players, customise,
// difficulty and pause layouts, and the you-win screen's bouncing pictures.
#include "menu_drawing.h"

#include "frame_timer.h"
#include "hud.h"
#include "language.h"
#include "menu.h"
#include "player.h"
#include "sound.h"
#include "swarm.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"
#include "title_sequence.h"

#include <GL/gl.h>

// These parallel arrays hold one entry per bouncer, 0 to 3; PlaceBouncers fills them the first
// time DrawYouWin runs, and gBouncersReady keeps that from happening again.
int32_t gBouncerTexture[4];
Vec3 gBouncerPos[4];
Vec3 gBouncerVel[4];
float gBouncerAngle[4];
float gBouncerSpin[4];
float gBouncerHalfSize[4];
bool gBouncersReady = false;
float gBouncerSpeed = 100.0f;

// Home places of the six page buttons 2 to 7 on the main menu.
static const int kHomeIds[6] = {2, 3, 4, 5, 6, 7};
// Parallel to kHomeIds: entry i places button kHomeIds[i]. This makes two columns at x 154 and
// 486, with the middle row pushed out to 104 and 536.
static const float kHomeX[6] = {154, 486, 104, 536, 154, 486};
static const float kHomeY[6] = {140, 140, 240, 240, 340, 340};
// The drawing order of buttons 2 to 7 on every screen that shows them.
static const int kRingOrder[6] = {2, 5, 7, 4, 3, 6};

// Covers the whole 640 by 480 screen in black at the given alpha, then turns texturing back on so
// that later drawing stays textured.
static void FullScreenBlack(float alpha)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    DrawQuad(0.0f, 0.0f, 640.0f, 480.0f);
    glEnable(GL_TEXTURE_2D);
}

static void DrawSplash()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    // The curtain's left edge moves with gCurtain. For example, gCurtain 0.25 gives d = 320, so a
    // black ramp runs from clear at x 220 to solid at 420, and the solid block covers x 420 to 860
    // and y 100 to 380.
    float d = gCurtain * 1280.0f;
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    DrawQuad(d + 100.0f, 100.0f, 440.0f, 280.0f);
    glBegin(GL_QUADS);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glVertex2f(d - 100.0f, 100.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glVertex2f(d + 100.0f, 100.0f);
    glVertex2f(d + 100.0f, 380.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glVertex2f(d - 100.0f, 380.0f);
    glEnd();
    // The title fade is drawn after the curtain, so it darkens the curtain as well.
    if (gTitleFade > 0.0f)
        FullScreenBlack(gTitleFade);
    glEnable(GL_TEXTURE_2D);
}

static void PrintCentred(const char* text, float x, float y, float scale, const Vec4* top,
                         const Vec4* bottom)
{
    PrintMenuText(text, x, y, scale, kTextAlignCentre, top, bottom);
}

static void DrawTitle()
{
    if (gTitleFade > 0.0f)
        FullScreenBlack(gTitleFade);
    const Vec4 top = {1.0f, 1.0f, 0.0f, 1.0f};
    const Vec4 bottom = {0.5f, 0.5f, 0.0f, 1.0f};
    PrintCentred("Version: Release 1 (August 10, 2004)", 320.0f, 370.0f, 0.7f, &top, &bottom);
    PrintCentred(gTextLines[70], 320.0f, 420.0f, 0.5f, &top, &bottom);
}

// Buttons 2 to 7 to their main-menu size and places, drawn in ring order.
static void DrawHomeRing(Menu* m)
{
    // All six buttons are sized and placed before any is drawn, so each draw uses this frame's
    // step for every button.
    for (int i = 0; i < 6; i++) {
        m->AnimateButtonSize(kHomeIds[i], 128.0f, 128.0f, 200.0f);
        m->AnimateButtonPosition(kHomeIds[i], kHomeX[i], kHomeY[i], 200.0f);
    }
    for (int id : kRingOrder)
        m->DrawButton(id, false);
}

// Advances each of the four corner phases by its own rate times the raw frame time; both the main
// menu and the you-win screen call this once per frame they draw.
static void StepCornerPhases(Menu* m)
{
    for (int k = 0; k < 4; k++)
        m->cornerPhases[k] += m->cornerRates[k] * gRawDt;
}

static void DrawMainMenu(Menu* m)
{
    DrawHomeRing(m);
    // At most 30 language buttons, ids 31 to 60, spread evenly from x 64 to 576; for example, n =
    // 3 gives 64, 320 and 576. With a single language it uses x 320, which also avoids dividing by
    // n - 1 = 0.
    int n = gNumLanguages;
    if (n > 30)
        n = 30;
    for (int i = 0; i < n; i++) {
        int id = 31 + i;
        float x = n > 1 ? 64.0f + (float)i * 512.0f / (float)(n - 1) : 320.0f;
        m->AnimateButtonSize(id, 32.0f, 32.0f, 200.0f);
        m->AnimateButtonPosition(id, x, 440.0f, 200.0f);
        m->DrawButton(id, false);
    }
    StepCornerPhases(m);
    BindTexture(65, false);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // While button 1 is hovered, the scale grows at 4 per second up to 1 and each wobble grows at
    // 100 per second up to 20. Otherwise they fall back to 0.7 and 1. For example, going from 0.7
    // to full scale takes 0.075 seconds.
    if (m->hoveredButton == 1) {
        m->imageScale += 4.0f * gRawDt;
        if (m->imageScale > 1.0f)
            m->imageScale = 1.0f;
        m->wobbleX += 100.0f * gRawDt;
        if (m->wobbleX > 20.0f)
            m->wobbleX = 20.0f;
        m->wobbleY += 100.0f * gRawDt;
        if (m->wobbleY > 20.0f)
            m->wobbleY = 20.0f;
    } else {
        m->imageScale -= 4.0f * gRawDt;
        if (m->imageScale < 0.7f)
            m->imageScale = 0.7f;
        m->wobbleX -= 20.0f * gRawDt;
        if (m->wobbleX < 1.0f)
            m->wobbleX = 1.0f;
        m->wobbleY -= 20.0f * gRawDt;
        if (m->wobbleY < 1.0f)
            m->wobbleY = 1.0f;
    }
    // The centre picture is drawn after the ring and the flags, and the page is drawn last of all.
    m->DrawCenterImage(320.0f, 240.0f, 200.0f, 100.0f);
    m->DrawPage();
}

static void PrintLeft(const char* text, float x, float y, float scale, const Vec4* top,
                      const Vec4* bottom)
{
    PrintMenuText(text, x, y, scale, kTextAlignLeft, top, bottom);
}

static void DrawNewOrContinue(Menu* m)
{
    m->AnimateButtonSize(13, 48.0f, 48.0f, 500.0f);
    m->AnimateButtonSize(14, 48.0f, 48.0f, 500.0f);
    m->AnimateButtonSize(11, 64.0f, 64.0f, 200.0f);
    m->AnimateButtonPosition(13, 240.0f, 210.0f, 500.0f);
    m->AnimateButtonPosition(14, 240.0f, 270.0f, 500.0f);
    m->AnimateButtonPosition(11, 320.0f, 350.0f, 500.0f);
    m->DrawButton(13, false);
    m->DrawButton(14, false);
    m->DrawButton(11, false);
    // The label alpha falls as gPageFade rises: 0 gives 1, and 1 gives 0.05.
    float a = 1.0f - 0.95f * gPageFade;
    const Vec4 top = {1.0f, 1.0f, 1.0f, a};
    const Vec4 bottom = {0.5f, 1.0f, 0.5f, a};
    PrintLeft(gTextLines[71], 270.0f, 195.0f, 1.25f, &top, &bottom);
    PrintLeft(gTextLines[72], 270.0f, 255.0f, 1.25f, &top, &bottom);
    DrawHomeRing(m);
    m->DrawPage();
}

static void DrawPlayers(Menu* m)
{
    // Parallel tables: buttons 9 and 10 grow to 128 and sit at y 190, while the other seven are 64
    // and form an arc along y 320 to 350.
    static const int ids[9] = {2, 4, 6, 7, 11, 5, 3, 9, 10};
    static const float xs[9] = {140, 200, 260, 380, 320, 440, 500, 245, 395};
    static const float ys[9] = {320, 340, 350, 350, 350, 340, 320, 190, 190};
    for (int i = 0; i < 9; i++) {
        float size = (ids[i] == 9 || ids[i] == 10) ? 128.0f : 64.0f;
        m->AnimateButtonSize(ids[i], size, size, 200.0f);
        m->AnimateButtonPosition(ids[i], xs[i], ys[i], 500.0f);
    }
    static const int order[9] = {2, 5, 7, 4, 3, 6, 9, 10, 11};
    for (int id : order)
        m->DrawButton(id, false);
    m->DrawPage();
}

// A player's name centred at (x, y) in white over green-cyan.
static void DrawPlayerName(const Player* p, float x, float y)
{
    const Vec4 top = {1.0f, 1.0f, 1.0f, 1.0f};
    const Vec4 bottom = {0.0f, 1.0f, 0.5f, 1.0f};
    // A null player draws no name. NameWidth gives 0 for a null player or when there is no text
    // renderer, which leaves the name buttons 16 units from the column centre.
    if (p)
        PrintCentred(p->name, x, y, 1.0f, &top, &bottom);
}

static float NameWidth(const Player* p)
{
    if (!p || !gTextRenderer)
        return 0.0f;
    return gTextRenderer->MeasureText(p->name);
}

static void DrawCustomise(Menu* m)
{
    // One player centres both columns on x 320; two players split them to 180 and 460.
    bool two = gNumPlayers == 2;
    float c1 = two ? 180.0f : 320.0f;
    float c2 = two ? 460.0f : 320.0f;
    // Previews and names appear only once the page fade has reached zero.
    if (gPageFade <= 0.0f) {
        m->DrawPlayerPreview(0, c1, 260.0f, 70.0f);
        if (two)
            m->DrawPlayerPreview(1, c2, 260.0f, 70.0f);
        DrawPlayerName(gPlayer1, c1, 270.0f);
        if (two)
            DrawPlayerName(gPlayer2, c2, 270.0f);
    }
    static const int small[7] = {2, 3, 4, 5, 6, 7, 11};
    for (int id : small)
        m->AnimateButtonSize(id, 64.0f, 64.0f, 200.0f);
    // Buttons 20/21 and 24/25 sit 80 units either side of player 1's column, at y 140 and 220;
    // 22/23 and 26/27 do the same for player 2. They are placed even with one player but drawn
    // only with two.
    m->AnimateButtonPosition(20, c1 - 80.0f, 140.0f, 500.0f);
    m->AnimateButtonPosition(21, c1 + 80.0f, 140.0f, 500.0f);
    m->AnimateButtonPosition(22, c2 - 80.0f, 140.0f, 500.0f);
    m->AnimateButtonPosition(23, c2 + 80.0f, 140.0f, 500.0f);
    m->AnimateButtonPosition(24, c1 - 80.0f, 220.0f, 500.0f);
    m->AnimateButtonPosition(25, c1 + 80.0f, 220.0f, 500.0f);
    m->AnimateButtonPosition(26, c2 - 80.0f, 220.0f, 500.0f);
    m->AnimateButtonPosition(27, c2 + 80.0f, 220.0f, 500.0f);
    float m1 = NameWidth(gPlayer1);
    // Button 28 sits 16 units past the right end of player 1's name; for example, c1 180 and a
    // width of 100 give 246. Button 29 mirrors this on the left of player 2's name: c2 460 and a
    // width of 100 give 394.
    m->AnimateButtonPosition(28, c1 + 16.0f + m1 / 2.0f, 280.0f, 200.0f);
    if (two) {
        float m2 = NameWidth(gPlayer2);
        m->AnimateButtonPosition(29, c2 - (m2 / 2.0f + 16.0f), 280.0f, 200.0f);
    }
    static const int ids[7] = {2, 4, 6, 3, 5, 7, 11};
    static const float xs[7] = {35, 85, 145, 605, 555, 495, 288};
    static const float ys[7] = {320, 350, 350, 320, 350, 350, 350};
    for (int i = 0; i < 7; i++)
        m->AnimateButtonPosition(ids[i], xs[i], ys[i], 500.0f);
    for (int id : kRingOrder)
        m->DrawButton(id, false);
    m->DrawButton(11, false);
    // Only the left member of each pair (20, 24, 22, 26) is drawn with the second argument set to
    // true.
    m->DrawButton(20, true);
    m->DrawButton(21, false);
    m->DrawButton(24, true);
    m->DrawButton(25, false);
    m->DrawButton(30, false);
    if (two) {
        m->DrawButton(22, true);
        m->DrawButton(23, false);
        m->DrawButton(26, true);
        m->DrawButton(27, false);
    }
    m->DrawPage();
}

// Counts the '\n' bytes in the text, so an empty string gives 0; the text must not be null.
static int CountLineFeeds(const char* text)
{
    int n = 0;
    for (const char* p = text; *p; p++)
        n += *p == '\n';
    return n;
}

static void DrawDifficulty(Menu* m)
{
    bool two = gNumPlayers == 2;
    if (gPageFade <= 0.0f) {
        m->DrawPlayerPreview(0, 100.0f, 400.0f, 70.0f);
        if (two)
            m->DrawPlayerPreview(1, 540.0f, 400.0f, 70.0f);
        DrawPlayerName(gPlayer1, 100.0f, 410.0f);
        if (two)
            DrawPlayerName(gPlayer2, 540.0f, 410.0f);
    }
    static const int small[7] = {2, 3, 4, 5, 6, 7, 11};
    for (int id : small)
        m->AnimateButtonSize(id, 64.0f, 64.0f, 200.0f);
    static const int ids[6] = {2, 3, 4, 5, 6, 7};
    static const float xs[6] = {220, 420, 195, 445, 220, 420};
    static const float ys[6] = {190, 190, 240, 240, 290, 290};
    for (int i = 0; i < 6; i++)
        m->AnimateButtonPosition(ids[i], xs[i], ys[i], 500.0f);
    m->AnimateButtonPosition(11, 200.0f, 240.0f, 200.0f);
    m->DrawButton(17, false);
    m->DrawButton(18, false);
    m->DrawButton(19, false);
    m->DrawButton(11, false);
    if (gPageFade <= 0.0f) {
        // Each difficulty text is raised 12 units per line feed so that extra lines grow upward;
        // for example, two line feeds at base 228 start it at 204. It is printed twice: first a
        // black copy one unit right and down, then the coloured copy over it.
        static const int lines[3] = {81, 80, 79};
        static const float baseY[3] = {108.0f, 228.0f, 348.0f};
        static const Vec4 bottoms[3] = {
            {0.5f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.0f, 1.0f}};
        const Vec4 black = {0.0f, 0.0f, 0.0f, 1.0f};
        const Vec4 white = {1.0f, 1.0f, 1.0f, 1.0f};
        for (int i = 0; i < 3; i++) {
            const char* text = gTextLines[lines[i]];
            float y = baseY[i] - 12.0f * (float)CountLineFeeds(text);
            PrintCentred(text, 321.0f, y + 1.0f, 1.0f, &black, &black);
            PrintCentred(text, 320.0f, y, 1.0f, &white, &bottoms[i]);
        }
    }
    m->DrawPage();
}

static void DrawPause(Menu* m)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Draws a fan from the screen centre, with alpha 0.75 times gPauseFade there, out to 21 clear
    // rim points every 18 degrees on an ellipse 400 wide and 320 tall. Points i = 0 and i = 20
    // both lie at the top, which closes the fan.
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f * gPauseFade);
    glVertex2f(320.0f, 240.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i <= 20; i++) {
        float s, c;
        SinCosDeg(18.0f * (float)i, &s, &c);
        glVertex2f(320.0f + 400.0f * s, 240.0f + 320.0f * c);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    static const int ids[7] = {2, 4, 6, 3, 5, 7, 12};
    static const float xs[7] = {230, 200, 230, 410, 440, 410, 320};
    static const float ys[7] = {190, 240, 290, 190, 240, 290, 190};
    for (int i = 0; i < 7; i++) {
        float size = ids[i] == 12 ? 96.0f : 64.0f;
        m->AnimateButtonSize(ids[i], size, size, 200.0f);
        m->AnimateButtonPosition(ids[i], xs[i], ys[i], 500.0f);
    }
    for (int id : kRingOrder)
        m->DrawButton(id, false);
    m->DrawButton(12, false);
    bool two = gNumPlayers == 2;
    // Buttons 9 and 10 share the place (320, 310). Both are drawn, but with two players only 9
    // grows to 64 and 10 shrinks to 0; with one player it is the other way round.
    m->AnimateButtonSize(9, two ? 64.0f : 0.0f, two ? 64.0f : 0.0f, 200.0f);
    m->AnimateButtonSize(10, two ? 0.0f : 64.0f, two ? 0.0f : 64.0f, 200.0f);
    m->AnimateButtonPosition(9, 320.0f, 310.0f, 500.0f);
    m->AnimateButtonPosition(10, 320.0f, 310.0f, 500.0f);
    m->DrawButton(9, false);
    m->DrawButton(10, false);
    m->DrawPage();
}

// The flag is set first. Each bouncer then uses seven MenuFraction draws in a fixed order:
// position x and y, direction u and v, speed, angle and spin. The spin ends up between -360 and
// 360 degrees per second.
static void PlaceBouncers()
{
    gBouncersReady = true;
    static const int textures[4] = {4, 6, 5, 7};
    for (int i = 0; i < 4; i++) {
        gBouncerTexture[i] = textures[i];
        float fx = MenuFraction();
        float fy = MenuFraction();
        gBouncerPos[i] = Vec3{640.0f * fx, 480.0f * fy, 0.0f};
        float u = MenuFraction();
        float v = MenuFraction();
        Vec3 vel = {2.0f * u - 1.0f, 2.0f * v - 1.0f, 0.0f};
        // If either direction component is exactly zero, the direction becomes (1, 1). This means
        // the normalise never sees a zero vector and no bouncer moves straight along an axis.
        if (vel.x * vel.y == 0.0f)
            vel = Vec3{1.0f, 1.0f, 0.0f};
        Vec3Normalize(&vel);
        float fs = MenuFraction();
        float speed = gBouncerSpeed + gBouncerSpeed * fs;
        Vec3Scale(&gBouncerVel[i], speed, &vel);
        gBouncerHalfSize[i] = 30.0f;
        float fa = MenuFraction();
        gBouncerAngle[i] = 360.0f * fa;
        float fsp = MenuFraction();
        gBouncerSpin[i] = -360.0f + 720.0f * fsp;
    }
}

// Moves one bouncer and turns it back at the screen's edges; true when it hit one.
static bool MoveBouncer(int i)
{
    Vec3* p = &gBouncerPos[i];
    Vec3* v = &gBouncerVel[i];
    float half = gBouncerHalfSize[i];
    Vec3AddScaled(p, p, gRawDt, v);
    gBouncerAngle[i] += gRawDt * gBouncerSpin[i];
    bool hit = false;
    // k is the sign of the new spin: -1 after the right or bottom edge, +1 after the left or top.
    // When two edges are hit in one step, the later y check decides.
    float k = 0.0f;
    // Each edge test also needs the velocity to point at that edge, so a bouncer that has already
    // turned back is not flipped again. Its place is clamped so its whole square lies inside the
    // screen.
    if (p->x + half > 640.0f && v->x > 0.0f) {
        v->x = -v->x;
        p->x = 640.0f - half;
        k = -1.0f;
        hit = true;
    }
    if (p->x - half < 0.0f && v->x < 0.0f) {
        v->x = -v->x;
        p->x = half;
        k = 1.0f;
        hit = true;
    }
    if (p->y + half > 480.0f && v->y > 0.0f) {
        v->y = -v->y;
        p->y = 480.0f - half;
        k = -1.0f;
        hit = true;
    }
    if (p->y - half < 0.0f && v->y < 0.0f) {
        v->y = -v->y;
        p->y = half;
        k = 1.0f;
        hit = true;
    }
    if (hit) {
        float f = MenuFraction();
        gBouncerSpin[i] = k * 360.0f * f;
        float chance = MenuFraction();
        // A draw below 0.05 picks one of two sounds by a further draw; otherwise sound 4 plays.
        if (chance < 0.05f) {
            float which = MenuFraction();
            PlaySoundId(which < 0.5f ? 23 : 40, 0.8f, 1.0f);
        } else {
            PlaySoundId(4, 0.8f, 0.8f);
        }
    }
    return hit;
}

static void DrawYouWin(Menu* m)
{
    if (!gBouncersReady)
        PlaceBouncers();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < 4; i++) {
        // Each bouncer moves before it is drawn. It is translated and then rotated about z, so it
        // spins around its own centre; a half size of 30 gives a 60 by 60 square.
        MoveBouncer(i);
        float h = gBouncerHalfSize[i];
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        BindTexture(gBouncerTexture[i], false);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(gBouncerPos[i].x, gBouncerPos[i].y, 0.0f);
        glRotatef(gBouncerAngle[i], 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-h, -h);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(h, -h);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(h, h);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(-h, h);
        glEnd();
        glPopMatrix();
    }
    m->UpdateSparkles();
    m->DrawSparkles();
    m->AnimateButtonSize(12, 64.0f, 64.0f, 200.0f);
    m->AnimateButtonPosition(12, 320.0f, 350.0f, 500.0f);
    m->DrawButton(12, false);
    LaunchFireworks();
    StepCornerPhases(m);
    BindTexture(66, false);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Unlike on the main menu, the picture grows here without waiting for a hover, and the wobble
    // stops at 5 instead of 20.
    m->imageScale += 4.0f * gRawDt;
    if (m->imageScale > 1.0f)
        m->imageScale = 1.0f;
    m->wobbleX += 100.0f * gRawDt;
    if (m->wobbleX > 5.0f)
        m->wobbleX = 5.0f;
    m->wobbleY += 100.0f * gRawDt;
    if (m->wobbleY > 5.0f)
        m->wobbleY = 5.0f;
    m->DrawCenterImage(320.0f, 240.0f, 200.0f, 100.0f);
    m->DrawPage();
}

void DrawMenuScreenPart(Menu* m)
{
    // Screens 7 and 8 share the customise layout; 2, 3 and any other value draw nothing here.
    switch (m->screen) {
    case 0: DrawSplash(); break;
    case 1: DrawTitle(); break;
    case 4: DrawMainMenu(m); break;
    case 5: DrawNewOrContinue(m); break;
    case 6: DrawPlayers(m); break;
    case 7:
    case 8: DrawCustomise(m); break;
    case 9: DrawDifficulty(m); break;
    case 10: DrawPause(m); break;
    case 11: DrawYouWin(m); break;
    default: break; // 2 and 3 draw nothing more
    }
}
