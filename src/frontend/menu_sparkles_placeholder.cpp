// PLACEHOLDER (the you-win sparkles replace this file): empty sparkle steps.
#include "menu.h"

void Menu::SpawnSparkle(float, float, float)
{
}

void Menu::UpdateSparkles()
{
}

void Menu::DrawSparkles()
{
}
