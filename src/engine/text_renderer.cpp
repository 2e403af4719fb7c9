// Text drawing: glyph layout as a pure step from text to quads and pen, and
// the renderer that feeds those quads to OpenGL.
#include "text_renderer.h"

#include "texture.h"

#include <GL/gl.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

TextRenderer* gTextRenderer = nullptr;

// kCaretSlot is the escape byte's own slot, 94, which an invalid escape stands for.
enum { kCaretSlot = '^', kLineFeed = 10, kSpace = 32 };

int GlyphSlotAt(const unsigned char* p)
{
    if (*p != '^')
        return *p;
    if (p[1] == 0 || p[2] == 0 || p[3] == 0)
        return kCaretSlot;
    // For example, "^065" gives 0 + 60 + 5 = 65, the slot of 'A'; the range test below turns
    // anything outside 0 to 999 back into the caret itself.
    int value = 100 * (p[1] - 48) + 10 * (p[2] - 48) + (p[3] - 48);
    if (value < 0 || value >= kFontSlotCount)
        return kCaretSlot;
    return value;
}

const unsigned char* NextGlyphAt(const unsigned char* p)
{
    // At the terminating zero the position does not move, so every loop must stop on *p == 0
    // rather than wait for progress.
    if (*p == 0)
        return p;
    // Must step over exactly what GlyphSlotAt read: four bytes for a valid escape, one otherwise.
    // The two functions then agree on every position.
    if (*p != '^' || p[1] == 0 || p[2] == 0 || p[3] == 0)
        return p + 1;
    int value = 100 * (p[1] - 48) + 10 * (p[2] - 48) + (p[3] - 48);
    if (value < 0 || value >= kFontSlotCount)
        return p + 1;
    return p + 4;
}

float MeasureGlyphRun(const Font* font, float scaleX, const unsigned char* p, bool stopAtSpace)
{
    float sum = 0.0f;
    // The stop tests look at raw bytes, while each step adds the advance of the whole glyph slot,
    // escape or not.
    while (*p != 0 && *p != kLineFeed && !(stopAtSpace && *p == kSpace)) {
        sum += font->glyphs[GlyphSlotAt(p)].advance;
        p = NextGlyphAt(p);
    }
    return sum * scaleX;
}

// Moves the pen left by the width of the line starting at p, as the
// alignment asks; the pen never goes left of 0.
static void AlignLine(const Font* font, TextPen* pen, const unsigned char* p)
{
    // Centre moves the pen left by half the line's width, right by all of it: a 100-wide line at x
    // 320 starts at 270 centred and at 220 right-aligned.
    if (pen->align == kTextAlignCentre)
        pen->cursor.x -= 0.5f * MeasureGlyphRun(font, pen->scale.x, p, false);
    else if (pen->align == kTextAlignRight)
        pen->cursor.x -= MeasureGlyphRun(font, pen->scale.x, p, false);
    else
        return;
    if (pen->cursor.x < 0.0f)
        pen->cursor.x = 0.0f;
}

static void NewLine(const Font* font, TextPen* pen)
{
    pen->cursor.x = pen->lineStart.x;
    // x goes back to the line start, not to an aligned start, so aligned text needs AlignLine
    // after this.
    pen->cursor.y += (float)font->lineHeight * pen->scale.y;
}

