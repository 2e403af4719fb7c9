// The menu: its screens, buttons and overlay pages.
// TEMPORARY stand-in of the Menu record, kept only until the menu branch's
// record is merged (then that version of this file replaces this one).
#pragma once

#include <cstdint>

struct Button {
    int32_t x, y;
    int32_t width, height;
    int32_t texture;
    const char* caption;
    int32_t captionX, captionY;
    float hoverScale;
};

struct MenuScreenSlot {
    const char* imageName;
    int32_t textureId;
    const int32_t* buttons;
};

enum { kButtonCount = 77 };

class Menu {
public:
    Menu();

    void Click(int x, int y);
    void Hover(int x, int y);

    void Draw();
    void DrawButton(int id, bool mirrored);
    void AnimateButtonSize(int id, float targetWidth, float targetHeight, float speed);
    void AnimateButtonPosition(int id, float targetX, float targetY, float speed);
    void DrawPlayerPreview(int index, float x, float y, float scale);
    void DrawCenterImage(float x, float y, float halfWidth, float halfHeight);
    void DrawBackground();
    void DrawPage();
    void DrawHelpPage(const struct HelpElement* layout);
    void UpdateTitleSequence();
    void AdvanceTitleScreen();
    void UpdatePageFade();
    void UpdateSparkles();
    void DrawSparkles();

    int32_t screen = 0;
    int32_t hoveredButton = 0;
    MenuScreenSlot slots[12];
    float wobbleX = 0, wobbleY = 0, imageScale = 0;
    float cornerRates[4] = {1.0f, 1.2f, 1.4f, 1.6f};
    float cornerPhases[4] = {0, 0, 0, 0};
};

extern Menu* gMenu;
extern Button gButtons[kButtonCount];
extern int32_t gMenuPage;
extern int32_t gHelpPageIndex;
extern int32_t gThanksPageIndex;
extern int32_t gFortuneIndex;
extern const char* gFortunes[15];
extern float gPreviewSpin[2];
