// Folder listing, clock and web pages of the Mac program.
#include "mac_services.h"

#include "carbon.h"
#include "internet_config.h"
#include "mac_files.h"
#include "mac_startup.h"
#include "options.h"

#include <cstring>

// Zero means not set yet; the first GetTimeMs call sets it.
uint64_t gClockBase = 0;

// The spec of a folder named in the application folder.
static OSErr AppFolderSpec(const char* folderName, FSSpec* spec)
{
    char name[64];
    // A name longer than 63 characters is cut to 63 and zero-terminated before it becomes a Pascal
    // string.
    size_t n = strnlen(folderName, sizeof name - 1);
    memcpy(name, folderName, n);
    name[n] = 0;
    return MakeSpecInFolder(gBundleSpec.vRefNum, gBundleSpec.parID, CToPascalInPlace(name), spec);
}

int CountFolderItems(const char* folderName)
{
    if (!gAppFolderKnown || !folderName)
        return 0;
    FSSpec spec;
    if (AppFolderSpec(folderName, &spec) != noErr)
        return 0;
    uint16_t count = 0;
    // If the count cannot be read, FolderItemCount leaves count at 0, so the result is 0.
    FolderItemCount(&spec, &count);
    return count;
}

int GetFolderItemName(const char* folderName, char* outName, int index)
{
    if (!gAppFolderKnown || !folderName || !outName)
        return 0;
    // The catalog index is a signed 16-bit number counted from 1.
    if (index < 0 || index >= 32767)
        return 0;
    FSSpec spec;
    // The folder spec must be entered so that FolderItemAt indexes its contents. Adding 1 maps the
    // 0-based index to the catalog's 1-based one, so index 0 becomes 1.
    if (AppFolderSpec(folderName, &spec) != noErr || EnterFolderSpec(&spec) != noErr)
        return 0;
    FSSpec item;
    if (FolderItemAt(&spec, (int16_t)(index + 1), false, &item, nullptr, nullptr) != noErr)
        return 0;
    CopyPascalStringToC(item.name, outName);
    return 1;
}

uint32_t GetTimeMs()
{
    UnsignedWide micro;
    Microseconds(&micro);
    // The hi and lo halves form 64-bit microseconds, divided down to milliseconds. The 32-bit
    // result wraps after about 49.7 days.
    uint64_t now = (((uint64_t)micro.hi << 32) | micro.lo) / 1000u;
    if (gClockBase == 0)
        gClockBase = now;
    return (uint32_t)(now - gClockBase);
}

void LaunchUrl(const char* url)
{
    ICInstance instance;
    if (url && ICStart(&instance, FourCharCode("Kips")) == noErr) {
        Str255 hint = {0};
        long start = 0, end = 0;
        ICLaunchURL(instance, hint, url, (long)strlen(url), &start, &end);
        ICStop(instance);
    }
    // Outside a window, QuickTime is shut down even when the page could not be handed over.
    if (!gOptionLaunchInWindow)
        MacShutdown();
}
