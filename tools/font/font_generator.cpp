// Rasterises the game's bitmap font with FreeType: white glyph coverage on
// black (R = G = B) in one JPEG sheet, and its FONTRAST description.
// Usage: kips_font <data-dir> <language folder> <font file>
#include "jpeg_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Em size in pixels given to FT_Set_Pixel_Sizes, and also written as the fourth number of the
// description's second line.
static const int kPixelSize = 24; // the "24" of font2Ar24
// Empty pixels that Pack leaves between neighbouring glyphs, between shelves and along the left
// and top edges of the sheet.
static const int kGutter = 4;     // the sheet is mip-mapped when the option asks

// One rendered character: FreeType's 8-bit coverage copied out of the glyph slot, its metrics in
// whole pixels, and the place in the sheet that Pack fills in.
struct RasterGlyph {
    int code;
    int index;                  // FreeType glyph index, written as the unused field
    int width, rows, left, top; // bitmap size and bearing
    int advance;
    // width x rows bytes, top row first, with no padding between rows.
    std::vector<unsigned char> coverage;
    int x, y; // place in the sheet
};

// Latin-1 printable codes, the whole basic Cyrillic alphabet and every UTF-16
// unit above 255 that a shipped language file uses.
static std::set<int> WantedCodes(const fs::path& languages)
{
    // A std::set keeps the codes unique and ascending, so the glyphs are listed in code order and
    // a code found in several language files is rasterised once.
    std::set<int> codes;
    for (int c = 32; c <= 126; c++)
        codes.insert(c);
    for (int c = 160; c <= 255; c++)
        codes.insert(c);
    for (int c = 0x410; c <= 0x44F; c++)
        codes.insert(c);
    codes.insert(0x401);
    codes.insert(0x451);
    std::error_code error;
    // A missing or unreadable folder sets error and yields no entries, so only the fixed ranges
    // are rasterised.
    for (const fs::directory_entry& entry : fs::directory_iterator(languages, error)) {
        FILE* file = fopen(entry.path().c_str(), "rb");
        if (!file)
            continue;
        std::vector<unsigned char> bytes;
        unsigned char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
        fclose(file);
        // Only files that begin with the UTF-16 little-endian byte-order mark FF FE are scanned;
        // any other file is skipped whole.
        if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE)
            continue;
        // Units are read as little-endian pairs after the mark, and a trailing odd byte is
        // ignored; for example the bytes 1A 04 give 0x041A.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            int unit = bytes[i] | (bytes[i + 1] << 8);
            // Units of 255 and below are not added, so the fixed Latin-1 ranges alone decide those
            // codes.
            if (unit > 255)
                codes.insert(unit);
        }
    }
    return codes;
}

// Shelf packing in rows of the line height; false when the sheet is too small.
static bool Pack(std::vector<RasterGlyph>& glyphs, int sheetW, int sheetH, int lineHeight)
{
    // Glyphs are placed left to right in the order given, and each shelf is a full lineHeight tall
    // whatever the glyph's own rows.
    int x = kGutter, y = kGutter;
    for (RasterGlyph& g : glyphs) {
        // A glyph wraps to the next shelf when it and its gutter would pass the right edge: with
        // sheetW 512, a glyph 10 wide at x 500 needs 514, so it moves to x 4 on the next shelf.
        if (x + g.width + kGutter > sheetW) {
            x = kGutter;
            y += lineHeight + kGutter;
        }
        // On false the glyphs placed so far keep their x and y; the caller repacks all of them at
        // a larger size.
        if (y + lineHeight + kGutter > sheetH)
            return false;
        g.x = x;
        g.y = y;
        x += g.width + kGutter;
    }
    return true;
}

