// Bitmap fonts: the FONTRAST description reader and the renderer's font loading.
#include "font.h"

#include "archive.h"
#include "file_bytes.h"
#include "text_lines.h"
#include "text_renderer.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Font::Font()
{
    // A zeroed glyph table leaves every slot's code 0, which ChooseSlot treats as a free slot.
    memset(name, 0, sizeof name);
    textureId = 0;
    texW = 128;
    texH = 128;
    glyphCount = 0;
    unused[0] = unused[1] = unused[2] = 0;
    lineHeight = 0;
    memset(glyphs, 0, sizeof glyphs);
}

Font::~Font()
{
}

// A reading position inside a text of known length.
struct FontScanner {
    // Moves forward as tokens are read and never passes end; the text needs no terminating zero.
    const char* p;
    const char* end;
};

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Copies the next whitespace-separated token into out (cut to fit); with
// lineOnly the search does not pass a line feed. False when there is none.
static bool NextToken(FontScanner* s, bool lineOnly, char* out, size_t outSize)
{
    // With lineOnly the scan stops on the line feed without consuming it, so every later lineOnly
    // call on that scanner fails as well.
    while (s->p < s->end && IsBlank(*s->p)) {
        if (lineOnly && *s->p == '\n')
            return false;
        s->p++;
    }
    if (s->p >= s->end)
        return false;
    size_t n = 0;
    while (s->p < s->end && !IsBlank(*s->p)) {
        // A token longer than outSize - 1 is cut, but all its characters are still consumed, so
        // the next call starts at the following token.
        if (n + 1 < outSize)
            out[n++] = *s->p;
        s->p++;
    }
    out[n] = 0;
    return true;
}

static bool TokenToInt(const char* token, long* value)
{
    // Success needs only one parsed digit: "12abc" gives 12 and true, while "abc" gives false.
    char* end = nullptr;
    *value = strtol(token, &end, 10);
    return end != token;
}

static bool NextInt(FontScanner* s, bool lineOnly, long* value)
{
    char token[64];
    return NextToken(s, lineOnly, token, sizeof token) && TokenToInt(token, value);
}

static bool NextFloat(FontScanner* s, float* value)
{
    char token[64];
    // Reads only within the current line.
    if (!NextToken(s, true, token, sizeof token))
        return false;
    char* end = nullptr;
    double d = strtod(token, &end);
    if (end == token)
        return false;
    *value = (float)d;
    return true;
}

