// Our stand-ins for the Carbon services the Mac side calls: Gestalt, the Process
// Manager, the File Manager over the POSIX file system (one volume, folders
// and files named by ids we hand out), Memory Manager pointers and handles,
// Pascal strings and the microsecond clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef uint32_t OSType;
typedef uint8_t Boolean;
typedef long Size;
typedef char* Ptr;
typedef char** Handle;
typedef uint16_t UniChar;
typedef uint32_t UniCharCount;
typedef uint8_t Str255[256];
typedef uint8_t Str63[64];
typedef uint8_t* StringPtr;
typedef const uint8_t* ConstStr255Param;

// Four characters as one code, first character in the high byte.
constexpr OSType FourCharCode(const char (&text)[5])
{
    return ((OSType)(uint8_t)text[0] << 24) | ((OSType)(uint8_t)text[1] << 16) |
           ((OSType)(uint8_t)text[2] << 8) | (OSType)(uint8_t)text[3];
}

enum : OSErr {
    noErr = 0,
    paramErr = -50,
    nsvErr = -35,
    ioErr = -36,
    bdNamErr = -37,
    fnfErr = -43,
    dupFNErr = -48,
    memFullErr = -108,
    dirNFErr = -120,
    fsPathTooLongErr = -2110,
    gestaltUndefSelectorErr = -5551,
};

// ---------------------------------------------------------------------------
// Gestalt

constexpr OSType gestaltSystemVersion = FourCharCode("sysv");

// The system version in BCD (0x1049 is 10.4.9) for gestaltSystemVersion;
// gestaltUndefSelectorErr for any other selector.
OSErr Gestalt(OSType selector, int32_t* response);

// Test hook: the version Gestalt reports (a 10.x version by default).
void SetGestaltSystemVersion(int32_t version);

// ---------------------------------------------------------------------------
// Files: one volume, reference kVolumeRef, whose root folder has the id
// fsRtDirID; the root's parent is the pseudo-folder fsRtParID.

constexpr int16_t kVolumeRef = -100;
constexpr int32_t fsRtParID = 1;
constexpr int32_t fsRtDirID = 2;

struct FSSpec {
    int16_t vRefNum;
    int32_t parID;
    Str63 name; // Pascal string
};

// Opaque reference to an existing item.
struct FSRef {
    uint8_t hidden[80];
};

struct ProcessSerialNumber {
    uint32_t highLongOfPSN;
    uint32_t lowLongOfPSN;
};

struct ProcessInfoRec {
    uint32_t processInfoLength; // must be set; the record's length
    StringPtr processName;      // null, or receives the program's name
    ProcessSerialNumber processNumber;
    uint32_t processType;
    OSType processSignature;
    uint32_t processMode;
    FSSpec* processAppSpec; // null, or receives the program file's spec
};

OSErr GetCurrentProcess(ProcessSerialNumber* process);
OSErr GetProcessInformation(const ProcessSerialNumber* process, ProcessInfoRec* info);

// Makes a spec of the item `name` in folder dirID: a plain name, empty (the
// folder itself) or a partial path (":Contents:Resources"; a leading colon
// means relative to dirID, each further empty step goes up one folder).
// fnfErr with the spec filled when the folder exists but the item does not.
OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStr255Param name, FSSpec* spec);

// The catalog parameter block of PBGetCatInfoSync.
struct CInfoPBRec {
    StringPtr ioNamePtr; // in: the item's name (index 0); out, 256 bytes: its name (index != 0)
    int16_t ioVRefNum;
    int16_t ioFDirIndex; // > 0: the n-th item of the folder (from 1); 0: by name; < 0: the folder itself
    uint8_t ioFlAttrib;  // out: bit 4 set for a folder
    int32_t ioDrDirID;   // in: the folder to look in; out: the item's own id
    int32_t ioDrParID;   // out: the id of the folder holding the item
    uint16_t ioDrNmFls;  // out, folders: the number of items directly inside
    int32_t ioFlLgLen;   // out, files: the data-fork length
};
// A folder's count and its n-th item come from one reading of the folder
// (folder_reading.h), taken again whenever its names may have changed
// (inotify reports a change, or, where the folder cannot be watched, its
// change time moves or is too recent to tell): walking a folder by index
// costs time in proportion to the folder, with or without inotify, and
// always shows it as it is.
OSErr PBGetCatInfoSync(CInfoPBRec* pb);

