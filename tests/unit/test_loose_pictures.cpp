// Pictures a family drops into textures/, as the game meets them: listed in
// the catalogue, chosen with the customise screen's arrows and named by a
// saved game that is continued. Undecodable ones are no picture; .JPG loads.
// Without a GL context these tests see the texture rows, not what is drawn:
// that a row without pixels draws as no picture is for gl/test_texture_gl.cpp
// and e2e/journey_loose_pictures.py.
#include "../fixtures/solid_jpeg.h"
#include "../fixtures/undecodable_jpeg.h"
#include "frame_update.h"
#include "game_state.h"
#include "menu.h"
#include "picture_catalogue.h"
#include "player.h"
#include "save_games.h"
#include "test_support.h"
#include "texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// The menus over the real catalogue, folder listing and texture table, in a
// folder of the test's own that holds textures/.
class LoosePictures : public GameStateTest {
protected:
    void SetUp() override
    {
        mkdir("textures", 0755);
        one.index = 0;
        two.index = 1;
        gPlayer1 = &one;
        gPlayer2 = &two;
        menu = new Menu;
        gMenu = menu;
    }
    void TearDown() override
    {
        gMenu = nullptr;
        delete menu;
        gPlayer1 = gPlayer2 = nullptr;
        ClearCharacterImages();
        for (int id = 1; id < kTextureCount; id++) {
            free(gTextureTable[id].pixels);
            gTextureTable[id].pixels = nullptr;
        }
    }
    void Press(int id, int x, int y)
    {
        gButtons[id].x = x;
        gButtons[id].y = y;
        gButtons[id].width = gButtons[id].height = 48;
        menu->Click(x, y);
    }
    // One player, to the customise screen (the catalogue is rebuilt).
    void ChooseOnePlayer()
    {
        menu->screen = ScreenPlayerCount;
        Press(9, 200, 200);
        ASSERT_EQ(menu->screen, ScreenCustomiseOne);
    }
    void NextPicture() { Press(21, 300, 140); }
    int Entry(const char* baseName)
    {
        for (int i = 0; i < gNumPlayerImages; i++)
            if (std::string(gPlayerImages[i]->baseName) == baseName)
                return i;
        return -1;
    }
    // Continue with a saved one-player game whose rider is baseName.
    void ContinueAs(const char* baseName)
    {
        SaveSlot& slot = gSaveGames.slots[0];
        slot.players = 1;
        slot.diff = 0;
        snprintf(slot.pName1, sizeof slot.pName1, "%s", baseName);
        snprintf(slot.bName1, sizeof slot.bName1, "%s", "board_Jet_1");
        snprintf(slot.shields, sizeof slot.shields, "%s", "1000000");
        menu->screen = ScreenNewOrContinue;
        Press(14, 240, 270);
    }

    TempDir folder{true};
    Player one, two;
    Menu* menu = nullptr;
};

} // namespace

// A picture libjpeg cannot decode, arrowed onto or named by the saved game
// that is continued, leaves the player's texture without pixels (as a
// missing file does) with one line naming it; the game goes on, the next
// picture still loads and the save is kept.
TEST_F(LoosePictures, AnUndecodablePictureIsNoPictureOnTheCustomiseScreenAndAtContinue)
{
    WriteWholeFile("textures/player_Good.jpg", SolidJpeg(16, 16, 250, 200, 0));
    for (const UndecodablePicture& c : UndecodablePictures()) {
        SCOPED_TRACE(c.what);
        WriteWholeFile("textures/player_Bad.jpg", c.bytes);
        ChooseOnePlayer();
        int bad = Entry("player_Bad");
        ASSERT_GE(bad, 1);
        ASSERT_EQ(Entry("player_Good"), bad + 1);

        one.imageIndex = bad;
        NextPicture();
        ASSERT_NE(gTextureTable[4].pixels, nullptr) << "the good picture loads";
        one.imageIndex = bad - 1;
        CaptureStdout();
        NextPicture();
        std::string console = GetCapturedStdout();
        EXPECT_EQ(one.imageIndex, bad);
        EXPECT_STREQ(one.name, "Bad");
        EXPECT_EQ(gTextureTable[4].pixels, nullptr);
        EXPECT_EQ(gTextureTable[4].width, 16) << "a row without pixels keeps its size";
        EXPECT_NE(console.find(std::string("textures/player_Bad.jpg: cannot be decoded, not loaded: ") +
                               c.message),
                  std::string::npos)
            << console;
        NextPicture();
        EXPECT_NE(gTextureTable[4].pixels, nullptr) << "the next picture loads";

        CaptureStdout();
        ContinueAs("player_Bad");
        console = GetCapturedStdout();
        EXPECT_EQ(gGameMode, 1) << "the saved game goes on";
        EXPECT_EQ(one.imageIndex, bad);
        EXPECT_EQ(gTextureTable[4].pixels, nullptr);
        EXPECT_NE(console.find("textures/player_Bad.jpg: cannot be decoded"), std::string::npos)
            << console;
        EXPECT_EQ(gSaveGames.slots[0].players, 1);
        EXPECT_STREQ(gSaveGames.slots[0].pName1, "player_Bad");
        gGameMode = 0;
    }
}

// An empty mask beside a good rider picture leaves the picture's alpha.
TEST_F(LoosePictures, AnUndecodableMaskLeavesThePictureAsItIs)
{
    WriteWholeFile("textures/player_Cat.jpg", SolidJpeg(16, 16, 0, 90, 250));
    WriteWholeFile("textures/player_Cat_mask.jpg", "");
    ChooseOnePlayer();
    one.imageIndex = Entry("player_Cat") - 1;
    CaptureStdout();
    NextPicture();
    std::string console = GetCapturedStdout();
    ASSERT_NE(gTextureTable[4].pixels, nullptr);
    const unsigned char* pixel = gTextureTable[4].pixels;
    EXPECT_NEAR(pixel[2], 250, 6);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_NE(console.find("textures/player_Cat_mask.jpg: cannot be decoded, not loaded: Empty input file"),
              std::string::npos)
        << console;
}

// The listing offers a camera's player_Mum.JPG and board_Kite.JPG (it
// matches extensions whatever their case): choosing them and continuing a
// game saved with them loads those very pictures.
TEST_F(LoosePictures, APictureNamedDotJpgInCapitalsLoadsWhenChosen)
{
    WriteWholeFile("textures/player_Mum.JPG", SolidJpeg(16, 16, 250, 0, 0));
    WriteWholeFile("textures/board_Kite.JPG", SolidJpeg(16, 16, 0, 250, 0));
    ChooseOnePlayer();
    int mum = Entry("player_Mum");
    ASSERT_GE(mum, 0) << "the listing offers it";
    one.imageIndex = mum - 1;
    NextPicture();
    ASSERT_NE(gTextureTable[4].pixels, nullptr);
    EXPECT_NEAR(gTextureTable[4].pixels[0], 250, 6);
    EXPECT_STREQ(one.name, "Mum");
    ASSERT_EQ(gNumBoardImages, 3);
    one.boardIndex = 1;
    Press(25, 300, 220); // next board
    ASSERT_NE(gTextureTable[6].pixels, nullptr);
    EXPECT_NEAR(gTextureTable[6].pixels[1], 250, 6);

    free(gTextureTable[4].pixels);
    gTextureTable[4].pixels = nullptr;
    ContinueAs("player_Mum");
    EXPECT_EQ(one.imageIndex, mum);
    ASSERT_NE(gTextureTable[4].pixels, nullptr);
    EXPECT_NEAR(gTextureTable[4].pixels[0], 250, 6);
    gGameMode = 0;
}
