// Measuring what the menus draw, for the layout check.
#include "layout_measure.h"

#include "archive.h"
#include "buttons.h"
#include "frame_timer.h"
#include "gl_window.h"
#include "menu.h"
#include "menu_drawing.h"
#include "startup.h"
#include "swarm.h"
#include "test_support.h"
#include "text_renderer.h"
#include "texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace layout {

// The overlap of a and b; when they do not overlap, the result has x1 <= x0 or y1 <= y0, which
// Empty() reports.
Rect Intersect(const Rect& a, const Rect& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
            std::min(a.y1, b.y1)};
}

// Only a is tested for emptiness: b's corners are always merged in, so callers pass a non-empty b.
Rect Join(const Rect& a, const Rect& b)
{
    if (a.Empty())
        return b;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
            std::max(a.y1, b.y1)};
}

// Pushes each side out by d, so {10,10,20,20} grown by 2 is {8,8,22,22}; a negative d shrinks it.
Rect Grown(const Rect& r, float d)
{
    return {r.x0 - d, r.y0 - d, r.x1 + d, r.y1 + d};
}

namespace {

// Ink box of the glyph quad q in overlay space: the sheet's pixels under the
// quad whose alpha passes half, mapped back into the quad.
bool GlyphInk(const TextQuad& q, Rect* out)
{
    const TextureEntry& sheet = gTextureTable[88];
    if (!sheet.pixels || sheet.width <= 0 || sheet.height <= 0)
        return false;
    // The quad's texture coordinates are scaled to sheet pixels; t is flipped so gy counts down
    // from the sheet's top row.
    float gx0 = q.s0 * (float)sheet.width, gx1 = q.s1 * (float)sheet.width;
    float gy0 = (1.0f - q.t0) * (float)sheet.height, gy1 = (1.0f - q.t1) * (float)sheet.height;
    // floor and ceil take in texels only partly under the quad, clamped to the sheet.
    int ix0 = std::max(0, (int)std::floor(gx0)), ix1 = std::min(sheet.width, (int)std::ceil(gx1));
    int iy0 = std::max(0, (int)std::floor(gy0)), iy1 = std::min(sheet.height, (int)std::ceil(gy1));
    // maxX stays -1 when no texel passes, which the test below reads as no ink.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    for (int y = iy0; y < iy1; y++) {
        // Rows are stored bottom row first, so row y from the top lives at height-1-y: with height
        // 256, y 0 is stored row 255.
        const unsigned char* row = sheet.pixels + (size_t)(sheet.height - 1 - y) * sheet.width * 4;
        for (int x = ix0; x < ix1; x++) {
            // 128 is half of the 0..255 alpha range.
            if (row[x * 4 + 3] < 128)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Also guards the divisions below against a zero-width or zero-height span.
    if (maxX < 0 || gx1 <= gx0 || gy1 <= gy0)
        return false;
    // Overlay units per sheet pixel: a quad 20 wide over texels 100 to 110 gives sx 2, so ink in
    // texels 103..105 maps to left+6 .. left+12.
    float sx = (q.right - q.left) / (gx1 - gx0);
    float sy = (q.bottom - q.top) / (gy1 - gy0);
    out->x0 = q.left + ((float)minX - gx0) * sx;
    // The +1 takes in the whole last texel, since maxX is that texel's left edge.
    out->x1 = q.left + ((float)maxX + 1.0f - gx0) * sx;
    out->y0 = q.top + ((float)minY - gy0) * sy;
    out->y1 = q.top + ((float)maxY + 1.0f - gy0) * sy;
    return true;
}

// tops[i] is the pen top of line i and lines[i] its ink box; glyphs keeps each inked glyph in
// callback order.
struct InkCollector {
    std::vector<float> tops;
    std::vector<Rect> lines;
    std::vector<Rect> glyphs;
};

// Called by LayoutText for each glyph quad; glyphs are grouped into lines by exactly equal q->top
// values.
void CollectInk(void* context, const TextQuad* q)
{
    InkCollector* c = (InkCollector*)context;
    Rect ink;
    // A glyph with no ink, such as a space, adds no glyph box and opens no line.
    if (!GlyphInk(*q, &ink))
        return;
    c->glyphs.push_back(ink);
    for (size_t i = 0; i < c->tops.size(); i++) {
        if (c->tops[i] == q->top) {
            c->lines[i] = Join(c->lines[i], ink);
            return;
        }
    }
    c->tops.push_back(q->top);
    c->lines.push_back(ink);
}

// How strongly a picture's texel at (u, v) (v from the picture's top) shows:
// under additive blending its brightness times its alpha, under normal
// blending its alpha; rows uploaded without alpha count as opaque, rows
// uploaded as alpha only as white.
float Coverage(int texture, float u, float v, bool additive, float* brightness)
{
    *brightness = 0.0f;
    // Texture 0 and out-of-range ids show nothing, so an absent texture or overlay gives coverage
    // 0.
    if (texture < 1 || texture >= kTextureCount)
        return 0.0f;
    const TextureEntry& row = gTextureTable[texture];
    // u or v outside [0, 1) lies off the picture.
    if (!row.pixels || row.width <= 0 || row.height <= 0 || u < 0.0f || u >= 1.0f || v < 0.0f ||
        v >= 1.0f)
        return 0.0f;
    // The clamp keeps rounding at the edge inside the row.
    int x = std::min(row.width - 1, (int)(u * (float)row.width));
    int y = std::min(row.height - 1, (int)(v * (float)row.height));
    const unsigned char* p = row.pixels + ((size_t)(row.height - 1 - y) * row.width + x) * 4;
    int format = TextureInternalFormat(row.flags);
    bool alphaOnly = format == GL_ALPHA8 || format == GL_ALPHA4;
    bool noAlpha = format == GL_RGB8 || format == GL_RGB;
    float alpha = noAlpha ? 1.0f : (float)p[3] / 255.0f;
    // Brightness is the strongest channel: an opaque (51,51,51) texel gives 0.2 under additive
    // blending but 1.0 under normal blending.
    float lum = alphaOnly ? 1.0f : (float)std::max(p[0], std::max(p[1], p[2])) / 255.0f;
    *brightness = alpha * lum;
    return additive ? alpha * lum : alpha;
}

} // namespace

// A null text gives an item with the label and no lines. The scale stays set on the shared
// gTextRenderer after return.
TextItem LayOut(const std::string& label, const char* text, float x, float y, float sx, float sy,
                bool exact, int align, float wrapX)
{
    TextItem item;
    item.label = label;
    if (!text)
        return item;
    TextRenderer* tr = gTextRenderer;
    tr->SetScale(sx, sy, exact);
    TextPen pen;
    pen.lineStart = {x, y};
    pen.cursor = {x, y};
    // Read after SetScale, so the pen uses the scale the renderer settled on rather than sx and sy
    // as passed.
    pen.scale = tr->scale;
    pen.wrapX = wrapX;
    pen.align = align;
    InkCollector ink;
    LayoutText(&tr->fonts[0], &pen, (const unsigned char*)text, CollectInk, &ink);
    item.lines = ink.lines;
    item.glyphs = ink.glyphs;
    return item;
}

// Duplicates are kept and to's label is unchanged.
void AppendLines(TextItem* to, const TextItem& from)
{
    to->lines.insert(to->lines.end(), from.lines.begin(), from.lines.end());
    to->glyphs.insert(to->glyphs.end(), from.glyphs.begin(), from.glyphs.end());
}

// Each whole pixel whose centre lies in the overlap of area and the quad is tested. It counts when
// the screen mask marks it or when either texture passes level.
Rect DrawnPartWithin(const PictureItem& pic, const Rect& area, bool byBrightness, float level)
{
    Rect r = Intersect(area, pic.quad);
    // Starts empty, so the first drawn pixel's Join replaces it.
    Rect found{0, 0, 0, 0};
    if (r.Empty())
        return found;
    // floor and ceil reach pixels the overlap only partly covers; the centre test below drops
    // those whose centre falls outside. For r.x0 10.2 and r.x1 12, x runs 10 and 11, and both
    // centres pass.
    for (int y = (int)std::floor(r.y0); y < (int)std::ceil(r.y1); y++) {
        for (int x = (int)std::floor(r.x0); x < (int)std::ceil(r.x1); x++) {
            float cx = (float)x + 0.5f, cy = (float)y + 0.5f;
            if (cx < r.x0 || cx > r.x1 || cy < r.y0 || cy > r.y1)
                continue;
            float u = (cx - pic.quad.x0) / pic.quad.W();
            float v = (cy - pic.quad.y0) / pic.quad.H();
            if (pic.mirrored)
                u = 1.0f - u;
            bool drawn = false;
            // The mask is 640 wide with row 0 at the top; pixels off the screen skip it.
            if (pic.screenMask && x >= 0 && x < 640 && y >= 0 && y < 480)
                drawn = (*pic.screenMask)[(size_t)y * 640 + x] != 0;
            for (int tex : {pic.texture, pic.overlay}) {
                float bright = 0.0f;
                float c = Coverage(tex, u, v, pic.additive, &bright);
                if (byBrightness ? bright > level : c > level)
                    drawn = true;
            }
            if (drawn)
                found = Join(found, Rect{(float)x, (float)y, (float)x + 1.0f, (float)y + 1.0f});
        }
    }
    return found;
}

PictureItem ButtonPicture(int id, float scale)
{
    const Button& b = gButtons[id];
    PictureItem p;
    p.label = "button " + std::to_string(id);
    p.texture = b.texture;
    float w = (float)b.width * scale, h = (float)b.height * scale;
    p.quad = {(float)b.x - w / 2.0f, (float)b.y - h / 2.0f, (float)b.x + w / 2.0f,
              (float)b.y + h / 2.0f};
    p.additive = true;
    return p;
}

// Drawn alone over a black frame at twelve angles.
PictureItem PreviewPicture(int index, float x, float y)
{
    PictureItem p;
    p.label = "player " + std::to_string(index + 1) + " preview";
    p.texture = 0;
    p.screenMask = std::make_shared<std::vector<unsigned char>>((size_t)640 * 480, 0);
    // Both globals are put back after the twelve draws; the preview is drawn with a zero raw time
    // step.
    float savedAngle = gPreviewAngle[index], savedDt = gRawDt;
    gRawDt = 0.0f;
    Rect box{0, 0, 0, 0};
    for (int k = 0; k < 12; k++) {
        // k from 0 to 11 gives 0 to 330 degrees in 30-degree steps.
        gPreviewAngle[index] = 30.0f * (float)k;
        glViewport(0, 0, 640, 480);
        ClearFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // y runs down from the top, so overlay coordinates match the mask's rows.
        glOrtho(0.0, 640.0, 480.0, 0.0, -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gMenu->DrawPlayerPreview(index, x, y, 70.0f);
        std::vector<unsigned char> px = ReadPixels(0, 0, 640, 480);
        for (int row = 0; row < 480; row++)
            for (int col = 0; col < 640; col++) {
                // ReadPixels gives the bottom row first, so overlay row r is read from row 479-r.
                const unsigned char* c = &px[((size_t)(479 - row) * 640 + col) * 4];
                // A pixel counts when its red, green and blue add up to more than 40; the mask and
                // box gather pixels over all twelve angles.
                if (c[0] + c[1] + c[2] > 40) {
                    (*p.screenMask)[(size_t)row * 640 + col] = 1;
                    box = Join(box, Rect{(float)col, (float)row, col + 1.0f, row + 1.0f});
                }
            }
    }
    gPreviewAngle[index] = savedAngle;
    gRawDt = savedDt;
    // Stays {0,0,0,0}, which is empty, when no angle lit any pixel.
    p.quad = box;
    return p;
}

// Writes the frame as a PPM with its rows flipped top first and alpha dropped, then runs
// ImageMagick's convert. The PPM is removed only when convert succeeds. rgba must hold 640 x 480 x
// 4 bytes.
void SavePng(const std::string& path, const std::vector<unsigned char>& rgba)
{
    std::string ppm = path + ".ppm";
    FILE* file = fopen(ppm.c_str(), "wb");
    if (!file)
        return;
    fprintf(file, "P6\n640 480\n255\n");
    for (int y = 479; y >= 0; y--)
        for (int x = 0; x < 640; x++)
            fwrite(&rgba[((size_t)y * 640 + (size_t)x) * 4], 1, 3, file);
    fclose(file);
    std::string command = "convert '" + ppm + "' '" + path + "' 2>/dev/null";
    if (system(command.c_str()) == 0)
        remove(ppm.c_str());
}

// mkdir's result is not checked, so a folder that already exists is reused.
std::string OutFolder(const std::string& language)
{
    std::string base = std::string(KIPS_BINARY_DIR) + "/layout-out";
    mkdir(base.c_str(), 0755);
    std::string folder = base + "/" + language;
    mkdir(folder.c_str(), 0755);
    return folder;
}

bool EnsureGameObjects()
{
    // After the first call, each later call returns that first result unchanged, including false.
    static bool tried = false, ready = false;
    if (tried)
        return ready;
    tried = true;
    EnsureGlWindow();
    std::string archive = std::string(KIPS_GAME_DIR) + "/data.vrx";
    if (access(archive.c_str(), R_OK) != 0)
        return false;
    static TempDir dir(true);
    // "data.vrx" is a relative name, so the link lands in the working directory as it stands after
    // dir is made. An existing link there makes this fail.
    if (symlink(archive.c_str(), "data.vrx") != 0)
        return false;
    CreateGameObjects();
    // The swarm's lights would only clutter the screenshots.
    gMenuSwarm = nullptr;
    // Taken by reference so each entry of gFireworks is itself set to null.
    for (Swarm*& firework : gFireworks)
        firework = nullptr;
    // Ready needs the archive, the menu and the text renderer.
    ready = gDataArchive != nullptr && gMenu && gTextRenderer;
    return ready;
}

} // namespace layout
