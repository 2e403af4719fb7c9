// The menu object. Its screens, buttons and clicks arrive with the front end.
#include "menu.h"

Menu* gMenu = nullptr;

Menu::Menu()
{
}

void Menu::Click(int, int)
{
}

void Menu::Hover(int, int)
{
}
