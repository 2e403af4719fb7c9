// Our stand-in for the Windows shell's ShellExecuteA, for the one use the game
// makes of it: opening a web address with the "open" verb.
#pragma once

#include "win32.h"

typedef void* HINSTANCE;

#define SW_SHOWNORMAL 1

// With the verb "open" and an http:// or https:// address in file, hands the
// address to xdg-open (started directly, no shell, not waited for) and
// returns a value above 32; anything else returns 2 (file not found) or 31
// (no association) and starts nothing. While the environment variable
// KIPS_NO_BROWSER is set, only prints "open web page: <address>" and starts
// nothing. params and directory must be null; show is not used.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* params,
                        const char* directory, int show);

// The decision alone: whether the call would open file as a web address.
bool ShellOpensWebAddress(const char* verb, const char* file);
