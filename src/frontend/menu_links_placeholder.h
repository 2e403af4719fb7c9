// PLACEHOLDER (delete on merge): stand-in for the swarm the menu moves, until
// that unit is merged into this branch.
#pragma once

void SetMenuSwarmCentre(float x, float y); // gMenuSwarm->centre = (x, y, 0)
