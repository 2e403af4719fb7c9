// The title sequence: stage timing without and with a skip, the curtain and
// fades, the switch to the title and the main menu, and the page fade.
#include "frame_timer.h"
#include "game_state.h"
#include "menu.h"
#include "title_sequence.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using TitleSequence = GameStateTest;

namespace {

// Runs frames of dt seconds until the stage reaches `stage` or `limit`
// seconds have passed; returns the seconds run.
float RunUntilStage(Menu* menu, int stage, float dt, float limit)
{
    gRawDt = dt;
    float t = 0.0f;
    while (gTitleStage < stage && t < limit) {
        menu->UpdateTitleSequence();
        t += dt;
    }
    return t;
}

TEST_F(TitleSequence, WithoutClicksTheFadeStartsAfterFifteenSecondsAndTheTitleFollows)
{
    Menu menu;
    const float dt = 1.0f / 60.0f;
    float toFade = RunUntilStage(&menu, 8, dt, 30.0f);
    EXPECT_EQ(gTitleStage, 8);
    EXPECT_GT(toFade, 15.0f);
    EXPECT_LT(toFade, 15.0f + 10 * dt); // a few frames for the one-frame stages
    EXPECT_EQ(menu.screen, 0);
    EXPECT_FLOAT_EQ(gCurtain, 1.0f);
    float toTitle = RunUntilStage(&menu, 9, dt, 5.0f);
    EXPECT_EQ(menu.screen, 1);
    EXPECT_NEAR(toTitle, 1.0f, 2 * dt);
    EXPECT_NEAR(gTitleFade, 1.0f, 2 * dt);
    // The title fades in over the next second, then the sequence ends.
    RunUntilStage(&menu, 10, dt, 5.0f);
    EXPECT_EQ(gTitleStage, 10);
    EXPECT_LE(gTitleFade, 2 * dt);
    float fade = gTitleFade;
    for (int i = 0; i < 100; i++)
        menu.UpdateTitleSequence();
    EXPECT_EQ(gTitleStage, 10);
    EXPECT_EQ(gTitleFade, fade);
    EXPECT_EQ(menu.screen, 1);
}

TEST_F(TitleSequence, TheCurtainOpensToOneHalfInStageThree)
{
    Menu menu;
    RunUntilStage(&menu, 3, 0.01f, 30.0f);
    ASSERT_EQ(gTitleStage, 3);
    float last = 0.0f;
    while (gTitleStage == 3) {
        last = gCurtain;
        menu.UpdateTitleSequence();
    }
    EXPECT_NEAR(last, 0.5f, 0.01f);
    EXPECT_LE(gCurtain, 0.51f); // stages 4 and 5 leave it
    RunUntilStage(&menu, 7, 0.01f, 30.0f);
    EXPECT_FLOAT_EQ(gCurtain, 1.0f);
}

TEST_F(TitleSequence, AClickOnTheSplashJumpsToTheFadeOut)
{
    Menu menu;
    RunUntilStage(&menu, 2, 0.02f, 30.0f);
    ASSERT_EQ(gTitleStage, 2);
    menu.Click(10, 10); // any click on the splash
    EXPECT_EQ(gTitleStage, 8);
    EXPECT_EQ(gTitleTimer, 0.0f);
    gRawDt = 0.1f;
    menu.UpdateTitleSequence();
    EXPECT_FLOAT_EQ(gCurtain, 1.0f);
    EXPECT_NEAR(gTitleFade, 0.1f, 1e-5f);
    float t = RunUntilStage(&menu, 9, 0.1f, 5.0f);
    EXPECT_NEAR(t, 1.0f, 0.15f);
    EXPECT_EQ(menu.screen, 1);
}

TEST_F(TitleSequence, AdvancingFromTheTitleShowsTheMainMenuAndTheFadeRunsOn)
{
    Menu menu;
    gTitleStage = 9;
    gTitleTimer = 0.0f;
    menu.screen = 1;
    gRawDt = 0.25f;
    menu.UpdateTitleSequence();
    menu.AdvanceTitleScreen();
    EXPECT_EQ(menu.screen, 4);
    menu.AdvanceTitleScreen(); // other screens stay
    EXPECT_EQ(menu.screen, 4);
    RunUntilStage(&menu, 10, 0.25f, 5.0f);
    EXPECT_EQ(gTitleStage, 10);
}

TEST_F(TitleSequence, PagesFadeInAndOutInAFifthOfASecond)
{
    Menu menu;
    gTitleStage = 10;
    gRawDt = 0.05f;
    gMenuPage = 3;
    for (int i = 0; i < 3; i++)
        menu.UpdateTitleSequence();
    EXPECT_LT(gPageFade, 1.0f);
    menu.UpdateTitleSequence();
    EXPECT_FLOAT_EQ(gPageFade, 1.0f);
    menu.UpdateTitleSequence();
    EXPECT_FLOAT_EQ(gPageFade, 1.0f);
    gMenuPage = 0;
    for (int i = 0; i < 4; i++)
        menu.UpdateTitleSequence();
    EXPECT_NEAR(gPageFade, 0.0f, 1e-5f);
    menu.UpdateTitleSequence();
    EXPECT_EQ(gPageFade, 0.0f);
}

} // namespace
