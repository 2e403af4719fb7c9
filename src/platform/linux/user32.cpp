// Our stand-in for GetForegroundWindow.
#include "user32.h"

#include <cstdint>

HWND GetForegroundWindow()
{
    return (HWND)(uintptr_t)1;
}
