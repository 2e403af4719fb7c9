// Menu clicks: pages and their buttons, options, languages, the picture
// arrows, the screens' links, the pause screen and the game start.
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "language.h"
#include "level_records.h"
#include "menu.h"
#include "options.h"
#include "picture_catalogue.h"
#include "player.h"
#include "save_games.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, std::string>> sTextures;

void RecordTexture(int id, const char* name)
{
    sTextures.emplace_back(id, name);
}

void EmptyFolder(const char*, const char*, void (*)(const char*, void*), void*)
{
}

class Clicks : public GameStateTest {
protected:
    void SetUp() override
    {
        SetCatalogueTextureSetter(RecordTexture);
        SetCatalogueFolderLister(EmptyFolder);
        one = new Player; // index 0
        two = new Player; // index 1
        one->index = 0;
        two->index = 1;
        gPlayer1 = one;
        gPlayer2 = two;
        menu = new Menu;
        gMenu = menu;
        sTextures.clear();
    }
    // A one-player level on its pause screen.
    void PauseAOnePlayerLevel()
    {
        gGameMode = 3;
        gPaused = 1;
        menu->screen = ScreenPause;
        gNumPlayers = 1;
        gPlayers = one;
        one->next = nullptr;
    }
    void TearDown() override
    {
        gMenu = nullptr;
        delete menu;
        gPlayer1 = gPlayer2 = nullptr;
        delete two;
        delete one;
        gMenuPage = 0;
        ClearCharacterImages();
        SetCatalogueTextureSetter(nullptr);
        SetCatalogueFolderLister(nullptr);
    }
    // Puts a button where the test wants it (page buttons start at size 0).
    static void Place(int id, int x, int y, int size)
    {
        gButtons[id].x = x;
        gButtons[id].y = y;
        gButtons[id].width = gButtons[id].height = size;
    }
    void Press(int id) { menu->Click(gButtons[id].x, gButtons[id].y); }

    TempDir folder{true}; // options.txt is written here
    Player* one = nullptr;
    Player* two = nullptr;
    Menu* menu = nullptr;
};

TEST_F(Clicks, OptionsPageOpenedAndClosedWritesNothing)
{
    for (int screen : {ScreenMain, ScreenPause}) {
        SCOPED_TRACE(screen);
        menu->screen = screen;
        gOptionWaves = 1;
        gOptionAutoSave = 0;
        Press(5);
        ASSERT_EQ(gMenuPage, PageOptions);
        // The bubbles show the options.
        EXPECT_EQ(gButtons[75].texture, 86);
        EXPECT_EQ(gButtons[76].texture, 67);
        Place(64, 320, 440, 96);
        Press(64);
        EXPECT_EQ(gMenuPage, 0);
        EXPECT_FALSE(FileExists(folder.file("options.txt")));
        EXPECT_EQ(gOptionWaves, 1);
        EXPECT_EQ(gOptionAutoSave, 0);
    }
}

TEST_F(Clicks, ToggledBubbleIsAppliedAndWrittenOnClose)
{
    menu->screen = ScreenMain;
    gOptionWaves = 1;
    Press(5); // (536, 240) at load
    ASSERT_EQ(gMenuPage, PageOptions);
    Place(75, 200, 300, 48);
    Place(64, 320, 440, 96);
    Press(75);
    EXPECT_EQ(gButtons[75].texture, 67);
    Press(75);
    Press(75);
    EXPECT_EQ(gButtons[75].texture, 67);
    EXPECT_EQ(gOptionWaves, 1); // nothing applied while the page is open
    Press(64);
    EXPECT_EQ(gOptionWaves, 0);
    std::string written = ReadWholeFile(folder.file("options.txt"));
    EXPECT_NE(written.find("gOptionWaves = 0\n"), std::string::npos);
    // A bubble with any other texture counts as off, and a click makes it off.
    gButtons[76].texture = 5;
    Press(5);
    gButtons[76].texture = 5;
    Place(76, 100, 300, 48);
    Press(76);
    EXPECT_EQ(gButtons[76].texture, 67);
}

