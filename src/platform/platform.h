// The one narrow interface between the shared game code and the program's
// platform side (src/platform/windows for KipsProject, src/platform/mac for
// KipsGame). Shared code reaches the system only through these calls and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Start-up before GLUT is initialised. Windows: the DirectX notice. Returns 0
// when the program must end at once without a window.
int PlatformStartup();

// Shut-down after the window is destroyed, before the process exits (from
// Quit and when the main loop returns): the sound service closes its sources,
// audio context and device (Mac: QuickTime is exited and the movies
// disposed).
void PlatformShutdown();

// Milliseconds since the first call (the first call returns 0), low 32 bits.
uint32_t ElapsedMilliseconds();

// Blocks until at least minMs milliseconds have passed since the previous
// call returned; used to keep the frame rate at or below the display's.
void PlatformPaceFrame(uint32_t minMs);

// Asks the driver to sync buffer swaps to the display, where it offers that.
void PlatformEnableSwapInterval();

// The GLUT display mode the window is created with (double, RGBA, depth;
// the Mac program also asks for alpha).
unsigned int PlatformDisplayMode();

// Whether the program registers a joystick callback.
bool PlatformHasJoystick();

// Whether the riders' engine hum plays.
bool PlatformHasEngineSound();

// The GL internal format for texture rows that ask for 24-bit RGB (flag
// 0x800); 0 when the platform ignores that flag.
int PlatformRgb8Format();

// Resolves a loose game file's relative path (forward slashes) to the path to
// open: Windows keeps it relative to the working folder. False when the
// platform cannot place it (the path would not fit, or no folder is known).
bool PlatformFilePath(const char* relativePath, char* out, size_t outSize);

// Opens a loose game file (options, saves, pictures, languages) by its
// relative path with forward slashes. Returns null when it cannot be opened.
FILE* PlatformOpenFile(const char* relativePath, const char* mode);

// Opens the data archive for binary reading, or null when there is none.
FILE* PlatformOpenArchive();

// Where PlatformOpenArchive looks for the archive, as words for a console
// line, zero-terminated in out (cut to outSize): Windows "in the working
// folder <path>"; Mac "at <path> beside the application, nor among the
// resources of its bundle <path>".
void PlatformDescribeArchivePlaces(char* out, size_t outSize);

// Sound service. A PlatformSound is the platform's object for one table row's
// own copy of a clip (Windows: the sample framework's sound), owned by the
// platform and kept for the life of the process.
struct PlatformSound;

// Creates the clip at a relative path (forward slashes) from the data
// archive's entry, or else the loose file; null for a null or empty path or
// a clip that cannot be loaded. Windows: the first call also starts the sound
// manager, and gSoundManyVoices chooses 10 voices over 2.
PlatformSound* PlatformCreateSound(const char* path);

// False while the sound service was never started (Windows: no sound manager).
bool PlatformSoundServiceExists();

// Plays a row's sound once: volume in hundredths of a decibel (0 full, -10000
// silent); pitch 1 plays at the clip's own speed (Windows: the frequency is
// pitch x 22050 Hz, truncated).
void PlatformPlaySound(int32_t row, PlatformSound* sound, int32_t volume, float pitch);

// Visits the loose files of the "textures" folder whose names begin with
// prefix: the Windows side lists the pattern "textures\<prefix>*<suffix>"
// (regular files, any letter case, in sorted order); the Mac side keeps every
// item of the folder whose name begins with prefix, whatever its ending.
// Each name is passed without the folder and is valid only during the call.
typedef void (*TextureFileVisitor)(const char* name, void* context);
void PlatformListTextureFiles(const char* prefix, const char* suffix, TextureFileVisitor visit,
                              void* context);

// Opens a web page in the user's browser; nothing is reported back. Windows:
// ShellExecuteA "open"; Mac: Internet Config, then in full screen the sound
// service shuts down until the next play.
void PlatformOpenUrl(const char* url);
