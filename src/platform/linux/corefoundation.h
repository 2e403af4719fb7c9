// Our stand-ins for the Core Foundation calls the Mac side makes: strings,
// file URLs with relative references, and the main bundle (the folder laid out
// as Name.app/Contents/MacOS around the running program, else its own folder).
#pragma once

#include "carbon.h"

#include <cstdint>

typedef const void* CFTypeRef;
struct CFStringObject;
struct CFURLObject;
struct CFBundleObject;
typedef const CFStringObject* CFStringRef;
typedef const CFURLObject* CFURLRef;
typedef CFBundleObject* CFBundleRef;
typedef const void* CFAllocatorRef;
typedef long CFIndex;
typedef uint32_t CFStringEncoding;

struct CFRange {
    CFIndex location;
    CFIndex length;
};

constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;
constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;

// Drops one reference of a string or URL made by a Create or Copy call.
void CFRelease(CFTypeRef object);

// Null for a null text, or one with a byte above 127 in ASCII.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text,
                                      CFStringEncoding encoding);
CFIndex CFStringGetLength(CFStringRef string);
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);

// The main bundle: owned by Core Foundation, never released by the caller.
CFBundleRef CFBundleGetMainBundle();
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
// The URL of an existing resource of the bundle (Contents/Resources/name);
// null when there is none. Type and sub-folder may be null.
CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef name, CFStringRef type,
                                 CFStringRef subFolder);

// A URL from its text, taken as a reference relative to base when base is
// given (standard URL resolution). Null when the text is not a valid URL:
// characters such as spaces must arrive escaped.
CFURLRef CFURLCreateWithString(CFAllocatorRef allocator, CFStringRef text, CFURLRef base);
// The file URL of a referenced item (a folder's ends in '/').
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef allocator, const FSRef* ref);
// False unless the URL is a local file URL of an existing item.
Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref);
// The URL's POSIX path, unescaped and zero-terminated, whether or not the item
// exists. False for a non-file URL or a path that does not fit.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase,
                                         uint8_t* buffer, CFIndex maxBufLen);
