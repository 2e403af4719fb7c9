// Stand-in bodies for the shot spawner, the bubble pickup and the carousel
// until those units exist: they make no shot, touch no bubble, turn nothing.
#include "weapons.h"

Shot* SpawnShot(int32_t, const Mat4*, Player*)
{
    return nullptr;
}

bool CollectBubbles(Player*)
{
    return false;
}

void CycleWeapon(Player*)
{
}
