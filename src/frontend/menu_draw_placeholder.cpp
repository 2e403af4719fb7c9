// PLACEHOLDER (the menu drawing and title sequence replace this file): empty
// drawing, a shortened title sequence and the globals those units own, so the
// menu links and its screens can be walked before they are drawn.
#include "menu.h"

#include "frame_timer.h"
#include "texture.h"

int32_t gTitleStage = 0;
float gTitleTimer = 0.0f;
float gCaptionTimer = 0.0f;
int32_t gTypewriterCount = 0;

// Only the end of the real sequence: a second after stage 8 the title shows.
void Menu::UpdateTitleSequence()
{
    gTitleTimer += gRawDt;
    if (gTitleStage == 8 && gTitleTimer > 1.0f) {
        AdvanceTitleScreen();
        gTitleStage = 9;
        gTitleTimer = 0.0f;
    } else if (gTitleStage == 9 && gTitleTimer > 1.0f) {
        gTitleStage = 10;
        gTitleTimer = 0.0f;
    }
}

void Menu::AdvanceTitleScreen()
{
    if (screen == ScreenSplash)
        screen = ScreenTitle;
    else if (screen == ScreenTitle)
        screen = ScreenMain;
    SetTextureFile(slots[screen].textureId, slots[screen].imageName);
}

void Menu::UpdatePageFade()
{
}

void Menu::Draw()
{
}

void Menu::DrawButton(int32_t, bool)
{
}

void Menu::AnimateButtonSize(int32_t, float, float, float)
{
}

void Menu::AnimateButtonPosition(int32_t, float, float, float)
{
}

void Menu::DrawPlayerPreview(int32_t, float, float, float)
{
}

void Menu::DrawCenterImage(float, float, float, float)
{
}

void Menu::DrawBackground()
{
}

void Menu::DrawPage()
{
}
