// The hidden GL window of the window tests.
#include "gl_window.h"

#include "camera.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <unistd.h>

static int sWindow = 0;

static void NoDisplay()
{
}

// An X server resets when its last client leaves and refuses connections
// for that moment; freeglut would end the process on the first refusal. The
// first connection that succeeds is held until freeglut has its own.
static Display* WaitForDisplay()
{
    for (int attempt = 0; attempt < 50; attempt++) {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        usleep(100000);
    }
    return nullptr;
}

// Empties a matrix stack down to its bottom entry and makes that the identity.
static void ResetMatrixStack(GLenum mode, GLenum depthQuery)
{
    glMatrixMode(mode);
    GLint depth = 1;
    glGetIntegerv(depthQuery, &depth);
    for (; depth > 1; depth--)
        glPopMatrix();
    glLoadIdentity();
}

// The state at creation is kept as the bottom entries of the attribute
// stacks; each reset pops back to them and pushes them again.
static void ResetGlState()
{
    GLint depth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > 1; depth--)
        glPopAttrib();
    glPopAttrib();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > 1; depth--)
        glPopClientAttrib();
    glPopClientAttrib();
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    ResetMatrixStack(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH);
    ResetMatrixStack(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH);
    ResetMatrixStack(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH);
    glBindTexture(GL_TEXTURE_2D, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
}

void EnsureGlWindow()
{
    if (sWindow) {
        ResetGlState();
        return;
    }
    Display* held = WaitForDisplay();
    int argc = 1;
    char name[] = "kips-gl-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    sWindow = glutCreateWindow("kips-gl-test");
    glutDisplayFunc(NoDisplay);
    glutHideWindow();
    glutSetWindow(sWindow);
    if (held)
        XCloseDisplay(held);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
}

std::vector<unsigned char> ReadPixels(int x, int y, int width, int height)
{
    std::vector<unsigned char> pixels((size_t)width * (size_t)height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void LookFrom(const Vec3& eye, const Vec3& target)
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
}

void ClearFrame()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
