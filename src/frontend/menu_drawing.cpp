// Menu drawing: the frame's set-up, the screens' backdrops, the buttons with
// their animation, hover caption and glow, the player previews, the centre
// picture and the swarms, in the 640 x 480 overlay.
#include "menu_drawing.h"

#include "frame_timer.h"
#include "hud.h"
#include "menu.h"
#include "player.h"
#include "random.h"
#include "swarm.h"
#include "text_renderer.h"
#include "texture.h"
#include "title_sequence.h"

#include <GL/freeglut.h>

const char* gCaptionText = nullptr;
float gCaptionX = 320.0f;
float gCaptionY = 320.0f;
float gCaptionTimer = 0.0f;
float gPreviewAngle[2] = {0.0f, 90.0f};

static float sBackSin[36];
static float sBackCos[36];
static bool sBackTableReady = false;

float MenuFraction()
{
    return (float)RandomInt() / 2147483648.0f;
}

void PrintMenuText(const char* text, float x, float y, float scale, int align, const Vec4* top,
                   const Vec4* bottom)
{
    TextRenderer* tr = gTextRenderer;
    if (!tr || !text)
        return;
    tr->Begin(0);
    tr->SetColor(top, bottom);
    tr->SetScale(scale, scale, false);
    tr->SetAlign(align);
    tr->SetPosition(x, y);
    tr->PrintText(text);
    tr->End();
}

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

static bool ValidButton(int id)
{
    return id > 0 && id < kButtonCount;
}

void Menu::AnimateButtonSize(int32_t id, float targetWidth, float targetHeight, float speed)
{
    if (!ValidButton(id))
        return;
    Button* b = &gButtons[id];
    b->width = StepToward(b->width, targetWidth, speed, gRawDt);
    b->height = StepToward(b->height, targetHeight, speed, gRawDt);
}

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

    float a = id < 61 ? 1.0f - 0.95f * gPageFade : 1.0f;
    glColor4f(1.0f, 1.0f, 1.0f, a);
    float w = (float)b->width * b->hoverScale;
    float h = (float)b->height * b->hoverScale;
    float x0 = (float)b->x - w / 2.0f;
    float y0 = (float)b->y - h / 2.0f;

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
            float glow = 0.25f + 0.75f * MenuFraction();
            if (id >= 17 && id <= 19) {
                Quad(x0, y0, w, h);
                if (id == 17)
                    glColor4f(0.0f, glow, 0.0f, 1.0f);
                else if (id == 18)
                    glColor4f(glow, glow, 0.0f, 1.0f);
                else
                    glColor4f(glow, 0.0f, 0.0f, 1.0f);
            } else {
                float red = 0.75f + 0.25f * MenuFraction();
                float green = 0.75f + 0.25f * MenuFraction();
                float blue = 0.75f + 0.25f * MenuFraction();
                glColor4f(red, green, blue, 1.0f);
            }
            BindTexture(67, false);
            Quad(x0, y0, w, h);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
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

void Menu::DrawCenterImage(float x, float y, float halfWidth, float halfHeight)
{
    float s = imageScale;
    const float cx[4] = {x - halfWidth * s, x + halfWidth * s, x + halfWidth * s, x - halfWidth * s};
    const float cy[4] = {y + halfHeight * s, y + halfHeight * s, y - halfHeight * s, y - halfHeight * s};
    const float tu[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float tv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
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

static void DrawCaption()
{
    if (!gCaptionText || gCaptionTimer <= 0.0f)
        return;
    float c = gCaptionTimer;
    const Vec4 top = {1.0f, 1.0f, 0.0f, c};
    const Vec4 bottom = {0.5f, 0.5f, 0.0f, c};
    gCaptionTimer -= gRawDt;
    PrintMenuText(gCaptionText, gCaptionX, gCaptionY, 1.0f, kTextAlignCentre, &top, &bottom);
}

void Menu::Draw()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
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

    if (screen >= 0 && screen < 12) {
        const MenuScreenSlot* slot = &slots[screen];
        if (slot->imageName)
            DrawBackdropPicture(slot);
        else if (screen != 10)
            DrawBackground();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    DrawMenuScreenPart(this);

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
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
}
