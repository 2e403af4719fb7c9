// The front end: the one Menu object with its screens, the overlay page that
// may be open over a screen, the clicks that act on them and the game start.
#pragma once

#include "buttons.h"
#include "sparkles.h"

#include <cstdint>

// Values of Menu::screen.
enum MenuScreen : int32_t {
    ScreenSplash = 0,        // charity splash, the first screen at start
    ScreenTitle = 1,
    ScreenMain = 4,          // 2 and 3 are never shown
    ScreenNewOrContinue = 5,
    ScreenPlayerCount = 6,
    ScreenCustomiseOne = 7,
    ScreenCustomiseTwo = 8,
    ScreenDifficulty = 9,
    ScreenPause = 10,        // set by the HUD pass while paused
    ScreenYouWin = 11,       // set by the frame update after the seventh level
};
const int kMenuScreens = 12;

// Values of gMenuPage; a page's code is the id of the button that opens it.
enum MenuPage : int32_t {
    PageNone = 0,
    PageCharity = 2,
    PageHelp = 3,
    PageThanks = 4,
    PageOptions = 5,
    PageFortune = 6,
    PageQuit = 7,
};
// The open overlay page, 0 for none (0 at load).
extern int32_t gMenuPage;

struct HelpElement;

struct MenuScreenSlot {
    const char* imageName;  // base name of the full-screen picture, or null; static text
    int32_t textureId;      // 33: the texture row that shows the full-screen picture
    const int32_t* buttons; // zero-terminated button ids, or null; static lists
};

class Menu {
public:
    // Fills the slots, then rebuilds the picture catalogues (the players
    // exist by then).
    Menu();

    // Mouse button pressed / mouse moved, at window pixel (x, y), y down.
    void Click(int mouseX, int mouseY);
    void Hover(int mouseX, int mouseY);

    // The open page's list (gMenuPage 2 to 7), else null.
    const int32_t* PageButtonList();
    // The first button of list (the open page's list while a page is open)
    // under the window pixel; 0 for none.
    int32_t HitTestButtons(const int32_t* list, int mouseX, int mouseY);

    // A new game from gNumPlayers and gDifficulty; nothing unless gGameMode is 0.
    void StartGame();
    // Opens a MenuPage; the fortune page picks its next message.
    void OpenPage(int32_t page);

    // Rebuilds the player and board picture catalogues and keeps both
    // players' choices valid (picture_catalogue.cpp).
    void ScanCharacterImages();

    // Title sequence: one step per frame (game mode 0 and while paused); the
    // switch splash -> title -> main menu; the overlay pages' fade.
    void UpdateTitleSequence();
    void AdvanceTitleScreen();
    void UpdatePageFade();

    // Drawing, in the 640 x 480 y-down overlay space.
    void Draw();
    void DrawButton(int32_t id, bool mirrored);
    // Move the button's integer size / centre toward the targets by at most
    // speed (units per second) x gRawDt, never past them.
    void AnimateButtonSize(int32_t id, float targetWidth, float targetHeight, float speed);
    void AnimateButtonPosition(int32_t id, float targetX, float targetY, float speed);
    void DrawPlayerPreview(int32_t player, float x, float y, float scale);
    void DrawCenterImage(float x, float y, float halfWidth, float halfHeight);
    void DrawBackground();
    void DrawPage();
    // One help layout in array order; null draws nothing (help_pages.cpp).
    void DrawHelpPage(const HelpElement* layout);

    // You-win sparkles: x, y in window pixels, size the half size in menu units.
    void SpawnSparkle(float x, float y, float size);
    void UpdateSparkles();
    void DrawSparkles();

    int32_t screen;            // MenuScreen; 0 at construction
    int32_t hoveredButton;     // button under the mouse after the last hover or click, 0 for none
    MenuScreenSlot slots[kMenuScreens]; // one per MenuScreen code
    float wobbleX, wobbleY, imageScale; // centre-picture animation; 0 at construction
    float cornerRates[4];      // turns per second: 1.0, 1.2, 1.4, 1.6
    float cornerPhases[4];     // turns; 0 at construction
    MenuSparkle sparkles[kMenuSparkles]; // you-win sparkles
    int32_t sparkleCount;      // leading records in use; 0 at construction
};

// The one menu, created at start-up and never destroyed.
extern Menu* gMenu;

// The list of menu's current screen; null for a screen code outside the slots.
const int32_t* MenuScreenButtons(const Menu* menu);

// Web addresses: [0] the charity's donation page, [1] its home page, [2] the
// game's page on its site.
extern const char* const gWebLinks[3];
extern int32_t gHelpPageIndex;   // help layout shown, 0 to 6
extern int32_t gThanksPageIndex; // thanks sub-page shown, 0 to 3
extern int32_t gFortuneIndex;    // entry of gFortunes shown; -1 until the page first opens
const int kFortuneCount = 14;
// Text lines 1 to 14 in order, then null.
extern const char* const gFortunes[kFortuneCount + 1];
// Spin rate (degrees per second) of the customise previews of player 1 and 2;
// 900 each at load, -900 / +900 after a picture arrow.
extern float gPreviewSpin[2];

// Owned by the title sequence and the menu drawing; written by the clicks.
extern int32_t gTitleStage;      // 0 to 10
extern float gTitleTimer;        // seconds in the current stage
extern float gCaptionTimer;      // the hover caption's alpha
extern int32_t gTypewriterCount; // fortune letters shown; -3 types it anew

// Hands a web address to the system's browser; the result is ignored.
void OpenUrl(const char* address);
