// Menu drawing: the screens' backdrops, buttons flying to each screen's
// layout, the hover caption and glow, the player previews, the centre
// picture, the you-win bouncers and the swarms, in the 640 x 480 overlay.
#include "menu_drawing.h"

#include "frame_timer.h"
#include "language.h"
#include "menu.h"
#include "hud.h"
#include "swarm.h"
#include "player.h"
#include "random.h"
#include "sound.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"
#include "title_sequence.h"

#include <GL/freeglut.h>

// Set each frame by DrawButton for the hovered button and printed by DrawCaption while
// gCaptionTimer is above zero; null means no caption is shown.
const char* gCaptionText = nullptr;
float gCaptionX = 320.0f;
float gCaptionY = 320.0f;
float gCaptionTimer = 0.0f;
// Turn of each rider preview in degrees, advanced by gPreviewSpin in DrawPlayerPreview; player 2
// starts a quarter turn ahead of player 1.
float gPreviewAngle[2] = {0.0f, 90.0f};

// Parallel arrays for the four you-win bouncers, indexed 0 to 3. PlaceBouncers fills them once,
// when gBouncersReady is false, and MoveBouncer then steps them each frame.
int32_t gBouncerTexture[4];
Vec3 gBouncerPos[4];
Vec3 gBouncerVel[4];
float gBouncerAngle[4];
float gBouncerSpin[4];
float gBouncerHalfSize[4];
bool gBouncersReady = false;
// Base bouncer speed in overlay pixels per second; each bouncer gets between one and two times
// this.
float gBouncerSpeed = 100.0f;

// Sine and cosine at 10-degree steps for the backdrop disc. They are filled on the first
// DrawBackground call and reused after that.
static float sBackSin[36];
static float sBackCos[36];
static bool sBackTableReady = false;

// Home places of the six page buttons 2 to 7 on the main menu.
static const int kHomeIds[6] = {2, 3, 4, 5, 6, 7};
// These pair with kHomeIds by index: two columns at x 154 and 486, with the middle row pushed 50
// further out to each side.
static const float kHomeX[6] = {154, 486, 104, 536, 154, 486};
static const float kHomeY[6] = {140, 140, 240, 240, 340, 340};
// The drawing order of buttons 2 to 7 on every screen that shows them.
static const int kRingOrder[6] = {2, 5, 7, 4, 3, 6};

// Divides RandomInt by 2^31, so any result from 0 to 2^31 - 1 maps into [0, 1).
static float Fraction()
{
    return (float)RandomInt() / 2147483648.0f;
}

// Moves an integer coordinate one frame's step toward target and clamps rather than overshooting.
// For example, value 100, target 128, speed 200 and dt 0.1 gives a step of 20 and returns 120; the
// next frame would reach 140, so it returns 128 instead.
int32_t StepToward(int32_t value, float target, float speed, float dt)
{
    float step = speed * dt;
    if ((float)value < target) {
        int32_t v = (int32_t)((float)value + step);
        if ((float)v > target)
            v = (int32_t)target;
        return v;
    }
    if ((float)value > target) {
        int32_t v = (int32_t)((float)value - step);
        if ((float)v < target)
            v = (int32_t)target;
        return v;
    }
    return value;
}

// Only screens 4 (main), 5 (new or continue) and 10 (pause) have fixed caption rules. Any other
// screen puts the caption half the button height plus 20 below the button. Near the left or right
// edge, the x is clamped and the caption moves above the button instead. For example, a 64-high
// button at (35, 320) gets its caption at (70, 258).
void CaptionPlaceFor(int screen, int x, int y, int height, int captionX, int captionY,
                     float* outX, float* outY)
{
    if (screen == 4) {
        *outX = (float)captionX;
        *outY = (float)captionY;
    } else if (screen == 10) {
        *outX = 320.0f;
        *outY = 245.0f;
    } else if (screen == 5) {
        *outX = 320.0f;
        *outY = 395.0f;
    } else {
        float half = (float)height * 0.5f;
        *outX = (float)x;
        *outY = (float)y + half + 20.0f;
        if (*outX < 70.0f) {
            *outX = 70.0f;
            *outY = (float)y - (half + 30.0f);
        } else if (*outX > 565.0f) {
            *outX = 565.0f;
            *outY = (float)y - (half + 30.0f);
        }
    }
}

