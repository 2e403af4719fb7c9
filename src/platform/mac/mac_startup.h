// The Mac program's start-up check, its application folder (the folder that
// holds the bundle) and the opening of its files there or in the bundle.
#pragma once

#include "carbon.h"

#include <cstddef>
#include <cstdio>

extern FSSpec gProcessAppSpec; // the running program file
extern FSSpec gBundleSpec;     // the bundle, or the program file when unpackaged;
                               // its parent id names the application folder
extern FSSpec gResourcesSpec;  // the bundle's Contents:Resources folder
extern int32_t gAppFolderKnown; // 1 once MacStartup found the application folder

// Whether Gestalt reports Mac OS X 10.0 or later.
bool IsMacOSX();

// Returns 0 on an older system (nothing else happens); otherwise finds the
// application folder, enters QuickTime and returns 1, found or not.
int MacStartup();

// Disposes the sound movies and exits QuickTime (the reverse order of the
// original is as valid and makes no QuickTime call while it is exited).
void MacShutdown();

// Opens relativePath ('/' between names; taken as a URL reference, nothing
// escaped) in the application folder with a fopen mode. A missing file is
// created for modes beginning with 'w' or 'a', named by the whole relative
// path in the application folder. Null while the folder is unknown, for a
// missing file read, or when anything fails.
FILE* OpenAppFile(const char* relativePath, const char* mode);

// The POSIX path OpenAppFile resolves relativePath to, whether or not the
// file exists; false while the folder is unknown or when it does not fit.
bool AppFilePath(const char* relativePath, char* out, size_t outSize);

// Opens a file of the bundle's resources; works whether or not the
// application folder is known.
FILE* OpenBundleResource(const char* name, const char* mode);
