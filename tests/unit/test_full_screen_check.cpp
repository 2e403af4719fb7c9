// The full-screen check over a pretend window system: a window GLUT left off
// its place is moved once, and one a window manager keeps elsewhere is given
// up after a bounded number of moves, however often it is reshaped.
#include "game_state.h"
#include "options.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

// The window as the pretend window system holds it. With a panel, a window
// manager puts every full-screen window below it, panel pixels off the top.
struct PretendScreen {
    int x = 100, y = 100, width = 1152, height = 864;
    int panel = 0;
    int moves = 0, fullScreens = 0, looks = 0;
} sScreen;

int Get(unsigned int what)
{
    sScreen.looks++;
    switch (what) {
    case GLUT_WINDOW_X:
        return sScreen.x;
    case GLUT_WINDOW_Y:
        return sScreen.y;
    case GLUT_WINDOW_WIDTH:
        return sScreen.width;
    case GLUT_WINDOW_HEIGHT:
        return sScreen.height;
    case GLUT_SCREEN_WIDTH:
        return 1152;
    case GLUT_SCREEN_HEIGHT:
        return 864;
    default:
        return 0;
    }
}

// Moving a full-screen window makes GLUT leave full screen: the window takes
// its own size back at the new place.
void Position(int x, int y)
{
    sScreen.moves++;
    sScreen.x = x;
    sScreen.y = y;
    sScreen.width = 640;
    sScreen.height = 480;
    FullScreenWindowReshaped();
}

void FullScreen()
{
    sScreen.fullScreens++;
    sScreen.width = 1152;
    sScreen.height = 864;
    sScreen.y += sScreen.panel;
    FullScreenWindowReshaped();
}

class FullScreenCheckTest : public GameStateTest {
protected:
    void SetUp() override
    {
        sScreen = PretendScreen();
        const FullScreenCalls calls = {Get, Position, FullScreen};
        SetFullScreenCalls(&calls);
        ResetFullScreenCheck();
        gOptionLaunchInWindow = 0;
        gWindowId = 1;
    }
    void TearDown() override
    {
        SetFullScreenCalls(nullptr);
        ResetFullScreenCheck();
    }
    static void Frames(int count)
    {
        for (int i = 0; i < count; i++)
            KeepFullScreenWindowInPlace();
    }
};

} // namespace

TEST_F(FullScreenCheckTest, AWindowLeftOffItsPlaceIsMovedOnceAndThenLeftAlone)
{
    Frames(100);
    EXPECT_EQ(sScreen.x, 0);
    EXPECT_EQ(sScreen.y, 0);
    EXPECT_EQ(sScreen.width, 1152);
    EXPECT_EQ(sScreen.moves, 1);
    EXPECT_EQ(sScreen.fullScreens, 1);
    int looks = sScreen.looks;
    Frames(100);
    EXPECT_EQ(sScreen.looks, looks) << "the window was seen in place: no more looks";
    // A reshape looks again, and finds it in place.
    FullScreenWindowReshaped();
    Frames(100);
    EXPECT_EQ(sScreen.moves, 1);
}

TEST_F(FullScreenCheckTest, AWindowKeptElsewhereIsGivenUpAfterThreeMovesInAll)
{
    sScreen.panel = 24;
    testing::internal::CaptureStdout();
    for (int round = 0; round < 5; round++) {
        Frames(2000);
        FullScreenWindowReshaped(); // the window manager goes on reshaping it
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "full screen: the window stays where the window system keeps it\n");
    EXPECT_EQ(sScreen.moves, 3);
    EXPECT_EQ(sScreen.fullScreens, 3);
    EXPECT_EQ(sScreen.y, 24) << "left where the window manager keeps it, full-sized";
    EXPECT_EQ(sScreen.height, 864);
}

TEST_F(FullScreenCheckTest, AWindowedStartIsNeverMoved)
{
    gOptionLaunchInWindow = 1;
    Frames(100);
    EXPECT_EQ(sScreen.looks, 0);
    EXPECT_EQ(sScreen.moves, 0);
}
