// The Carbon stand-ins over POSIX: every folder and file the program reaches
// gets a lasting id in one table, so specs (volume, parent id, name) and
// references name real paths.
#include "carbon.h"

#include "fixed_step_clock.h"
#include "folder_reading.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static int32_t sSystemVersion = 0x1049;
// Negative means Microseconds reads the fixed-step clock or the monotonic clock;
// SetFakeMicroseconds sets a count of zero or more to freeze it.
static int64_t sFakeMicroseconds = -1;
// Empty means CarbonProgramPath reads /proc/self/exe; when set, it is stored already cleaned.
static std::string sProgramPathOverride;
// Result of the last Memory Manager call, returned by MemError; each allocation or disposal
// overwrites it.
static OSErr sMemError = noErr;

static const char kVolumeName[] = "Macintosh HD";
// Ids below this are never handed out; the first path registered gets 16, the next 17, and so on.
static const int32_t kFirstNodeId = 16;

// The id table: ids from kFirstNodeId index sNodePaths; the root is fsRtDirID.
static std::vector<std::string> sNodePaths;
// The reverse of sNodePaths, so one cleaned path always gets one id. Entries are never removed, so
// an id keeps naming its path after the item is deleted, and later lookups then fail at lstat or
// stat.
static std::map<std::string, int32_t> sNodeIds;

OSErr Gestalt(OSType selector, int32_t* response)
{
    // The null check comes before the selector check, so a null response gives paramErr even for
    // an unknown selector.
    if (!response)
        return paramErr;
    if (selector != gestaltSystemVersion)
        return gestaltUndefSelectorErr;
    *response = sSystemVersion;
    return noErr;
}

void SetGestaltSystemVersion(int32_t version)
{
    sSystemVersion = version;
}

// ---------------------------------------------------------------------------
// Paths and ids

std::string CarbonCleanPath(const std::string& path)
{
    // Splits on '/' and folds the steps. Example: "/a/./b//../c" keeps a, b, drops b at "..",
    // keeps c, giving "/a/c". ".." at the root is dropped ("/../x" gives "/x"), a relative input
    // comes out absolute ("a/b" gives "/a/b"), and an empty input gives "/".
    std::vector<std::string> steps;
    size_t at = 0;
    // The test uses <= so the text after the last slash, or the whole string when there is none,
    // is still visited; for "/a/" the final pass yields an empty step, which is skipped.
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        std::string step = path.substr(at, end - at);
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = end + 1;
    }
    std::string clean;
    for (const std::string& step : steps)
        clean += "/" + step;
    return clean.empty() ? "/" : clean;
}

