// The menu object: its screen slots, the page lists, the hit test in the
// 640 x 480 menu space and the hover handling.
#include "menu.h"

#include "language.h"
#include "random.h"
#include "sound.h"
#include "swarm.h"

Menu* gMenu = nullptr;
int32_t gMenuPage = 0;

Menu::Menu()
    : screen(ScreenSplash), hoveredButton(0), wobbleX(0.0f), wobbleY(0.0f), imageScale(0.0f),
      cornerRates{1.0f, 1.2f, 1.4f, 1.6f}, cornerPhases{0.0f, 0.0f, 0.0f, 0.0f}, sparkles(),
      sparkleCount(0)
{
    // Every slot first gets the default picture, texture 33 and no buttons. The title slot then
    // gets its own picture, and slots from main onward lose theirs, so only slots 0, 2 and 3 keep
    // the default.
    for (MenuScreenSlot& slot : slots) {
        slot.imageName = "screen_brightkite";
        slot.textureId = 33;
        slot.buttons = nullptr;
    }
    slots[ScreenTitle].imageName = "screen_title3";
    for (int s = ScreenMain; s < kMenuScreens; s++)
        slots[s].imageName = nullptr;
    slots[ScreenMain].buttons = gMainMenuButtons;
    slots[ScreenNewOrContinue].buttons = gNewOrContinueButtons;
    slots[ScreenPlayerCount].buttons = gPlayerCountButtons;
    slots[ScreenCustomiseOne].buttons = gCustomiseOneButtons;
    slots[ScreenCustomiseTwo].buttons = gCustomiseTwoButtons;
    slots[ScreenDifficulty].buttons = gDifficultyButtons;
    slots[ScreenPause].buttons = gPauseButtons;
    slots[ScreenYouWin].buttons = gYouWinButtons;
    // The catalogue scan runs only after every slot has been filled.
    ScanCharacterImages();
}

const int32_t* Menu::PageButtonList()
{
    // PageNone and any other unlisted code return null.
    switch (gMenuPage) {
    case PageCharity:
        return gCharityPageButtons;
    case PageHelp:
        return gHelpPageButtons;
    case PageThanks:
        return gThanksPageButtons;
    case PageOptions:
        return gOptionsPageButtons;
    case PageFortune:
        return gFortunePageButtons;
    case PageQuit:
        return gQuitPageButtons;
    default:
        return nullptr;
    }
}

int32_t Menu::HitTestButtons(const int32_t* list, int mouseX, int mouseY)
{
    int width = 0, height = 0;
    MenuWindowSize(&width, &height);
    float x = 0.0f, y = 0.0f;
    MouseToMenuSpace(mouseX, mouseY, width, height, &x, &y);
    // While a page is open its list replaces the one passed in, so screen buttons under the page
    // cannot be hit.
    if (gMenuPage != PageNone)
        list = PageButtonList();
    return HitTestList(list, x, y);
}

const int32_t* MenuScreenButtons(const Menu* menu)
{
    // A screen code outside 0 to 11 yields null rather than reading past the slots.
    if (menu->screen < 0 || menu->screen >= kMenuScreens)
        return nullptr;
    return menu->slots[menu->screen].buttons;
}

void Menu::Hover(int mouseX, int mouseY)
{
    int32_t previous = hoveredButton;
    hoveredButton = HitTestButtons(MenuScreenButtons(this), mouseX, mouseY);
    // Sound 6 plays only when the hover lands on a different, nonzero button; its third argument
    // is random between 0.7 and 1.2.
    if (hoveredButton != 0 && hoveredButton != previous) {
        float f = RandomFraction();
        PlaySoundId(6, 0.9f, 0.7f + 0.5f * f);
    }
    // Stage 10 is the last stage of the title sequence.
    if (gTitleStage == 10) {
        // The swarm follows the mouse once the title sequence has ended.
        int width = 0, height = 0;
        MenuWindowSize(&width, &height);
        float x = 0.0f, y = 0.0f;
        MouseToMenuSpace(mouseX, mouseY, width, height, &x, &y);
        if (gMenuSwarm)
            gMenuSwarm->centre = Vec3{x, y, 0.0f};
    }
    // On the main screen the button list is rebuilt on every hover, from the current language
    // count.
    if (screen == ScreenMain)
        RebuildMainMenuButtons(gNumLanguages);
}

// Forwards to the free function with this menu's own sparkle array and count.
void Menu::SpawnSparkle(float x, float y, float size)
{
    ::SpawnSparkle(sparkles, &sparkleCount, x, y, size);
}

void Menu::UpdateSparkles()
{
    ::UpdateSparkles(sparkles, &sparkleCount);
}

void Menu::DrawSparkles()
{
    ::DrawSparkles(sparkles, sparkleCount);
}
