// What the riders' controls call in the shots, the bubbles and the weapon
// carousel: shot spawning (shot.cpp), bubble pickup (bubble.cpp) and cycling
// the carousel (carousel.cpp).
#pragma once

#include "matrix.h"

#include <cstdint>

struct Player;
struct Shot;

// Creates and launches one shot of a WeaponType kind from a copy of frame
// (its column 1 is the flight direction, taken unchanged); owner may be null.
// Returns the shot, or null when none was made.
Shot* SpawnShot(int32_t kind, const Mat4* frame, Player* owner);

// Contact of one rider with the bubbles; true when it touched one.
bool CollectBubbles(Player* player);

// Rotates the rider's three weapon slots (the last comes first) and sets its
// weapon from the new front slot.
void CycleWeapon(Player* player);