static int ClampToInt(long v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

// Codes below kFontFirstWideSlot index their own slot directly. Any other code takes the first
// slot from kFontFirstWideSlot onward whose code is 0, so a repeated code gets a second slot. When
// every such slot is taken, the last slot is reused.
static int ChooseSlot(const Font* font, int code)
{
    if (code < kFontFirstWideSlot)
        return code;
    for (int slot = kFontFirstWideSlot; slot < kFontSlotCount - 1; slot++)
        if (font->glyphs[slot].code == 0)
            return slot;
    return kFontSlotCount - 1; // overwritten even when in use
}

bool ParseFontDescription(Font* font, const char* text, size_t length)
{
    FontScanner s = {text, text + length};
    char magic[16];
    // Header tokens may spread over any number of lines, since the search for them passes line
    // feeds.
    if (!NextToken(&s, false, magic, sizeof magic) || strcmp(magic, "FONTRAST") != 0)
        return false;
    long header[6]; // version, glyph count, three unused, line height
    for (long& value : header)
        if (!NextInt(&s, false, &value))
            return false;
    // Only version 1 is accepted. A file with no glyph lines still parses and returns true.
    if (header[0] != 1)
        return false;
    font->glyphCount = ClampToInt(header[1]);
    font->unused[0] = ClampToInt(header[2]);
    font->unused[1] = ClampToInt(header[3]);
    font->unused[2] = ClampToInt(header[4]);
    font->lineHeight = ClampToInt(header[5]);

    // The glyph lines start after the third line feed of the text.
    const char* p = text;
    const char* end = text + length;
    // The glyph lines are located by counting line feeds, not by where the header tokens ended, so
    // the header must take up exactly the first three lines.
    for (int feeds = 0; feeds < 3 && p < end; p++)
        if (*p == '\n')
            feeds++;

    // Clearing the table first lets ChooseSlot see the glyphs of an earlier load as free slots.
    memset(font->glyphs, 0, sizeof font->glyphs);
    // A negative glyph count reads no lines. A file with fewer lines than the count stops at the
    // text's end.
    for (int line = 0; line < font->glyphCount && p < end; line++) {
        const char* lineEnd = (const char*)memchr(p, '\n', (size_t)(end - p));
        if (!lineEnd)
            lineEnd = end;
        FontScanner fields = {p, lineEnd};
        // The position moves past the line before its fields are read, so a line skipped by
        // continue still counts toward glyphCount.
        p = lineEnd < end ? lineEnd + 1 : end;

        long code = 0;
        if (!NextInt(&fields, true, &code) || code < 0 || code > INT_MAX)
            continue;
        Glyph g;
        memset(&g, 0, sizeof g);
        g.code = (int)code;
        long unusedValue = 0;
        if (NextInt(&fields, true, &unusedValue))
            g.unused = ClampToInt(unusedValue);
        float* numbers[6] = {&g.x, &g.y, &g.w, &g.h, &g.xOffset, &g.advance};
        // The first missing or unreadable number stops the reading, and the remaining fields keep
        // their zero.
        for (float* number : numbers)
            if (!NextFloat(&fields, number))
                break;
        // The advance is never smaller than the width; w 7 with advance 5 gives 7.
        if (g.advance < g.w)
            g.advance = g.w;
        font->glyphs[ChooseSlot(font, g.code)] = g;
    }
    return true;
}

int FindGlyphSlotInFont(const Font* font, int code)
{
    for (int slot = 0; slot < kFontSlotCount; slot++)
        if (font->glyphs[slot].code == code)
            return slot;
    // A code that is not found gives slot 0, which is also where code 0 lives.
    return 0;
}

bool BuildFontPath(const char* name, char* out, size_t outSize)
{
    size_t n = strlen(name);
    // The check rejects any name of kFontNameSize characters or more; "mono" becomes
    // "textures//mono.txt".
    if (n >= kFontNameSize)
        return false;
    int written = snprintf(out, outSize, "textures//%s.txt", name);
    return written >= 0 && (size_t)written < outSize;
}

// Reads a whole loose file; the caller frees the buffer. Null when missing.
static char* ReadLooseFile(const char* path, size_t* length)
{
    return (char*)ReadAndCloseFile(OpenRegularFile(path, "rb"), kMaxFontFileBytes, path, length);
}

bool TextRenderer::LoadFont(int slot, const char* name, int textureId)
{
    if (slot < 0 || slot > 1 || !name)
        return false;
    // The 16 extra bytes cover the 14 characters of the fixed folder and extension plus the
    // terminating zero.
    char path[kFontNameSize + 16];
    if (!BuildFontPath(name, path, sizeof path)) {
        printf("font name is too long\n");
        return false;
    }
    Font* font = &fonts[slot];
    // The name and texture are stored before loading, so a failed load still changes them. memmove
    // is used because name may be this font's own name field.
    memmove(font->name, name, strlen(name) + 1);
    font->textureId = textureId;

    NativePath(path);
    int entrySize = 0;
    const unsigned char* entry = FindArchiveEntry(path, &entrySize);
    // An archive entry is parsed where it lies and takes precedence over a loose file; a negative
    // size is read as empty.
    if (entry)
        return ParseFontDescription(font, (const char*)entry, entrySize > 0 ? (size_t)entrySize : 0);
    size_t length = 0;
    char* text = ReadLooseFile(path, &length);
    if (!text)
        return false;
    bool ok = ParseFontDescription(font, text, length);
    free(text);
    return ok;
}

bool TextRenderer::LoadDefaultFont()
{
    return LoadFont(0, gTextLines[73], 88);
}

int TextRenderer::FindGlyphSlot(int code) const
{
    // Searches only font slot 0.
    return FindGlyphSlotInFont(&fonts[0], code);
}