TEST_F(Clicks, QualityBubbleReloadsThePicturesOnClose)
{
    menu->screen = ScreenMain;
    gOptionMipMap = 0;
    Press(5);
    Place(72, 200, 150, 48);
    Place(64, 320, 440, 96);
    Press(72);
    EXPECT_EQ(gButtons[72].texture, 86);
    testing::internal::CaptureStdout();
    Press(64); // every texture is loaded again (no pictures here: each says so)
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gOptionMipMap, 1);
    EXPECT_NE(ReadWholeFile(folder.file("options.txt")).find("gOptionMipMap = 1\n"), std::string::npos);
    EXPECT_FALSE(out.empty());
}

TEST_F(Clicks, HelpPageNextAndBack)
{
    menu->screen = ScreenMain;
    Press(3);
    ASSERT_EQ(gMenuPage, PageHelp);
    Place(65, 440, 340, 64);
    Place(64, 320, 440, 96);
    Press(65);
    Press(65);
    EXPECT_EQ(gHelpPageIndex, 2);
    Press(64); // closed from the third layout
    EXPECT_EQ(gMenuPage, 0);
    EXPECT_EQ(gHelpPageIndex, 0);
    Press(3);
    EXPECT_EQ(gHelpPageIndex, 0);
    for (int i = 0; i < 6; i++)
        Press(65);
    EXPECT_EQ(gHelpPageIndex, 6);
    EXPECT_EQ(gMenuPage, PageHelp);
    Press(65); // past the seventh layout
    EXPECT_EQ(gMenuPage, 0);
    EXPECT_EQ(gHelpPageIndex, 0);
}

TEST_F(Clicks, ThanksPageWrapsAndReopensWhereItWas)
{
    menu->screen = ScreenMain;
    Press(4);
    ASSERT_EQ(gMenuPage, PageThanks);
    Place(65, 440, 440, 64);
    Place(64, 320, 440, 96);
    Press(65);
    EXPECT_EQ(gThanksPageIndex, 1);
    Press(64);
    Press(4);
    EXPECT_EQ(gThanksPageIndex, 1);
    Press(65);
    Press(65);
    Press(65); // the fourth next
    EXPECT_EQ(gThanksPageIndex, 0);
}

TEST_F(Clicks, WhileAPageIsOpenOnlyItsButtonsAct)
{
    menu->screen = ScreenMain;
    Press(6);
    ASSERT_EQ(gMenuPage, PageFortune);
    Press(7); // the quit button behind the page
    EXPECT_EQ(gMenuPage, PageFortune);
    menu->Click(5, 5); // nothing there
    EXPECT_EQ(gMenuPage, PageFortune);
    EXPECT_EQ(menu->screen, ScreenMain);
}

TEST_F(Clicks, QuitPage)
{
    menu->screen = ScreenMain;
    Press(7);
    ASSERT_EQ(gMenuPage, PageQuit);
    Place(62, 320, 270, 128);
    Place(63, 220, 270, 64);
    Press(63);
    EXPECT_EQ(gMenuPage, 0);
    EXPECT_EQ(gQuitRequested, 0);
    Press(7);
    Press(62);
    EXPECT_EQ(gQuitRequested, 1);
}

TEST_F(Clicks, CharityLinksOpenTheirPagesAndKeepThePage)
{
    setenv("KIPS_NO_BROWSER", "1", 1);
    menu->screen = ScreenMain;
    Press(2);
    ASSERT_EQ(gMenuPage, PageCharity);
    Place(67, 320, 320, 96);
    Place(69, 200, 320, 64);
    Place(68, 440, 320, 64);
    Place(64, 320, 440, 64);
    testing::internal::CaptureStdout();
    Press(67);
    Press(69);
    Press(68);
    std::string out = testing::internal::GetCapturedStdout();
    std::string opened;
    for (size_t at = out.find("open web page: "); at != std::string::npos;
         at = out.find("open web page: ", at + 1))
        opened += out.substr(at, out.find('\n', at) + 1 - at);
    // Donation, charity home, the game's page: in the order clicked.
    EXPECT_EQ(opened, std::string("open web page: ") + gWebLinks[0] + "\nopen web page: " + gWebLinks[1] +
                          "\nopen web page: " + gWebLinks[2] + "\n");
    EXPECT_EQ(gMenuPage, PageCharity);
    Press(64);
    EXPECT_EQ(gMenuPage, 0);
}

