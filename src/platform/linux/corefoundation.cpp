// The Core Foundation stand-ins: reference-counted strings and URLs, URL
// resolution as the URL standard gives it, and the main bundle found from the
// running program's path.
#include "corefoundation.h"

#include <cctype>
#include <cstring>
#include <string>
#include <sys/stat.h>

// Implements reference-counted string and URL objects, URL parsing with relative resolution
// against a base, conversion between file URLs and file-system paths, and a main bundle located
// from the running program's path. Each object struct begins with a CFObjectHeader, whose kind
// lets CFRelease choose the right delete. Strings and URLs start with one reference; the one
// bundle is a static object that is never freed. ParseUrl splits URL text into a scheme, an
// authority and a still-escaped path. FileUrl builds URLs from paths by escaping them, and
// FilePathOf reverses this by unescaping and passing the result to CarbonCleanPath.
enum ObjectKind { KindString = 1, KindUrl, KindBundle };

struct CFObjectHeader {
    int kind;
    int references;
};

struct CFStringObject {
    CFObjectHeader header;
    std::string text; // ASCII
};

struct CFURLObject {
    CFObjectHeader header;
    std::string scheme;    // lower case; empty for a relative URL without a base
    bool hasAuthority;
    std::string authority;
    std::string path;      // still escaped
};

struct CFBundleObject {
    CFObjectHeader header;
    std::string path; // the bundle folder
    bool packaged;    // laid out as Name.app/Contents/MacOS/program
};

void CFRelease(CFTypeRef object)
{
    if (!object)
        return;
    CFObjectHeader* header = (CFObjectHeader*)object;
    // Bundles are tested first, so the static bundle's count is never lowered and it is never
    // deleted.
    if (header->kind == KindBundle || --header->references > 0)
        return;
    if (header->kind == KindString)
        delete (CFStringObject*)object;
    else if (header->kind == KindUrl)
        delete (CFURLObject*)object;
}

// ---------------------------------------------------------------------------

static CFStringObject* NewString(const std::string& text)
{
    CFStringObject* string = new CFStringObject;
    string->header = {KindString, 1};
    string->text = text;
    return string;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
    // Only ASCII is accepted; any byte above 127 below makes the whole call fail rather than be
    // converted.
    if (!text || encoding != kCFStringEncodingASCII)
        return nullptr;
    for (const char* c = text; *c; c++)
        if ((unsigned char)*c > 127)
            return nullptr;
    return NewString(text);
}

CFIndex CFStringGetLength(CFStringRef string)
{
    return string ? (CFIndex)string->text.size() : 0;
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer)
{
    // A range that reaches past the text leaves the buffer untouched; for a 5-character text,
    // location 3 with length 3 writes nothing.
    if (!string || !buffer || range.location < 0 || range.length < 0 ||
        (size_t)(range.location + range.length) > string->text.size())
        return;
    for (CFIndex i = 0; i < range.length; i++)
        buffer[i] = (unsigned char)string->text[range.location + i];
}

// ---------------------------------------------------------------------------
// URLs

static bool UrlCharacter(unsigned char c)
{
    return isalnum(c) || strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

static CFURLObject* NewUrl()
{
    CFURLObject* url = new CFURLObject;
    url->header = {KindUrl, 1};
    url->hasAuthority = false;
    return url;
}

// Splits a URL text into its parts; false when it is not a valid URL.
static bool ParseUrl(const std::string& text, CFURLObject* url)
{
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = (unsigned char)text[i];
        if (!UrlCharacter(c))
            return false;
        // Each '%' must be followed by two hex digits: "a%2" and "a%zz" fail, while "a%2F" passes.
        if (c == '%' && (i + 2 >= text.size() || !isxdigit((unsigned char)text[i + 1]) ||
                         !isxdigit((unsigned char)text[i + 2])))
            return false;
    }
    std::string rest = text;
    size_t colon = rest.find(':');
    if (colon != std::string::npos && colon > 0 && isalpha((unsigned char)rest[0])) {
        bool scheme = true;
        for (size_t i = 1; i < colon; i++)
            if (!isalnum((unsigned char)rest[i]) && !strchr("+.-", rest[i]))
                scheme = false;
        // A colon counts as a scheme end only when no '/' comes before it, so "a/b:c" stays a
        // relative path; find returns npos when there is no '/', and npos is greater than any
        // colon position.
        if (scheme && rest.find('/') > colon) {
            url->scheme = rest.substr(0, colon);
            for (char& c : url->scheme)
                c = (char)tolower((unsigned char)c);
            rest = rest.substr(colon + 1);
        }
    }
    size_t cut = rest.find_first_of("?#");
    if (cut != std::string::npos)
        rest.resize(cut);
    if (rest.compare(0, 2, "//") == 0) {
        size_t slash = rest.find('/', 2);
        url->hasAuthority = true;
        url->authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    url->path = rest;
    return true;
}

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef text, CFURLRef base)
{
    if (!text)
        return nullptr;
    CFURLObject* url = NewUrl();
    if (!ParseUrl(text->text, url)) {
        delete url;
        return nullptr;
    }
    // A reference that has its own scheme ignores the base entirely; one with an authority takes
    // only the base's scheme.
    if (url->scheme.empty() && base) {
        url->scheme = base->scheme;
        if (!url->hasAuthority) {
            url->hasAuthority = base->hasAuthority;
            url->authority = base->authority;
            if (url->path.empty()) {
                url->path = base->path;
            } else if (url->path[0] != '/') {
                size_t slash = base->path.rfind('/');
                std::string folder = slash == std::string::npos ? std::string("/")
                                                                : base->path.substr(0, slash + 1);
                url->path = folder + url->path;
            }
        }
    }
    return url;
}

