// Bitmap fonts: where each glyph lies in a font picture and how far it moves
// the pen, read from a "FONTRAST" description file.
#pragma once

#include <cstddef>

enum { kFontSlotCount = 1000, kFontNameSize = 256, kFontFirstWideSlot = 256 };

struct Glyph {
    int code;      // character code the glyph stands for; 0 in an unused slot
    int unused;    // read from the file, not used
    float x, y;    // top-left corner in the font picture, pixels, y from the picture's top
    float w, h;    // size in pixels
    float xOffset; // how far left of the pen the glyph starts, pixels
    float advance; // how far the pen moves after the glyph, pixels; at least w once loaded
};

// One font slot of the text renderer. Slot n below 256 holds character code
// n; slots 256 to 999 hold larger codes in the order the file lists them.
struct Font {
    Font();
    ~Font();

    char name[kFontNameSize]; // zero-terminated, at most 255 characters
    int textureId;            // texture id of the font picture
    int texW, texH;           // picture size in pixels, refreshed by TextRenderer::Begin
    int glyphCount;           // glyph lines the description announced
    int unused[3];            // read from the file, not used
    int lineHeight;           // distance between lines, pixels
    Glyph glyphs[kFontSlotCount];
};

// Reads a description of `length` bytes (no terminating zero needed) into
// `font`. False, with the font untouched, when the header's magic word is
// not "FONTRAST", its version is not 1, or the header is cut short.
// Otherwise every glyph slot is cleared and the glyph lines are read up to
// the announced count or the end of the text, whichever comes first; a line
// whose code is negative or missing is skipped.
bool ParseFontDescription(Font* font, const char* text, size_t length);

// The first slot 0 to 999 of `font` whose code equals `code`; 0 when none.
int FindGlyphSlotInFont(const Font* font, int code);

// Writes "textures//<name>.txt" (the folder and the name are separated by
// two slashes) into out. False when name is longer than 255 characters or
// the path does not fit.
bool BuildFontPath(const char* name, char* out, size_t outSize);