TEST_F(Clicks, FortunesInTurn)
{
    menu->screen = ScreenMain;
    Press(6);
    int first = gFortuneIndex;
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 10);
    EXPECT_EQ(gTypewriterCount, -3);
    EXPECT_EQ(gCaptionTimer, 0.0f);
    int expected = first;
    for (int i = 0; i < 20; i++) {
        gMenuPage = 0;
        gTypewriterCount = 9;
        Press(6);
        expected = expected + 1 > 13 ? 0 : expected + 1; // after entry 13, entry 0
        EXPECT_EQ(gFortuneIndex, expected);
        EXPECT_EQ(gTypewriterCount, -3);
        EXPECT_NE(gFortunes[gFortuneIndex], nullptr);
    }
}

TEST_F(Clicks, PlayLeadsToContinueOnlyWithAutoSave)
{
    struct Case {
        int savedPlayers;
        uint8_t autoSave;
        int expected;
    };
    const Case cases[] = {
        {0, 0, ScreenPlayerCount},
        {0, 1, ScreenPlayerCount},
        {1, 0, ScreenPlayerCount}, // a saved game, but auto-save is off
        {2, 1, ScreenNewOrContinue},
    };
    for (const Case& c : cases) {
        menu->screen = ScreenMain;
        gSaveGames.slots[0].players = c.savedPlayers;
        gOptionAutoSave = c.autoSave;
        Press(1);
        EXPECT_EQ(menu->screen, c.expected) << c.savedPlayers << " " << (int)c.autoSave;
    }
}

TEST_F(Clicks, ContinueRestoresTheSavedGame)
{
    SaveSlot& slot = gSaveGames.slots[0];
    slot.players = 2;
    slot.diff = 1;
    snprintf(slot.pName1, sizeof slot.pName1, "%s", "player_Lorivanne");
    snprintf(slot.pName2, sizeof slot.pName2, "%s", "player_Kip");
    snprintf(slot.bName1, sizeof slot.bName1, "%s", "board_Jet_2");
    snprintf(slot.bName2, sizeof slot.bName2, "%s", "board_Jet_1");
    snprintf(slot.shields, sizeof slot.shields, "%s", "3100000");
    gNumPlayers = 1;
    menu->screen = ScreenNewOrContinue;
    Place(14, 240, 270, 48); // its place on this screen; at load it lies under 13
    Press(14);
    EXPECT_EQ(gGameMode, 1);
    EXPECT_EQ(gNumPlayers, 2);
    EXPECT_EQ(gDifficulty, 1);
    EXPECT_STREQ(one->name, "Lorivanne");
    EXPECT_EQ(two->imageIndex, 0);
    EXPECT_EQ(gShields[0].texture, 13);
    EXPECT_TRUE(gLevelRecords[2].completed);
    EXPECT_TRUE(gLevelRecords[0].completed);
    EXPECT_FALSE(gLevelRecords[1].completed);
    gGameMode = 0;
}

TEST_F(Clicks, ScreenLinks)
{
    struct Step {
        int screen, button, expected;
    };
    const Step steps[] = {
        {ScreenNewOrContinue, 13, ScreenPlayerCount}, {ScreenNewOrContinue, 11, ScreenMain},
        {ScreenPlayerCount, 11, ScreenMain},          {ScreenCustomiseOne, 30, ScreenDifficulty},
        {ScreenCustomiseTwo, 28, ScreenCustomiseTwo},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        menu->screen = s.screen;
        Press(s.button);
        EXPECT_EQ(menu->screen, s.expected);
    }
}

TEST_F(Clicks, PlayerCountRescansAndPicksTheCustomiseScreen)
{
    menu->screen = ScreenPlayerCount;
    one->imageIndex = 9;
    Press(10);
    EXPECT_EQ(gNumPlayers, 2);
    EXPECT_EQ(menu->screen, ScreenCustomiseTwo);
    EXPECT_EQ(one->imageIndex, 0);
    menu->screen = ScreenPlayerCount;
    Press(9);
    EXPECT_EQ(gNumPlayers, 1);
    EXPECT_EQ(menu->screen, ScreenCustomiseOne);
}

