// Sparkle records: spawning at a click, ageing and drawing.
#include "sparkles.h"

#include "frame_timer.h"
#include "random.h"
#include "sound.h"
#include "texture.h"
#include "window.h"

#include <GL/freeglut.h>

// Counts read from a record are kept within the 100 records.
static int32_t BoundedCount(int32_t count)
{
    // Clamps a count read from a record to 0 to 100, so a negative count loops over nothing and an
    // oversized one stops at the end of the array: -3 gives 0 and 150 gives 100.
    return count < 0 ? 0 : count > kMenuSparkles ? kMenuSparkles : count;
}

bool SpawnSparkleInWindow(MenuSparkle* sparkles, int32_t* count, float x, float y, float size,
                          int windowWidth, int windowHeight)
{
    // A window size below one pixel counts as one pixel, so the divisions below never divide by
    // zero.
    float w = (float)(windowWidth < 1 ? 1 : windowWidth);
    float h = (float)(windowHeight < 1 ? 1 : windowHeight);
    // Maps window pixels onto the 640 x 480 overlay. On a 1280 x 960 window, x = 640 gives 640 / 2
    // = 320.
    float px = x / (w / 640.0f);
    float py = y / (h / 480.0f);

    int32_t n = BoundedCount(*count);
    MenuSparkle* record = nullptr;
    // Reuses the first dead record among the first n. Testing "not above 0" also counts a NaN life
    // as dead.
    for (int i = 0; i < n; i++) {
        if (!(sparkles[i].life > 0.0f)) {
            record = &sparkles[i];
            break;
        }
    }
    // With no dead record, the record at n is added if there is room. Otherwise the call returns
    // before count, any record or the sound are touched.
    if (!record) {
        if (n >= kMenuSparkles)
            return false;
        record = &sparkles[n];
        n++;
    }
    *count = n;

    // Two seconds of life. SparkleAlpha keeps the sparkle opaque for the first second and fades it
    // linearly over the last.
    record->life = 2.0f;
    float turn = 360.0f * RandomFraction();
    // A random turn about z, then a uniform scale by size, then the translation column. The ±1
    // quad of DrawSparkles therefore spans ±size around the click point.
    Mat4FromEuler(&record->matrix, turn, 0.0f, 0.0f);
    Mat4ScaleAxes(&record->matrix, size, size, size, &record->matrix);
    const Vec3 at{px, py, 0.0f};
    Mat4SetColumn(&record->matrix, 3, &at);

    float pitch = RandomFraction();
    // The pitch lies between 0.7 and 1.2.
    PlaySoundId(9, 1.0f, 0.7f + (1.2f - 0.7f) * pitch);
    return true;
}

bool SpawnSparkle(MenuSparkle* sparkles, int32_t* count, float x, float y, float size)
{
    int w = gWindowSize[0], h = gWindowSize[1];
    // Before GLUT is initialised, gWindowSize stands in for the window's size.
    if (glutGet(GLUT_INIT_STATE)) {
        w = glutGet(GLUT_WINDOW_WIDTH);
        h = glutGet(GLUT_WINDOW_HEIGHT);
    }
    return SpawnSparkleInWindow(sparkles, count, x, y, size, w, h);
}

void UpdateSparkles(MenuSparkle* sparkles, int32_t* count)
{
    int32_t n = BoundedCount(*count);
    // last starts at 0, so the count falls to 1 when nothing is alive. A record that dies in this
    // step no longer moves last.
    int32_t last = 0;
    for (int i = 0; i < n; i++) {
        if (sparkles[i].life > 0.0f) {
            sparkles[i].life -= gRawDt;
            if (sparkles[i].life > 0.0f)
                last = i;
        }
    }
    *count = last + 1;
}

float SparkleAlpha(float life)
{
    return life < 1.0f ? life : 1.0f;
}

void DrawSparkles(const MenuSparkle* sparkles, int32_t count)
{
    int32_t n = BoundedCount(count);
    // The texture is bound once for every quad.
    BindTexture(57, false);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < n; i++) {
        const MenuSparkle& s = sparkles[i];
        if (!(s.life > 0.0f))
            continue;
        glColor4f(0.0f, 1.0f, 0.0f, SparkleAlpha(s.life));
        glPushMatrix();
        glMultMatrixf(s.matrix.m);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0); glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(1, 0); glVertex2f(1.0f, -1.0f);
        glTexCoord2f(1, 1); glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0, 1); glVertex2f(-1.0f, 1.0f);
        glEnd();
        glPopMatrix();
    }
}
