// PLACEHOLDER (delete on merge): stand-ins for the hub, save-game and swarm
// names the menu calls, until those units are merged into this branch.
#pragma once

#include <cstdint>

extern int32_t gNextLevelNumber; // hub: entry number of the next newly entered level
void StoreGameInSlot();          // save games: the current game into slot 0
void WriteSaveGames();           // save games: savegames.txt
void RestoreGameFromSlot();      // save games: continue slot 0
int32_t SavedGamePlayers();      // gSaveGames.slots[0].players
void SetMenuSwarmCentre(float x, float y); // gMenuSwarm->centre = (x, y, 0)
