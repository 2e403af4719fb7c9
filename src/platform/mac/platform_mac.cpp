// The Mac side of the platform seam, for KipsGame.
#include "platform/platform.h"

#include "display_pacing.h"
#include "mac_services.h"
#include "mac_sound.h"
#include "mac_startup.h"

#include <GL/gl.h>
#include <cstring>

int PlatformStartup()
{
    return MacStartup();
}

void PlatformShutdown()
{
    MacShutdown();
}

uint32_t ElapsedMilliseconds()
{
    return GetTimeMs();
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
    return 26; // GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH
}

bool PlatformHasJoystick()
{
    return false;
}

bool PlatformHasEngineSound()
{
    return false;
}

int PlatformRgb8Format()
{
    return 0; // flag 0x800 is ignored: those rows upload as GL_RGBA4
}

bool PlatformFilePath(const char* relativePath, char* out, size_t outSize)
{
    return AppFilePath(relativePath, out, outSize);
}

FILE* PlatformOpenFile(const char* relativePath, const char* mode)
{
    return OpenAppFile(relativePath, mode);
}

FILE* PlatformOpenArchive()
{
    FILE* file = OpenAppFile("data.vrx", "rb");
    return file ? file : OpenBundleResource("data.vrx", "rb");
}

PlatformSound* PlatformCreateSound(const char* path)
{
    return reinterpret_cast<PlatformSound*>(LoadSoundRecord(path));
}

bool PlatformSoundServiceExists()
{
    return true; // QuickTime was entered at start-up: there is no manager to test
}

void PlatformPlaySound(int32_t row, PlatformSound*, int32_t volume, float pitch)
{
    // The rate is pitch in 16.16 fixed point, truncated; a pitch out of the
    // int32 range (or a NaN) is held at its ends rather than converted blindly.
    float scaled = pitch * 65536.0f;
    int32_t rate = !(scaled > 0.0f) ? 0 : scaled >= 2147483520.0f ? 2147483520 : (int32_t)scaled;
    PlaySoundMovie(row, volume, rate, 0);
}

void PlatformListTextureFiles(const char* prefix, const char*, TextureFileVisitor visit, void* context)
{
    size_t length = strlen(prefix);
    int count = CountFolderItems("textures");
    for (int index = 0; index < count; index++) {
        char name[64];
        if (GetFolderItemName("textures", name, index) == 1 && strncmp(name, prefix, length) == 0)
            visit(name, context);
    }
}

void PlatformOpenUrl(const char* url)
{
    LaunchUrl(url);
}
