// The HUD pass: compass, meters, shields row, graph, carousel, level banner,
// flash and the pause presentation, with the 2-D quad and disc they share.
#include "hud.h"

#include "boss.h"
#include "camera.h"
#include "carousel.h"
#include "carousel_drawing.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "game_mode.h"
#include "hud_graph.h"
#include "matrix.h"
#include "menu.h"
#include "player.h"
#include "random.h"
#include "screen_flash.h"
#include "sound.h"
#include "texture.h"

#include <GL/gl.h>

float gPauseFade = 0.0f;
float gCompassPhase = 0.0f;
float gMeterBlink = 0.0f;
float gShieldWave = 0.0f;

// Each hue has a base alpha of 0.3. While a meter is empty, MeterColour moves all four channels
// towards 1.
const Vec4 gMeterHues[3] = {
    {1.0f, 0.3f, 0.0f, 0.3f}, // HEALTH
    {0.0f, 1.0f, 0.6f, 0.3f}, // AMMO
    {0.8f, 1.0f, 0.0f, 0.3f}, // ATTITUDE
};
// Indexed like the meters; DrawMeters binds each icon for the square drawn under that meter's
// frame.
const int32_t gRefillIcons[3] = {20, 21, 22};

// The pause screen's buttons, which grow out of the middle when it opens.
static const int32_t kPauseButtons[] = {2, 3, 4, 5, 6, 7, 9, 10, 12};

// While paused, this advances the title sequence and draws the whole menu each frame inside the
// HUD overlay. Without a menu it does nothing.
static void PauseMenuFrame()
{
    if (!gMenu)
        return;
    gMenu->UpdateTitleSequence();
    gMenu->Draw();
}

// On every unpaused frame, each pause button shrinks towards zero size at 200 units per second and
// is pulled to the centre (320, 240) at 500, so the next pause grows the buttons out of the
// middle.
static void ShrinkPauseButtons()
{
    if (!gMenu)
        return;
    for (int32_t id : kPauseButtons) {
        gMenu->AnimateButtonSize(id, 0.0f, 0.0f, 200.0f);
        gMenu->AnimateButtonPosition(id, 320.0f, 240.0f, 500.0f);
    }
}

void DrawQuad(float x, float y, float w, float h)
{
    glBegin(GL_QUADS);
    // Texture v is 1 at y and 0 at y + h, so with y pointing down the texture's top row lands on
    // the quad's top edge.
    glTexCoord2f(0.0f, 1.0f); glVertex2f(x, y);
    glTexCoord2f(0.0f, 0.0f); glVertex2f(x, y + h);
    glTexCoord2f(1.0f, 0.0f); glVertex2f(x + w, y + h);
    glTexCoord2f(1.0f, 1.0f); glVertex2f(x + w, y);
    glEnd();
}

void DiscRimPoint(float x, float y, float w, float h, int k, float out[2], float tex[2])
{
    float s, c;
    // The step is 360 / 32 = 11.25 degrees, and k % 32 puts k = 32 back on angle 0 to close the
    // ring. Sine drives x and cosine drives y: k = 0 gives (x + w/2, y + h), the bottom middle in
    // y-down space, and k = 8 gives the right middle.
    SinCosDeg(11.25f * (float)(k % 32), &s, &c);
    out[0] = x + 0.5f * w + 0.5f * w * s;
    out[1] = y + 0.5f * h + 0.5f * h * c;
    tex[0] = 0.5f + 0.5f * s;
    tex[1] = 0.5f + 0.5f * c;
}

void DrawDisc(float x, float y, float w, float h)
{
    // The fan's centre vertex is the box centre with texture centre (0.5, 0.5), followed by 33 rim
    // points (k = 0 to 32), the last repeating the first.
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(x + 0.5f * w, y + 0.5f * h);
    for (int k = 0; k <= 32; k++) {
        float p[2], t[2];
        DiscRimPoint(x, y, w, h, k, p, t);
        glTexCoord2f(t[0], t[1]);
        glVertex2f(p[0], p[1]);
    }
    glEnd();
}

// ---- compass ----

