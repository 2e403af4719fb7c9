// The menu's button table, the screens' and pages' button lists, and the
// mapping of mouse positions into the menu space with the hit test.
#include "buttons.h"

#include "language.h"
#include "text_lines.h"
#include "window.h"

#include <GL/freeglut.h>

#define T(n) gTextLines[n]
#define FLAG(k) {320, 700, 0, 0, kFirstFlagTexture + (k), gLanguageNames[k], 320, 449, 1.0f}
#define BLANK_PAGE_BUTTON {320, 240, 0, 0, 67, nullptr, 320, 320, 1.0f}

Button gButtons[kButtonCount] = {
    {0, 0, 0, 0, 0, nullptr, 0, 0, 0.0f},                // 0: no button
    {320, 240, 280, 140, 65, nullptr, 320, 320, 1.0f},   // 1 play (main menu)
    {154, 140, 128, 128, 71, T(37), 320, 320, 1.0f},     // 2 charity page
    {486, 140, 128, 128, 73, T(38), 320, 320, 1.0f},     // 3 help page
    {104, 240, 128, 128, 70, T(39), 320, 320, 1.0f},     // 4 thanks page
    {536, 240, 128, 128, 72, T(40), 320, 320, 1.0f},     // 5 options page
    {154, 340, 128, 128, 74, T(41), 320, 320, 1.0f},     // 6 fortune page
    {486, 340, 128, 128, 69, T(42), 320, 320, 1.0f},     // 7 quit page / leave the game
    {0, 0, 128, 128, 75, nullptr, 320, 320, 1.0f},       // 8 in no list
    {245, 190, 128, 128, 76, T(43), 320, 320, 1.0f},     // 9 one player
    {395, 190, 128, 128, 77, T(44), 320, 320, 1.0f},     // 10 two players
    {320, 350, 64, 64, 78, T(45), 320, 320, 1.0f},       // 11 back to the main menu
    {320, 350, 64, 64, 79, T(46), 320, 320, 1.0f},       // 12 resume / main menu (you win)
    {320, 240, 64, 64, 67, T(47), 320, 320, 1.0f},       // 13 new game
    {320, 240, 64, 64, 67, T(48), 320, 320, 1.0f},       // 14 continue the saved game
    {320, 240, 64, 64, 67, nullptr, 320, 320, 1.0f},     // 15 in no list
    {320, 240, 64, 64, 67, nullptr, 320, 320, 1.0f},     // 16 in no list
    {320, 360, 150, 150, 80, nullptr, 320, 320, 1.0f},   // 17 easy
    {320, 240, 150, 150, 81, nullptr, 320, 320, 1.0f},   // 18 medium
    {320, 120, 150, 150, 82, nullptr, 320, 320, 1.0f},   // 19 hard
    {240, 140, 48, 48, 83, nullptr, 320, 320, 1.0f},     // 20 player 1 picture: previous
    {400, 140, 48, 48, 83, nullptr, 320, 320, 1.0f},     // 21 player 1 picture: next
    {240, 140, 48, 48, 83, nullptr, 320, 320, 1.0f},     // 22 player 2 picture: previous
    {400, 140, 48, 48, 83, nullptr, 320, 320, 1.0f},     // 23 player 2 picture: next
    {240, 220, 48, 48, 84, nullptr, 320, 320, 1.0f},     // 24 player 1 board: previous
    {400, 220, 48, 48, 84, nullptr, 320, 320, 1.0f},     // 25 player 1 board: next
    {240, 220, 48, 48, 84, nullptr, 320, 320, 1.0f},     // 26 player 2 board: previous
    {400, 220, 48, 48, 84, nullptr, 320, 320, 1.0f},     // 27 player 2 board: next
    {370, 250, 32, 32, 67, nullptr, 320, 320, 1.0f},     // 28 player 1 name tag, no action
    {270, 250, 32, 32, 67, nullptr, 320, 320, 1.0f},     // 29 player 2 name tag, no action
    {352, 350, 64, 64, 79, T(46), 320, 320, 1.0f},       // 30 on to the difficulty
    // 31 to 60: the language flags
    FLAG(0), FLAG(1), FLAG(2), FLAG(3), FLAG(4), FLAG(5), FLAG(6), FLAG(7), FLAG(8), FLAG(9),
    FLAG(10), FLAG(11), FLAG(12), FLAG(13), FLAG(14), FLAG(15), FLAG(16), FLAG(17), FLAG(18), FLAG(19),
    FLAG(20), FLAG(21), FLAG(22), FLAG(23), FLAG(24), FLAG(25), FLAG(26), FLAG(27), FLAG(28), FLAG(29),
    BLANK_PAGE_BUTTON,                                   // 61 in no list
    {320, 240, 0, 0, 69, T(49), 320, 350, 1.0f},         // 62 quit page: yes
    {320, 240, 0, 0, 78, T(50), 320, 350, 1.0f},         // 63 quit page: no
    {320, 240, 0, 0, 78, T(45), 320, 320, 1.0f},         // 64 every page: close
    {320, 240, 0, 0, 79, T(51), 320, 320, 1.0f},         // 65 help and thanks: next
    BLANK_PAGE_BUTTON,                                   // 66 in no list
    {320, 240, 0, 0, 85, nullptr, 320, 320, 1.0f},       // 67 charity: donation page
    {320, 240, 0, 0, 83, nullptr, 320, 320, 1.0f},       // 68 charity: the game's page
    {320, 240, 0, 0, 71, nullptr, 320, 320, 1.0f},       // 69 charity: home page
    BLANK_PAGE_BUTTON,                                   // 70 in no list
    // 71 to 76: the options page's check bubbles (texture 67 off, 86 on)
    BLANK_PAGE_BUTTON, BLANK_PAGE_BUTTON, BLANK_PAGE_BUTTON,
    BLANK_PAGE_BUTTON, BLANK_PAGE_BUTTON, BLANK_PAGE_BUTTON,
};

