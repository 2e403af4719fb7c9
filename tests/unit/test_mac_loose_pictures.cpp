// The Mac program's loose pictures beside the bundle: a camera's .JPG that
// its listing offers loads when chosen, and a file libjpeg cannot decode is
// no picture, with a line, in place of the end of the program. (What the
// Mac program draws for no picture: e2e/journey_loose_pictures.py.)
#include "../fixtures/solid_jpeg.h"
#include "../fixtures/undecodable_jpeg.h"
#include "game_state.h"
#include "mac_game.h"
#include "mac_startup.h"
#include "menu.h"
#include "picture_catalogue.h"
#include "player.h"
#include "test_support.h"
#include "texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// The game folder with the bundle, and the start-up done.
class MacLoosePictures : public GameStateTest {
protected:
    // Runs after the member mac has made the game folder and bundle, so start-up finds that
    // folder; the assertion stops the test if start-up fails.
    void SetUp() override { ASSERT_EQ(MacStartup(), 1); }
    void TearDown() override
    {
        // Frees every texture row from id 1 up and clears the pointers before the image list and
        // Mac start-up are undone, so the next test starts with empty rows.
        for (int id = 1; id < kTextureCount; id++) {
            free(gTextureTable[id].pixels);
            gTextureTable[id].pixels = nullptr;
        }
        ClearCharacterImages();
        MacShutdown();
    }
    // Builds a path in the textures folder beside the bundle, where the listing looks.
    std::string Picture(const char* name) { return mac.game + "/textures/" + name; }

    MacGame mac;
};

} // namespace

TEST_F(MacLoosePictures, APictureNamedDotJpgInCapitalsLoadsWhenChosen)
{
    WriteWholeFile(Picture("player_Mum.JPG"), SolidJpeg(16, 16, 250, 0, 0));
    WriteWholeFile(Picture("player_Mum_mask.jpg"), SolidJpeg(16, 16, 60, 60, 60));
    Player one;
    one.index = 0;
    gPlayer1 = &one;
    Menu menu;
    gMenu = &menu;
    menu.screen = ScreenCustomiseOne;
    int mum = -1;
    for (int i = 0; i < gNumPlayerImages; i++)
        if (std::string(gPlayerImages[i]->baseName) == "player_Mum")
            mum = i;
    // At least 1 so that mum - 1 is a picture to step from.
    ASSERT_GE(mum, 1) << "the listing offers it";
    // Starting one picture before lets the next-picture arrow move onto player_Mum, and that move
    // loads it into row 4.
    one.imageIndex = mum - 1;
    // Button 21 is given a 48-pixel box at (300, 140), so the click below lands inside it.
    gButtons[21].x = 300;
    gButtons[21].y = 140;
    gButtons[21].width = gButtons[21].height = 48;
    menu.Click(300, 140); // next picture
    EXPECT_EQ(one.imageIndex, mum);
    ASSERT_NE(gTextureTable[4].pixels, nullptr);
    // Byte 0 is red (250) and byte 3 is alpha, taken from the mask's grey 60; JPEG loss allows a
    // margin of 6.
    EXPECT_NEAR(gTextureTable[4].pixels[0], 250, 6);
    EXPECT_NEAR(gTextureTable[4].pixels[3], 60, 6) << "its mask";
    // one and menu are locals, so the globals are cleared before they go out of scope.
    gMenu = nullptr;
    gPlayer1 = nullptr;
}

TEST_F(MacLoosePictures, AnUndecodablePictureOrMaskIsNoPicture)
{
    WriteWholeFile(Picture("player_Good.jpg"), SolidJpeg(16, 16, 0, 250, 0));
    for (const UndecodablePicture& c : UndecodablePictures()) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(Picture("player_Bad.jpg"), c.bytes);
        // The same bad bytes serve as the good picture's mask, so the second load meets a good
        // picture with an undecodable mask.
        WriteWholeFile(Picture("player_Good_mask.jpg"), c.bytes);
        CaptureStdout();
        SetTextureFile(4, "player_Bad");
        std::string console = GetCapturedStdout();
        EXPECT_EQ(gTextureTable[4].pixels, nullptr);
        EXPECT_NE(console.find(std::string("textures/player_Bad.jpg: cannot be decoded, not loaded: ") +
                               c.message),
                  std::string::npos)
            << console;
        CaptureStdout();
        SetTextureFile(4, "player_Good");
        console = GetCapturedStdout();
        ASSERT_NE(gTextureTable[4].pixels, nullptr);
        // Alpha 255 shows the mask was skipped and the picture's own alpha kept.
        EXPECT_EQ(gTextureTable[4].pixels[3], 255) << "alpha left as it was";
        EXPECT_NE(console.find("textures/player_Good_mask.jpg: cannot be decoded"), std::string::npos)
            << console;
    }
}
