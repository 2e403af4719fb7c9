// Language files: listing, reading, parsing into the interface text table,
// and switching the current language with its pictures and font.
#include "language.h"

#include "archive.h"
#include "file_bytes.h"
#include "platform/platform.h"
#include "text_lines.h"
#include "text_renderer.h"
#include "texture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

char gLanguageNames[kMaxLanguages][kLanguageNameSize];
const unsigned char* gLanguageTexts[kMaxLanguages];
size_t gLanguageTextLengths[kMaxLanguages];
int gNumLanguages = 0;
int gCurrentLanguage = 0;
bool gLanguageChanged = false;
bool gBuiltInTextsInUse = true;

static bool sTextOwned[kMaxLanguages];    // the text is a loose file's buffer
static LanguageTextureSetter sSetter = nullptr;
static LanguageArchiveLookup sLookup = nullptr;
// The current language's name while a scan rewrites the list; empty otherwise.
static char sScanCurrentName[kLanguageNameSize];

// Every path built here must fit in 256 bytes with its terminator; a path that snprintf would cut
// short counts as missing in PictureExists and is skipped in AddLanguage, never used truncated.
enum { kPathSize = 256 };
// A marker: when a slot's previous text begins with it, ParseLanguageBytes requires the new entry
// for that slot to begin with it too.
static const char kCheckpoint[] = "----Checkpoint";

void SetLanguageTextureSetter(LanguageTextureSetter setter)
{
    sSetter = setter;
}

void SetLanguageArchiveLookup(LanguageArchiveLookup lookup)
{
    sLookup = lookup;
}

static const unsigned char* FindEntry(const char* name, int* sizeOut)
{
    return sLookup ? sLookup(name, sizeOut) : FindArchiveEntry(name, sizeOut);
}

static void SetTexture(int id, const char* name)
{
    if (sSetter)
        sSetter(id, name);
    else
        SetTextureFile(id, name);
}

// Example: "language_English.txt" gives "English" (7 characters, so outSize must be at least 8).
// "language_pt_BR.txt" gives "BR", since the last underscore is taken. With no '.' after the last
// '_' the result is false and out is not written.
bool LanguageNameFromFile(const char* fileName, char* out, size_t outSize)
{
    const char* underscore = strrchr(fileName, '_');
    if (!underscore)
        return false;
    const char* dot = strrchr(underscore + 1, '.');
    if (!dot)
        return false;
    size_t n = (size_t)(dot - (underscore + 1));
    if (n + 1 > outSize)
        return false;
    memcpy(out, underscore + 1, n);
    out[n] = 0;
    return true;
}

// During ScanLanguages the list is emptied and refilled, so gCurrentLanguage may point at a
// missing or different entry; the name saved at the scan's start answers instead. Otherwise the
// built-in texts or an index out of range give "English".
const char* CurrentLanguageName()
{
    if (sScanCurrentName[0])
        return sScanCurrentName;
    if (gBuiltInTextsInUse || gNumLanguages == 0 || gCurrentLanguage < 0 ||
        gCurrentLanguage >= gNumLanguages)
        return "English";
    return gLanguageNames[gCurrentLanguage];
}

// Whether "textures/<name>.jpg" exists in the archive or as a loose file.
static bool PictureExists(const char* name)
{
    char path[kPathSize];
    int n = snprintf(path, sizeof path, "textures/%s.jpg", name);
    if (n < 0 || (size_t)n >= sizeof path)
        return false;
    NativePath(path);
    if (FindEntry(path, nullptr))
        return true;
    FILE* file = PlatformOpenFile(path, "rb");
    if (!file)
        return false;
    fclose(file);
    return true;
}

// Example: with French current and base "button_big_play", tries
// textures/French_button_big_play.jpg and otherwise uses "button_big_play". While the built-in
// texts are shown the prefix is "English". A prefixed name too long for the buffer falls back the
// same way.
void SetLanguageTexture(int id, const char* base)
{
    char variant[kPathSize];
    int n = snprintf(variant, sizeof variant, "%s_%s", CurrentLanguageName(), base);
    if (n >= 0 && (size_t)n < sizeof variant && PictureExists(variant))
        SetTexture(id, variant);
    else
        SetTexture(id, base);
}

// Reads a whole loose file; the caller frees the buffer. Null when missing.
static unsigned char* ReadWholeLooseFile(const char* path, size_t* length)
{
    return ReadAndCloseFile(PlatformOpenFile(path, "rb"), kMaxLanguageFileBytes, path, length);
}

