// Benchmark: a full seeded field run for a few hundred frames without frame
// pacing; reports the median update time and drawing time per frame.
// Needs $DISPLAY (run under xvfb-run).
//
//   bench_field [frames]
#include "camera.h"
#include "cell_field.h"
#include "field_drawing.h"
#include "frame_timer.h"
#include "options.h"
#include "random.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using Clock = std::chrono::steady_clock;

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

static double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The cell batch drawn one vertex at a time, the way the batch would be
// without vertex arrays: the comparison figure for the game's batch.
static void DrawCellsImmediate(CellField& field, float frac)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    float half = field.spacing / 2.0f;
    glBegin(GL_QUADS);
    for (int i = 0; i < field.cellCount; i++) {
        int r = i / field.columns;
        float s, c;
        SinCosDeg(360.0f * gWavePhase + 720.0f * (float)r / (float)field.rows, &s, &c);
        Vec3 p;
        field.CellCenter(i, &p);
        p.z = field.centre.z + 0.6f * s;
        Vec4 colour;
        float lift;
        CellLook(field.cells[i], frac, s, field.livingCount, &colour, &lift);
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

int main(int argc, char** argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : 400;
    if (frames < 1)
        frames = 1;
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("bench_field");

    CameraReset();
    CellField field(200, 200);
    field.Seed();
    field.Seed();
    field.Seed();
    gOptionWaves = 1;

    std::vector<double> update, generationUpdate, draw, cellsBatch, immediate;
    gDt = 1.0f / 60.0f;
    gRawDt = gDt;
    for (int i = 0; i < frames; i++) {
        // Keep the field busy: reseed when it has thinned out, pop a few
        // cells so the half-bubbles are drawn as in play.
        if (field.livingCount < 300)
            field.Seed();
        Vec3 p;
        field.CellCenter(RandomInt() % field.cellCount, &p);
        field.PopCells(&p, 1, 0);

        float clockBefore = field.stepClock;
        auto t0 = Clock::now();
        field.Update();
        auto t1 = Clock::now();
        if (field.stepClock < clockBefore)
            generationUpdate.push_back(Ms(t0, t1));

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 1000.0);
        CameraApplyView();
        auto t2 = Clock::now();
        field.DrawSky();
        field.DrawRim();
        glFinish();
        auto tCells = Clock::now();
        field.Draw();
        glFinish();
        auto t3 = Clock::now();
        cellsBatch.push_back(Ms(tCells, t3));
        glutSwapBuffers();

        update.push_back(Ms(t0, t1));
        draw.push_back(Ms(t2, t3));

        // The comparison: the cells alone, immediate mode, same random draws.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        auto t4 = Clock::now();
        DrawCellsImmediate(field, field.stepClock / field.stepPeriod);
        glFinish();
        auto t5 = Clock::now();
        immediate.push_back(Ms(t4, t5));
    }
    printf("bench_field: %d frames, %s\n", frames, (const char*)glGetString(GL_RENDERER));
    printf("update  median %.3f ms/frame\n", Median(update));
    printf("update  median %.3f ms in the %d frames that ran a generation\n",
           Median(generationUpdate), (int)generationUpdate.size());
    printf("drawing median %.3f ms/frame (sky, rim, base, beacons, cells, half-bubbles; glFinish)\n",
           Median(draw));
    printf("  of which CellField::Draw (base, beacons, cell batch, half-bubbles) %.3f ms/frame\n",
           Median(cellsBatch));
    printf("for comparison: the cells alone in immediate mode, median %.3f ms/frame\n",
           Median(immediate));
    return 0;
}
