// Start-up of the Mac program and its file access through Core Foundation.
#include "mac_startup.h"

#include "corefoundation.h"
#include "mac_files.h"
#include "mac_sound.h"
#include "quicktime.h"

#include <cstring>

FSSpec gProcessAppSpec;
FSSpec gBundleSpec;
FSSpec gResourcesSpec;
int32_t gAppFolderKnown = 0;

// A failed Gestalt call counts as an older system; the response is compared unsigned against
// 0x1000, which the header reads as 10.0.
bool IsMacOSX()
{
    int32_t response = 0;
    return Gestalt(gestaltSystemVersion, &response) == noErr && (uint32_t)response >= 0x1000;
}

// Fills the specs; true when the application folder is found.
static bool FindApplicationFolder(CFURLRef* bundleUrl)
{
    ProcessSerialNumber process;
    if (GetCurrentProcess(&process) != noErr)
        return false;
    ProcessInfoRec info;
    memset(&info, 0, sizeof info);
    info.processInfoLength = 60;
    info.processName = nullptr;
    info.processAppSpec = &gProcessAppSpec;
    if (GetProcessInformation(&process, &info) != noErr)
        return false;

    CFBundleRef bundle = CFBundleGetMainBundle();
    if (!bundle)
        return false;
    *bundleUrl = CFBundleCopyBundleURL(bundle);
    FSRef bundleRef;
    if (!*bundleUrl || !CFURLGetFSRef(*bundleUrl, &bundleRef))
        return false;
    if (FSGetCatalogInfo(&bundleRef, kFSCatInfoNone, nullptr, nullptr, &gBundleSpec, nullptr) != noErr)
        return false;

    // Only when above equals the bundle's parent id is the program treated as unpackaged; any
    // other value goes on to the Resources lookup.
    int32_t above = 0;
    if (FolderIdOf(gProcessAppSpec.vRefNum, gProcessAppSpec.parID, nullptr, &above) != noErr)
        return false;
    if (above == gBundleSpec.parID) {
        // Not packaged: the main bundle is the program's own folder.
        gResourcesSpec = gBundleSpec;
        // After the swap gBundleSpec names the program file, so its parent id, the program's own
        // folder, serves as the application folder.
        gBundleSpec = gProcessAppSpec;
        return true;
    }
    int32_t bundleFolder = 0;
    FolderIdOfSpec(&gBundleSpec, &bundleFolder);
    Str255 resources;
    CopyCStringToPascal(":Contents:Resources", resources);
    // The Resources path is taken relative to the bundle's own folder id; FSMakeFSSpec reports an
    // error when that folder is missing, and the search then fails as a whole.
    return FSMakeFSSpec(gBundleSpec.vRefNum, bundleFolder, resources, &gResourcesSpec) == noErr;
}

int MacStartup()
{
    if (!IsMacOSX())
        return 0;
    // Zeroed first, so a failed search leaves no values from before it.
    memset(&gBundleSpec, 0, sizeof gBundleSpec);
    memset(&gProcessAppSpec, 0, sizeof gProcessAppSpec);
    memset(&gResourcesSpec, 0, sizeof gResourcesSpec);
    CFURLRef bundleUrl = nullptr;
    if (FindApplicationFolder(&bundleUrl))
        gAppFolderKnown = 1;
    // Released whatever the search returned, since it may have copied the URL and then failed at a
    // later step.
    if (bundleUrl)
        CFRelease(bundleUrl);
    // QuickTime is entered whether or not the folder was found, so sounds from the archive can
    // still play.
    EnterMovies();
    return 1;
}

void MacShutdown()
{
    DisposeSoundMovies();
    ExitMovies();
}

