// What a mouse press on the menus, the overlay pages and the pause screen
// does: screen changes, pages, options, languages, web pages, the game start.
#include "menu.h"

#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "game_mode.h"
#include "help_pages.h"
#include "hud_graph.h"
#include "language.h"
#include "level_records.h"
#include "save_games.h"
#include "options.h"
#include "picture_catalogue.h"
#include "platform/platform.h"
#include "player.h"
#include "random.h"
#include "sound.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"

#include <cstdio>

// The charity's pages and the game's page on its site.
const char* const gWebLinks[3] = {
    "http://www.example.org/donate",
    "http://www.example.org/",
    "http://www.example.org/kipsgame",
};
int32_t gHelpPageIndex = 0;
int32_t gThanksPageIndex = 0;
int32_t gFortuneIndex = -1;
const char* const gFortunes[kFortuneCount + 1] = {
    gTextLines[1], gTextLines[2],  gTextLines[3],  gTextLines[4],  gTextLines[5],
    gTextLines[6], gTextLines[7],  gTextLines[8],  gTextLines[9],  gTextLines[10],
    gTextLines[11], gTextLines[12], gTextLines[13], gTextLines[14], nullptr,
};
float gPreviewSpin[2] = {900.0f, 900.0f};

static const int32_t kThanksPageCount = 4;

// The option byte that check bubble 71 + k stands for.
static uint8_t* OptionOfBubble(int k)
{
    uint8_t* const options[6] = {&gOptionLaunchInWindow, &gOptionMipMap, &gOptionSoundEffectsOn,
                                 &gOptionVoicesOn, &gOptionWaves, &gOptionAutoSave};
    return options[k];
}

// The options page opens showing the current options.
static void ShowOptionsOnBubbles()
{
    for (int k = 0; k < 6; k++)
        gButtons[kFirstOptionButton + k].texture = *OptionOfBubble(k) ? kTextureOptionOn : kTextureOptionOff;
}

// Closing the options page applies the bubbles; files and textures are
// touched only for options that changed.
static void ApplyOptionBubbles()
{
    bool changed = false;
    bool mipMapChanged = false;
    for (int k = 0; k < 6; k++) {
        uint8_t on = gButtons[kFirstOptionButton + k].texture == kTextureOptionOn ? 1 : 0;
        uint8_t* option = OptionOfBubble(k);
        if (on != *option) {
            *option = on;
            changed = true;
            if (option == &gOptionMipMap)
                mipMapChanged = true;
        }
    }
    if (changed)
        WriteOptions();
    if (mipMapChanged) {
        ReloadAllTextures();
        if (gTextRenderer)
            gTextRenderer->LoadDefaultFont();
    }
}

static void ClickLanguageFlag(int32_t b)
{
    ScanLanguages();
    SelectLanguage(b - kFirstFlagButton);
    TakeLanguageChanged();
    const char* name = CurrentLanguageName();
    if (name)
        snprintf(gOptionLanguage, sizeof gOptionLanguage, "%s", name);
    WriteOptions();
}

static void ClickOnPage(int32_t b)
{
    switch (gMenuPage) {
    case PageCharity:
        if (b == 64)
            gMenuPage = PageNone;
        else if (b == 67)
            OpenUrl(gWebLinks[0]);
        else if (b == 68)
            OpenUrl(gWebLinks[2]);
        else if (b == 69)
            OpenUrl(gWebLinks[1]);
        break;
    case PageHelp:
        if (b == 64) {
            gMenuPage = PageNone;
            gHelpPageIndex = 0;
        } else if (b == 65) {
            gHelpPageIndex++;
            // After the last layout the page closes.
            if (gHelpPageIndex < 0 || gHelpPageIndex >= kHelpLayoutCount || !gHelpLayouts[gHelpPageIndex]) {
                gMenuPage = PageNone;
                gHelpPageIndex = 0;
            }
        }
        break;
    case PageThanks:
        if (b == 64) {
            gMenuPage = PageNone;
        } else if (b == 65) {
            gThanksPageIndex++;
            if (gThanksPageIndex < 0 || gThanksPageIndex >= kThanksPageCount)
                gThanksPageIndex = 0;
        }
        break;
    case PageOptions:
        if (b >= kFirstOptionButton && b <= kLastOptionButton) {
            Button& bubble = gButtons[b];
            bubble.texture = bubble.texture == kTextureOptionOff ? kTextureOptionOn : kTextureOptionOff;
        } else if (b == 64) {
            gMenuPage = PageNone;
            ApplyOptionBubbles();
        }
        break;
    case PageFortune:
        if (b == 64)
            gMenuPage = PageNone;
        break;
    case PageQuit:
        if (b == 62)
            gQuitRequested = 1;
        else if (b == 63)
            gMenuPage = PageNone;
        break;
    default:
        break;
    }
}

