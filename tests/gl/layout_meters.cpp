// The level's three meters as a child sees them: each meter's bar is its hue
// at alpha 0.3 under the additive thermometer glass, over living and over
// empty cells. Full, half and empty tubes must read apart, and the glass must
// add nothing inside the tube. The frames and a sheet of the six HUD corners
// are left in <build>/layout-out/meters/.
#include "boss.h"
#include "camera.h"
#include "cell_field.h"
#include "display.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "gl_window.h"
#include "hud.h"
#include "layout_measure.h"
#include "player.h"
#include "random.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace layout;

// A level frame seen from above the south-west of the field, with every
// cell living or every cell empty, and the HUD over it with all three
// meters at `value` (an empty meter caught at the dark end of its blink).
std::vector<unsigned char> LevelFrame(bool living, float value, bool hud)
{
    for (int i = 0; i < gField->cellCount; i++) {
        gField->cells[i].markers = 0;
        gField->cells[i].history = living ? (CellAliveNow | CellAlivePrev | CellAliveBefore) : 0;
    }
    gField->livingCount = living ? gField->cellCount : 0;
    gBoss->dead = 0;
    gGameMode = 3;
    gPaused = 0;
    gHealth = gAmmo = gAttitude = value;
    gMeterBlink = 0.0f;
    gFlashAlpha = 0.0f;
    gLevelCountdown = 0.0f;
    gRawDt = gDt = 0.0f;
    CameraReset();
    gCamEye.Set(Vec3{-30.0f, -60.0f, 40.0f});
    gCamTarget = Vec3{0.0f, 0.0f, 0.0f};
    CameraRebuildBasis();
    CameraOrthonormalize();
    // The empty field twinkles at random: the same draws for every frame.
    SeedRandom(12345);
    BeginFrame();
    gField->DrawSky();
    gField->DrawRim();
    gField->Draw();
    if (hud)
        DrawHud();
    return ReadPixels(0, 0, 640, 480);
}

// Mean colour of the overlay rectangle (x0, y0)-(x1, y1), y down.
Vec3 MeanColour(const std::vector<unsigned char>& frame, int x0, int y0, int x1, int y1)
{
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const unsigned char* p = &frame[((size_t)(479 - y) * 640 + x) * 4];
            for (int k = 0; k < 3; k++)
                sum[k] += p[k];
            n++;
        }
    return Vec3{(float)(sum[0] / n), (float)(sum[1] / n), (float)(sum[2] / n)};
}

float Distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Each meter's bar is its hue at alpha 0.3 under the additive thermometer
// glass: a full, a half and an empty tube must read apart over living and
// over empty cells, and the glass must add nothing inside the tube (a light
// glass fill made the full bars look empty).
TEST(LevelMeters, FullHalfAndEmptyTubesReadApartOverLivingAndEmptyCells)
{
    if (!EnsureGameObjects())
        GTEST_SKIP() << "no data archive in " << KIPS_GAME_DIR;
    std::string folder = OutFolder("meters");
    const float values[3] = {1.0f, 0.5f, 0.0f};
    const char* names[3] = {"full", "half", "empty"};
    // The six HUD corners side by side: full, half, empty; living cells on
    // the top row, empty cells below.
    std::vector<unsigned char> sheet((size_t)3 * 150 * 2 * 200 * 4, 0);
    for (int back = 0; back < 2; back++) {
        bool living = back == 0;
        std::vector<unsigned char> bare = LevelFrame(living, 0.0f, false);
        std::vector<unsigned char> frames[3];
        for (int v = 0; v < 3; v++) {
            frames[v] = LevelFrame(living, values[v], true);
            std::string name = std::string(living ? "living_" : "empty_") + names[v];
            SavePng(folder + "/" + name + ".png", frames[v]);
            for (int y = 0; y < 200; y++)
                for (int x = 0; x < 150; x++) {
                    const unsigned char* from = &frames[v][((size_t)(479 - (260 + y)) * 640 + x) * 4];
                    unsigned char* to = &sheet[(((size_t)(back * 200 + y)) * 450 + v * 150 + x) * 4];
                    memcpy(to, from, 4);
                }
        }
        for (int i = 0; i < 3; i++) {
            // Inside the tube, clear of its glass: the bar's upper half
            // (empty at half) and lower half (filled at half).
            int x0 = 33 + 32 * i, x1 = 41 + 32 * i;
            int upper0 = 296 + 10 * i, upper1 = 326 + 10 * i;
            int lower0 = 342 + 10 * i, lower1 = 372 + 10 * i;
            Vec3 fullUp = MeanColour(frames[0], x0, upper0, x1, upper1);
            Vec3 halfUp = MeanColour(frames[1], x0, upper0, x1, upper1);
            Vec3 halfLow = MeanColour(frames[1], x0, lower0, x1, lower1);
            Vec3 emptyLow = MeanColour(frames[2], x0, lower0, x1, lower1);
            Vec3 bareUp = MeanColour(bare, x0, upper0, x1, upper1);
            Vec3 bareLow = MeanColour(bare, x0, lower0, x1, lower1);
            std::string where = std::string(living ? "over living cells" : "over empty cells") +
                                ", meter " + std::to_string(i);
            EXPECT_GT(Distance(fullUp, halfUp), 35.0f)
                << where << ": full and half look alike at the top";
            EXPECT_GT(Distance(halfLow, emptyLow), 35.0f)
                << where << ": half and empty look alike at the bottom";
            // Where the tube is empty only the scene shows, as without the HUD.
            EXPECT_LT(Distance(halfUp, bareUp), 8.0f) << where << ": the glass adds light in the tube";
            EXPECT_LT(Distance(emptyLow, bareLow), 8.0f)
                << where << ": the glass adds light in the tube";
        }
    }
    std::string ppm = folder + "/meters.ppm";
    if (FILE* file = fopen(ppm.c_str(), "wb")) {
        fprintf(file, "P6\n450 400\n255\n");
        for (size_t i = 0; i < sheet.size(); i += 4)
            fwrite(&sheet[i], 1, 3, file);
        fclose(file);
        std::string command = "convert '" + ppm + "' '" + folder + "/meters.png' 2>/dev/null";
        if (system(command.c_str()) == 0)
            remove(ppm.c_str());
    }
}

} // namespace
