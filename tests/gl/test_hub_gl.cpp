// Drawing the hub with the game's own pictures: the arena from above with
// its seven portals (saved as pictures under the build folder), open and
// completed tubes, the icons over open entrances, and the random draws and
// clocks of the drawing.
#include "archive.h"
#include "camera.h"
#include "frame_timer.h"
#include "game_state.h"
#include "gl_window.h"
#include "hub.h"
#include "random.h"
#include "test_support.h"
#include "texture.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HubGl : public GameStateTest {
protected:
    void SetUp() override
    {
        EnsureGlWindow();
        std::string archive = std::string(KIPS_GAME_DIR) + "/data.vrx";
        if (symlink(archive.c_str(), "data.vrx") != 0)
            GTEST_SKIP() << "cannot link the data archive";
        LoadDataArchive();
        if (!gDataArchive)
            GTEST_SKIP() << "no data archive in " << KIPS_GAME_DIR;
        LoadAllTextures();
        gHub = &hub;
        ResetLevelRecords();
        gDt = 0.0f;
    }

    static void LookFrom(const Vec3& eye, const Vec3& target)
    {
        CameraReset();
        gCamEye.Set(eye);
        gCamTarget = target;
        CameraRebuildBasis();
        CameraOrthonormalize();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glViewport(0, 0, 640, 480);
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 1000.0);
        CameraApplyView();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
    }

    static std::vector<unsigned char> Shot(const char* name)
    {
        std::vector<unsigned char> px = ReadPixels(0, 0, 640, 480);
        std::string folder = std::string(KIPS_BINARY_DIR) + "/gl-out";
        mkdir(folder.c_str(), 0755);
        std::string ppm = folder + "/" + name + ".ppm";
        if (FILE* f = fopen(ppm.c_str(), "wb")) {
            fprintf(f, "P6\n640 480\n255\n");
            for (int y = 479; y >= 0; y--)
                for (int x = 0; x < 640; x++)
                    fwrite(&px[((size_t)y * 640 + (size_t)x) * 4], 1, 3, f);
            fclose(f);
            std::string png = folder + "/" + name + ".png";
            std::string command = "convert '" + ppm + "' '" + png + "' 2>/dev/null";
            if (system(command.c_str()) == 0)
                remove(ppm.c_str());
        }
        return px;
    }

    // Pixels of a rectangle (GL rows, bottom first) that pass the test.
    template <typename Test>
    static int Count(const std::vector<unsigned char>& px, Test test, int x0 = 0, int y0 = 0, int x1 = 640,
                     int y1 = 480)
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const unsigned char* p = &px[((size_t)y * 640 + (size_t)x) * 4];
                if (test(p[0], p[1], p[2]))
                    n++;
            }
        return n;
    }

    TempDir dir{true}; // the data archive is linked in here
    Hub hub;
};

bool Orange(int r, int g, int b)
{
    return r > 150 && g > 70 && r > b + 60 && g < r;
}

bool Green(int r, int g, int b)
{
    return g > 130 && g > r + 50 && g > b + 50 && r > 60;
}

} // namespace

TEST_F(HubGl, TheArenaFromAboveShowsItsPortalsOpenOrCompleted)
{
    // A high view over the arena, outside the dome.
    LookFrom(Vec3{0.0f, -260.0f, 330.0f}, Vec3{0.0f, 0.0f, 0.0f});
    gHub->Draw();
    std::vector<unsigned char> open = Shot("hub_open");
    int orange = Count(open, Orange);
    int grid = Count(open, [](int r, int g, int b) { return g > 150 && b > 100 && r < 100; });
    int wall = Count(open, [](int r, int g, int b) { return r > 120 && r == g && g == b; });
    EXPECT_GT(orange, 3000);
    EXPECT_EQ(Count(open, Green), 0);
    EXPECT_GT(grid, 10000);
    EXPECT_GT(wall, 10000); // the dome and the wall

    // Levels 0, 2 and 4 completed: three tubes go green, the rest stay.
    gLevelRecords[0].completed = gLevelRecords[2].completed = gLevelRecords[4].completed = 1;
    LookFrom(Vec3{0.0f, -260.0f, 330.0f}, Vec3{0.0f, 0.0f, 0.0f});
    gHub->Draw();
    std::vector<unsigned char> some = Shot("hub_three_completed");
    EXPECT_GT(Count(some, Green), 1500);
    EXPECT_LT(Count(some, Orange), orange);
    EXPECT_GT(Count(some, Orange), orange / 4);
}

TEST_F(HubGl, AnOpenPortalShowsItsShieldOverTheEntranceAndACompletedOneNone)
{
    // From inside the arena, straight at portal 0's entrance.
    Vec3 entrance;
    PortalEntrance(0, &entrance);
    gPortalSpin = 0.0f;
    LookFrom(Vec3{0.0f, 12.0f, 4.0f}, entrance);
    gHub->Draw();
    std::vector<unsigned char> open = Shot("hub_portal_icon");
    LookFrom(Vec3{0.0f, 12.0f, 4.0f}, entrance);
    gLevelRecords[0].completed = 1;
    gHub->Draw();
    std::vector<unsigned char> done = Shot("hub_portal_completed");
    // The icon (the level's shield picture, 6 wide at 18 away) covers the
    // middle of the view; without it the middle shows the tube and the ground.
    int differ = 0;
    for (int y = 190; y < 290; y++)
        for (int x = 270; x < 370; x++) {
            const unsigned char* a = &open[((size_t)y * 640 + x) * 4];
            const unsigned char* b = &done[((size_t)y * 640 + x) * 4];
            if (abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > 60)
                differ++;
        }
    EXPECT_GT(differ, 2000);
}

TEST_F(HubGl, DrawingAdvancesItsClocksAndDrawsTheDomesRandomNumbers)
{
    LookFrom(Vec3{0.0f, -100.0f, 100.0f}, Vec3{0.0f, 0.0f, 0.0f});
    gHub->Draw(); // the shell tables are filled on their first use
    gPortalScrollU = 0.9f;
    gPortalScrollV = 0.1f;
    gPortalSpin = 350.0f;
    gDt = 0.3f;
    uint32_t before = gRandomState;
    gHub->Draw();
    uint32_t after = gRandomState;
    EXPECT_NEAR(gPortalScrollU, 0.2f, 1e-5f);
    EXPECT_NEAR(gPortalScrollV, 0.8f, 1e-5f);
    EXPECT_NEAR(gPortalSpin, 17.0f, 1e-4f);
    // One draw for the ground's colour and one per dome vertex (10 rings of
    // 65 pairs).
    gRandomState = before;
    for (int i = 0; i < 1 + 10 * 65 * 2; i++)
        RandomInt();
    EXPECT_EQ(gRandomState, after);
    // The drawing leaves the alpha test passing every visible fragment.
    GLint func = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
    EXPECT_EQ(func, GL_GREATER);
}