// Steps a catalogue index by delta (-1 or +1), wrapping at both ends.
static int32_t StepIndex(int32_t index, int32_t delta, int32_t count)
{
    index += delta;
    if (index < 0)
        index = count - 1;
    if (index >= count)
        index = 0;
    return index;
}

// Picture arrows 20 to 23 and board arrows 24 to 27.
static void ClickPictureArrow(int32_t b)
{
    bool board = b >= 24;
    int32_t arrow = b - (board ? 24 : 20); // 0, 1 player 1; 2, 3 player 2
    int p = arrow / 2;
    int32_t delta = (arrow % 2) ? 1 : -1;
    gPreviewSpin[p] = 900.0f * (float)delta; // board arrows spin the preview the same way
    Player* player = p == 0 ? gPlayer1 : gPlayer2;
    if (!player || player->index < 0 || player->index > 1)
        return;
    if (!board) {
        if (gNumPlayerImages <= 0)
            return;
        player->imageIndex = StepIndex(player->imageIndex, delta, gNumPlayerImages);
        const CharacterImage* image = gPlayerImages[player->imageIndex];
        SetCatalogueTexture(4 + player->index, image->baseName);
        snprintf(player->name, sizeof player->name, "%s", image->displayName);
    } else {
        if (gNumBoardImages <= 0)
            return;
        player->boardIndex = StepIndex(player->boardIndex, delta, gNumBoardImages);
        SetCatalogueTexture(6 + player->index, gBoardImages[player->boardIndex]->baseName);
    }
}

static void ClickMenuScreen(Menu* menu, int32_t b)
{
    switch (b) {
    case 1:
        menu->screen = (gSaveGames.slots[0].players > 0 && gOptionAutoSave) ? ScreenNewOrContinue : ScreenPlayerCount;
        PlaySoundId(21, 0.8f, 1.0f);
        PlaySoundId(38, 0.8f, 1.0f);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
        menu->OpenPage(b);
        break;
    case 5:
        menu->OpenPage(PageOptions);
        ShowOptionsOnBubbles();
        break;
    case 9:
        gNumPlayers = 1;
        menu->ScanCharacterImages();
        menu->screen = ScreenCustomiseOne;
        break;
    case 10:
        gNumPlayers = 2;
        menu->ScanCharacterImages();
        menu->screen = ScreenCustomiseTwo;
        break;
    case 11:
        menu->screen = ScreenMain;
        break;
    case 13:
        menu->screen = ScreenPlayerCount;
        break;
    case 14:
        RestoreGameFromSlot();
        break;
    case 17:
    case 18:
    case 19:
        gDifficulty = b - 17;
        menu->StartGame();
        StoreGameInSlot();
        WriteSaveGames();
        break;
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
        ClickPictureArrow(b);
        break;
    case 30:
        menu->screen = ScreenDifficulty;
        break;
    default:
        break;
    }
}

// A rider brought into a game, at its start or by the pause screen's
// two-players button: at the origin, at rest, upright and off the ramps, so
// that nothing of an earlier flight or ride stays, with its trail refilled.
// An upright rider keeps its frame as it is; a tilted one is stood up on its
// heading (heading 0 when it points straight up or down).
static void StartRider(Player* player)
{
    const Vec3* up = player->body.Up();
    const Vec3* forward = player->body.Forward();
    bool upright = up->z > 0.99999f && forward->z < 1e-5f && forward->z > -1e-5f;
    if (!upright) {
        float heading = 0.0f;
        if (forward->x * forward->x + forward->y * forward->y > 1e-6f)
            heading = ArcTan2Deg(-forward->x, forward->y);
        Mat4FromEuler(&player->body, heading, 0.0f, 0.0f);
    }
    const Vec3 origin{0.0f, 0.0f, 0.0f};
    Mat4SetColumn(&player->body, 3, &origin);
    player->velocity = origin;
    Mat4Copy(&player->previous, &player->body);
    Mat4Copy(&player->draw, &player->body);
    player->trailHead = -1;
    player->flags &= ~(uint32_t)PlayerOnRamp;
}

