// The camera's view matrix and the field's drawing in a real GL context: the
// view transform, the states each drawing step leaves, the random draws per
// frame, and that the vertex-array cell batch gives the immediate-mode picture.
#include "camera.h"
#include "cell_field.h"
#include "display.h"
#include "field_drawing.h"
#include "frame_timer.h"
#include "game_state.h"
#include "gl_window.h"
#include "options.h"
#include "random.h"
#include "test_support.h"

#include <GL/gl.h>
#include <cstdlib>
#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using FieldGl = GameStateTest;

namespace {

void TransformByModelview(const float p[3], float out[3])
{
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int r = 0; r < 3; r++)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

void Project()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, 640, 480);
    glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 1000.0);
    CameraApplyView();
}

// The view from above the south-west of the field toward its middle.
void LookAtField()
{
    CameraReset();
    gCamEye.Set(Vec3{-40.0f, -110.0f, 70.0f});
    gCamTarget = Vec3{0.0f, 0.0f, 0.0f};
    CameraRebuildBasis();
    CameraOrthonormalize();
}

} // namespace

TEST_F(FieldGl, ApplyViewWithTheIdentityFrame)
{
    EnsureGlWindow();
    Mat4Identity(&gCamFrame);
    CameraApplyView();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    const float ahead[3] = {0, 5, 0};
    const float above[3] = {0, 0, 1};
    float out[3];
    TransformByModelview(ahead, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2], -5.0f, 1e-6f);
    TransformByModelview(above, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0f, 1e-6f);
}

TEST_F(FieldGl, ApplyViewPutsTheTargetStraightAhead)
{
    EnsureGlWindow();
    CameraReset();
    CameraApplyView();
    const float target[3] = {gCamTarget.x, gCamTarget.y, gCamTarget.z};
    float out[3];
    TransformByModelview(target, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-4f);
    EXPECT_NEAR(out[1], 0.0f, 1e-4f);
    EXPECT_NEAR(out[2], -50.68f, 0.01f);
}

TEST_F(FieldGl, DrawingLeavesItsStatesAndAdvancesItsClocks)
{
    EnsureGlWindow();
    CellField field(80, 80);
    LookAtField();
    Project();
    gDt = 0.5f;
    gSkyPhase[0] = gSkyPhase[1] = gSkyPhase[2] = 0.0f;
    gWavePhase = 0.97f;

    field.DrawSky();
    EXPECT_NEAR(gSkyPhase[0], 1.8f, 1e-4f);
    EXPECT_NEAR(gSkyPhase[1], 3.6f, 1e-4f);
    EXPECT_NEAR(gSkyPhase[2], 5.4f, 1e-4f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);

    field.DrawRim();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    // (Texturing stays on only where the pictures are loaded: a row without
    // pixels switches it off on its first bind.)
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);

    field.Draw();
    EXPECT_NEAR(gWavePhase, 0.02f, 1e-5f); // 0.97 + 0.05, wrapped past 1
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(FieldGl, RandomDrawsPerFrame)
{
    EnsureGlWindow();
    CellField field(80, 80);
    LookAtField();
    Project();
    gDt = 0.01f;

    // No cell living: one twinkle draw per cell.
    uint32_t before = gRandomState;
    field.DrawSky();
    field.DrawRim();
    EXPECT_EQ(gRandomState, before);
    field.Draw();
    EXPECT_EQ(DrawsBetween(before, gRandomState), 6400);

    // A living field with two popping cells, one touched and one near the
    // boss: popping cells draw once for the colour and once for the bubble.
    field.livingCount = 10;
    field.cells[100].markers = CellPopping;
    field.cells[200].markers = CellPopping | CellNearBoss;
    field.cells[300].markers = CellTouched;
    field.cells[400].markers = CellNearBoss;
    before = gRandomState;
    field.Draw();
    EXPECT_EQ(DrawsBetween(before, gRandomState), 2 + 2 + 1 + 1 + 1);
}

// The same cells drawn the plain way, one vertex at a time, as the cell
// batch is specified; used to check the vertex-array batch's picture.
static void DrawCellsImmediate(CellField& field, float frac)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    float half = field.spacing / 2.0f;
    glBegin(GL_QUADS);
    for (int i = 0; i < field.cellCount; i++) {
        int r = i / field.columns;
        float s, c;
        SinCosDeg(360.0f * gWavePhase + 720.0f * (float)r / (float)field.rows, &s, &c);
        float sw = gOptionWaves ? s : 0.0f;
        Vec3 p;
        field.CellCenter(i, &p);
        p.z = field.centre.z + 0.6f * sw;
        Vec4 colour;
        float lift;
        CellLook(field.cells[i], frac, sw, field.livingCount, &colour, &lift);
        p.z += lift;
        glColor4f(colour.x, colour.y, colour.z, colour.w);
        glTexCoord2f(0, 0);
        glVertex3f(p.x - half, p.y - half, p.z);
        glTexCoord2f(1, 0);
        glVertex3f(p.x + half, p.y - half, p.z);
        glTexCoord2f(1, 1);
        glVertex3f(p.x + half, p.y + half, p.z);
        glTexCoord2f(0, 1);
        glVertex3f(p.x - half, p.y + half, p.z);
    }
    glEnd();
}

TEST_F(FieldGl, CellBatchMatchesImmediateMode)
{
    EnsureGlWindow();
    CellField field(80, 80);
    SeedRandom(77);
    field.Seed();
    field.stepPeriod = 0.5f;
    gDt = 0.3f;
    field.Step(); // the seed becomes the previous generation, frac 0.6
    field.livingCount = 0; // the twinkle's draws too
    gOptionWaves = 1;
    LookAtField();

    // Draw through the game's batch; only the cells differ between the two
    // pictures, so the base and beacons are drawn by the game both times.
    const uint32_t seed = 4242;
    float wave = 0.3f;
    gDt = 0.0f;

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Project();
    gWavePhase = wave;
    SeedRandom(seed);
    field.Draw();
    std::vector<unsigned char> batch = ReadPixels(0, 0, 640, 480);
    uint32_t afterBatch = gRandomState;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Project();
    gWavePhase = wave;
    SeedRandom(seed);
    // The base and the beacons as Draw gives them, then the plain cells.
    float minX, maxX, minY, maxY;
    field.GetBounds(&minX, &maxX, &minY, &maxY);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBegin(GL_QUADS);
    glColor4f(0.3f, 0.3f, 0.8f, 1.0f);
    glVertex3f(minX, minY, -0.1f);
    glVertex3f(maxX, minY, -0.1f);
    glVertex3f(maxX, maxY, -0.1f);
    glVertex3f(minX, maxY, -0.1f);
    glEnd();
    field.DrawBeacons();
    DrawCellsImmediate(field, 0.6f);
    std::vector<unsigned char> plain = ReadPixels(0, 0, 640, 480);
    EXPECT_EQ(gRandomState, afterBatch);

    ASSERT_EQ(batch.size(), plain.size());
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < batch.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; k++)
            d += std::abs((int)batch[i + k] - (int)plain[i + k]);
        if (d > 3)
            differing++;
        if (batch[i] + batch[i + 1] + batch[i + 2] > 60)
            lit++;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(lit, batch.size() / 4 / 5); // the field fills a good part of the view
}