// The sheet as the game's pictures are written, grey coverage widened to
// R = G = B a row at a time.
static bool WriteSheet(const fs::path& path, const std::vector<unsigned char>& grey, int w, int h)
{
    std::vector<unsigned char> row((size_t)w * 3);
    return WriteJpegRows(path.string(), w, h, kGamePictureStyle, [&](int y) {
        const unsigned char* src = &grey[(size_t)y * w];
        for (int x = 0; x < w; x++)
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = src[x];
        return (const unsigned char*)row.data();
    });
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: kips_font <data-dir> <language folder> <font file>\n");
        return 2;
    }
    fs::path data = fs::absolute(argv[1]);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[3], 0, &face)) {
        fprintf(stderr, "kips_font: cannot open the font %s\n", argv[3]);
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);

    std::vector<RasterGlyph> glyphs;
    // Size metrics are 26.6 fixed point, and adding 63 before the shift rounds up: 1500 gives 24.
    // The descender is negative, hence the sign flip. These values only seed the line, and taller
    // glyphs widen it below.
    int ascent = (int)((face->size->metrics.ascender + 63) >> 6);
    int descent = (int)((-face->size->metrics.descender + 63) >> 6);
    for (int code : WantedCodes(argv[2])) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is FreeType's missing glyph; such codes are reported and left out of both the
        // sheet and the description.
        if (index == 0) {
            fprintf(stderr, "kips_font: the font has no glyph for U+%04X\n", code);
            continue;
        }
        // Renders antialiased 8-bit coverage with light hinting; a glyph that fails to load is
        // dropped without a message.
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
            continue;
        FT_GlyphSlot slot = face->glyph;
        RasterGlyph g;
        g.code = code;
        g.index = (int)index;
        g.width = (int)slot->bitmap.width;
        g.rows = (int)slot->bitmap.rows;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // The advance is 26.6 as well, and adding 32 rounds to the nearest pixel: 832 gives 13.
        g.advance = (int)((slot->advance.x + 32) >> 6);
        g.coverage.resize((size_t)g.width * g.rows);
        // The bitmap's pitch is the byte stride of its rows and can differ from width, so each row
        // is copied on its own.
        for (int r = 0; r < g.rows; r++)
            memcpy(&g.coverage[(size_t)r * g.width], slot->bitmap.buffer + (ptrdiff_t)r * slot->bitmap.pitch,
                   g.width);
        g.x = g.y = 0;
        // Widening ascent and descent to every glyph's extent keeps each bitmap inside the shared
        // line band.
        ascent = std::max(ascent, g.top);
        descent = std::max(descent, g.rows - g.top);
        glyphs.push_back(std::move(g));
    }
    // Every glyph box spans the whole line: the baseline sits `ascent` below its top.
    int lineHeight = ascent + descent;

    // Tries 512 x 512, then 1024 x 512, then 1024 x 1024; each Pack call places every glyph again
    // from the start.
    int sheetW = 512, sheetH = 512;
    if (!Pack(glyphs, sheetW, sheetH, lineHeight)) {
        sheetW = 1024;
        if (!Pack(glyphs, sheetW, sheetH, lineHeight)) {
            sheetH = 1024;
            if (!Pack(glyphs, sheetW, sheetH, lineHeight)) {
                fprintf(stderr, "kips_font: the glyphs do not fit a 1024 x 1024 sheet\n");
                return 1;
            }
        }
    }
    std::vector<unsigned char> sheet((size_t)sheetW * sheetH, 0);
    for (const RasterGlyph& g : glyphs)
        for (int r = 0; r < g.rows; r++) {
            // Row r lands ascent - top below the box top, so all baselines sit at g.y + ascent;
            // with ascent 22 and top 17 the first row is 5 pixels down.
            int y = g.y + ascent - g.top + r;
            // Any row outside the box's band of lineHeight rows is dropped rather than spilling
            // into a neighbouring shelf.
            if (y < g.y || y >= g.y + lineHeight)
                continue;
            memcpy(&sheet[(size_t)y * sheetW + g.x], &g.coverage[(size_t)r * g.width], g.width);
        }

    // create_directories also succeeds when the folders already exist, so the tool can be rerun.
    fs::create_directories(data / "textures");
    fs::create_directories(data / "manifests");
    fs::path sheetPath = data / "textures" / "font2Ar24000.jpg";
    fs::path descriptionPath = data / "textures" / "font2Ar24.txt";
    if (!WriteSheet(sheetPath, sheet, sheetW, sheetH)) {
        fprintf(stderr, "kips_font: cannot write %s\n", sheetPath.c_str());
        return 1;
    }
    FILE* out = fopen(descriptionPath.c_str(), "w");
    if (!out) {
        fprintf(stderr, "kips_font: cannot write %s\n", descriptionPath.c_str());
        return 1;
    }
    // Header: the tag and 1, then the glyph count, sheet width and height and pixel size, then the
    // line height.
    fprintf(out, "FONTRAST 1\n%d %d %d %d\n%d\n", (int)glyphs.size(), sheetW, sheetH, kPixelSize, lineHeight);
    // One line per glyph: code, FreeType index, sheet x and y, width, lineHeight as the box
    // height, negated left bearing, and advance.
    for (const RasterGlyph& g : glyphs)
        fprintf(out, "%d %d %d %d %d %d %d %d\n", g.code, g.index, g.x, g.y, g.width, lineHeight, -g.left,
                g.advance);
    // A failed close ends the run with status 1 and no message.
    if (fclose(out) != 0)
        return 1;

    // Each manifest line is an archive name, a tab and a file path, as ReadManifests expects; the
    // paths are absolute because data was made absolute.
    fs::path manifestPath = data / "manifests" / "kips_font.txt";
    FILE* manifest = fopen(manifestPath.c_str(), "w");
    if (!manifest)
        return 1;
    fprintf(manifest, "textures/font2Ar24000.jpg\t%s\n", sheetPath.c_str());
    fprintf(manifest, "textures//font2Ar24.txt\t%s\n", descriptionPath.c_str());
    if (fclose(manifest) != 0)
        return 1;
    printf("kips_font: %d glyphs on a %d x %d sheet, line height %d\n", (int)glyphs.size(), sheetW, sheetH,
           lineHeight);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
