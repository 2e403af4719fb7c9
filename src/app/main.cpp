// The program entry of both programs.
#include "startup.h"

int main(int argc, char** argv)
{
    if (!StartProgram(argc, argv))
        return 0;
    RunMainLoop();
    return 0;
}
