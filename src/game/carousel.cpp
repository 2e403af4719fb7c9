// Shields and the weapon carousel: shield awards, pushing and cycling items,
// and the per-frame pair/triple step with its drawing.
#include "carousel.h"

#include "frame_timer.h"
#include "hud.h"
#include "level_records.h"
#include "player.h"
#include "sound.h"
#include "texture.h"
#include "vector.h"
#include "weapons.h"

#include <GL/gl.h>

ShieldSlot gShields[kShieldSlots] = {{11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}};
WeaponItem gWeaponSlots[2][3] = {};
float gCarouselTimer[2] = {};
int32_t gComboBeeps[2] = {};
float gComboPulse[2] = {};
uint8_t gTripleReady[2] = {};

static bool ValidIndex(const Player* player)
{
    return player && player->index >= 0 && player->index < 2;
}

int32_t AwardShield(int32_t texture)
{
    if (gCurrentLevel >= 0 && gCurrentLevel < kLevelCount)
        gLevelRecords[gCurrentLevel].completed = 1;
    for (int i = 0; i < kShieldSlots; i++) {
        if (!gShields[i].collected) {
            gShields[i].texture = texture;
            gShields[i].collected = 1;
            return i;
        }
    }
    return kShieldSlots;
}

int32_t WeaponForItem(WeaponItem item)
{
    switch (item) {
    case 27:
        return WeaponWristRocket;
    case 28:
        return WeaponSword;
    case 29:
        return WeaponMissile;
    case 31:
        return WeaponFifth;
    default:
        return WeaponCrossbow;
    }
}

void CycleWeapon(Player* player)
{
    if (!ValidIndex(player))
        return;
    WeaponItem* s = gWeaponSlots[player->index];
    WeaponItem last = s[2];
    s[2] = s[1];
    s[1] = s[0];
    s[0] = last;
    gCarouselTimer[player->index] = 1.0f;
    player->weapon = WeaponForItem(s[0]);
}

void PushWeapon(Player* player, WeaponItem item)
{
    if (!ValidIndex(player))
        return;
    WeaponItem* s = gWeaponSlots[player->index];
    s[2] = s[1];
    s[1] = s[0];
    s[0] = item;
    gCarouselTimer[player->index] = 1.0f;
    gComboBeeps[player->index] = 0;
}

int32_t StepWeaponCarousel(int p, WeaponItem* pairItem)
{
    if (pairItem)
        *pairItem = 0;
    if (p < 0 || p >= 2)
        return 0;
    gCarouselTimer[p] -= 4.0f * gDt;
    if (gCarouselTimer[p] < 0.0f)
        gCarouselTimer[p] = 0.0f;

    const WeaponItem* s = gWeaponSlots[p];
    WeaponItem item = 0;
    int32_t count = 0;
    if (s[0] == s[1]) {
        item = s[0];
        count = s[0] == s[2] ? 3 : 2;
    } else if (s[1] == s[2]) {
        item = s[1];
        count = 2;
    } else if (s[0] == s[2]) {
        item = s[0];
        count = 2;
    }
    if (item == 0)
        count = 0;

    gTripleReady[p] = count == 3 ? 1 : 0;

    gComboPulse[p] += gDt * (float)count;
    if (gComboPulse[p] > 1.0f && count > 1 && gComboBeeps[p] < 5) {
        PlaySoundId(12, 0.8f, 0.5f * (float)count);
        gComboBeeps[p] += 1;
    }
    while (gComboPulse[p] > 1.0f)
        gComboPulse[p] -= 1.0f;

    if (pairItem)
        *pairItem = item;
    return count;
}

void DrawWeaponCarousel()
{
    int players = gNumPlayers < 2 ? gNumPlayers : 2;
    for (int p = 0; p < players; p++) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_TEXTURE_2D);
        WeaponItem pairItem = 0;
        int32_t count = StepWeaponCarousel(p, &pairItem);
        float turn = -120.0f * gCarouselTimer[p];

        float highlight = 0.33f * (float)count * gComboPulse[p] + 0.2f;
        if (highlight < 0.0f)
            highlight = 0.0f;
        if (highlight > 1.0f)
            highlight = 1.0f;

        const float cx = p == 0 ? 320.0f : 220.0f;
        const float cy = 65.0f;
        for (int k = 0; k < 3; k++) {
            WeaponItem item = gWeaponSlots[p][k];
            float alpha = (count > 0 && item == pairItem) ? highlight : 0.2f;
            float sa, ca;
            SinCosDeg(turn + 120.0f * (float)k, &sa, &ca);
            float x = cx + 24.0f * sa;
            float y = cy - 24.0f * ca;
            glColor4f(1.0f, 1.0f, 1.0f, alpha);
            BindTexture(67, false);
            DrawQuad(x - 20.0f, y - 20.0f, 40.0f, 40.0f);
            if (item != 0) {
                BindTexture(item, false);
                DrawQuad(x - 20.0f, y - 20.0f, 40.0f, 40.0f);
            }
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void DrawWeaponCarouselOverlay()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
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