// Id 0 is the "no button" result that Click also ignores, so it is rejected along with ids past
// the table.
static bool ValidButton(int id)
{
    return id > 0 && id < kButtonCount;
}

// Takes one frame's step toward the size, using raw frame time. Each screen's draw function calls
// this every frame with its own layout, which makes buttons glide when the screen changes.
void Menu::AnimateButtonSize(int32_t id, float targetWidth, float targetHeight, float speed)
{
    if (!ValidButton(id))
        return;
    Button* b = &gButtons[id];
    b->width = StepToward(b->width, targetWidth, speed, gRawDt);
    b->height = StepToward(b->height, targetHeight, speed, gRawDt);
}

// Same per-frame stepping as AnimateButtonSize, applied to the button's centre.
void Menu::AnimateButtonPosition(int32_t id, float targetX, float targetY, float speed)
{
    if (!ValidButton(id))
        return;
    Button* b = &gButtons[id];
    b->x = StepToward(b->x, targetX, speed, gRawDt);
    b->y = StepToward(b->y, targetY, speed, gRawDt);
}

static void Quad(float x0, float y0, float w, float h)
{
    DrawQuad(x0, y0, w, h);
}

// The button is drawn with additive blending. The normal alpha blend is restored at the end
// because later drawing expects it.
void Menu::DrawButton(int32_t id, bool mirrored)
{
    if (!ValidButton(id))
        return;
    Button* b = &gButtons[id];
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);

    // Ids below 61 dim toward 5% alpha as gPageFade rises. The page's own buttons, numbered 61 and
    // up, stay fully visible over the page.
    float a = id < 61 ? 1.0f - 0.95f * gPageFade : 1.0f;
    glColor4f(1.0f, 1.0f, 1.0f, a);
    float w = (float)b->width * b->hoverScale;
    float h = (float)b->height * b->hoverScale;
    float x0 = (float)b->x - w / 2.0f;
    float y0 = (float)b->y - h / 2.0f;

    // Page numbers equal the ids of the buttons that open them, so the button whose page is open
    // is found this way. Its rectangle is blended with the 800 x 800 square at (-80, -160). For
    // example, at t = 0.5 with x0 = 100, the left edge is -40 + 50 = 10.
    if (id == gMenuPage) {
        // The button whose page is open grows into the page's backdrop.
        float t = gPageFade;
        glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        BindTexture(68, false);
        Quad(-80.0f * t + (1.0f - t) * x0, -160.0f * t + (1.0f - t) * y0,
             800.0f * t + (1.0f - t) * w, 800.0f * t + (1.0f - t) * h);
    } else {
        BindTexture(b->texture, false);
        if (mirrored)
            Quad(x0 + w, y0, -w, h);
        else
            Quad(x0, y0, w, h);
        // The hovered button publishes its caption and restarts the caption's one-second fade. The
        // caption is dropped while page 2 to 6 is open, and it is placed by CaptionPlaceFor only
        // when no page is open.
        if (id == hoveredButton) {
            gCaptionText = b->caption;
            gCaptionX = (float)b->captionX;
            gCaptionY = (float)b->captionY;
            gCaptionTimer = 1.0f;
            if (gMenuPage >= 2 && gMenuPage <= 6)
                gCaptionText = nullptr;
            else if (gMenuPage == 0)
                CaptionPlaceFor(screen, b->x, b->y, b->height, b->captionX, b->captionY,
                                &gCaptionX, &gCaptionY);
            float glow = 0.25f + 0.75f * Fraction();
            // Buttons 17 to 19 are drawn once more in the current colour before their tint is set.
            // Under additive blending this extra pass brightens them; each then gets its own
            // flickering tint for the glow overlay.
            if (id >= 17 && id <= 19) {
                Quad(x0, y0, w, h);
                if (id == 17)
                    glColor4f(0.0f, glow, 0.0f, 1.0f);
                else if (id == 18)
                    glColor4f(glow, glow, 0.0f, 1.0f);
                else
                    glColor4f(glow, 0.0f, 0.0f, 1.0f);
            } else {
                // Every other hovered button gets a near-white glow whose three channels flicker
                // independently between 0.75 and 1.
                float red = 0.75f + 0.25f * Fraction();
                float green = 0.75f + 0.25f * Fraction();
                float blue = 0.75f + 0.25f * Fraction();
                glColor4f(red, green, blue, 1.0f);
            }
            BindTexture(67, false);
            Quad(x0, y0, w, h);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            // The hover scale grows at 2 per second up to 1.25, which takes 0.125 s. Once the
            // button is no longer hovered, it shrinks back to 1 at the same rate.
            b->hoverScale += 2.0f * gRawDt;
            if (b->hoverScale > 1.25f)
                b->hoverScale = 1.25f;
        } else {
            b->hoverScale -= 2.0f * gRawDt;
            if (b->hoverScale < 1.0f)
                b->hoverScale = 1.0f;
        }
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// A picture arrow sets the spin to plus or minus 900 degrees per second. Here the spin decays by
// 1000 per second toward plus or minus 90, keeping its sign, so it settles after (900 - 90) / 1000
// = 0.81 s.
void Menu::DrawPlayerPreview(int32_t index, float x, float y, float scale)
{
    Player* p = index == 0 ? gPlayer1 : (index == 1 ? gPlayer2 : nullptr);
    if (!p)
        return;
    float* spin = &gPreviewSpin[index];
    if (*spin > 0.0f) {
        *spin -= 1000.0f * gRawDt;
        if (*spin < 90.0f)
            *spin = 90.0f;
    } else {
        *spin += 1000.0f * gRawDt;
        if (*spin > -90.0f)
            *spin = -90.0f;
    }
    gPreviewAngle[index] += *spin * gRawDt;
    if (gPreviewAngle[index] > 360.0f)
        gPreviewAngle[index] -= 360.0f;

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The rider is translated, scaled, tilted 70 degrees about x so it is seen from above at a
    // slant, and then turned about its own vertical axis.
    glTranslatef(x, y, 0.0f);
    glScalef(scale, scale, scale);
    glRotatef(70.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(gPreviewAngle[index], 0.0f, 0.0f, 1.0f);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    p->DrawRider();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The image is drawn as a triangle fan around its centre. The five outer vertices repeat corner 0
// to close the fan. Each corner is pushed by the sine and cosine of its own phase times the
// wobble, so the corners drift on ellipses.
void Menu::DrawCenterImage(float x, float y, float halfWidth, float halfHeight)
{
    float s = imageScale;
    // The corners are scaled by imageScale, which DrawMainMenu and DrawYouWin animate.
    const float cx[4] = {x - halfWidth * s, x + halfWidth * s, x + halfWidth * s, x - halfWidth * s};
    const float cy[4] = {y + halfHeight * s, y + halfHeight * s, y - halfHeight * s, y - halfHeight * s};
    const float tu[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float tv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The image fades out as a page opens over it.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f - gPageFade);
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(x, y);
    for (int i = 0; i < 5; i++) {
        int k = i % 4;
        float sn, cs;
        SinCosDeg(360.0f * cornerPhases[k], &sn, &cs);
        glTexCoord2f(tu[k], tv[k]);
        glVertex2f(cx[k] + sn * wobbleX, cy[k] + cs * wobbleY);
    }
    glEnd();
}

static void GradientBar(float yOpaque0, float yOpaque1, float yClear)
{
    // An opaque black band from yOpaque0 to yOpaque1, fading to clear at yClear.
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    // The first quad is the opaque band. The second runs from yOpaque1 to yClear with alpha
    // falling to 0, so the band works facing either way, as the bottom bar drawn upward shows.
    glBegin(GL_QUADS);
    glVertex2f(0.0f, yOpaque0);
    glVertex2f(640.0f, yOpaque0);
    glVertex2f(640.0f, yOpaque1);
    glVertex2f(0.0f, yOpaque1);
    glVertex2f(0.0f, yOpaque1);
    glVertex2f(640.0f, yOpaque1);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glVertex2f(640.0f, yClear);
    glVertex2f(0.0f, yClear);
    glEnd();
}

// The disc is black at its centre and purple at its rim. Its radius of 401 just exceeds the 400
// from the centre to a corner of 640 x 480 (sqrt(320² + 240²)), so it covers the whole overlay.
void Menu::DrawBackground()
{
    if (!sBackTableReady) {
        for (int i = 0; i < 36; i++)
            SinCosDeg(10.0f * (float)i, &sBackSin[i], &sBackCos[i]);
        sBackTableReady = true;
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glVertex2f(320.0f, 240.0f);
    glColor4f(0.3647059f, 0.0f, 0.7921569f, 1.0f);
    // Running i to 36 repeats the first rim vertex, which closes the fan.
    for (int i = 0; i <= 36; i++)
        glVertex2f(320.0f + 401.0f * sBackSin[i % 36], 240.0f + 401.0f * sBackCos[i % 36]);
    glEnd();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GradientBar(0.0f, 40.0f, 80.0f);
    GradientBar(480.0f, 440.0f, 400.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}

// Draws the full-screen picture of the current screen's slot, keeping its
// proportions on any window shape. False when the texture row is unknown.
static bool DrawBackdropPicture(const MenuScreenSlot* slot)
{
    int w = 0, h = 0;
    if (!GetTextureInfo(slot->textureId, nullptr, &w, &h))
        return false;
    // The 0.625 scale maps a 1024-wide texture onto the 640-wide overlay.
    float dw = 0.625f * (float)w;
    float dh = 0.625f * (float)h;
    int winW = glutGet(GLUT_WINDOW_WIDTH);
    int winH = glutGet(GLUT_WINDOW_HEIGHT);
    // A window of height 0 (minimised) keeps the unscaled height.
    if (winW > 0 && winH > 0)
        dh *= ((float)winW / (float)winH) / (4.0f / 3.0f);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    BindTexture(slot->textureId, false);
    DrawQuad(320.0f - dw / 2.0f, 240.0f - dh / 2.0f, dw, dh);
    return true;
}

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
    // gCurtain slides a black panel across the splash. At 0 the panel spans x 100 to 540; at 0.5
    // it starts at 740, off the right edge.
    float d = gCurtain * 1280.0f;
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    DrawQuad(d + 100.0f, 100.0f, 440.0f, 280.0f);
    // This quad gives the panel a 200-pixel soft left edge that fades from clear to black.
    glBegin(GL_QUADS);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glVertex2f(d - 100.0f, 100.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glVertex2f(d + 100.0f, 100.0f);
    glVertex2f(d + 100.0f, 380.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glVertex2f(d - 100.0f, 380.0f);
    glEnd();
    if (gTitleFade > 0.0f)
        FullScreenBlack(gTitleFade);
    glEnable(GL_TEXTURE_2D);
}

static void PrintCentred(const char* text, float x, float y, float scale, const Vec4* top,
                         const Vec4* bottom)
{
    TextRenderer* tr = gTextRenderer;
    if (!tr || !text)
        return;
    tr->Begin(0);
    tr->SetColor(top, bottom);
    tr->SetScale(scale, scale, false);
    tr->SetAlign(kTextAlignCentre);
    tr->SetPosition(x, y);
    tr->PrintText(text);
    tr->End();
}

static void DrawTitle()
{
    // The fade is drawn under the text, so the lines stay readable while the title fades in.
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
    for (int i = 0; i < 6; i++) {
        m->AnimateButtonSize(kHomeIds[i], 128.0f, 128.0f, 200.0f);
        m->AnimateButtonPosition(kHomeIds[i], kHomeX[i], kHomeY[i], 200.0f);
    }
    for (int id : kRingOrder)
        m->DrawButton(id, false);
}

// The phases grow without bound. DrawCenterImage only uses 360 times each phase as an angle, so
// wrapping is not needed.
static void StepCornerPhases(Menu* m)
{
    for (int k = 0; k < 4; k++)
        m->cornerPhases[k] += m->cornerRates[k] * gRawDt;
}

static void DrawMainMenu(Menu* m)
{
    DrawHomeRing(m);
    // At most 30 language flags, ids 31 onward, are spaced evenly from x 64 to 576. For example, 5
    // flags are 128 apart at 64, 192, 320, 448 and 576, and a single flag is centred at 320.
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
    // While button 1 is hovered, the centre image grows from 0.7 to full size at 4 per second, and
    // its corners wobble up to 20 pixels. Otherwise both ease back to 0.7 and 1.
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
    m->DrawCenterImage(320.0f, 240.0f, 200.0f, 100.0f);
    m->DrawPage();
}

static void PrintLeft(const char* text, float x, float y, float scale, const Vec4* top,
                      const Vec4* bottom)
{
    TextRenderer* tr = gTextRenderer;
    if (!tr || !text)
        return;
    tr->Begin(0);
    tr->SetColor(top, bottom);
    tr->SetScale(scale, scale, false);
    tr->SetAlign(kTextAlignLeft);
    tr->SetPosition(x, y);
    tr->PrintText(text);
    tr->End();
}

// Buttons 13 and 14 are stacked with their labels printed to the right at x 270. Button 11 sits
// below them. The label alpha follows the same page dimming as the buttons.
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
    // The page buttons and button 11 form a low arc of 64-pixel buttons. Buttons 9 and 10 are 128
    // pixels and sit higher, above the arc.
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
    if (p)
        PrintCentred(p->name, x, y, 1.0f, &top, &bottom);
}

static float NameWidth(const Player* p)
{
    // A zero width keeps button 28 beside the column centre when there is no name or no renderer.
    if (!p || !gTextRenderer)
        return 0.0f;
    return gTextRenderer->MeasureText(p->name);
}

static void DrawCustomise(Menu* m)
{
    // With one player, both column centres are 320, so player 2's arrows and buttons would be
    // placed over player 1's. For that reason they are drawn only when there are two players.
    bool two = gNumPlayers == 2;
    float c1 = two ? 180.0f : 320.0f;
    float c2 = two ? 460.0f : 320.0f;
    // Previews and names are drawn only when no page is fading, so they never show through a page.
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
    // Picture arrows (row y 140) and board arrows (row y 220) flank each column at plus or minus
    // 80. The left arrow of each pair is drawn mirrored, so one texture serves both directions.
    m->AnimateButtonPosition(20, c1 - 80.0f, 140.0f, 500.0f);
    m->AnimateButtonPosition(21, c1 + 80.0f, 140.0f, 500.0f);
    m->AnimateButtonPosition(22, c2 - 80.0f, 140.0f, 500.0f);
    m->AnimateButtonPosition(23, c2 + 80.0f, 140.0f, 500.0f);
    m->AnimateButtonPosition(24, c1 - 80.0f, 220.0f, 500.0f);
    m->AnimateButtonPosition(25, c1 + 80.0f, 220.0f, 500.0f);
    m->AnimateButtonPosition(26, c2 - 80.0f, 220.0f, 500.0f);
    m->AnimateButtonPosition(27, c2 + 80.0f, 220.0f, 500.0f);
    float m1 = NameWidth(gPlayer1);
    // Button 28 sits 16 pixels right of player 1's name and button 29 sits 16 pixels left of
    // player 2's. For example, a 100-wide name in column 180 puts button 28 at x 246.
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

// The count lets DrawDifficulty lift multi-line texts by 12 per extra line.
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
        static const int lines[3] = {81, 80, 79};
        static const float baseY[3] = {108.0f, 228.0f, 348.0f};
        static const Vec4 bottoms[3] = {
            {0.5f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.0f, 1.0f}};
        const Vec4 black = {0.0f, 0.0f, 0.0f, 1.0f};
        const Vec4 white = {1.0f, 1.0f, 1.0f, 1.0f};
        for (int i = 0; i < 3; i++) {
            const char* text = gTextLines[lines[i]];
            // Each text is raised 12 pixels per line feed so that its block stays centred on its
            // base line. For example, two line feeds move the 228 line up to 204.
            float y = baseY[i] - 12.0f * (float)CountLineFeeds(text);
            // A black copy one pixel right and down is drawn first as a drop shadow.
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
    // A dark oval, 0.75 times gPauseFade in alpha at the centre and clear at its 400 x 320 rim,
    // dims the game behind the pause buttons. Its 21 rim vertices at 18-degree steps close the
    // ring.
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
    // Buttons 9 and 10 share one place. One grows to 64 while the other shrinks to 0, so with two
    // players only 9 shows and with one player only 10 shows, and they swap in place.
    m->AnimateButtonSize(9, two ? 64.0f : 0.0f, two ? 64.0f : 0.0f, 200.0f);
    m->AnimateButtonSize(10, two ? 0.0f : 64.0f, two ? 0.0f : 64.0f, 200.0f);
    m->AnimateButtonPosition(9, 320.0f, 310.0f, 500.0f);
    m->AnimateButtonPosition(10, 320.0f, 310.0f, 500.0f);
    m->DrawButton(9, false);
    m->DrawButton(10, false);
    m->DrawPage();
}

static void PlaceBouncers()
{
    gBouncersReady = true;
    static const int textures[4] = {4, 6, 5, 7};
    for (int i = 0; i < 4; i++) {
        gBouncerTexture[i] = textures[i];
        float fx = Fraction();
        float fy = Fraction();
        gBouncerPos[i] = Vec3{640.0f * fx, 480.0f * fy, 0.0f};
        float u = Fraction();
        float v = Fraction();
        Vec3 vel = {2.0f * u - 1.0f, 2.0f * v - 1.0f, 0.0f};
        // A velocity with a zero component is replaced with the diagonal. This avoids normalising
        // a zero vector and avoids a bouncer that never meets one pair of walls.
        if (vel.x * vel.y == 0.0f)
            vel = Vec3{1.0f, 1.0f, 0.0f};
        Vec3Normalize(&vel);
        float fs = Fraction();
        // The speed lies between 1 and 2 times gBouncerSpeed, so 100 to 200 pixels per second by
        // default. The spin lies between -360 and 360 degrees per second.
        float speed = gBouncerSpeed + gBouncerSpeed * fs;
        Vec3Scale(&gBouncerVel[i], speed, &vel);
        gBouncerHalfSize[i] = 30.0f;
        float fa = Fraction();
        gBouncerAngle[i] = 360.0f * fa;
        float fsp = Fraction();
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
    float k = 0.0f;
    // A wall reverses only a velocity still heading out through it, and the bouncer is put back
    // just inside. This stops the bouncer flipping every frame while it overlaps the edge.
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
    // On a hit, the spin is re-rolled with the sign k of the last wall hit. About 5% of hits play
    // one of two rarer sounds instead of the usual one.
    if (hit) {
        float f = Fraction();
        gBouncerSpin[i] = k * 360.0f * f;
        float chance = Fraction();
        if (chance < 0.05f) {
            float which = Fraction();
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
    // Each bouncer is moved and then drawn as a square rotated about its own centre.
    for (int i = 0; i < 4; i++) {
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
    // Fireworks are launched every you-win frame. Draw ticks and draws them after this screen.
    LaunchFireworks();
    StepCornerPhases(m);
    BindTexture(66, false);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The you-win image grows to full size with only a 5-pixel wobble, whether or not anything is
    // hovered.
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

static void DrawCaption()
{
    // DrawButton resets the timer to 1 each hovered frame. After the hover ends, the caption fades
    // out over a second, with its alpha equal to the timer.
    if (!gCaptionText || gCaptionTimer <= 0.0f)
        return;
    float c = gCaptionTimer;
    const Vec4 top = {1.0f, 1.0f, 0.0f, c};
    const Vec4 bottom = {0.5f, 0.5f, 0.0f, c};
    gCaptionTimer -= gRawDt;
    PrintCentred(gCaptionText, gCaptionX, gCaptionY, 1.0f, &top, &bottom);
}

void Menu::Draw()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The overlay is a 640 x 480 space with y pointing down. Both matrices are pushed here and
    // popped at the end, so the caller's 3D view survives.
    glOrtho(0.0, 640.0, 480.0, 0.0, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);

    // A slot with an image name draws that picture. Otherwise the disc backdrop is drawn, except
    // on the pause screen (10), where the game stays visible behind the oval.
    if (screen >= 0 && screen < 12) {
        const MenuScreenSlot* slot = &slots[screen];
        if (slot->imageName)
            DrawBackdropPicture(slot);
        else if (screen != 10)
            DrawBackground();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    switch (screen) {
    case 0: DrawSplash(); break;
    case 1: DrawTitle(); break;
    case 4: DrawMainMenu(this); break;
    case 5: DrawNewOrContinue(this); break;
    case 6: DrawPlayers(this); break;
    case 7:
    case 8: DrawCustomise(this); break;
    case 9: DrawDifficulty(this); break;
    case 10: DrawPause(this); break;
    case 11: DrawYouWin(this); break;
    default: break;
    }

    // The caption, the menu swarm and the fireworks are drawn after the screen, so they appear
    // over its buttons.
    DrawCaption();

    if (gMenuSwarm)
        gMenuSwarm->Draw();
    for (Swarm* f : gFireworks) {
        if (!f)
            continue;
        f->Tick();
        f->Update();
        f->Draw();
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Depth writes are turned back on and the alpha test off because the game's own drawing needs
    // them.
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
}