TEST_F(Clicks, PictureArrowsWrapAndNameThePlayer)
{
    AddPlayerImage("player_Amy_Lee.jpg"); // three pictures
    menu->screen = ScreenCustomiseTwo;
    one->imageIndex = 0;
    sTextures.clear();
    Place(20, 100, 140, 48);
    Press(20); // previous on entry 0
    EXPECT_EQ(one->imageIndex, 2);
    EXPECT_STREQ(one->name, "Amy Lee");
    EXPECT_FLOAT_EQ(gPreviewSpin[0], -900.0f);
    Place(21, 200, 140, 48);
    Press(21);
    EXPECT_EQ(one->imageIndex, 0);
    EXPECT_FLOAT_EQ(gPreviewSpin[0], 900.0f);
    // Player 2's board, next past the last.
    two->boardIndex = 1;
    Place(27, 500, 220, 48);
    Press(27);
    EXPECT_EQ(two->boardIndex, 0);
    EXPECT_STREQ(two->name, "Lorivanne"); // the board leaves the name alone
    const std::vector<std::pair<int, std::string>> expected = {
        {4, "player_Amy_Lee"}, {4, "player_Kip"}, {7, "board_Jet_1"}};
    EXPECT_EQ(sTextures, expected);
}

TEST_F(Clicks, PictureArrowsWithEmptyCataloguesOnlySpin)
{
    ClearCharacterImages();
    menu->screen = ScreenCustomiseTwo;
    one->imageIndex = 0;
    Place(23, 500, 140, 48);
    Press(23);
    EXPECT_FLOAT_EQ(gPreviewSpin[1], 900.0f);
    Place(22, 450, 300, 48);
    Press(22);
    EXPECT_FLOAT_EQ(gPreviewSpin[1], -900.0f);
    Place(24, 100, 220, 48);
    Press(24);
    EXPECT_EQ(one->boardIndex, 0);
    EXPECT_TRUE(sTextures.empty());
}

TEST_F(Clicks, DifficultyStartsTheIntroOnScreenNine)
{
    menu->screen = ScreenDifficulty;
    gNumPlayers = 2;
    gShields[3] = {14, 1};
    gLevelRecords[2].completed = 1;
    gLevelRecords[4].entryNumber = 3;
    Mat4Translation(&two->body, 5.0f, 6.0f, 0.0f);
    two->velocity = Vec3{3.0f, 0.0f, 0.0f};
    two->trailHead = 7;
    Press(19); // hard
    EXPECT_EQ(gDifficulty, 2);
    EXPECT_EQ(gGameMode, 1);
    EXPECT_EQ(menu->screen, ScreenDifficulty);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(gLevelRecords[i].portalTexture, 11 + i);
        EXPECT_EQ(gLevelRecords[i].bossType, i);
        EXPECT_EQ(gLevelRecords[i].difficulty, 2);
        EXPECT_EQ(gLevelRecords[i].entryNumber, -1);
        EXPECT_EQ(gLevelRecords[i].completed, 0);
        EXPECT_EQ(gShields[i].texture, 10);
        EXPECT_EQ(gShields[i].collected, 0);
    }
    EXPECT_EQ(gPlayers, one);
    EXPECT_EQ(one->next, two);
    EXPECT_EQ(two->next, nullptr);
    EXPECT_TRUE(two->flags & PlayerActive);
    EXPECT_FLOAT_EQ(two->body.m[12], 0.0f);
    EXPECT_FLOAT_EQ(two->body.m[13], 0.0f);
    EXPECT_FLOAT_EQ(two->velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(two->previous.m[12], 0.0f);
    EXPECT_EQ(two->trailHead, -1);
    gGameMode = 0;
}

TEST_F(Clicks, StartGameOnlyFromTheMenus)
{
    gGameMode = 2;
    gShields[0] = {11, 1};
    menu->StartGame();
    EXPECT_EQ(gGameMode, 2);
    EXPECT_EQ(gShields[0].collected, 1);
    // One player: player 2 leaves the list.
    gGameMode = 0;
    gNumPlayers = 1;
    menu->StartGame();
    EXPECT_EQ(gPlayers, one);
    EXPECT_EQ(one->next, nullptr);
    EXPECT_TRUE(one->flags & PlayerActive);
    gGameMode = 0;
}

