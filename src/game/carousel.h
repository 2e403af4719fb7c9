// The seven shield slots the won levels fill, and each rider's weapon
// carousel: three collected weapon items whose pairs and triples earn a bonus.
#pragma once
#include "weapons.h" // SpawnShot, CollectBubbles, CycleWeapon

#include <cstdint>

struct Player;

// One slot of the shields row (index = slot, not level).
struct ShieldSlot {
    int32_t texture;   // 10 for an empty slot, else 11 + the shield's kind
    uint8_t collected; // the slot is filled
};
const int kShieldSlots = 7;
// Textures 11 to 17, all collected, at load; the game start blanks them.
extern ShieldSlot gShields[kShieldSlots];

// The icon texture of a collected weapon (26 to 32), 0 for an empty slot.
typedef int32_t WeaponItem;

// Per rider index (0, 1); all zero at load.
extern WeaponItem gWeaponSlots[2][3]; // slot 0 is the front (newest) item
extern float gCarouselTimer[2];       // turn animation, 1 after a change, falls at 4 per second
extern int32_t gComboBeeps[2];        // pair or triple beeps since the last push, at most 5
extern float gComboPulse[2];          // 0 to 1, wraps
extern uint8_t gTripleReady[2];       // all three slots match; spent by the shot spawner

// Marks gLevelRecords[gCurrentLevel] completed and puts the shield texture
// into the first free slot; returns that slot, or 7 when none is free.
int32_t AwardShield(int32_t texture);
// {s0, s1, s2} becomes {item, s0, s1}; the rider's weapon is not changed.
void PushWeapon(Player* player, WeaponItem item);
// The WeaponType that an item gives when it reaches the front slot.
int32_t WeaponForItem(WeaponItem item);

// The carousel's per-frame step for one rider index: turn timer, pair and
// triple (gTripleReady), pulse and combo beeps. Returns the combo count (0, 2
// or 3) and, through pairItem (may be null), the item that pairs. The HUD's
// carousel drawing runs it (carousel_drawing.h).
int32_t StepWeaponCarousel(int p, WeaponItem* pairItem);
