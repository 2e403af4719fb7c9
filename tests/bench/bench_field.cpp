// Benchmark: a full seeded field run for a few hundred frames without frame
// pacing; reports the median update time and drawing time per frame.
// Needs $DISPLAY (run under xvfb-run).
//
//   bench_field [frames]
#include "camera.h"
#include "cell_field.h"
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

    std::vector<double> update, draw;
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

        auto t0 = Clock::now();
        field.Update();
        auto t1 = Clock::now();

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 1000.0);
        CameraApplyView();
        auto t2 = Clock::now();
        field.DrawSky();
        field.DrawRim();
        field.Draw();
        glFinish();
        auto t3 = Clock::now();
        glutSwapBuffers();

        update.push_back(Ms(t0, t1));
        draw.push_back(Ms(t2, t3));
    }
    printf("bench_field: %d frames, %s\n", frames, (const char*)glGetString(GL_RENDERER));
    printf("update  median %.3f ms/frame\n", Median(update));
    printf("drawing median %.3f ms/frame (sky, rim, base, beacons, cells, half-bubbles; glFinish)\n",
           Median(draw));
    return 0;
}
