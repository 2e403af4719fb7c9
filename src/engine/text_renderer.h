// The text renderer: draws interface text with a bitmap font in the 640 x 480
// overlay (y down), with pen, scale, alignment, word wrap, a two-colour
// gradient and caret escapes that pick any of the font's 1000 glyph slots.
#pragma once

#include "font.h"
#include "vector.h"

#include <cstddef>

enum TextAlign { kTextAlignLeft = 1, kTextAlignCentre = 2, kTextAlignRight = 4 };

enum { kTextFormatSize = 2048 }; // formatted text: 2047 characters and a zero

// One glyph quad in overlay coordinates with its texture coordinates.
struct TextQuad {
    float left, top, right, bottom;
    float s0, t0, s1, t1;
};

// The pen a layout reads and moves.
struct TextPen {
    Vec2 lineStart; // x at which every new line begins
    Vec2 cursor;    // x of the next glyph, y of the top of the current line
    Vec2 scale;
    float wrapX;    // right bound: a word that would pass it starts a new line
    int align;      // TextAlign; other values align left
};

typedef void (*TextQuadSink)(void* context, const TextQuad* quad);

// The glyph slot a text position stands for: the escape value after a '^',
// else the byte value. A '^' whose three characters reach the terminating
// zero, or whose value falls outside 0 to 999, stands for itself (slot 94).
int GlyphSlotAt(const unsigned char* p);
// The position after that glyph: four on after an escape, else one.
const unsigned char* NextGlyphAt(const unsigned char* p);

// Sum of the advances from p to the terminating zero or the first line-feed
// character (with stopAtSpace, also the first space character), times scaleX.
float MeasureGlyphRun(const Font* font, float scaleX, const unsigned char* p, bool stopAtSpace);

// Lays out zero-terminated text at the pen: aligns each line, follows line
// feeds, wraps after spaces, and hands every drawn glyph to sink (may be
// null) in drawing order. The pen is left after the last glyph.
void LayoutText(const Font* font, TextPen* pen, const unsigned char* text, TextQuadSink sink,
                void* context);

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();

    // Loads the description of `name` into font slot 0 or 1 and binds it to
    // a texture id; false when the file is missing or refused (see
    // ParseFontDescription) or the name is longer than 255 characters.
    bool LoadFont(int slot, const char* name, int textureId);
    // The font named by text line 73 into slot 0, with texture id 88.
    bool LoadDefaultFont();
    // The first slot of font 0 holding `code`, 0 when none.
    int FindGlyphSlot(int code) const;

    void SetPosition(float x, float y);
    void SetScale(float sx, float sy, bool exact);
    void SetBounds(float x0, float y0, float x1, float y1);
    void SetAlign(int align);
    // Nothing when top is null; a null bottom takes top's colour.
    void SetColor(const Vec4* top, const Vec4* bottom);

    // Opens the 2-D drawing state with a font slot; it stays closed when the
    // font picture has no size in the texture table.
    void Begin(int fontSlot);
    void End();

    // Width of the formatted text up to its end or first line feed.
    float Measure(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Draws the formatted text at the pen and moves the pen; nothing outside
    // Begin/End. Formatted text is cut at 2047 characters.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same for a text taken as it is (data: names, interface lines).
    float MeasureText(const char* text);
    void PrintText(const char* text);

    float MeasureWord(const char* text) const;
    int GlyphIndexAt(const char* text) const;
    const char* NextGlyph(const char* text) const;

    Font fonts[2];
    Vec2 lineStart;
    Vec2 cursor;
    Vec2 scale;
    float bounds[4]; // x0, x1, y0, y1; only x1 (the wrap bound) is read
    Vec4 colourTop;
    Vec4 colourBottom;
    int currentFont;
    int align;
    bool in2D;
    float minScale;
    bool lockAspect;

private:
    void DrawFormatted(const char* text);
    float MeasureFormatted(const char* text) const;
};

extern TextRenderer* gTextRenderer; // made by CreateGameObjects, never freed
