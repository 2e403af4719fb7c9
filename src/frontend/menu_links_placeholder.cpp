// PLACEHOLDER (delete on merge): empty stand-in for the menu swarm's centre.
#include "menu_links_placeholder.h"

void SetMenuSwarmCentre(float, float)
{
}
