// The Mac side of the platform seam, for KipsGame.
#include "platform/platform.h"

#include "corefoundation.h"
#include "display_pacing.h"
#include "mac_services.h"
#include "mac_sound.h"
#include "mac_startup.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>
#include <string>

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

// The game's relative paths are plain names between slashes, and a name may be
// one the folder listing gave, holding anything a file name can. The
// application folder is reached through a URL reference, so each name is
// escaped whole and stays one step: "%2F.." in a name is that name's own
// characters, never a step up. Empty, "." and ".." steps are refused.
static bool AppFileReference(const char* relativePath, std::string* reference)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (!relativePath)
        return false;
    reference->clear();
    const char* step = relativePath;
    for (;;) {
        const char* end = strchr(step, '/');
        size_t length = end ? (size_t)(end - step) : strlen(step);
        if (length == 0 || (step[0] == '.' && (length == 1 || (length == 2 && step[1] == '.'))))
            return false;
        for (size_t i = 0; i < length; i++) {
            unsigned char c = (unsigned char)step[i];
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                c == '-' || c == '.' || c == '_' || c == '~') {
                *reference += (char)c;
            } else {
                *reference += '%';
                *reference += kHex[c >> 4];
                *reference += kHex[c & 15];
            }
        }
        if (!end)
            return true;
        *reference += '/';
        step = end + 1;
    }
}

bool PlatformFilePath(const char* relativePath, char* out, size_t outSize)
{
    std::string reference;
    return AppFileReference(relativePath, &reference) && AppFilePath(reference.c_str(), out, outSize);
}

FILE* PlatformOpenFile(const char* relativePath, const char* mode)
{
    std::string reference;
    return AppFileReference(relativePath, &reference) ? OpenAppFile(reference.c_str(), mode) : nullptr;
}

FILE* PlatformOpenArchive()
{
    FILE* file = OpenAppFile("data.vrx", "rb");
    return file ? file : OpenBundleResource("data.vrx", "rb");
}

void PlatformDescribeArchivePlaces(char* out, size_t outSize)
{
    // Beside the application only while its folder is known, as OpenAppFile.
    char beside[2048];
    std::string text;
    if (AppFilePath("data.vrx", beside, sizeof beside))
        text = std::string("at ") + beside + " beside the application, nor ";
    text += "among the resources of its bundle";
    CFBundleRef bundle = CFBundleGetMainBundle();
    CFURLRef url = bundle ? CFBundleCopyBundleURL(bundle) : nullptr;
    uint8_t path[2048];
    if (url && CFURLGetFileSystemRepresentation(url, true, path, sizeof path))
        text += std::string(" ") + (const char*)path;
    if (url)
        CFRelease(url);
    snprintf(out, outSize, "%s", text.c_str());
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
        if (GetFolderItemName("textures", name, index) != 1 || strncmp(name, prefix, length) != 0)
            continue;
        // A Mac name may hold '/' (a ':' on disk): "textures/" + that name
        // would name another item, so it is not handed on.
        if (strchr(name, '/'))
            printf("file name holds a path step, skipped: %s\n", name);
        else
            visit(name, context);
    }
}

void PlatformOpenUrl(const char* url)
{
    LaunchUrl(url);
}
