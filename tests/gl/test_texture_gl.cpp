// The texture table against a real GL context: upload on first bind, formats
// and filters by flags with and without mip-maps, re-pointed rows, and
// textured quads read back from the screen.
#include "archive.h"
#include "game_state.h"
#include "gl_window.h"
#include "jpeg_writer.h"
#include "options.h"
#include "test_support.h"
#include "texture.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// Writes textures/<name>.jpg into the working folder; paint(x, y, rgb) with
// y counted from the picture's top.
static void WritePicture(const std::string& name, int width, int height,
                         const std::function<void(int, int, unsigned char*)>& paint)
{
    mkdir("textures", 0755);
    std::vector<unsigned char> rgb((size_t)width * height * 3);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            paint(x, y, &rgb[((size_t)y * width + x) * 3]);
    WriteWholeFile("textures/" + name + ".jpg", EncodeJpeg(rgb.data(), width, height, 3, 95));
}

static void WriteSolid(const std::string& name, int size, int r, int g, int b)
{
    WritePicture(name, size, size, [=](int, int, unsigned char* p) {
        p[0] = (unsigned char)r;
        p[1] = (unsigned char)g;
        p[2] = (unsigned char)b;
    });
}

static int TexLevel(int level, GLenum what)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &value);
    return value;
}

static int TexParam(GLenum what)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, what, &value);
    return value;
}

static std::vector<unsigned char> TexImage(int width, int height)
{
    std::vector<unsigned char> pixels((size_t)width * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Each test starts from the game's state at load.
using TextureGl = GameStateTest;

TEST_F(TextureGl, FirstPlainBindUploadsAndLaterBindsDoNot)
{
    EnsureGlWindow();
    TempDir dir(true);
    WriteSolid("screen_brightkite", 16, 255, 0, 0); // row 33, GL_RGB8
    LoadAllTextures();
    TextureEntry& row = gTextureTable[33];
    ASSERT_NE(row.pixels, nullptr);
    ASSERT_EQ(row.glName, 0u);

    BindTexture(33, false);
    ASSERT_NE(row.glName, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLuint)bound, row.glName);
    EXPECT_EQ(TexLevel(0, GL_TEXTURE_WIDTH), 16);
    EXPECT_GT(TexImage(16, 16)[0], 240);

    // The row's pixels change: a plain bind keeps the uploaded image...
    memset(row.pixels, 0, 16 * 16 * 4);
    GLuint name = row.glName;
    glBindTexture(GL_TEXTURE_2D, 0);
    BindTexture(33, false);
    EXPECT_EQ(row.glName, name);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLuint)bound, name);
    EXPECT_GT(TexImage(16, 16)[0], 240);
    // ...and an asked-for upload replaces it.
    BindTexture(33, true);
    EXPECT_EQ(TexImage(16, 16)[0], 0);
    EXPECT_EQ(row.glName, name);
}

