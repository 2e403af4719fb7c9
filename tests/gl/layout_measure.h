// Measuring what the menus draw, for the layout check: the ink of a text as
// the game's own text layout places it, the drawn pixels of a picture in its
// quad, a player's spinning preview, and screenshots.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace layout {

struct Rect {
    float x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
};

Rect Intersect(const Rect& a, const Rect& b);
// The smallest box holding both; an empty a gives b.
Rect Join(const Rect& a, const Rect& b);
Rect Grown(const Rect& r, float d);

// One text as drawn: the ink box of each of its lines, and of each glyph.
struct TextItem {
    std::string label;
    std::vector<Rect> lines;
    std::vector<Rect> glyphs;
};

// One picture as drawn: a texture in a quad, upright (or mirrored left to
// right), blended additively or normally. A second texture may be drawn in
// the same quad (the hover glow).
struct PictureItem {
    std::string label;
    int texture = 0; // 0 for something drawn in 3-D (see screenMask)
    int overlay = 0; // a second texture in the same quad, 0 for none
    Rect quad{};
    bool mirrored = false;
    bool additive = true;
    // For something drawn in 3-D: the overlay pixels it covers, 640 x 480,
    // row 0 at the top.
    std::shared_ptr<std::vector<unsigned char>> screenMask;
    // The layout prints a text over this picture on purpose (the labels of
    // the difficulty badges): texts may stand on its dark part only.
    bool underlay = false;
};

// A text as the renderer lays it out: pen (x, y), scale set through the
// renderer (so a language's minimum scale applies), alignment and wrap bound.
TextItem LayOut(const std::string& label, const char* text, float x, float y, float sx, float sy,
                bool exact, int align, float wrapX);
// Adds from's lines and glyphs to `to`.
void AppendLines(TextItem* to, const TextItem& from);

// The bounding box of the picture's pixels inside `area` that pass `level`
// (as coverage, or as brightness for an underlay); empty when none.
Rect DrawnPartWithin(const PictureItem& pic, const Rect& area, bool byBrightness, float level);

// Button id of gButtons as drawn at `scale` times its size: 1 at rest, 1.25
// hovered.
PictureItem ButtonPicture(int id, float scale);
// The overlay pixels that player `index`'s spinning preview at (x, y)
// covers at any turn.
PictureItem PreviewPicture(int index, float x, float y);

// A 640 x 480 RGBA frame (bottom row first) as a PNG file.
void SavePng(const std::string& path, const std::vector<unsigned char>& rgba);
// <build>/layout-out/<name>, made when missing.
std::string OutFolder(const std::string& name);
// The game's objects, made once per process as the program makes them, from
// the built data archive; false when there is no archive.
bool EnsureGameObjects();

} // namespace layout