TEST_F(Clicks, PauseScreen)
{
    PauseAOnePlayerLevel();
    Mat4Translation(&two->body, 40.0f, -3.0f, 0.0f);
    two->velocity = Vec3{10.0f, 2.0f, 0.0f};
    two->flags = 0;
    Place(10, 320, 310, 64);
    Press(10);
    EXPECT_EQ(gNumPlayers, 2);
    EXPECT_EQ(one->next, two);
    EXPECT_EQ(two->next, nullptr);
    EXPECT_TRUE(two->flags & PlayerActive);
    EXPECT_FLOAT_EQ(two->body.m[12], 0.0f);
    EXPECT_FLOAT_EQ(two->velocity.x, 0.0f);
    EXPECT_EQ(two->trailHead, -1);

    Place(10, 0, 0, 0);
    Place(9, 320, 310, 64);
    Press(9);
    EXPECT_EQ(gNumPlayers, 1);
    EXPECT_EQ(gPlayers, one);
    EXPECT_EQ(one->next, nullptr);

    Press(12); // resume: (320, 190) on the pause screen in play; here at load
    EXPECT_EQ(gPaused, 0);
    EXPECT_EQ(gGameMode, 3);

    gPaused = 1;
    Press(7); // leave for the main menu
    EXPECT_EQ(gGameMode, 0);
    EXPECT_EQ(menu->screen, ScreenMain);
}

// Player 2 as an earlier ride left it: tilted on a ramp, moving, its drawing
// frame elsewhere.
static void LeaveTiltedOnARamp(Player* p)
{
    Mat4FromEuler(&p->body, 60.0f, 20.0f, 10.0f);
    p->body.m[12] = 40.0f;
    p->body.m[13] = -3.0f;
    p->body.m[14] = 2.0f;
    Mat4Translation(&p->draw, 1.0f, 2.0f, 3.0f);
    p->velocity = Vec3{10.0f, 2.0f, 0.0f};
    p->flags = PlayerOnRamp;
    p->trailHead = 7;
}

TEST_F(Clicks, TwoPlayersOnThePauseScreenSetsPlayer2UpAsTheGameStartDoes)
{
    // At the game start.
    LeaveTiltedOnARamp(two);
    gGameMode = 0;
    gNumPlayers = 2;
    menu->StartGame();
    const Mat4 startedBody = two->body;
    const uint32_t startedFlags = two->flags;
    // On the pause screen of a one-player game.
    LeaveTiltedOnARamp(two);
    PauseAOnePlayerLevel();
    Place(10, 320, 310, 64);
    Press(10);
    ASSERT_EQ(one->next, two);
    for (int k = 0; k < 16; k++) {
        EXPECT_EQ(two->body.m[k], startedBody.m[k]) << k;
        EXPECT_EQ(two->draw.m[k], two->body.m[k]) << k;
        EXPECT_EQ(two->previous.m[k], two->body.m[k]) << k;
    }
    EXPECT_EQ(two->flags, startedFlags);
    EXPECT_EQ(two->flags & PlayerOnRamp, 0u);
    EXPECT_TRUE(two->flags & PlayerActive);
    EXPECT_EQ(two->trailHead, -1);
    EXPECT_EQ(Vec3Length(&two->velocity), 0.0f);
    // Upright at the origin on the heading it had: 60 degrees (to the
    // engine's arctangent series).
    EXPECT_NEAR(two->body.Up()->z, 1.0f, 1e-5f);
    EXPECT_NEAR(two->body.Forward()->x, -0.8660254f, 1e-3f);
    EXPECT_NEAR(two->body.Forward()->y, 0.5f, 1e-3f);
    EXPECT_EQ(two->body.m[12], 0.0f);
    EXPECT_EQ(two->body.m[14], 0.0f);
    gPaused = 0;
    gGameMode = 0;
}

