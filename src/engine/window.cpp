// The window's id and size, and the quit path.
#include "window.h"

#include "platform/platform.h"

#include <GL/freeglut.h>
#include <cstdlib>

int32_t gWindowId = -1;
int32_t gWindowSize[2] = {640, 480};

void Quit(int code)
{
    if (gWindowId >= 0) // tests reach here without a window
        glutDestroyWindow(gWindowId);
    PlatformShutdown();
    exit(code);
}