static std::string ParentPath(const std::string& path)
{
    size_t slash = path.rfind('/');
    // Expects a cleaned path: "/a" has its slash at 0 and gives "/", "/a/b" gives "/a", and a path
    // with no slash gives "/".
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

static std::string LeafName(const std::string& path)
{
    // The root's leaf is the volume name, so a spec of "/" carries that name under fsRtParID,
    // which ResolveName accepts back as the root.
    return path == "/" ? std::string(kVolumeName) : path.substr(path.rfind('/') + 1);
}

static std::string JoinPath(const std::string& folder, const std::string& name)
{
    // Avoids a doubled slash when the folder is the root.
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Registers a path the first time it is seen, without checking that it exists; callers pass
// cleaned paths, or one item could get two ids.
static int32_t NodeIdOf(const std::string& path)
{
    if (path == "/")
        return fsRtDirID;
    auto found = sNodeIds.find(path);
    if (found != sNodeIds.end())
        return found->second;
    // With three paths already registered, the new id is 16 + 3 = 19; PathOfNode reverses this by
    // subtracting 16 to index sNodePaths.
    int32_t id = kFirstNodeId + (int32_t)sNodePaths.size();
    sNodePaths.push_back(path);
    sNodeIds[path] = id;
    return id;
}

static bool PathOfNode(int32_t id, std::string* path)
{
    if (id == fsRtDirID) {
        *path = "/";
        return true;
    }
    // Rejects fsRtParID, zero, negative ids and ids never handed out.
    if (id < kFirstNodeId || id - kFirstNodeId >= (int32_t)sNodePaths.size())
        return false;
    *path = sNodePaths[id - kFirstNodeId];
    return true;
}

static int32_t ParentIdOf(const std::string& path)
{
    // The root's parent is the pseudo-folder fsRtParID, not an entry in the table.
    return path == "/" ? fsRtParID : NodeIdOf(ParentPath(path));
}

bool CarbonMakeFSRef(const std::string& path, FSRef* ref)
{
    struct stat info;
    // Only absolute paths are accepted, and lstat makes a reference to a symbolic link name the
    // link itself rather than its target.
    if (!ref || path.empty() || path[0] != '/' || lstat(path.c_str(), &info) != 0)
        return false;
    // The reference holds only a four-byte tag and the id, with every other byte zero, so two
    // references to one item are equal byte for byte.
    memset(ref, 0, sizeof *ref);
    int32_t id = NodeIdOf(CarbonCleanPath(path));
    memcpy(ref->hidden, "node", 4);
    memcpy(ref->hidden + 4, &id, sizeof id);
    return true;
}

bool CarbonPathOfFSRef(const FSRef* ref, std::string* path)
{
    // The tag check refuses zeroed references, such as the parentRef that FSGetCatalogInfo leaves
    // for the root.
    if (!ref || memcmp(ref->hidden, "node", 4) != 0)
        return false;
    int32_t id;
    memcpy(&id, ref->hidden + 4, sizeof id);
    return PathOfNode(id, path);
}

std::string CarbonProgramPath()
{
    if (!sProgramPathOverride.empty())
        return sProgramPathOverride;
    char buffer[PATH_MAX];
    // readlink writes no terminator; leaving one byte spare lets the line below add it.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // An empty result makes GetProcessInformation answer fnfErr.
    if (n <= 0)
        return std::string();
    buffer[n] = 0;
    return buffer;
}

void SetCarbonProgramPathForTesting(const char* path)
{
    sProgramPathOverride = path ? CarbonCleanPath(path) : std::string();
}

// A Carbon name as a POSIX name: the two systems swap '/' and ':'.
static std::string PosixName(const uint8_t* chars, size_t length)
{
    // Example: the Carbon name "a/b" becomes the POSIX name "a:b"; CarbonName below does the
    // reverse.
    std::string name((const char*)chars, length);
    std::replace(name.begin(), name.end(), '/', ':');
    return name;
}

static std::string CarbonName(const std::string& posix)
{
    std::string name = posix;
    std::replace(name.begin(), name.end(), ':', '/');
    return name;
}

static void SetPascal(uint8_t* out, const std::string& text, size_t max)
{
    // Truncates to max bytes, so a 70-byte leaf put in an FSSpec keeps 63; out must hold max + 1
    // bytes.
    size_t n = std::min(text.size(), max);
    out[0] = (uint8_t)n;
    memcpy(out + 1, text.data(), n);
}

static bool VolumeKnown(int16_t vRefNum)
{
    // Zero stands for the default volume, which is the only one.
    return vRefNum == 0 || vRefNum == kVolumeRef;
}

static OSErr FolderPath(int32_t dirID, std::string* path)
{
    struct stat info;
    // stat follows links, so a link to a folder counts as a folder; an id of a file or of a
    // missing item gives dirNFErr.
    if (!PathOfNode(dirID, path) || stat(path->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return dirNFErr;
    return noErr;
}

// Resolves a Carbon name (plain, empty or a partial path) in folder dirID to
// an absolute POSIX path. fnfErr with *path set when only the last step is
// missing; dirNFErr when a folder on the way is.
static OSErr ResolveName(int16_t vRefNum, int32_t dirID, ConstStr255Param name, std::string* path)
{
    if (!VolumeKnown(vRefNum))
        return nsvErr;
    // A null name acts as an empty one: the folder dirID itself.
    size_t length = name ? name[0] : 0;
    const uint8_t* chars = name ? name + 1 : nullptr;
    if (dirID == fsRtParID) {
        // Only the volume itself lives in the root's parent.
        std::string text((const char*)chars, length);
        if (!text.empty() && text.back() == ':')
            text.pop_back();
        // Any other name gives fnfErr; an empty name gives dirNFErr.
        if (text != kVolumeName)
            return length == 0 ? dirNFErr : fnfErr;
        *path = "/";
        return noErr;
    }
    std::string folder;
    OSErr err = FolderPath(dirID, &folder);
    if (err != noErr)
        return err;
    if (length == 0) {
        *path = folder;
        return noErr;
    }
    std::vector<std::string> steps;
    size_t at = 0;
    // chars[0] exists here because the length is above zero.
    bool relative = chars[0] == ':';
    if (relative)
        at = 1;
    // Splits at colons. ":Contents:Resources" skips the leading colon and yields Contents,
    // Resources; "::x" yields an empty step then x, climbing one folder; "a:" yields a then an
    // empty last step, which keeps the folder a.
    while (at <= length) {
        size_t end = at;
        while (end < length && chars[end] != ':')
            end++;
        steps.push_back(PosixName(chars + at, end - at));
        at = end + 1;
    }
    // A name with a colon but no leading one is a full path whose first step must be the volume
    // name, so "X:" resolves to the root only when X is that name and gives nsvErr otherwise; a
    // one-step name stays inside dirID.
    if (!relative && steps.size() > 1) {
        // A full path begins with the volume's name.
        if (steps[0] != kVolumeName)
            return nsvErr;
        folder = "/";
        steps.erase(steps.begin());
    }
    for (size_t i = 0; i < steps.size(); i++) {
        const std::string& step = steps[i];
        bool last = i + 1 == steps.size();
        std::string next;
        // ParentPath of "/" is "/", so extra climbing steps stop at the root.
        if (step.empty())
            next = last ? folder : ParentPath(folder); // a trailing colon, or one step up
        else if (step == "." || step == "..")
            return bdNamErr;
        else
            next = JoinPath(folder, step);
        // lstat reports a link rather than its target, so a link to a folder met before the last
        // step fails the folder test and gives dirNFErr.
        struct stat info;
        if (lstat(next.c_str(), &info) != 0) {
            if (!last)
                return dirNFErr;
            *path = next;
            return fnfErr;
        }
        if (!last && !S_ISDIR(info.st_mode))
            return dirNFErr;
        folder = next;
    }
    *path = folder;
    return noErr;
}

static void SpecOfPath(const std::string& path, FSSpec* spec)
{
    // Clears the name bytes past its length.
    memset(spec, 0, sizeof *spec);
    spec->vRefNum = kVolumeRef;
    // Registers the parent folder's id as a side effect.
    spec->parID = ParentIdOf(path);
    // 63 is the character room of the Str63 name.
    SetPascal(spec->name, CarbonName(LeafName(path)), 63);
}

static OSErr PathOfSpec(const FSSpec* spec, std::string* path)
{
    return ResolveName(spec->vRefNum, spec->parID, spec->name, path);
}

// ---------------------------------------------------------------------------
// Process Manager

OSErr GetCurrentProcess(ProcessSerialNumber* process)
{
    if (!process)
        return paramErr;
    process->highLongOfPSN = 0;
    // The serial number is the process id, which is how GetProcessInformation recognizes the
    // current process; any other number gives paramErr.
    process->lowLongOfPSN = (uint32_t)getpid();
    return noErr;
}

OSErr GetProcessInformation(const ProcessSerialNumber* process, ProcessInfoRec* info)
{
    if (!process || !info || info->processInfoLength == 0 ||
        process->lowLongOfPSN != (uint32_t)getpid())
        return paramErr;
    std::string program = CarbonProgramPath();
    struct stat st;
    if (program.empty() || stat(program.c_str(), &st) != 0)
        return fnfErr;
    if (info->processName)
        SetPascal(info->processName, LeafName(program), 31);
    info->processType = FourCharCode("APPL");
    info->processSignature = FourCharCode("Kips");
    info->processMode = 0;
    if (info->processAppSpec)
        SpecOfPath(program, info->processAppSpec);
    return noErr;
}

// ---------------------------------------------------------------------------
// File Manager

OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStr255Param name, FSSpec* spec)
{
    if (!spec)
        return paramErr;
    std::string path;
    OSErr err = ResolveName(vRefNum, dirID, name, &path);
    // fnfErr still falls through with the spec filled, so a caller can use the spec to create the
    // item.
    if (err != noErr && err != fnfErr)
        return err;
    SpecOfPath(path, spec);
    return err;
}

// The number of items directly inside an existing folder; 0 when it cannot be read.
static size_t FolderNameCount(const std::string& folder)
{
    const std::vector<std::string>* names = FolderNames(folder);
    return names ? names->size() : 0;
}

// The name of item index (from 0) of a folder in catalog order; false past its end.
static bool FolderNameAt(const std::string& folder, size_t index, std::string* name)
{
    const std::vector<std::string>* names = FolderNames(folder);
    if (!names || index >= names->size())
        return false;
    *name = (*names)[index];
    return true;
}

OSErr PBGetCatInfoSync(CInfoPBRec* pb)
{
    if (!pb)
        return paramErr;
    std::string path;
    // A lookup by name needs a non-empty name; index 0 with an empty or null name, or a negative
    // index, describes the folder ioDrDirID itself.
    bool byName = pb->ioFDirIndex == 0 && pb->ioNamePtr && pb->ioNamePtr[0] > 0;
    if (pb->ioFDirIndex > 0) {
        if (!pb->ioNamePtr)
            return paramErr;
        std::string folder;
        if (!VolumeKnown(pb->ioVRefNum))
            return nsvErr;
        OSErr err = FolderPath(pb->ioDrDirID, &folder);
        if (err != noErr)
            return err;
        std::string name;
        // Indexes count from 1, so index 1 reads names[0].
        if (!FolderNameAt(folder, (size_t)pb->ioFDirIndex - 1, &name))
            return fnfErr;
        path = JoinPath(folder, name);
    } else {
        OSErr err = ResolveName(pb->ioVRefNum, pb->ioDrDirID, byName ? pb->ioNamePtr : nullptr, &path);
        if (err != noErr)
            return err;
    }
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return fnfErr;
    // A negative index also writes a name back: the folder's own leaf, or the volume name for the
    // root.
    if (pb->ioFDirIndex != 0 && pb->ioNamePtr) // a name buffer of 256 bytes
        SetPascal(pb->ioNamePtr, CarbonName(LeafName(path)), 255);
    pb->ioDrParID = ParentIdOf(path);
    // ioDrDirID is overwritten with the item's own id, for files too, so a caller walking a folder
    // by index must restore the folder's id before each call.
    pb->ioDrDirID = NodeIdOf(path);
    if (S_ISDIR(info.st_mode)) {
        // Only the folder bit is ever reported; no other attribute is set.
        pb->ioFlAttrib = 0x10;
        // A folder of more than 65535 items reports 65535.
        pb->ioDrNmFls = (uint16_t)std::min<size_t>(FolderNameCount(path), 65535);
        pb->ioFlLgLen = 0;
    } else {
        pb->ioFlAttrib = 0;
        pb->ioDrNmFls = 0;
        // Files of 2 GiB or more report INT32_MAX.
        pb->ioFlLgLen = (int32_t)std::min<off_t>(info.st_size, INT32_MAX);
    }
    return noErr;
}

OSErr PBHGetVInfoSync(HParamBlockRec* pb)
{
    if (!pb)
        return paramErr;
    if (pb->ioVolIndex < 0) {
        if (!pb->ioNamePtr)
            return paramErr;
        std::string name((const char*)pb->ioNamePtr + 1, pb->ioNamePtr[0]);
        // By name only the part before the first colon counts, so a full path such as the volume
        // name followed by ":Docs" matches.
        size_t colon = name.find(':');
        if (colon != std::string::npos)
            name.resize(colon);
        if (name != kVolumeName)
            return nsvErr;
    } else if (pb->ioVolIndex == 0) {
        if (!VolumeKnown(pb->ioVRefNum))
            return nsvErr;
    } else if (pb->ioVolIndex != 1) {
        return nsvErr;
    }
    if (pb->ioNamePtr)
        SetPascal(pb->ioNamePtr, kVolumeName, 27);
    pb->ioVRefNum = kVolumeRef;
    return noErr;
}

OSErr ResolveAliasFile(FSSpec* spec, Boolean, Boolean* targetIsFolder, Boolean* wasAliased)
{
    if (!spec)
        return paramErr;
    std::string path;
    OSErr err = PathOfSpec(spec, &path);
    if (err != noErr)
        return err;
    struct stat link;
    // lstat records whether the spec's item is itself a link; realpath then follows every link on
    // the way, so a dangling link fails there with fnfErr, and resolveAliasChains makes no
    // difference.
    if (lstat(path.c_str(), &link) != 0)
        return fnfErr;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return fnfErr;
    struct stat info;
    if (stat(resolved, &info) != 0)
        return fnfErr;
    // The spec is rewritten only on success; every failure above leaves it unchanged.
    SpecOfPath(resolved, spec);
    if (targetIsFolder)
        *targetIsFolder = S_ISDIR(info.st_mode);
    if (wasAliased)
        *wasAliased = S_ISLNK(link.st_mode);
    return noErr;
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap, FSCatalogInfo*, HFSUniStr255* outName,
                       FSSpec* fsSpec, FSRef* parentRef)
{
    std::string path;
    struct stat info;
    if (!CarbonPathOfFSRef(ref, &path) || lstat(path.c_str(), &info) != 0)
        return fnfErr;
    // The name and the spec are filled before the parent step, so they are set even when the
    // root's parentRef fails.
    if (outName) {
        std::string leaf = LeafName(path);
        outName->length = (uint16_t)std::min<size_t>(leaf.size(), 255);
        for (size_t i = 0; i < outName->length; i++)
            outName->unicode[i] = (uint8_t)leaf[i];
    }
    if (fsSpec)
        SpecOfPath(path, fsSpec);
    if (parentRef) {
        // Zeroed first, so a failed parent leaves a reference that CarbonPathOfFSRef refuses.
        memset(parentRef, 0, sizeof *parentRef);
        if (path == "/")
            return fnfErr;
        if (!CarbonMakeFSRef(ParentPath(path), parentRef))
            return fnfErr;
    }
    return noErr;
}

// UTF-16 to UTF-8; false for a lone surrogate.
static bool Utf8OfUtf16(const UniChar* chars, UniCharCount length, std::string* out)
{
    for (UniCharCount i = 0; i < length; i++) {
        uint32_t c = chars[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= length || chars[i + 1] < 0xDC00 || chars[i + 1] > 0xDFFF)
                return false;
            // Example: the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        // Below 0x80 one byte, below 0x800 two, below 0x10000 three, otherwise four; for example
        // 0xE9 becomes C3 A9.
        if (c < 0x80) {
            *out += (char)c;
        } else if (c < 0x800) {
            *out += (char)(0xC0 | (c >> 6));
            *out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out += (char)(0xE0 | (c >> 12));
            *out += (char)(0x80 | ((c >> 6) & 0x3F));
            *out += (char)(0x80 | (c & 0x3F));
        } else {
            *out += (char)(0xF0 | (c >> 18));
            *out += (char)(0x80 | ((c >> 12) & 0x3F));
            *out += (char)(0x80 | ((c >> 6) & 0x3F));
            *out += (char)(0x80 | (c & 0x3F));
        }
    }
    // out is appended to, not cleared first.
    return true;
}

OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap, const FSCatalogInfo*, FSRef* newRef, FSSpec* newSpec)
{
    std::string folder;
    if (!CarbonPathOfFSRef(parentRef, &folder))
        return fnfErr;
    struct stat info;
    // stat follows links, so a parent reference naming a link to a folder creates inside the
    // target folder.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return dirNFErr;
    if (!name || nameLength == 0 || nameLength > 255)
        return bdNamErr;
    std::string utf8;
    if (!Utf8OfUtf16(name, nameLength, &utf8))
        return bdNamErr;
    // NUL cannot appear in a POSIX name, and ':' on disk stands for a '/' in the Carbon name, so
    // both are refused.
    if (utf8.find(':') != std::string::npos || utf8.find('\0') != std::string::npos ||
        utf8 == "." || utf8 == "..")
        return bdNamErr;
    std::replace(utf8.begin(), utf8.end(), '/', ':');
    std::string path = JoinPath(folder, utf8);
    // O_EXCL refuses any existing name, so an existing file is never truncated.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return errno == EEXIST ? dupFNErr : ioErr;
    close(fd);
    if (newRef)
        CarbonMakeFSRef(path, newRef);
    if (newSpec)
        SpecOfPath(path, newSpec);
    return noErr;
}

OSStatus FSRefMakePath(const FSRef* ref, uint8_t* path, uint32_t maxPathSize)
{
    std::string text;
    if (!path || !CarbonPathOfFSRef(ref, &text))
        return paramErr;
    // Room is needed for the terminator: "/a/bc" needs maxPathSize of at least 6.
    if (text.size() + 1 > maxPathSize)
        return fsPathTooLongErr;
    memcpy(path, text.c_str(), text.size() + 1);
    return noErr;
}

// ---------------------------------------------------------------------------
// Memory Manager: a handle points at the first field of its block.

struct HandleBlock {
    // data is the first field, so the Handle handed out (&block->data) has the block's own
    // address, which DisposeHandle and GetHandleSize cast back.
    char* data;
    Size size;
};

Ptr NewPtr(Size byteCount)
{
    // A zero-byte request still gets one byte, so a successful NewPtr(0) is not null; a negative
    // size gives null and memFullErr.
    Ptr p = byteCount >= 0 ? (Ptr)malloc(byteCount > 0 ? (size_t)byteCount : 1) : nullptr;
    sMemError = p ? noErr : memFullErr;
    return p;
}

void DisposePtr(Ptr p)
{
    free(p);
    sMemError = noErr;
}

Handle NewHandleClear(Size byteCount)
{
    if (byteCount < 0) {
        sMemError = paramErr;
        return nullptr;
    }
    HandleBlock* block = (HandleBlock*)malloc(sizeof(HandleBlock));
    // calloc gives the zeroed contents; a zero-size handle gets one byte of storage while
    // GetHandleSize still reports 0.
    char* data = (char*)calloc(byteCount > 0 ? (size_t)byteCount : 1, 1);
    if (!block || !data) {
        free(block);
        free(data);
        sMemError = memFullErr;
        return nullptr;
    }
    block->data = data;
    block->size = byteCount;
    sMemError = noErr;
    return &block->data;
}

void DisposeHandle(Handle h)
{
    if (!h)
        return;
    // Valid only for handles made by NewHandleClear.
    HandleBlock* block = reinterpret_cast<HandleBlock*>(h);
    free(block->data);
    free(block);
    sMemError = noErr;
}

Size GetHandleSize(Handle h)
{
    return h ? reinterpret_cast<HandleBlock*>(h)->size : 0;
}

OSErr PtrToHand(const void* source, Handle* destination, long size)
{
    if (!destination || size < 0 || (size > 0 && !source))
        return paramErr;
    Handle h = NewHandleClear(size);
    // The comma expression clears *destination and returns memFullErr together.
    if (!h)
        return *destination = nullptr, memFullErr;
    if (size > 0)
        memcpy(*h, source, (size_t)size);
    *destination = h;
    return noErr;
}

OSErr MemError()
{
    return sMemError;
}

void BlockMove(const void* source, void* destination, Size byteCount)
{
    // memmove lets the ranges overlap; a zero or negative count copies nothing.
    if (byteCount > 0)
        memmove(destination, source, (size_t)byteCount);
}

void BlockMoveData(const void* source, void* destination, Size byteCount)
{
    BlockMove(source, destination, byteCount);
}

// ---------------------------------------------------------------------------

void CopyCStringToPascal(const char* source, Str255 destination)
{
    // Caps at 255 characters, so a 300-character C string keeps its first 255; destination must
    // hold 256 bytes.
    size_t n = strnlen(source, 255);
    memmove(destination + 1, source, n); // source and destination may be one buffer
    // The length byte is written after the move, so converting in place does not overwrite the
    // source's first character before it is copied.
    destination[0] = (uint8_t)n;
}

void CopyPascalStringToC(ConstStr255Param source, char* destination)
{
    size_t n = source[0];
    // destination must hold source[0] + 1 bytes; memmove lets it share the source's buffer.
    memmove(destination, source + 1, n);
    destination[n] = 0;
}

void Microseconds(UnsignedWide* microTickCount)
{
    uint64_t count;
    // The fake count wins, then the fixed-step clock, then the monotonic clock.
    if (sFakeMicroseconds >= 0) {
        count = (uint64_t)sFakeMicroseconds;
    } else if (FixedStepClockOn()) {
        count = (uint64_t)FixedStepMicroseconds();
    } else {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Example: 3 s and 250000 ns give 3000250 microseconds.
        count = (uint64_t)now.tv_sec * 1000000u + (uint64_t)now.tv_nsec / 1000u;
    }
    // The 64-bit count is split into its high and low 32-bit halves.
    microTickCount->hi = (uint32_t)(count >> 32);
    microTickCount->lo = (uint32_t)count;
}

void SetFakeMicroseconds(int64_t microseconds)
{
    sFakeMicroseconds = microseconds;
}