void LayoutText(const Font* font, TextPen* pen, const unsigned char* text, TextQuadSink sink,
                void* context)
{
    // A font picture with no size divides by 1 instead of 0, which gives texture coordinates in
    // pixels.
    float texW = font->texW > 0 ? (float)font->texW : 1.0f;
    float texH = font->texH > 0 ? (float)font->texH : 1.0f;
    // Only the first line is aligned here; each line feed aligns the line after it.
    AlignLine(font, pen, text);
    for (const unsigned char* p = text; *p != 0;) {
        int v = GlyphSlotAt(p);
        const unsigned char* next = NextGlyphAt(p);
        if (v == kLineFeed) {
            NewLine(font, pen);
            AlignLine(font, pen, next);
        } else if (v == kSpace) {
            // A space draws no quad. After its advance, the width of the next word decides whether
            // to wrap, so a word wider than the bound still starts a line of its own.
            pen->cursor.x += pen->scale.x * font->glyphs[kSpace].advance;
            // A wrapped line is not re-aligned.
            if (pen->cursor.x + MeasureGlyphRun(font, pen->scale.x, next, true) > pen->wrapX)
                NewLine(font, pen);
        } else {
            const Glyph* g = &font->glyphs[v];
            TextQuad q;
            q.s0 = g->x / texW;
            q.s1 = (g->x + g->w) / texW;
            // Texture t runs upward, so a glyph whose top is at row y of the picture maps to 1 - y
            // / texH.
            q.t0 = 1.0f - g->y / texH;
            q.t1 = 1.0f - (g->y + g->h) / texH;
            // A positive xOffset pulls the quad left of the pen.
            q.left = pen->cursor.x - pen->scale.x * g->xOffset;
            q.right = q.left + pen->scale.x * g->w;
            q.top = pen->cursor.y;
            q.bottom = q.top + pen->scale.y * g->h;
            if (sink)
                sink(context, &q);
            // The pen moves by the glyph's advance, not by its drawn width.
            pen->cursor.x += pen->scale.x * g->advance;
        }
        p = next;
    }
}

TextRenderer::TextRenderer()
{
    lineStart = {0.0f, 0.0f};
    cursor = {0.0f, 0.0f};
    scale = {1.0f, 1.0f};
    bounds[0] = 0.0f;   // x0
    bounds[1] = 640.0f; // x1
    bounds[2] = 0.0f;   // y0
    bounds[3] = 480.0f; // y1
    colourTop = {1.0f, 1.0f, 1.0f, 1.0f};
    colourBottom = {1.0f, 1.0f, 1.0f, 1.0f};
    currentFont = 0;
    align = kTextAlignLeft;
    in2D = false;
    // With minScale 0 and lockAspect false, a non-exact SetScale keeps any non-negative scale as
    // it is given.
    minScale = 0.0f;
    lockAspect = false;
}

TextRenderer::~TextRenderer()
{
}

void TextRenderer::SetPosition(float x, float y)
{
    lineStart = {x, y};
    cursor = {x, y};
}

void TextRenderer::SetScale(float sx, float sy, bool exact)
{
    // exact skips both the floor and the aspect lock; with lockAspect, sx takes sy after sy has
    // been raised to the floor.
    if (!exact) {
        if (sx < minScale)
            sx = minScale;
        if (sy < minScale)
            sy = minScale;
        if (lockAspect)
            sx = sy;
    }
    scale = {sx, sy};
}

void TextRenderer::SetBounds(float x0, float y0, float x1, float y1)
{
    bounds[0] = x0;
    bounds[1] = x1;
    bounds[2] = y0;
    bounds[3] = y1;
}

void TextRenderer::SetAlign(int newAlign)
{
    align = newAlign;
}

void TextRenderer::SetColor(const Vec4* top, const Vec4* bottom)
{
    if (!top)
        return;
    colourTop = *top;
    colourBottom = bottom ? *bottom : *top;
}

void TextRenderer::Begin(int fontSlot)
{
    // A second Begin closes the open state first, so the modelview push and pop stay paired.
    if (in2D)
        End();
    // Only slots 0 and 1 exist; any other slot leaves the state closed, since End has already run.
    if (fontSlot < 0 || fontSlot > 1)
        return;
    Font* font = &fonts[fontSlot];
    int w = 0, h = 0;
    // Sizes are fetched again on every Begin, because a row can be reloaded or re-pointed;
    // LayoutText divides by them.
    GetTextureInfo(font->textureId, nullptr, &w, &h);
    font->texW = w;
    font->texH = h;
    if (w <= 0 || h <= 0)
        return;
    currentFont = fontSlot;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // Depth writes stay off while text draws, and the alpha test drops fully transparent texels;
    // End turns both back.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // With upload false this only binds, unless the row has no GL object yet.
    BindTexture(font->textureId, false);
    in2D = true;
}