// The first file to give a name wins, so the call order in ScanLanguages decides between a loose
// file and an archive entry of the same language. Archive text stays a pointer into the archive. A
// loose file's buffer becomes owned, and an empty loose file is freed and not listed.
void AddLanguage(const char* fileName, bool fromArchive)
{
    char name[kLanguageNameSize];
    if (!fileName || !LanguageNameFromFile(fileName, name, sizeof name))
        return;
    for (int i = 0; i < gNumLanguages; i++)
        if (strcmp(gLanguageNames[i], name) == 0)
            return;
    if (gNumLanguages >= kMaxLanguages)
        return;
    char path[kPathSize];
    int n = snprintf(path, sizeof path, "textures/%s", fileName);
    if (n < 0 || (size_t)n >= sizeof path)
        return;

    const unsigned char* text = nullptr;
    size_t length = 0;
    bool owned = false;
    if (fromArchive) {
        NativePath(path);
        int size = 0;
        text = FindEntry(path, &size);
        if (!text || size <= 0)
            return;
        length = (size_t)size;
    } else {
        unsigned char* data = ReadWholeLooseFile(path, &length);
        if (!data)
            return;
        if (length == 0) {
            free(data);
            return;
        }
        text = data;
        owned = true;
    }

    int index = gNumLanguages;
    memcpy(gLanguageNames[index], name, strlen(name) + 1);
    gLanguageTexts[index] = text;
    gLanguageTextLengths[index] = length;
    sTextOwned[index] = owned;
    // Room for a name of up to 255 characters, "_flag" and the terminator. Flags take texture ids
    // from 89 upward, one per index, and the current language's own variant of the flag picture is
    // tried first.
    char flag[kLanguageNameSize + 8];
    snprintf(flag, sizeof flag, "%s_flag", name);
    SetLanguageTexture(kFirstFlagTexture + index, flag);
    gNumLanguages += 1;
}

static void AddLooseLanguage(const char* name, void*)
{
    AddLanguage(name, false);
}

// Only owned texts are freed; archive texts stay valid. Names are left in place and are
// overwritten by the next AddLanguage.
static void ForgetLanguages()
{
    for (int i = 0; i < gNumLanguages; i++) {
        if (sTextOwned[i])
            free((void*)gLanguageTexts[i]);
        gLanguageTexts[i] = nullptr;
        gLanguageTextLengths[i] = 0;
        sTextOwned[i] = false;
    }
    gNumLanguages = 0;
}

void ScanLanguages()
{
    // The flag probes during the scan use the language chosen before it.
    char current[kLanguageNameSize];
    // Copied before ForgetLanguages, because once gNumLanguages is 0, CurrentLanguageName would
    // answer "English".
    snprintf(current, sizeof current, "%s", CurrentLanguageName());
    memcpy(sScanCurrentName, current, sizeof current);

    ForgetLanguages();
    // Loose English comes before archive English, then every other loose language file, then the
    // fixed archive list. Since duplicates keep the first, a loose file beats an archive file of
    // the same language.
    AddLanguage("language_English.txt", false);
    AddLanguage("language_English.txt", true);
    PlatformListTextureFiles("language_", ".txt", AddLooseLanguage, nullptr);
    static const char* const kArchiveLanguages[] = {
        "language_Dutch.txt",    "language_French.txt",   "language_German.txt",
        "language_Greek.txt",    "language_Italian.txt",  "language_Japanese.txt",
        "language_Russian.txt",  "language_Spanish.txt",
    };
    for (const char* file : kArchiveLanguages)
        AddLanguage(file, true);
    // Cleared so that CurrentLanguageName reads the list again. If the saved name is no longer
    // listed, the loop below leaves gCurrentLanguage at its old index.
    sScanCurrentName[0] = 0;

    // The current language keeps its place by name, not by index.
    for (int i = 0; i < gNumLanguages; i++)
        if (strcmp(gLanguageNames[i], current) == 0) {
            gCurrentLanguage = i;
            break;
        }
}

void InitLanguages()
{
    ScanLanguages();
}

bool TakeLanguageChanged()
{
    bool changed = gLanguageChanged;
    gLanguageChanged = false;
    return changed;
}

// Reads a language text as a stream of characters: bytes, or UTF-16 units
// after the byte-order mark. A zero character or the end of the bytes ends it.
struct LanguageReader {
    const unsigned char* p;
    const unsigned char* end;
    bool wide;
};

// Returns 0 both at the end and for a zero character, so callers treat the two alike. A wide unit
// is little-endian (bytes 0x41 0x04 give 0x441). A lone byte left at the end of wide text is never
// read.
static int PeekChar(const LanguageReader* r)
{
    if (r->wide) {
        if (r->end - r->p < 2)
            return 0;
        return r->p[0] | (r->p[1] << 8);
    }
    return r->p < r->end ? r->p[0] : 0;
}

static void SkipChar(LanguageReader* r)
{
    r->p += r->wide ? 2 : 1;
}

// Whether the entry at the reader begins with "----Checkpoint" (8-bit only).
static bool EntryStartsWithCheckpoint(const LanguageReader* r)
{
    size_t n = sizeof kCheckpoint - 1;
    return (size_t)(r->end - r->p) >= n && memcmp(r->p, kCheckpoint, n) == 0;
}