// One glowing arrow at corner (cx, cy) of the disc with its two neighbours.
static void CompassArrow(float cx, float cy, float ax, float ay, float bx, float by,
                         const float rgb[3], float alpha)
{
    // The fan covers corner, neighbour a, a tip 1.5 times out along the corner's diagonal, and
    // neighbour b. Only the corner vertex carries the colour; the others are black with alpha 0,
    // so the arrow glows at the corner and fades outward.
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(rgb[0], rgb[1], rgb[2], alpha);
    glVertex3f(cx, cy, 0.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glVertex3f(ax, ay, 0.0f);
    glVertex3f(1.5f * cx, 1.5f * cy, 0.0f);
    glVertex3f(bx, by, 0.0f);
    glVertex3f(ax, ay, 0.0f);
    glEnd();
}

static void CompassQuad()
{
    glBegin(GL_QUADS);
    // A 2 x 2 square centred on the origin; after DrawCompass's glScalef(0.5) it is 1 x 1 around
    // the compass point.
    glTexCoord2f(1.0f, 1.0f); glVertex3f(-1.0f, -1.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f); glVertex3f(1.0f, -1.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f); glVertex3f(1.0f, 1.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f); glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
}

void DrawCompass()
{
    // The pulse runs one full sine cycle per second. Subtracting 360 once keeps the phase in range
    // for any frame shorter than a second.
    gCompassPhase += 360.0f * gDt;
    if (gCompassPhase > 360.0f)
        gCompassPhase -= 360.0f;
    float s, c;
    SinCosDeg(gCompassPhase, &s, &c);

    Vec3 eye = gCamEye.Get(), forward = gCamForward.Get(), side = gCamSide.Get(),
         up = gCamUp.Get();
    Vec3 at;
    // The point sits 5 units ahead of the eye, 1.5 to the side and 1.1 down, so it keeps its place
    // in view. Only a translation is applied, so this code does not turn the quad towards the
    // camera.
    Vec3AddScaled(&at, &eye, 5.0f, &forward);
    Vec3AddScaled(&at, &at, 1.5f, &side);
    Vec3AddScaled(&at, &at, -1.1f, &up);
    Mat4 place;
    Mat4Translation(&place, at.x, at.y, at.z);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(place.m);
    glScalef(0.5f, 0.5f, 0.5f);

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // With the depth test off, scene geometry never hides the compass.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    BindTexture(19, false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    CompassQuad();
    // The second pass is additive, with alpha (s + 1) / 4 running from 0 to 0.5, and gives the
    // pulsing glow over the plain pass.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, (s + 1.0f) * 0.25f);
    CompassQuad();

    glDisable(GL_TEXTURE_2D);
    float alpha = (s + 1.0f) * 0.5f;
    // Each arrow marks one condition at its own corner: no living cells in white, then empty ammo,
    // health and attitude, each in that meter's hue, all pulsing with the same alpha.
    if (gField && gField->livingCount == 0) {
        const float white[3] = {1.0f, 1.0f, 1.0f};
        CompassArrow(1, 1, -1, 1, 1, -1, white, alpha);
    }
    if (gAmmo <= 0.0f) {
        const float rgb[3] = {0.0f, 1.0f, 0.6f};
        CompassArrow(-1, 1, 1, 1, -1, -1, rgb, alpha);
    }
    if (gHealth <= 0.0f) {
        const float rgb[3] = {1.0f, 0.3f, 0.0f};
        CompassArrow(1, -1, 1, 1, -1, -1, rgb, alpha);
    }
    if (gAttitude <= 0.0f) {
        const float rgb[3] = {0.8f, 1.0f, 0.0f};
        CompassArrow(-1, -1, -1, 1, 1, -1, rgb, alpha);
    }
    // Texturing and the normal blend are restored for the overlay pieces, and the matrix pushed
    // above is popped.
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPopMatrix();
}

// ---- meters ----

static float* MeterValue(int i)
{
    // 0 selects health, 1 ammo, and any other index attitude.
    return i == 0 ? &gHealth : i == 1 ? &gAmmo : &gAttitude;
}

bool StepMeters(int32_t livingCount, bool bossDead)
{
    bool beeped = false;
    // The blink clock falls by the frame time and gains 1 each time it drops below 0, so it wraps
    // about once a second. Sound 12 plays at most once per wrap, and only while some meter is
    // empty.
    gMeterBlink -= gDt;
    if (gMeterBlink < 0.0f) {
        gMeterBlink += 1.0f;
        if (gHealth <= 0.0f || gAmmo <= 0.0f || gAttitude <= 0.0f) {
            PlaySoundId(12, 0.9f, 0.5f);
            beeped = true;
        }
    }
    // Meters regenerate at 0.2 per second, so an empty meter is full after 5 seconds, clamped at
    // 1.
    if (livingCount == 0 || bossDead) {
        for (int i = 0; i < 3; i++) {
            float* m = MeterValue(i);
            *m += 0.2f * gDt;
            if (*m > 1.0f)
                *m = 1.0f;
        }
    }
    return beeped;
}

void MeterColour(int meter, float value, Vec4* out)
{
    // An index outside 0 to 2 falls back to health's hue.
    if (meter < 0 || meter > 2)
        meter = 0;
    *out = gMeterHues[meter];
    // Each channel moves towards 1 by the blink fraction. For health at blink 0.5, green goes from
    // 0.3 to 0.65 and alpha from 0.3 to 0.65; at blink 1 the colour is opaque white.
    if (value <= 0.0f) {
        out->x += (1.0f - out->x) * gMeterBlink;
        out->y += (1.0f - out->y) * gMeterBlink;
        out->z += (1.0f - out->z) * gMeterBlink;
        out->w += (1.0f - out->w) * gMeterBlink;
    }
}

int MeterBarHeight(float value)
{
    // For example, 0.5 gives 44 and 1.0 gives 88.
    return (int)(88.0f * value);
}

void DrawMeters()
{
    // The step runs first, so this frame's colours and heights use the updated blink clock and
    // meter values.
    StepMeters(gField ? gField->livingCount : 0, gBoss && gBoss->dead);

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BindTexture(18, false);
    for (int i = 0; i < 3; i++) {
        float value = *MeterValue(i);
        float fi = (float)i;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_TEXTURE_2D);
        Vec4 colour;
        MeterColour(i, value, &colour);
        glColor4f(colour.x, colour.y, colour.z, colour.w);
        int h = MeterBarHeight(value);
        // Each bar rises from its baseline at y 378 + 10i, and each meter sits 32 px right of and
        // 10 px below the one before. For example, ammo (i = 1) at 0.5 gives h = 44, a quad at x
        // 63 from y 344 to 388.
        DrawQuad(31.0f + 32.0f * fi, 378.0f + 10.0f * fi - (float)h, 12.0f, (float)h);
        DrawDisc(26.0f + 32.0f * fi, 377.0f + 10.0f * fi, 23.0f, 23.0f);
        // The frame texture 18 is added at half strength over the bar and the disc, 32 x 128 from
        // y 278 + 10i.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        DrawQuad(22.0f + 32.0f * fi, 278.0f + 10.0f * fi, 32.0f, 128.0f);
    }
    for (int i = 0; i < 3; i++) {
        float fi = (float)i;
        BindTexture(gRefillIcons[i], false);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_TEXTURE_2D);
        // An empty meter's refill icon flashes with the blink clock; the others are drawn a steady
        // dim grey.
        if (*MeterValue(i) <= 0.0f)
            glColor4f(gMeterBlink, gMeterBlink, gMeterBlink, gMeterBlink);
        else
            glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        DrawQuad(22.0f + 32.0f * fi, 410.0f + 10.0f * fi, 32.0f, 32.0f);
    }
    // The normal blend is left behind for the pieces drawn after the meters.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// ---- shields ----

