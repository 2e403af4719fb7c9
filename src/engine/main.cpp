// The program entry of both programs.
#include "startup.h"

#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    if (!StartProgram(argc, argv))
        return 0;
    glutMainLoop();
    return 0;
}
