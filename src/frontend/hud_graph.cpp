// The HUD's living-cell graph: a one-minute ring of samples, its bars, its
// line and the current count.
#include "hud_graph.h"

#include "cell_field.h"
#include "frame_timer.h"
#include "text_renderer.h"
#include "texture.h"

#include <GL/gl.h>

int32_t gGraphSampleCount = 0;
int32_t gGraphSamples[kGraphSamples] = {};
int32_t gGraphHead = 0;
float gGraphTimer = 0.0f;

void RestartCellGraph()
{
    // Only the count resets. The head and the old samples stay, so the next 60 frames overwrite
    // the ring before one-a-second sampling resumes.
    gGraphSampleCount = 0;
}

int StepCellGraph(int32_t livingCount)
{
    gGraphTimer += gDt;
    // The timer grows every frame. The test passes on every frame while fewer than 60 samples have
    // been taken since the restart, and after that only once the timer passes 1.
    if (gGraphTimer > 1.0f || gGraphSampleCount < kGraphSamples) {
        // The head is kept in range even if someone else wrote it.
        int head = gGraphHead;
        if (head < 0 || head >= kGraphSamples)
            head = 0;
        gGraphSamples[head] = livingCount;
        gGraphHead = (head + 1) % kGraphSamples;
        gGraphSampleCount += 1;
        if (gGraphTimer > 1.0f)
            gGraphTimer -= 1.0f;
    }
    // The highlight sweeps the bars once a second: a timer of 0.5 gives bar 30.
    return (int)(gGraphTimer * 60.0f);
}

int GraphBarHeight(int32_t count)
{
    // For example, 1000 cells give 50 px and 999 give 49. The cap of 50 matches the panel's
    // height, from y 50 to 100.
    int v = (int)((float)count * 0.05f);
    return v > 50 ? 50 : v;
}

void DrawCellGraph()
{
    int32_t living = gField ? gField->livingCount : 0;
    int hi = StepCellGraph(living);

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    glBegin(GL_QUADS);
    glVertex2f(450.0f, 50.0f);
    glVertex2f(450.0f, 100.0f);
    glVertex2f(630.0f, 100.0f);
    glVertex2f(630.0f, 50.0f);
    glEnd();

    glEnable(GL_TEXTURE_2D);
    BindTexture(41, false);
    glBegin(GL_QUADS);
    for (int i = 0; i < kGraphSamples; i++) {
        // Reading from the head puts the oldest sample on the left and the newest on the right.
        // Sixty bars 3 px wide fill x 450 to 630, the same span as the panel.
        int v = GraphBarHeight(gGraphSamples[(gGraphHead + i) % kGraphSamples]);
        if (i == hi)
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        else
            glColor4f(0.7f, 0.0f, 0.0f, 1.0f);
        float x = 450.0f + 3.0f * (float)i;
        float top = 100.0f - (float)v;
        glTexCoord2f(0, 1); glVertex2f(x, top);
        glTexCoord2f(0, 0); glVertex2f(x, 100.0f);
        glTexCoord2f(1, 0); glVertex2f(x + 3.0f, 100.0f);
        glTexCoord2f(1, 1); glVertex2f(x + 3.0f, top);
    }
    glEnd();

    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < kGraphSamples; i++) {
        int v = GraphBarHeight(gGraphSamples[(gGraphHead + i) % kGraphSamples]);
        // The line joins the top middles of the bars, 1.5 px in from each bar's left edge.
        glVertex2f(451.5f + 3.0f * (float)i, 100.0f - (float)v);
    }
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (!gTextRenderer)
        return;
    const Vec4 top{1.0f, 1.0f, 0.0f, 1.0f};
    const Vec4 bottom{1.0f, 0.0f, 0.0f, 1.0f};
    gTextRenderer->SetColor(&top, &bottom);
    gTextRenderer->SetScale(1.0f, 1.0f, false);
    gTextRenderer->SetAlign(kTextAlignLeft);
    gTextRenderer->SetPosition(470.0f, 70.0f);
    gTextRenderer->Begin(0);
    // Prints the live count passed to this frame's step, which can differ from the newest sample
    // once one-a-second sampling has begun.
    gTextRenderer->Print("%d", (int)living);
    gTextRenderer->End();
    // The renderer's End leaves the overlay's own state behind it.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDepthMask(GL_FALSE);
}