// The volume parameter block of PBHGetVInfoSync.
struct HParamBlockRec {
    StringPtr ioNamePtr; // in: a volume name (index -1); out: the volume's name
    int16_t ioVRefNum;   // in: the volume (index 0); out: its reference
    int16_t ioVolIndex;  // -1 by name, 0 by reference, n > 0 the n-th volume
};
OSErr PBHGetVInfoSync(HParamBlockRec* pb);

// Aliases are symbolic links: resolves the spec in place to the item the
// chain ends at.
OSErr ResolveAliasFile(FSSpec* spec, Boolean resolveAliasChains, Boolean* targetIsFolder,
                       Boolean* wasAliased);

typedef uint32_t FSCatalogInfoBitmap;
constexpr FSCatalogInfoBitmap kFSCatInfoNone = 0;
struct FSCatalogInfo {
    uint32_t unused;
};
struct HFSUniStr255 {
    uint16_t length;
    UniChar unicode[255];
};

// Any of the outputs may be null. The root's parent reference fails (fnfErr).
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* info,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);

// Creates an empty file named by the UTF-16 characters in the folder parentRef.
// A '/' in the name is a character of the name (stored as ':' in the POSIX
// name, as the Mac does); ':', NUL, "." and ".." are refused (bdNamErr);
// dupFNErr when the name is taken.
OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* info, FSRef* newRef,
                          FSSpec* newSpec);

// The item's POSIX path, zero-terminated; fsPathTooLongErr when it does not
// fit in maxPathSize bytes.
OSStatus FSRefMakePath(const FSRef* ref, uint8_t* path, uint32_t maxPathSize);

// ---------------------------------------------------------------------------
// Memory Manager

Ptr NewPtr(Size byteCount);
void DisposePtr(Ptr p);
Handle NewHandleClear(Size byteCount);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
// A new handle holding a copy of size bytes at source.
OSErr PtrToHand(const void* source, Handle* destination, long size);
OSErr MemError();
void BlockMove(const void* source, void* destination, Size byteCount);
void BlockMoveData(const void* source, void* destination, Size byteCount);

// ---------------------------------------------------------------------------
// Pascal strings: at most 255 characters.

void CopyCStringToPascal(const char* source, Str255 destination);
void CopyPascalStringToC(ConstStr255Param source, char* destination);

// ---------------------------------------------------------------------------
// Clock

struct UnsignedWide {
    uint32_t hi;
    uint32_t lo;
};
// Microseconds since an arbitrary start.
void Microseconds(UnsignedWide* microTickCount);

// Test hook: a fixed microsecond count (negative for the real clock).
void SetFakeMicroseconds(int64_t microseconds);

// ---------------------------------------------------------------------------
// Shared with the Core Foundation stand-in.

// The running program file's absolute path (from /proc/self/exe, or the test hook).
std::string CarbonProgramPath();
// Test hook: pretend the running program is at this absolute path (null: the real one).
void SetCarbonProgramPathForTesting(const char* path);

// An absolute path made canonical ('.' and '..' steps and repeated slashes removed).
std::string CarbonCleanPath(const std::string& path);
// A reference to the item at an absolute path; false when there is no such item.
bool CarbonMakeFSRef(const std::string& path, FSRef* ref);
// The absolute path a reference names; false for a reference we never made.
bool CarbonPathOfFSRef(const FSRef* ref, std::string* path);