// The URL of relativePath against the application folder, or null.
static CFURLRef AppFileUrl(const char* relativePath, FSRef* folderRef)
{
    // Every URL rests on the application folder, so nothing resolves until MacStartup has found
    // it.
    if (!gAppFolderKnown || !relativePath)
        return nullptr;
    CFBundleRef bundle = CFBundleGetMainBundle();
    if (!bundle)
        return nullptr;
    // The bundle is looked up again on each call, not taken from the stored specs; folderRef
    // receives the bundle's catalog parent, the folder that holds it.
    CFURLRef bundleUrl = CFBundleCopyBundleURL(bundle);
    FSRef bundleRef;
    bool found = bundleUrl && CFURLGetFSRef(bundleUrl, &bundleRef) &&
                 FSGetCatalogInfo(&bundleRef, kFSCatInfoNone, nullptr, nullptr, nullptr, folderRef) == noErr;
    if (bundleUrl)
        CFRelease(bundleUrl);
    if (!found)
        return nullptr;
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, relativePath, kCFStringEncodingASCII);
    CFURLRef base = CFURLCreateFromFSRef(kCFAllocatorDefault, folderRef);
    // The text is a URL reference resolved against the folder, so 'saves/a.txt' gives
    // <folder>/saves/a.txt and escapes such as %20 are decoded.
    CFURLRef url = text && base ? CFURLCreateWithString(kCFAllocatorDefault, text, base) : nullptr;
    if (text)
        CFRelease(text);
    if (base)
        CFRelease(base);
    return url;
}

// Creates the file named by every character of the relative path in the
// folder; true with its reference.
static bool CreateAppFile(const char* relativePath, const FSRef* folderRef, FSRef* fileRef)
{
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, relativePath, kCFStringEncodingASCII);
    if (!text)
        return false;
    CFIndex length = CFStringGetLength(text);
    // UniChar is two bytes, so the buffer holds length characters with no terminator.
    UniChar* name = (UniChar*)NewPtr((Size)(length * 2));
    bool made = false;
    if (name) {
        CFStringGetCharacters(text, CFRange{0, length}, name);
        made = FSCreateFileUnicode(folderRef, (UniCharCount)length, name, kFSCatInfoNone, nullptr,
                                   fileRef, nullptr) == noErr;
        DisposePtr((Ptr)name);
    }
    CFRelease(text);
    return made;
}

FILE* OpenAppFile(const char* relativePath, const char* mode)
{
    FSRef folderRef;
    CFURLRef url = AppFileUrl(relativePath, &folderRef);
    if (!url || !mode)
        return url ? (CFRelease(url), nullptr) : nullptr;
    FSRef fileRef;
    // CFURLGetFSRef fails for a path that does not exist, so false here means the file is missing.
    bool exists = CFURLGetFSRef(url, &fileRef);
    CFRelease(url);
    if (!exists) {
        // Only modes starting with 'w' or 'a' create the file; 'r' or 'r+' on a missing file gives
        // null.
        if ((mode[0] != 'w' && mode[0] != 'a') || !CreateAppFile(relativePath, &folderRef, &fileRef))
            return nullptr;
    }
    return OpenFSRef(&fileRef, mode);
}

bool AppFilePath(const char* relativePath, char* out, size_t outSize)
{
    FSRef folderRef;
    CFURLRef url = AppFileUrl(relativePath, &folderRef);
    if (!url)
        return false;
    // With resolveAgainstBase the written path is absolute; false also when it does not fit in
    // outSize bytes.
    bool fits = CFURLGetFileSystemRepresentation(url, true, (uint8_t*)out, (CFIndex)outSize);
    CFRelease(url);
    return fits;
}

FILE* OpenBundleResource(const char* name, const char* mode)
{
    CFBundleRef bundle = CFBundleGetMainBundle();
    if (!bundle || !name)
        return nullptr;
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingASCII);
    // The resource is looked up by its whole name, with no type or subfolder.
    CFURLRef url = text ? CFBundleCopyResourceURL(bundle, text, nullptr, nullptr) : nullptr;
    FSRef ref;
    FILE* file = url && CFURLGetFSRef(url, &ref) ? OpenFSRef(&ref, mode) : nullptr;
    if (url)
        CFRelease(url);
    if (text)
        CFRelease(text);
    return file;
}