TEST_F(TextureGl, FormatsAndFiltersFollowTheFlagsWithMipMapsOffAndOn)
{
    EnsureGlWindow();
    TempDir dir(true);
    struct Case {
        int id;
        int format, wrapS, wrapT, mag;
        bool mipmapped; // with the option on
    } cases[] = {
        {1, GL_ALPHA4, GL_REPEAT, GL_REPEAT, GL_LINEAR, true},   // 0x20b
        {4, GL_RGBA4, GL_CLAMP, GL_CLAMP, GL_LINEAR, true},      // 0x170
        {6, GL_RGBA4, GL_CLAMP, GL_CLAMP, GL_LINEAR, true},      // 0x78
        {18, GL_RGBA4, GL_CLAMP, GL_CLAMP, GL_NEAREST, false},   // 0xf0
        {23, GL_ALPHA4, GL_CLAMP, GL_CLAMP, GL_LINEAR, true},    // 0x26b
        {33, GL_RGB8, GL_REPEAT, GL_REPEAT, GL_LINEAR, false},   // 0x800
        {41, GL_ALPHA8, GL_REPEAT, GL_REPEAT, GL_LINEAR, false}, // 0x403
        {67, GL_ALPHA8, GL_CLAMP, GL_CLAMP, GL_LINEAR, false},   // 0x461
        {80, GL_RGB8, GL_CLAMP, GL_CLAMP, GL_LINEAR, false},     // 0x870
        {20, GL_RGBA4, GL_CLAMP, GL_CLAMP, GL_NEAREST, true},    // 0xe8
    };
    for (const Case& c : cases)
        WriteSolid(gTextureTable[c.id].name, 32, 200, 100, 50);
    gOptionMipMap = 0;
    LoadAllTextures();
    for (bool mipOn : {false, true}) {
        if (mipOn) {
            gOptionMipMap = 1;
            ReloadAllTextures();
        }
        for (const Case& c : cases) {
            std::string what = "row " + std::to_string(c.id) + (mipOn ? " mip on" : " mip off");
            ASSERT_NE(gTextureTable[c.id].pixels, nullptr) << what;
            BindTexture(c.id, mipOn ? false : true);
            EXPECT_EQ(TexLevel(0, GL_TEXTURE_INTERNAL_FORMAT), c.format) << what;
            EXPECT_EQ(TexLevel(0, GL_TEXTURE_WIDTH), 32) << what;
            EXPECT_EQ(TexParam(GL_TEXTURE_WRAP_S), c.wrapS) << what;
            EXPECT_EQ(TexParam(GL_TEXTURE_WRAP_T), c.wrapT) << what;
            EXPECT_EQ(TexParam(GL_TEXTURE_MAG_FILTER), c.mag) << what;
            bool mip = mipOn && c.mipmapped;
            EXPECT_EQ(TexParam(GL_TEXTURE_MIN_FILTER), mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                << what;
            EXPECT_EQ(TexLevel(1, GL_TEXTURE_WIDTH), mip ? 16 : 0) << what;
            EXPECT_EQ(TexLevel(5, GL_TEXTURE_WIDTH), mip ? 1 : 0) << what;
        }
    }
    gOptionMipMap = 0;
}

TEST_F(TextureGl, RowWithoutPictureDisablesTexturingAndOutOfRangeIdsDoNothing)
{
    EnsureGlWindow();
    TempDir dir(true);
    LoadAllTextures();
    glEnable(GL_TEXTURE_2D);
    BindTexture(9, false); // no picture: first bind tries the upload
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_NE(gTextureTable[9].glName, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLuint)bound, gTextureTable[9].glName);

    glEnable(GL_TEXTURE_2D);
    for (int id : {0, 119, -1}) {
        BindTexture(id, true);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ((GLuint)bound, gTextureTable[9].glName) << id;
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << id;
    }
    EXPECT_EQ(gTextureTable[0].glName, 0u);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(TextureGl, SetTextureFileKeepsItsOwnCopyOfTheName)
{
    EnsureGlWindow();
    TempDir dir(true);
    WriteSolid("boss_custom", 16, 0, 0, 255);
    WriteSolid("boss_custom_mask", 16, 255, 255, 255);
    WriteSolid("player_Custom", 8, 0, 255, 0);
    LoadAllTextures();
    {
        char temporary[64];
        snprintf(temporary, sizeof temporary, "%s", "boss_custom");
        SetTextureFile(43, temporary);
        memset(temporary, 'x', sizeof temporary - 1);
    }
    EXPECT_STREQ(gTextureTable[43].name, "boss_custom");
    ASSERT_NE(gTextureTable[43].pixels, nullptr);
    EXPECT_EQ(gTextureTable[43].width, 16);
    EXPECT_NE(gTextureTable[43].glName, 0u); // uploaded at once
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    ReloadAllTextures();
    EXPECT_STREQ(gTextureTable[43].name, "boss_custom");
    ASSERT_NE(gTextureTable[43].pixels, nullptr);
    EXPECT_GT(gTextureTable[43].pixels[2], 240);

    // The row's own name handed back, then another name: both copies stand.
    SetTextureFile(43, gTextureTable[43].name);
    EXPECT_STREQ(gTextureTable[43].name, "boss_custom");
    SetTextureFile(4, "player_Custom");
    EXPECT_STREQ(gTextureTable[4].name, "player_Custom");
    EXPECT_EQ(gTextureTable[4].width, 8);
    const char* name = nullptr;
    ASSERT_TRUE(GetTextureInfo(4, &name, nullptr, nullptr));
    EXPECT_STREQ(name, "player_Custom");
    // A missing picture: no pixels, the old size stays.
    SetTextureFile(4, "player_Nobody");
    EXPECT_EQ(gTextureTable[4].pixels, nullptr);
    EXPECT_EQ(gTextureTable[4].width, 8);
    // Null names and ids outside 1 to 118 change nothing.
    SetTextureFile(5, nullptr);
    SetTextureFile(0, "player_Custom");
    SetTextureFile(119, "player_Custom");
    EXPECT_STREQ(gTextureTable[5].name, "player_Lorivanne");
    EXPECT_STREQ(gTextureTable[0].name, "null");
    EXPECT_EQ(gTextureTable[0].pixels, nullptr);
}

// A player's photo over the side limit loads at half its size, which is no
// power of two: it uploads as it is without mip-maps and scaled to powers of
// two with them, picture and mask alike.
TEST_F(TextureGl, PhotoOverTheLimitUploadsHalvedWithAndWithoutMipMaps)
{
    EnsureGlWindow();
    TempDir dir(true);
    // Red on the left, blue on the right; the mask black above, white below.
    WritePicture("player_Photo", 4400, 1200, [](int x, int, unsigned char* p) {
        p[0] = x < 2200 ? 230 : 20;
        p[1] = 20;
        p[2] = x < 2200 ? 20 : 230;
    });
    WritePicture("player_Photo_mask", 4400, 1200, [](int, int y, unsigned char* p) {
        p[0] = p[1] = p[2] = y < 600 ? 0 : 255;
    });
    for (int mip : {0, 1}) {
        gOptionMipMap = mip;
        SetTextureFile(4, "player_Photo");
        std::string what = mip ? "mip-maps on" : "mip-maps off";
        ASSERT_NE(gTextureTable[4].pixels, nullptr) << what;
        EXPECT_EQ(gTextureTable[4].width, 2200) << what;
        EXPECT_EQ(gTextureTable[4].height, 600) << what;
        BindTexture(4, false);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << what;
        int w = TexLevel(0, GL_TEXTURE_WIDTH), h = TexLevel(0, GL_TEXTURE_HEIGHT);
        if (mip) {
            EXPECT_EQ(w & (w - 1), 0) << what << ": " << w;
            EXPECT_EQ(h & (h - 1), 0) << what << ": " << h;
        } else {
            EXPECT_EQ(w, 2200) << what;
            EXPECT_EQ(h, 600) << what;
        }
        ASSERT_GT(w, 0) << what;
        ASSERT_GT(h, 0) << what;
        std::vector<unsigned char> image = TexImage(w, h);
        // Bottom row first: the white half of the mask is below.
        struct Probe {
            float u, v;
            int r, b, a;
        } probes[] = {{0.1f, 0.1f, 230, 20, 255}, {0.9f, 0.1f, 20, 230, 255},
                      {0.1f, 0.9f, 230, 20, 0},   {0.9f, 0.9f, 20, 230, 0}};
        for (const Probe& p : probes) {
            const unsigned char* px = &image[((size_t)(p.v * h) * w + (size_t)(p.u * w)) * 4];
            std::string at = what + " at " + std::to_string(p.u) + ", " + std::to_string(p.v);
            EXPECT_NEAR(px[0], p.r, 24) << at;
            EXPECT_NEAR(px[2], p.b, 24) << at;
            EXPECT_NEAR(px[3], p.a, 24) << at;
        }
    }
    gOptionMipMap = 0;
}

// Draws a texture over the 640 x 480 overlay rectangle (x0, y0)-(x1, y1),
// y down, the picture upright.
static void DrawTexturedQuad(int id, float x0, float y0, float x1, float y1)
{
    BindTexture(id, false);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y1);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

static void BeginOverlay(float r, float g, float b)
{
    glViewport(0, 0, 640, 480);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The back buffer as a PPM under the build folder, for a person to look at.
static std::vector<unsigned char> SaveScreen(const std::string& name)
{
    std::vector<unsigned char> pixels = ReadPixels(0, 0, 640, 480);
    std::string folder = std::string(KIPS_BINARY_DIR) + "/gl-out";
    mkdir(folder.c_str(), 0755);
    std::string ppm = "P6\n640 480\n255\n";
    for (int y = 479; y >= 0; y--)
        for (int x = 0; x < 640; x++)
            ppm.append((const char*)&pixels[((size_t)y * 640 + x) * 4], 3);
    WriteWholeFile(folder + "/" + name + ".ppm", ppm);
    return pixels;
}

// The colour at overlay point (x, y), y down.
static std::vector<int> At(const std::vector<unsigned char>& screen, int x, int y)
{
    const unsigned char* p = &screen[((size_t)(479 - y) * 640 + x) * 4];
    return {p[0], p[1], p[2]};
}

static void ExpectColour(const std::vector<unsigned char>& screen, int x, int y,
                         std::vector<int> rgb, const char* what, int tolerance = 24)
{
    std::vector<int> got = At(screen, x, y);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(got[k], rgb[k], tolerance)
            << what << " at " << x << "," << y << " component " << k;
}

TEST_F(TextureGl, TexturedQuadsShowTheirPictures)
{
    EnsureGlWindow();
    TempDir dir(true);
    auto disc = [](int size) {
        return [size](int x, int y, unsigned char* p) {
            float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            unsigned char v = std::sqrt(dx * dx + dy * dy) < size * 0.4f ? 255 : 0;
            p[0] = p[1] = p[2] = v;
        };
    };
    // Bubble (row 9: white, alpha from red, GL_ALPHA4): a disc.
    WritePicture("bubble2", 64, 64, disc(64));
    // Boss (row 43: masked): orange, the mask a disc.
    WriteSolid("boss1a", 64, 255, 128, 0);
    WritePicture("boss1a_mask", 64, 64, disc(64));
    // Button (row 67: GL_ALPHA8, alpha from red): left half covered.
    WritePicture("button_blank", 64, 32, [](int x, int, unsigned char* p) {
        p[0] = p[1] = p[2] = x < 32 ? 255 : 0;
    });
    // Full-screen row 33 (GL_RGB8): quadrants red, green / blue, white from the top.
    WritePicture("screen_brightkite", 64, 64, [](int x, int y, unsigned char* p) {
        bool right = x >= 32, bottom = y >= 32;
        p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
        p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
        p[2] = bottom ? 255 : 0;
    });
    LoadAllTextures();

    BeginOverlay(0.0f, 0.0f, 0.3f);
    glColor4f(1, 1, 1, 1);
    DrawTexturedQuad(33, 20, 20, 220, 220);
    glColor4f(0.2f, 1.0f, 0.2f, 1.0f);
    DrawTexturedQuad(9, 260, 20, 460, 220);
    glColor4f(1, 1, 1, 1);
    DrawTexturedQuad(43, 20, 260, 220, 460);
    glColor4f(1.0f, 0.9f, 0.1f, 1.0f);
    DrawTexturedQuad(67, 260, 300, 620, 420);
    std::vector<unsigned char> screen = SaveScreen("texture_quads");

    const std::vector<int> background = {0, 0, 77};
    ExpectColour(screen, 600, 100, background, "background");
    ExpectColour(screen, 70, 70, {255, 0, 0}, "full-screen picture, top left");
    ExpectColour(screen, 170, 70, {0, 255, 0}, "full-screen picture, top right");
    ExpectColour(screen, 70, 170, {0, 0, 255}, "full-screen picture, bottom left");
    ExpectColour(screen, 170, 170, {255, 255, 255}, "full-screen picture, bottom right");
    ExpectColour(screen, 360, 120, {51, 255, 51}, "bubble centre");
    ExpectColour(screen, 270, 30, background, "bubble corner");
    ExpectColour(screen, 120, 360, {255, 128, 0}, "boss centre", 30);
    ExpectColour(screen, 30, 450, background, "boss corner");
    ExpectColour(screen, 330, 360, {255, 230, 26}, "button, covered half");
    ExpectColour(screen, 560, 360, background, "button, bare half");
    glDisable(GL_BLEND);
}

// A rider's picture that gives no pixels, chosen after a good one, is no
// picture: the row's texture object holds no image, not even the good one's
// mip-maps, so a quad that binds it and turns texturing on itself (as the
// rider and its board do) is drawn untextured, not in the photo before.
TEST_F(TextureGl, APictureThatGivesNoPixelsAfterAGoodOneLeavesNoImage)
{
    EnsureGlWindow();
    TempDir dir(true);
    WriteSolid("player_Good", 32, 250, 30, 30);
    std::vector<unsigned char> inks(8 * 8 * 4, 40);
    WriteWholeFile("textures/player_Inks.jpg", EncodeJpeg(inks.data(), 8, 8, 4, 75));
    WriteWholeFile("textures/player_Empty.jpg", "");
    const char* const refused[] = {"player_Inks", "player_Empty", "player_Nobody"};
    for (int mip : {0, 1}) {
        gOptionMipMap = mip;
        for (const char* name : refused) {
            std::string what = std::string(name) + (mip ? ", mip-maps on" : ", mip-maps off");
            SetTextureFile(4, "player_Good");
            BindTexture(4, false);
            ASSERT_EQ(TexLevel(0, GL_TEXTURE_WIDTH), 32) << what;
            SetTextureFile(4, name);
            EXPECT_EQ(gTextureTable[4].pixels, nullptr) << what;
            BindTexture(4, false);
            EXPECT_EQ(TexLevel(0, GL_TEXTURE_WIDTH), 0) << what;
            EXPECT_EQ(TexLevel(1, GL_TEXTURE_WIDTH), 0) << what;

            BeginOverlay(0.0f, 0.0f, 0.3f);
            glColor4f(1, 1, 1, 1);
            SetTextureFile(5, "player_Good");
            DrawTexturedQuad(5, 20, 20, 300, 460);
            DrawTexturedQuad(4, 340, 20, 620, 460);
            std::vector<unsigned char> screen = SaveScreen("texture_no_picture");
            ExpectColour(screen, 160, 240, {250, 30, 30}, ("the good picture beside " + what).c_str());
            ExpectColour(screen, 480, 240, {255, 255, 255}, what.c_str());
            glDisable(GL_BLEND);
        }
    }
    gOptionMipMap = 0;
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    free(gTextureTable[5].pixels);
    gTextureTable[5].pixels = nullptr;
}

// The built data set's pictures on screen: skipped until they exist.
TEST_F(TextureGl, DataSetButtonBubbleAndBossOnScreen)
{
    std::string manifests = std::string(KIPS_DATA_DIR) + "/manifests";
    bool pictures = false;
    if (DIR* folder = opendir(manifests.c_str())) {
        while (dirent* e = readdir(folder)) {
            std::string text = ReadWholeFile(manifests + "/" + e->d_name);
            if (text.find("textures/button_play.jpg\t") != std::string::npos)
                pictures = true;
        }
        closedir(folder);
    }
    if (!pictures)
        GTEST_SKIP() << "no picture manifest in " << manifests << " yet: the picture generator has not run";
    EnsureGlWindow();
    TempDir dir(true);
    std::string archive = std::string(KIPS_GAME_DIR) + "/data.vrx";
    ASSERT_EQ(symlink(archive.c_str(), "data.vrx"), 0);
    LoadDataArchive();
    LoadAllTextures();

    BeginOverlay(0.05f, 0.05f, 0.15f);
    struct Quad {
        int id;
        float x0, y0, x1, y1;
        float colour[4];
    } quads[] = {
        {79, 20, 40, 300, 110, {0.3f, 0.6f, 1.0f, 1.0f}},  // button_play, tinted as a button
        {9, 340, 20, 600, 280, {0.6f, 0.8f, 1.0f, 0.8f}},  // bubble2
        {43, 40, 200, 300, 460, {1, 1, 1, 1}},             // boss1a
        {44, 340, 300, 500, 460, {1, 1, 1, 1}},            // boss1f
    };
    for (const Quad& q : quads) {
        glColor4fv(q.colour);
        DrawTexturedQuad(q.id, q.x0, q.y0, q.x1, q.y1);
    }
    std::vector<unsigned char> screen = SaveScreen("dataset_quads");
    std::vector<int> background = At(screen, 620, 470);
    for (const Quad& q : quads) {
        int differing = 0, total = 0;
        for (int y = (int)q.y0 + 2; y < (int)q.y1 - 2; y += 3)
            for (int x = (int)q.x0 + 2; x < (int)q.x1 - 2; x += 3, total++) {
                std::vector<int> c = At(screen, x, y);
                if (std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) +
                        std::abs(c[2] - background[2]) > 30)
                    differing++;
            }
        EXPECT_GT(differing, total / 10) << "row " << q.id << " barely shows";
    }
    glDisable(GL_BLEND);
}