void ShieldSlotPosition(int i, float* x, float* y)
{
    // Slots step 32 px to the right. After the fourth slot (k == 3) the row wraps 112 px back and
    // 32 px down. Trace: slot 3 sits at x 126; slot 4 reaches 158, goes back to 46 with y 62, and
    // slots 5 and 6 follow at 78 and 110.
    float px = 30.0f, py = 30.0f;
    for (int k = 0; k < i; k++) {
        px += 32.0f;
        if (k == 3) {
            px = (float)(int)(px - 112.0f);
            py = (float)(int)(py + 32.0f);
        }
    }
    *x = px;
    *y = py;
}

float ShieldLevel(int i, float wave)
{
    float s, c;
    SinCosDeg(60.0f * (float)i + 360.0f * wave, &s, &c);
    // Only the positive half of the sine brightens a slot, so the level stays between 0.8 and 1.0.
    // Each slot is 60 degrees later than the last, so the glow travels along the row once per wave
    // cycle, about 5 seconds at 0.2 per second.
    return s > 0.0f ? 0.8f + 0.2f * s * s : 0.8f;
}

void DrawShields()
{
    gShieldWave += 0.2f * gDt;
    if (gShieldWave > 1.0f)
        gShieldWave -= 1.0f;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < kShieldSlots; i++) {
        // A collected slot is opaque at its wave level; an uncollected slot is white at alpha
        // 0.35.
        if (gShields[i].collected) {
            float level = ShieldLevel(i, gShieldWave);
            glColor4f(level, level, level, 1.0f);
        } else {
            glColor4f(1.0f, 1.0f, 1.0f, 0.35f);
        }
        float x, y;
        ShieldSlotPosition(i, &x, &y);
        BindTexture(gShields[i].texture, false);
        DrawQuad(x, y, 32.0f, 32.0f);
    }
}

