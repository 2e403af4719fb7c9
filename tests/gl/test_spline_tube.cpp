// Tubes drawn along spline paths: triangle counts, texture coordinates and a
// rendered portal-like tube (set KIPS_SAVE_PICTURES=1 to keep it as a PPM).
#include "game_state.h"
#include "gl_window.h"
#include "spline.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>


static SplineWalker* MakeWalker(const std::vector<Vec3>& points)
{
    SplineWalker* walker = CreateSplinePath(points.data(), (int)points.size());
    ComputeSplineHandles(walker);
    return walker;
}

struct TubeCapture {
    int triangles = 0;
    float minU = 1e9f, maxU = -1e9f, minV = 1e9f, maxV = -1e9f;
};

// Draws a tube in feedback mode and reads back what reached the rasteriser.
static TubeCapture CaptureTube(const SplineWalker* walker, int rings, int sides, float uBase, float vBase)
{
    static std::vector<GLfloat> buffer(400000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000, 1000, -1000, 1000, -1000, 1000); // everything in view: nothing is clipped
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    DrawSplineTube(walker, 2.0f, rings, sides, uBase, vBase);
    GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";

    TubeCapture capture;
    const int vertexFloats = 3 + 4 + 4;
    for (GLint i = 0; i < used;) {
        EXPECT_EQ(buffer[i], (GLfloat)GL_POLYGON_TOKEN);
        int count = (int)buffer[i + 1];
        EXPECT_EQ(count, 3);
        for (int v = 0; v < count; v++) {
            const GLfloat* vertex = &buffer[i + 2 + v * vertexFloats];
            float u = vertex[7], t = vertex[8];
            capture.minU = std::min(capture.minU, u);
            capture.maxU = std::max(capture.maxU, u);
            capture.minV = std::min(capture.minV, t);
            capture.maxV = std::max(capture.maxV, t);
        }
        capture.triangles++;
        i += 2 + count * vertexFloats;
    }
    return capture;
}

// Each test starts from the game's state at load.
using SplineTube = GameStateTest;

TEST_F(SplineTube, RingsSidesAndTextureCoordinates)
{
    EnsureGlWindow();
    // Two segments; with 4 rings per segment the copy walks 8 strips.
    SplineWalker* walker = MakeWalker({{0, 0, 0}, {20, 0, 0}, {20, 20, 10}});
    struct Case {
        int rings, sides, triangles;
    } cases[] = {
        {4, 6, 8 * 2 * 6},
        {4, 300, 8 * 2 * 256}, // sides are capped at 256
        {1, 1, 2 * 2 * 1},
        {0, 6, 0},  // nothing, and no endless loop
        {4, 0, 0},  // nothing, and no division by zero
        {-3, 6, 0},
    };
    for (const Case& c : cases) {
        TubeCapture capture = CaptureTube(walker, c.rings, c.sides, 0.5f, 3.0f);
        EXPECT_EQ(capture.triangles, c.triangles) << c.rings << " rings, " << c.sides << " sides";
        if (c.triangles > 0) {
            int sides = c.sides > 256 ? 256 : c.sides;
            EXPECT_FLOAT_EQ(capture.minU, 0.5f);
            EXPECT_FLOAT_EQ(capture.maxU, 0.5f + sides); // side 0 again closes the ring
            EXPECT_FLOAT_EQ(capture.minV, 3.0f);
            EXPECT_FLOAT_EQ(capture.maxV, 4.0f);
        }
    }
    // The walker the tube was drawn from has not moved.
    EXPECT_EQ(walker->t, -1.0f);
    EXPECT_EQ(walker->atStart, 1);
}

static GLuint MakeStripedTexture()
{
    const int size = 64;
    std::vector<unsigned char> pixels(size * size * 3);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            bool light = ((x / 16) + (y / 16)) % 2 == 0;
            unsigned char* p = &pixels[(y * size + x) * 3];
            p[0] = light ? 255 : 40;
            p[1] = light ? 230 : 60;
            p[2] = light ? 120 : 200;
        }
    }
    GLuint id;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return id;
}

static void SavePpm(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; y--)
        for (int x = 0; x < width; x++)
            fwrite(&rgba[(y * width + x) * 4], 1, 3, f);
    fclose(f);
}

TEST_F(SplineTube, RendersATexturedTubeAlongThePath)
{
    EnsureGlWindow();
    // A portal path like the hub's: out from the centre, then down below the ground.
    SplineWalker* walker = MakeWalker(
        {{0, 30, 4}, {0, 45, 6}, {12, 60, 2}, {-8, 80, -6}, {5, 95, -20}});

    glViewport(0, 0, 640, 480);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.6667, 0.6667, -0.5, 0.5, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(-50, 20, 40, 0, 62, -4, 0, 0, 1);

    GLuint texture = MakeStripedTexture();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glColor4f(1, 0.7f, 0.5f, 1);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(1.0f / 5.0f, 1.0f / 4.0f, 1); // five checks around, four rings per check
    glMatrixMode(GL_MODELVIEW);
    DrawSplineTube(walker, 5.0f, 10, 20, 0, 0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);

    std::vector<unsigned char> pixels = ReadPixels(0, 0, 640, 480);
    if (getenv("KIPS_SAVE_PICTURES"))
        SavePpm(std::string(KIPS_BINARY_DIR) + "/spline_tube.ppm", pixels, 640, 480);

    // The tube covers a good part of the view, and both stripes of the
    // texture show (the texture coordinates run along and around it).
    int covered = 0, light = 0, dark = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        if (r + g + b == 0)
            continue;
        covered++;
        if (r > 200 && g > 130)
            light++;
        else if (r < 60 && b > 80)
            dark++;
    }
    int total = 640 * 480;
    EXPECT_GT(covered, total / 20);
    EXPECT_LT(covered, total * 3 / 4);
    EXPECT_GT(light, covered / 5);
    EXPECT_GT(dark, covered / 5);
}
