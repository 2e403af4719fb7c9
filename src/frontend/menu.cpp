// The menu object. TEMPORARY stand-in until the menu branch's record lands.
#include "menu.h"

#include "text_lines.h"

Menu* gMenu = nullptr;
Button gButtons[kButtonCount];
int32_t gMenuPage = 0;
int32_t gHelpPageIndex = 0;
int32_t gThanksPageIndex = 0;
int32_t gFortuneIndex = -1;
const char* gFortunes[15];
float gPreviewSpin[2] = {900.0f, 900.0f};

Menu::Menu()
{
    for (int i = 0; i < 12; i++)
        slots[i] = MenuScreenSlot{"screen_brightkite", 33, nullptr};
    slots[1].imageName = "screen_title3";
    for (int i = 4; i < 12; i++)
        slots[i].imageName = nullptr;
}

void Menu::Click(int, int) {}
void Menu::Hover(int, int) {}
void Menu::UpdateSparkles() {}
void Menu::DrawSparkles() {}
