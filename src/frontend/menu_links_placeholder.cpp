// PLACEHOLDER (delete on merge): empty stand-ins for the hub, save-game and
// swarm names the menu calls, until those units are merged into this branch.
#include "menu_links_placeholder.h"

int32_t gNextLevelNumber = 0;

void StoreGameInSlot()
{
}

void WriteSaveGames()
{
}

void RestoreGameFromSlot()
{
}

int32_t SavedGamePlayers()
{
    return 0;
}

void SetMenuSwarmCentre(float, float)
{
}