void TextRenderer::End()
{
    if (!in2D)
        return;
    // End restores the depth mask and the alpha test only; blending, texturing and the disabled
    // states stay as Begin set them.
    in2D = false;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
}

struct GlQuadContext {
    const Vec4* top;
    const Vec4* bottom;
};

static void EmitQuad(void* context, const TextQuad* q)
{
    const GlQuadContext* c = (const GlQuadContext*)context;
    // The top colour goes to the two upper vertices and the bottom colour to the two lower ones,
    // so each glyph gets its own gradient rather than one gradient across the text.
    glColor4f(c->top->x, c->top->y, c->top->z, c->top->w);
    glTexCoord2f(q->s0, q->t0);
    glVertex3f(q->left, q->top, 0.0f);
    glTexCoord2f(q->s1, q->t0);
    glVertex3f(q->right, q->top, 0.0f);
    glColor4f(c->bottom->x, c->bottom->y, c->bottom->z, c->bottom->w);
    glTexCoord2f(q->s1, q->t1);
    glVertex3f(q->right, q->bottom, 0.0f);
    glTexCoord2f(q->s0, q->t1);
    glVertex3f(q->left, q->bottom, 0.0f);
}

void TextRenderer::DrawFormatted(const char* text)
{
    // Layout works on a copy of the pen and only the cursor is written back. lineStart stays where
    // SetPosition put it, and a later Print goes on from where this one ended.
    TextPen pen = {lineStart, cursor, scale, bounds[1], align};
    GlQuadContext context = {&colourTop, &colourBottom};
    // All glyphs go in one GL_QUADS batch, so EmitQuad issues only colour, texture-coordinate and
    // vertex calls.
    glBegin(GL_QUADS);
    LayoutText(&fonts[currentFont], &pen, (const unsigned char*)text, EmitQuad, &context);
    glEnd();
    cursor = pen.cursor;
}

float TextRenderer::MeasureFormatted(const char* text) const
{
    // Needs no open drawing state; it uses the advances of currentFont even when the last Begin
    // failed.
    return MeasureGlyphRun(&fonts[currentFont], scale.x, (const unsigned char*)text, false);
}

float TextRenderer::Measure(const char* format, ...)
{
    char text[kTextFormatSize];
    va_list args;
    va_start(args, format);
    // Longer output is cut at 2047 characters and always ends with a zero.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return MeasureFormatted(text);
}

void TextRenderer::Print(const char* format, ...)
{
    if (!in2D)
        return;
    char text[kTextFormatSize];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DrawFormatted(text);
}

// Copies text cut to the formatting buffer's size, as "%s" would.
static void CopyCut(char* out, const char* text)
{
    // strnlen reads at most 2047 bytes, so an overlong text is cut just as vsnprintf output is.
    size_t n = strnlen(text, kTextFormatSize - 1);
    memcpy(out, text, n);
    out[n] = 0;
}

float TextRenderer::MeasureText(const char* text)
{
    char cut[kTextFormatSize];
    // A null text counts as empty and measures 0.
    CopyCut(cut, text ? text : "");
    return MeasureFormatted(cut);
}

void TextRenderer::PrintText(const char* text)
{
    if (!in2D)
        return;
    char cut[kTextFormatSize];
    // The text is copied rather than used as a format, so a '%' in a name or an interface line is
    // drawn as itself.
    CopyCut(cut, text ? text : "");
    DrawFormatted(cut);
}

float TextRenderer::MeasureWord(const char* text) const
{
    // Stops at the first space too: the same one-word width that LayoutText tests before it wraps.
    return MeasureGlyphRun(&fonts[currentFont], scale.x, (const unsigned char*)text, true);
}

int TextRenderer::GlyphIndexAt(const char* text) const
{
    // These wrappers let callers step through text by the same caret-escape rules the layout
    // follows.
    return GlyphSlotAt((const unsigned char*)text);
}

const char* TextRenderer::NextGlyph(const char* text) const
{
    return (const char*)NextGlyphAt((const unsigned char*)text);
}