#undef T
#undef FLAG
#undef BLANK_PAGE_BUTTON

const int32_t gMainMenuTemplate[8] = {1, 2, 3, 4, 5, 6, 7, 0};
int32_t gMainMenuButtons[kMainMenuListSize] = {1, 2, 3, 4, 5, 6, 7, 0};

const int32_t gNewOrContinueButtons[] = {13, 14, 11, 2, 3, 4, 5, 6, 7, 0};
const int32_t gPlayerCountButtons[] = {9, 10, 11, 2, 3, 4, 5, 6, 7, 0};
const int32_t gCustomiseOneButtons[] = {30, 20, 21, 24, 25, 28, 11, 2, 3, 4, 5, 6, 7, 0};
const int32_t gCustomiseTwoButtons[] = {30, 20, 21, 24, 25, 28, 22, 23, 26, 27, 29,
                                        11, 2, 3, 4, 5, 6, 7, 0};
const int32_t gDifficultyButtons[] = {17, 18, 19, 11, 0};
const int32_t gPauseButtons[] = {12, 2, 3, 4, 5, 6, 7, 9, 10, 0};
const int32_t gYouWinButtons[] = {12, 0};

const int32_t gCharityPageButtons[] = {64, 67, 69, 68, 0};
const int32_t gHelpPageButtons[] = {65, 64, 0};
const int32_t gThanksPageButtons[] = {65, 64, 0};
const int32_t gOptionsPageButtons[] = {64, 71, 72, 73, 74, 75, 76, 0};
const int32_t gFortunePageButtons[] = {64, 0};
const int32_t gQuitPageButtons[] = {62, 63, 0};

void RebuildMainMenuButtons(int languageCount)
{
    if (languageCount < 0)
        languageCount = 0;
    if (languageCount > kMaxLanguages)
        languageCount = kMaxLanguages;
    int n = 0;
    for (; gMainMenuTemplate[n] != 0; n++)
        gMainMenuButtons[n] = gMainMenuTemplate[n];
    for (int k = 0; k < languageCount; k++)
        gMainMenuButtons[n++] = kFirstFlagButton + k;
    gMainMenuButtons[n] = 0;
}

void MenuWindowSize(int* width, int* height)
{
    if (glutGet(GLUT_INIT_STATE)) {
        *width = glutGet(GLUT_WINDOW_WIDTH);
        *height = glutGet(GLUT_WINDOW_HEIGHT);
    } else {
        *width = gWindowSize[0];
        *height = gWindowSize[1];
    }
}

void MouseToMenuSpace(int mouseX, int mouseY, int width, int height, float* outX, float* outY)
{
    // A minimised window reports a size of 0; keep the mapping finite.
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    *outX = (float)mouseX / ((float)width / 640.0f);
    *outY = (float)mouseY / ((float)height / 480.0f);
}

int32_t HitTestList(const int32_t* list, float x, float y)
{
    if (!list)
        return 0;
    for (const int32_t* id = list; *id != 0; id++) {
        if (*id < 0 || *id >= kButtonCount)
            continue;
        const Button& b = gButtons[*id];
        float halfWidth = (float)b.width * b.hoverScale / 2.0f;
        float halfHeight = (float)b.height * b.hoverScale / 2.0f;
        if ((float)b.x - halfWidth <= x && x <= (float)b.x + halfWidth && (float)b.y - halfHeight <= y &&
            y <= (float)b.y + halfHeight)
            return *id;
    }
    return 0;
}