// A game left from the pause screen, with the world running on behind the
// menus as the frame update runs it.
class LeaveGame : public Clicks {
protected:
    void SetUp() override
    {
        Clicks::SetUp();
        gMenuPage = 0;
        field = new CellField(200, 200);
        gField = field;
        gGameMode = 3;
        gPaused = 1;
        menu->screen = ScreenPause;
        gLevelCountdown = 0.0f;
        gTimeScale = 1.0f;
        gNumPlayers = 1;
        for (LevelRecord& level : gLevelRecords)
            level = LevelRecord{};
        Place(7, 320, 400, 64);
    }
    void TearDown() override
    {
        gField = nullptr;
        delete field;
        gGameMode = 0;
        gPaused = 0;
        gLevelCountdown = 0.0f;
        gTimeScale = 1.0f;
        Clicks::TearDown();
    }
    // Seconds of level steps' countdown at 20 frames a second.
    static void RunCountdown(float seconds)
    {
        for (int i = 0; i < (int)(seconds * 20.0f); i++) {
            gDt = 0.05f * gTimeScale;
            UpdateLevelCountdown();
        }
    }
    CellField* field = nullptr;
};

TEST_F(LeaveGame, TheLevelCompleteCountdownEndsWithTheGame)
{
    gLevelCountdown = 4.0f; // the shield was taken, then the game paused
    Press(7);
    EXPECT_EQ(gGameMode, 0);
    EXPECT_EQ(gLevelCountdown, 0.0f);
    // The won level is saved as the game is left (see below); behind the
    // menus the countdown ends nothing: no hub, no second save.
    ASSERT_TRUE(FileExists(folder.file("savegames.txt")));
    std::remove(folder.file("savegames.txt").c_str());
    RunCountdown(10.0f);
    EXPECT_EQ(gGameMode, 0);
    EXPECT_EQ(menu->screen, ScreenMain);
    EXPECT_FALSE(FileExists(folder.file("savegames.txt")));
    // A countdown left over from anywhere does not end the next game's first level.
    gLevelCountdown = 3.0f;
    menu->StartGame();
    EXPECT_EQ(gLevelCountdown, 0.0f);
    gGameMode = 3;
    RunCountdown(10.0f);
    EXPECT_EQ(gGameMode, 3);
}

// Level 2's shield (texture 13) was taken in a game whose slot 0 held no
// shield yet; `completed` more levels count as completed besides it.
static void WinLevelTwo(int completedBefore)
{
    SaveSlot& slot = gSaveGames.slots[0];
    slot.players = 1;
    snprintf(slot.shields, sizeof slot.shields, "%s", "0000000");
    for (int i = 0; i < kLevelCount; i++)
        gLevelRecords[i].completed = i == 2 || i < completedBefore;
    for (int i = 0; i < kShieldSlots; i++)
        gShields[i] = ShieldSlot{10, 0};
    gShields[0] = ShieldSlot{13, 1};
    gLevelCountdown = 4.0f;
}

TEST_F(LeaveGame, LeavingDuringTheCountdownKeepsTheWonLevel)
{
    gPlayers = one;
    one->next = nullptr;
    WinLevelTwo(0);
    Press(7);
    EXPECT_EQ(gGameMode, 0);
    EXPECT_EQ(menu->screen, ScreenMain); // the menus, not the hub
    RunCountdown(10.0f);
    EXPECT_EQ(gGameMode, 0);
    EXPECT_EQ(menu->screen, ScreenMain);
    // The pause screen's quit button is the one that left; the program quits
    // from the main menu's quit page, with the file written already.
    Press(7);
    ASSERT_EQ(gMenuPage, PageQuit);
    Place(62, 320, 200, 64);
    Press(62);
    EXPECT_EQ(gQuitRequested, 1);
    gQuitRequested = 0;
    gMenuPage = 0;
    // A later start reads the file back; Continue brings the shield and the
    // completed portal.
    gSaveGames = SaveGames{};
    ReadSaveGames();
    EXPECT_EQ(gSaveGames.slots[0].players, 1);
    EXPECT_STREQ(gSaveGames.slots[0].shields, "3000000");
    gShields[0] = ShieldSlot{10, 0};
    gLevelRecords[2].completed = 0;
    gOptionAutoSave = 1;
    Press(1);
    ASSERT_EQ(menu->screen, ScreenNewOrContinue);
    Place(14, 240, 270, 48);
    Press(14);
    EXPECT_EQ(gGameMode, 1);
    EXPECT_EQ(gShields[0].texture, 13);
    EXPECT_EQ(gShields[0].collected, 1);
    EXPECT_TRUE(gLevelRecords[2].completed);
    EXPECT_FALSE(gLevelRecords[3].completed);
}

