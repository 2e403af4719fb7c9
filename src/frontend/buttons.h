// The 77 menu buttons shared by every screen, page and the pause screen, the
// zero-terminated button lists of the screens and pages, and the hit test.
#pragma once

#include <cstdint>

// One button, in the 640 x 480 menu space with y pointing down.
struct Button {
    int32_t x, y;          // centre
    int32_t width, height; // current size; 0 makes the button invisible and hit only at its centre
    int32_t texture;       // texture id drawn for the button
    const char* caption;   // hover caption: a gTextLines row or a gLanguageNames entry, or null;
                           // the pointer stays, the text follows the language
    int32_t captionX, captionY; // where the caption is drawn
    float hoverScale;      // 1 at rest, up to 1.25 while hovered; scales the hit box
};

const int kButtonCount = 77;      // ids 0 to 76; id 0 is "no button"
const int kFirstFlagButton = 31;  // flag of language k is button 31 + k, k = 0 to 29
const int kLastFlagButton = 60;
const int kFirstOptionButton = 71; // check bubbles 71 to 76, one per option
const int kLastOptionButton = 76;
const int kTextureOptionOff = 67;  // button_blank: bubble off
const int kTextureOptionOn = 86;   // button_checkbox: bubble on

// Indexed by button id. Sizes, places, hover scales and the textures of the
// option bubbles change at run time and are never reset.
extern Button gButtons[kButtonCount];

// The main menu's list: the template 1 to 7, then the flags 31 to
// 30 + gNumLanguages, then 0; 1 to 7 and 0 at load. Rebuilt by Menu::Hover.
const int kMainMenuListSize = 256;
extern const int32_t gMainMenuTemplate[8];
extern int32_t gMainMenuButtons[kMainMenuListSize];

// Zero-terminated lists of the screens 5 to 11 (screen 4 uses
// gMainMenuButtons) and of the pages 2 to 7.
extern const int32_t gNewOrContinueButtons[];
extern const int32_t gPlayerCountButtons[];
extern const int32_t gCustomiseOneButtons[];
extern const int32_t gCustomiseTwoButtons[];
extern const int32_t gDifficultyButtons[];
extern const int32_t gPauseButtons[];
extern const int32_t gYouWinButtons[];
extern const int32_t gCharityPageButtons[];
extern const int32_t gHelpPageButtons[];
extern const int32_t gThanksPageButtons[];
extern const int32_t gOptionsPageButtons[];
extern const int32_t gFortunePageButtons[];
extern const int32_t gQuitPageButtons[];

// Rebuilds gMainMenuButtons for languageCount languages (clamped to 0 to 30).
void RebuildMainMenuButtons(int languageCount);

// Window pixels to the menu space for a window of width x height pixels
// (each taken as at least 1): X = mouseX / (width / 640), Y likewise.
void MouseToMenuSpace(int mouseX, int mouseY, int width, int height, float* outX, float* outY);

// The window's current size in pixels: GLUT's, or gWindowSize before GLUT
// is initialised (tests).
void MenuWindowSize(int* width, int* height);

// The first button of a zero-terminated list whose box, scaled by its hover
// scale, holds the menu-space point (all four edges count); 0 for none or a
// null list. Ids outside the table are skipped.
int32_t HitTestList(const int32_t* list, float x, float y);
