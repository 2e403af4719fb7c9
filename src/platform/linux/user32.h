// Our stand-in for the one window service of the Windows user interface library
// that the Windows side calls.
#pragma once

#include "win32.h"

// The window the user works in. This system has no window handles: the result
// is a fixed, non-null token for the program's one window, which the sound
// framework stand-in accepts and does not use.
HWND GetForegroundWindow();