TEST_F(LeaveGame, LeavingDuringTheSeventhShieldsCountdownWinsTheGame)
{
    gPlayers = one;
    one->next = nullptr;
    WinLevelTwo(kLevelCount);
    Press(7);
    EXPECT_EQ(gGameMode, 0);
    EXPECT_EQ(menu->screen, ScreenYouWin);
    RunCountdown(10.0f);
    EXPECT_EQ(gGameMode, 0);
    EXPECT_EQ(menu->screen, ScreenYouWin);
    // Slot 0 holds no game to continue; its shields stay.
    std::string text = ReadWholeFile(folder.file("savegames.txt"));
    EXPECT_NE(text.find("sPlayers = 0 "), std::string::npos) << text;
    EXPECT_NE(text.find("sShields = 0000000 "), std::string::npos) << text;
    gOptionAutoSave = 1;
    menu->screen = ScreenMain;
    Press(1);
    EXPECT_EQ(menu->screen, ScreenPlayerCount);
}

TEST_F(LeaveGame, TheMenusAndTheNextGameRunAtFullSpeed)
{
    gTimeScale = 0.01f; // as the paused HUD left it
    Press(7);
    EXPECT_EQ(gTimeScale, 1.0f);
    gTimeScale = 0.01f;
    menu->StartGame();
    EXPECT_EQ(gTimeScale, 1.0f);
}

// The customise screens' previews at rest before each arrow test.
class Arrows : public Clicks {
protected:
    void SetUp() override
    {
        Clicks::SetUp();
        gMenuPage = 0;
        gPreviewSpin[0] = gPreviewSpin[1] = 0.0f;
    }
};

TEST_F(Arrows, BoardArrowsSpinThePreviewLikeThePictureArrows)
{
    menu->screen = ScreenCustomiseTwo;
    struct Case {
        int button, player;
        float spin;
    } cases[] = {{24, 0, -900.0f}, {25, 0, 900.0f}, {26, 1, -900.0f}, {27, 1, 900.0f}};
    for (const Case& c : cases) {
        gPreviewSpin[c.player] = 0.0f;
        Place(c.button, 100 + 60 * c.button, 220, 48);
        Press(c.button);
        EXPECT_FLOAT_EQ(gPreviewSpin[c.player], c.spin) << c.button;
        Place(c.button, 0, 0, 0);
    }
}

TEST_F(Clicks, SplashSkipsToItsFadeOutOnce)
{
    menu->screen = ScreenSplash;
    gTitleStage = 2;
    gTitleTimer = 0.5f;
    menu->Click(10, 400);
    EXPECT_EQ(gTitleStage, 8);
    EXPECT_FLOAT_EQ(gTitleTimer, 0.0f);
    gTitleTimer = 0.4f;
    menu->Click(10, 400); // at stage 8 a click changes nothing
    EXPECT_EQ(gTitleStage, 8);
    EXPECT_FLOAT_EQ(gTitleTimer, 0.4f);
    gTitleStage = 0;
    gTitleTimer = 0.0f;
}

TEST_F(Clicks, YouWinPlayGoesToTheMainMenu)
{
    menu->screen = ScreenYouWin;
    menu->Click(20, 20); // a sparkle, no screen change
    EXPECT_EQ(menu->screen, ScreenYouWin);
    ASSERT_EQ(menu->sparkleCount, 1);
    EXPECT_FLOAT_EQ(menu->sparkles[0].life, 2.0f);
    EXPECT_FLOAT_EQ(menu->sparkles[0].matrix.m[12], 20.0f);
    Press(12);
    EXPECT_EQ(menu->screen, ScreenMain);
}

TEST_F(Clicks, LanguageFlagStoresTheCurrentLanguage)
{
    gNumLanguages = 1;
    menu->screen = ScreenMain;
    menu->Hover(0, 0); // the flags join the main menu's list
    Place(31, 320, 440, 32);
    snprintf(gOptionLanguage, sizeof gOptionLanguage, "%s", "Klingon");
    Press(31);
    EXPECT_STREQ(gOptionLanguage, CurrentLanguageName());
    std::string written = ReadWholeFile(folder.file("options.txt"));
    EXPECT_NE(written.find(std::string("gOptionLanguage = ") + CurrentLanguageName()), std::string::npos);
}

} // namespace