// Each slot takes the next bracketed entry, and bytes outside brackets are skipped. The checkpoint
// test looks at the slot's old text, so a line that already holds the marker forces the new file's
// entry to hold it too. Wide text skips this test.
bool ParseLanguageBytes(char (*lines)[4096], const unsigned char* text, size_t length,
                        GlyphSlotLookup glyphSlot)
{
    LanguageReader r = {text, text + length, false};
    if (length >= 2 && text[0] == 0xFF && text[1] == 0xFE) {
        r.wide = true;
        r.p += 2;
    }
    for (int slot = 0; slot < kTextLineCount; slot++) {
        int c;
        while ((c = PeekChar(&r)) != 0 && c != '[')
            SkipChar(&r);
        // The text ran out before this slot had an entry; slots after it keep their old text.
        if (c == 0) {
            printf("Language error: early null\n");
            return false;
        }
        SkipChar(&r);
        char* line = lines[slot];
        if (!r.wide && strncmp(line, kCheckpoint, sizeof kCheckpoint - 1) == 0 &&
            !EntryStartsWithCheckpoint(&r)) {
            printf(" language checkpoint line %d failed.\n", slot);
            return false;
        }
        size_t n = 0;
        while ((c = PeekChar(&r)) != 0 && c != ']') {
            // A '[' inside an entry is reported and copied, and the entry still runs on to the
            // next ']' or to the end of the text.
            if (c == '[')
                printf(" language error: missing ']' near line %d\n", slot);
            // Once the line is full, further characters are dropped while the reader still
            // advances to the ']'.
            if (c <= 255) {
                if (n < kTextLineSize - 1)
                    line[n++] = (char)c;
            } else if (n + 4 <= kTextLineSize - 1) {
                // Example: a unit whose glyph slot is 37 becomes "^037". Without a lookup, or for
                // a slot outside 0 to 999, it becomes "^000". An escape that would not fit whole
                // is dropped.
                int g = glyphSlot ? glyphSlot(c) : 0;
                if (g < 0 || g > 999)
                    g = 0;
                line[n++] = '^';
                line[n++] = (char)('0' + g / 100);
                line[n++] = (char)('0' + g / 10 % 10);
                line[n++] = (char)('0' + g % 10);
            }
            SkipChar(&r);
        }
        line[n] = 0;
    }
    return true;
}

static int RendererGlyphSlot(int code)
{
    return gTextRenderer ? gTextRenderer->FindGlyphSlot(code) : 0;
}

bool ParseLanguageText()
{
    if (gCurrentLanguage < 0 || gCurrentLanguage >= gNumLanguages)
        return false;
    return ParseLanguageBytes(gTextLines, gLanguageTexts[gCurrentLanguage],
                              gLanguageTextLengths[gCurrentLanguage], RendererGlyphSlot);
}

void SelectLanguage(int index)
{
    if (index < 0 || index >= gNumLanguages)
        return;
    // The built-in texts are English: choosing a listed English then changes nothing.
    bool alreadyCurrent = gBuiltInTextsInUse ? strcmp(gLanguageNames[index], "English") == 0
                                             : index == gCurrentLanguage;
    if (alreadyCurrent) {
        gCurrentLanguage = index;
        return;
    }
    printf("-> %s\n", gLanguageNames[index]);
    gLanguageChanged = true;
    gCurrentLanguage = index;
    // Cleared before the texture calls below, so that CurrentLanguageName already gives the new
    // name for the prefixed picture look-ups.
    gBuiltInTextsInUse = false;
    SetLanguageTexture(65, "button_big_play");
    SetLanguageTexture(66, "button_you_win");
    SetLanguageTexture(85, "button_donation");
    ParseLanguageText();
    // Text slot 74 of the new language names the picture for texture 88, so the parse must come
    // first.
    SetTexture(88, gTextLines[74]);
    if (gTextRenderer)
        gTextRenderer->LoadDefaultFont();
    // Again, so that escapes made from wide characters name the new font's slots.
    ParseLanguageText();
    const char* name = gLanguageNames[index];
    bool wideScript = strcmp(name, "Japanese") == 0 || strcmp(name, "Chinese") == 0 ||
                      strcmp(name, "Korean") == 0;
    if (gTextRenderer) {
        // Japanese, Chinese and Korean get a 0.75 minimum text scale and a locked aspect; every
        // other language clears both.
        gTextRenderer->minScale = wideScript ? 0.75f : 0.0f;
        gTextRenderer->lockAspect = wideScript;
    }
}

bool SelectLanguageByName(const char* name)
{
    for (int i = 0; i < gNumLanguages; i++)
        if (strcmp(gLanguageNames[i], name) == 0) {
            // TakeLanguageChanged clears the flag that SelectLanguage set, so a choice by name is
            // not reported to later callers. True is returned even when the language was already
            // current.
            SelectLanguage(i);
            TakeLanguageChanged();
            return true;
        }
    return false;
}
