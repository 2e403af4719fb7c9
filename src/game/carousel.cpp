// Shields and the weapon carousel: shield awards, pushing and cycling items,
// and the per-frame pair/triple step (the HUD draws the carousel).
#include "carousel.h"

#include "frame_timer.h"
#include "level_records.h"
#include "player.h"
#include "sound.h"
#include "weapons.h"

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

// The level is marked completed before the search, so it is marked even when every slot is full
// and 7 comes back; with slots 0 to 2 filled, the texture goes to slot 3.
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

// Items 26, 30 and 32, the empty item 0 and any other value all fall to the crossbow.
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

// Rotates the three slots toward the front, {a, b, c} becoming {c, a, b}, so three calls restore
// the order; the combo beep count is kept.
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
    // From 1 the turn timer reaches 0 after 0.25 seconds and then stays there.
    gCarouselTimer[p] -= 4.0f * gDt;
    if (gCarouselTimer[p] < 0.0f)
        gCarouselTimer[p] = 0.0f;

    const WeaponItem* s = gWeaponSlots[p];
    WeaponItem item = 0;
    int32_t count = 0;
    // Example: {27, 28, 27} fails the first two tests and pairs 27 through s0 and s2, count 2.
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
    // Matching empty slots, such as {0, 0, 5}, never count as a combo.
    if (item == 0)
        count = 0;

    gTripleReady[p] = count == 3 ? 1 : 0;

    // The pulse grows by count per second, so it wraps every 0.5 seconds for a pair and every
    // third of a second for a triple; each wrap beeps until there have been 5 beeps, with the
    // third sound argument 1.0 for a pair or 1.5 for a triple.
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