// ---- level banner and flash ----

void BannerCopyX(float countdown, float out[3])
{
    // The first copy is fixed at 120. Above 2 seconds, with d = countdown - 2, the other two sit
    // at 120 + 300d and 120 - 300d, truncated. At countdown 2.5 that gives 270 and -30. At 2 or
    // below, all three meet at 120.
    out[0] = 120.0f;
    if (countdown > 2.0f) {
        float d = countdown - 2.0f;
        out[1] = (float)(int)(120.0f + 300.0f * d);
        out[2] = (float)(int)((120.0f + 300.0f * d) - 600.0f * d);
    } else {
        out[1] = 120.0f;
        out[2] = 120.0f;
    }
}

void DrawCompleteBanner()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The banner shows only while the countdown is positive. It is additive and gets a new random
    // colour each frame, with alpha between 0.5 and 1.
    if (gLevelCountdown > 0.0f) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        float r = RandomFraction();
        float g = RandomFraction();
        float b = RandomFraction();
        float a = RandomFraction();
        glColor4f(r, g, b, 0.5f + 0.5f * a);
        BindTexture(42, false);
        float x[3];
        BannerCopyX(gLevelCountdown, x);
        for (float cx : x)
            DrawQuad(cx, 100.0f, 400.0f, 100.0f);
    }
    // The normal blend is restored even when no banner was drawn.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

bool StepFlash(Vec4* colour)
{
    // The negated test also treats a NaN alpha as spent; colour is left untouched when this
    // returns false.
    if (!(gFlashAlpha > 0.0f))
        return false;
    gFlashAlpha -= gDt * gFlashRate;
    *colour = gFlashColor;
    colour->w *= gFlashAlpha;
    return true;
}

void DrawFlash()
{
    Vec4 colour;
    if (!StepFlash(&colour))
        return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    DrawQuad(0.0f, 0.0f, 640.0f, 480.0f);
    glEnable(GL_TEXTURE_2D);
}

// ---- the pass ----

void StepPause(bool paused)
{
    // While paused, the fade advances on the unscaled frame time, and every paused frame forces
    // the menu onto the pause screen. The time scale drops to 0.01.
    if (paused) {
        gPauseFade += gRawDt;
        if (gPauseFade > 1.0f)
            gPauseFade = 1.0f;
        gTimeScale = 0.01f;
        if (gMenu)
            gMenu->screen = 10; // the pause screen
    } else {
        // Unpausing drops the fade straight to 0 and the time scale back to 1.
        gPauseFade = 0.0f;
        gTimeScale = 1.0f;
    }
}

void DrawHud()
{
    // In game mode 2 the pass draws only the shields row and the pause handling. Every other mode
    // also gets the compass, meters, graph, carousel, banner and flash.
    const bool level = gGameMode != 2;
    // The compass is drawn before the overlay matrices replace the scene's, because it uses the
    // camera's projection and view.
    if (level)
        DrawCompass();

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Top edge 0 and bottom edge 480, so y points down like the menu space.
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Fully transparent fragments are discarded, and depth writes stay off so the overlay leaves
    // the depth buffer as the scene left it.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    DrawShields();
    if (level) {
        DrawMeters();
        DrawCellGraph();
        DrawWeaponCarousel();
        DrawCompleteBanner();
        DrawFlash();
    }

    // The pause handling comes after every piece, so the menu is drawn on top of the whole HUD.
    StepPause(gPaused != 0);
    if (gPaused)
        PauseMenuFrame();
    else
        ShrinkPauseButtons();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
}