static std::string Escape(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (isalnum(c) || strchr("-._~/!$&'()*+,;=:@", c)) {
            out += (char)c;
        } else {
            out += '%';
            // The high nibble comes first, so a space (0x20) becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

static int HexValue(char c)
{
    // Assumes a valid hex digit, which ParseUrl has already checked for every '%' it accepted.
    return isdigit((unsigned char)c) ? c - '0' : (tolower((unsigned char)c) - 'a' + 10);
}

// The URL's file-system path, unescaped and canonical; false for a non-file URL.
static bool FilePathOf(CFURLRef url, std::string* path)
{
    if (!url || url->scheme != "file" || url->path.empty() || url->path[0] != '/')
        return false;
    if (url->hasAuthority && !url->authority.empty() && url->authority != "localhost")
        return false;
    std::string text;
    for (size_t i = 0; i < url->path.size(); i++) {
        if (url->path[i] == '%' && i + 2 < url->path.size()) {
            char c = (char)(HexValue(url->path[i + 1]) * 16 + HexValue(url->path[i + 2]));
            // An escaped zero byte is refused because it would end the C path string early.
            if (c == 0)
                return false;
            text += c;
            i += 2;
        } else {
            text += url->path[i];
        }
    }
    *path = CarbonCleanPath(text);
    return true;
}

static CFURLRef FileUrl(const std::string& path)
{
    CFURLObject* url = NewUrl();
    url->scheme = "file";
    url->hasAuthority = true;
    struct stat info;
    // A path that does not exist, or is not a folder, gets no trailing '/'.
    bool folder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    url->path = Escape(path);
    if (folder && url->path.back() != '/')
        url->path += '/';
    return url;
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* ref)
{
    std::string path;
    if (!CarbonPathOfFSRef(ref, &path))
        return nullptr;
    return FileUrl(path);
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref)
{
    std::string path;
    return FilePathOf(url, &path) && CarbonMakeFSRef(path, ref);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, uint8_t* buffer, CFIndex maxBufLen)
{
    std::string path;
    // The buffer must also hold the terminator: "/tmp" needs a maxBufLen of 5.
    if (!buffer || !FilePathOf(url, &path) || (CFIndex)path.size() + 1 > maxBufLen)
        return false;
    memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

// ---------------------------------------------------------------------------
// Bundles

static std::string Parent(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "/usr/bin/game" gives "/usr/bin"; "/game" and a path with no '/' both give "/".
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

static std::string Leaf(const std::string& path)
{
    // When there is no '/', npos + 1 wraps to 0 and the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

CFBundleRef CFBundleGetMainBundle()
{
    static CFBundleObject sMain = {{KindBundle, 1}, std::string(), false};
    std::string program = CarbonProgramPath();
    if (program.empty())
        return nullptr;
    // For "/opt/Game.app/Contents/MacOS/game", folder is ".../MacOS", contents is ".../Contents"
    // and bundle is "/opt/Game.app", so the bundle counts as packaged. The static object is
    // refilled on every call.
    std::string folder = Parent(program);
    std::string contents = Parent(folder);
    std::string bundle = Parent(contents);
    sMain.packaged = Leaf(folder) == "MacOS" && Leaf(contents) == "Contents" && bundle != "/" &&
                     contents != "/";
    sMain.path = sMain.packaged ? bundle : folder;
    return &sMain;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle)
{
    return bundle ? FileUrl(bundle->path) : nullptr;
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef name, CFStringRef type,
                                 CFStringRef subFolder)
{
    // A name containing '/' is refused, so a name cannot reach outside the chosen folder.
    if (!bundle || !name || name->text.empty() || name->text.find('/') != std::string::npos)
        return nullptr;
    // For a packaged bundle, name "icon", type "png" and sub-folder "img" give
    // bundle/Contents/Resources/img/icon.png. An unpackaged bundle looks in its own folder
    // instead.
    std::string folder = bundle->packaged ? bundle->path + "/Contents/Resources" : bundle->path;
    if (subFolder && !subFolder->text.empty())
        folder += "/" + subFolder->text;
    std::string file = name->text;
    if (type && !type->text.empty())
        file += "." + type->text;
    std::string path = CarbonCleanPath(folder + "/" + file);
    struct stat info;
    // Null is returned unless stat finds the item.
    if (stat(path.c_str(), &info) != 0)
        return nullptr;
    return FileUrl(path);
}