// Leaving for the menus (the pause screen's quit button). A level whose
// shield was taken is won already: its countdown is settled here as the
// level end would settle it (a seventh shield shows the you-win screen), and
// not left to end the abandoned level behind the menus (and throw the player
// into the hub). The pause's time scale must not slow the menus either.
static void LeaveGame(Menu* menu)
{
    gGameMode = 0;
    menu->screen = ScreenMain;
    if (gLevelCountdown > 0.0f && StoreCompletedLevel())
        menu->screen = ScreenYouWin;
    gLevelCountdown = 0.0f;
    gTimeScale = 1.0f;
}

static void ClickPauseScreen(Menu* menu, int32_t b)
{
    switch (b) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        menu->OpenPage(b);
        if (b == PageOptions)
            ShowOptionsOnBubbles();
        break;
    case 7:
        LeaveGame(menu);
        break;
    case 9:
        if (gNumPlayers == 2) {
            gNumPlayers = 1;
            gPlayers = gPlayer1;
            if (gPlayer1)
                gPlayer1->next = nullptr;
            if (gPlayer2)
                gPlayer2->next = nullptr;
        }
        break;
    case 10:
        if (gNumPlayers == 1 && gPlayer1 && gPlayer2) {
            gNumPlayers = 2;
            gPlayers = gPlayer1;
            gPlayer1->next = gPlayer2;
            gPlayer2->next = nullptr;
        }
        if (gPlayer2) {
            gPlayer2->flags |= PlayerActive;
            StartRider(gPlayer2);
        }
        break;
    case 12:
        gPaused = 0;
        break;
    default:
        break;
    }
}

void Menu::Click(int mouseX, int mouseY)
{
    hoveredButton = HitTestButtons(MenuScreenButtons(this), mouseX, mouseY);
    int32_t b = hoveredButton;
    if (b != 0) {
        float f = RandomFraction();
        PlaySoundId(7, 1.0f, 0.7f + 0.5f * f);
    }
    if (b >= kFirstFlagButton && b <= kLastFlagButton) {
        ClickLanguageFlag(b);
        return;
    }
    if (gMenuPage != PageNone) {
        ClickOnPage(b);
        return;
    }
    switch (screen) {
    case ScreenSplash:
        if (gTitleStage < 8) {
            gTitleTimer = 0.0f;
            gTitleStage = 8;
        }
        break;
    case ScreenTitle:
        AdvanceTitleScreen();
        break;
    case ScreenMain:
    case ScreenNewOrContinue:
    case ScreenPlayerCount:
    case ScreenCustomiseOne:
    case ScreenCustomiseTwo:
    case ScreenDifficulty:
        ClickMenuScreen(this, b);
        break;
    case ScreenPause:
        ClickPauseScreen(this, b);
        break;
    case ScreenYouWin:
        if (b == 12) {
            screen = ScreenMain;
        } else {
            float f = RandomFraction();
            SpawnSparkle((float)mouseX, (float)mouseY, 50.0f + 50.0f * f);
        }
        break;
    default:
        break;
    }
}

void Menu::StartGame()
{
    if (gGameMode != 0)
        return;
    // Nothing of a game left from the pause screen carries over: no
    // countdown of its level, no pause time scale.
    gLevelCountdown = 0.0f;
    gTimeScale = 1.0f;
    if (gField) {
        gField->Clear();
        RestartCellGraph();
    }
    ResetLevelRecords();
    gPlayers = gPlayer1;
    if (gPlayer2)
        gPlayer2->next = nullptr;
    if (gPlayer1)
        gPlayer1->next = gNumPlayers == 2 ? gPlayer2 : nullptr;
    for (ShieldSlot& shield : gShields) {
        shield.texture = 10;
        shield.collected = 0;
    }
    for (Player* p = gPlayers; p; p = p->next) {
        if (p->index < gNumPlayers)
            p->flags |= PlayerActive;
        else
            p->flags &= ~(uint32_t)PlayerActive;
        StartRider(p);
    }
    gGameMode = 1;
}

void Menu::OpenPage(int32_t page)
{
    gMenuPage = page;
    gCaptionTimer = 0.0f;
    if (page != PageFortune)
        return;
    if (gFortuneIndex < 0) {
        float f = RandomFraction();
        gFortuneIndex = (int32_t)(10.0f * f);
    }
    gTypewriterCount = -3;
    gFortuneIndex++;
    if (gFortuneIndex > kFortuneCount || !gFortunes[gFortuneIndex])
        gFortuneIndex = 0;
}

void OpenUrl(const char* address)
{
    if (address)
        PlatformOpenUrl(address);
}
