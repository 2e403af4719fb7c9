// The Windows side of the platform seam, for KipsProject.
#include "platform/platform.h"
#include "platform_windows.h"

#include "directx_notice.h"
#include "file_bytes.h"
#include "display_pacing.h"
#include "shell32.h"
#include "sound_windows.h"
#include "win32.h"
#include "win32_find.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>

uint32_t gClockBase = 0;

int PlatformStartup()
{
    CheckDirectXVersion();
    return 1;
}

void PlatformShutdown()
{
    // The audio device is closed before the process ends, so that the sound
    // service finishes its output.
    CloseSoundManager();
}

uint32_t ElapsedMilliseconds()
{
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    // Counts become whole milliseconds, cut to the low 32 bits.
    uint32_t ms = (uint32_t)(int64_t)(count.QuadPart * 1000 / frequency.QuadPart);
    if (gClockBase == 0)
        gClockBase = ms;
    // Unsigned subtraction wraps, so the difference stays right across the 32-bit turnover, about
    // 49.7 days of running.
    return ms - gClockBase;
}

void PlatformPaceFrame(uint32_t minMs)
{
    SleepUntilFrameDue(minMs);
}

void PlatformEnableSwapInterval()
{
    EnableGlxSwapInterval();
}

unsigned int PlatformDisplayMode()
{
    return 18; // GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH
}

bool PlatformHasJoystick()
{
    return true;
}

bool PlatformHasEngineSound()
{
    return true;
}

int PlatformRgb8Format()
{
    // Rows flagged 0x800 upload as 24-bit RGB here.
    return GL_RGB8;
}

bool PlatformFilePath(const char* relativePath, char* out, size_t outSize)
{
    size_t n = strlen(relativePath);
    // The path is copied unchanged and the terminator counts: 'options.txt' (11 characters) needs
    // an outSize of at least 12.
    if (n + 1 > outSize)
        return false;
    memcpy(out, relativePath, n + 1);
    return true;
}

FILE* PlatformOpenFile(const char* relativePath, const char* mode)
{
    char path[4096];
    if (!PlatformFilePath(relativePath, path, sizeof path))
        return nullptr;
    return OpenRegularFile(path, mode);
}

FILE* PlatformOpenArchive()
{
    // Only the working folder is tried; there is no second place to look.
    return OpenRegularFile("data.vrx", "rb");
}

void PlatformDescribeArchivePlaces(char* out, size_t outSize)
{
    char folder[4096];
    DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    // GetCurrentDirectoryA returns 0 on failure and the needed size when the buffer is too small,
    // so either case leaves the path out of the text.
    if (length == 0 || length >= sizeof folder)
        snprintf(out, outSize, "in the working folder");
    else
        snprintf(out, outSize, "in the working folder %s", folder);
}

PlatformSound* PlatformCreateSound(const char* path)
{
    return reinterpret_cast<PlatformSound*>(CreateSound(path));
}

bool PlatformSoundServiceExists()
{
    // Null before the first CreateSound and after CloseSoundManager.
    return gSoundMgr != nullptr;
}

// The row is not used here; the sound object alone is played.
void PlatformPlaySound(int32_t, PlatformSound* sound, int32_t volume, float pitch)
{
    PlaySoundAtPitch(reinterpret_cast<CSound*>(sound), volume, pitch);
}

void PlatformListTextureFiles(const char* prefix, const char* suffix, TextureFileVisitor visit,
                              void* context)
{
    char pattern[MAX_PATH];
    // Prefix 'car' and suffix '.tga' give 'textures\car*.tga'; a pattern that would be cut short
    // lists nothing.
    int n = snprintf(pattern, sizeof pattern, "textures\\%s*%s", prefix, suffix);
    if (n < 0 || (size_t)n >= sizeof pattern)
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileExA(pattern, FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The first match is visited before FindNextFileA is asked for more, and the handle is closed
    // after the last.
    do
        visit(found.cFileName, context);
    while (FindNextFileA(search, &found));
    FindClose(search);
}

void PlatformOpenUrl(const char* address)
{
    // The result is not checked.
    ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}
