// FreeType text setting for the generated pictures: glyph coverage and a
// stroked outline, both laid out with kerning on one baseline.
#include "text_raster.h"

#include <algorithm>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

namespace {

struct PlacedBitmap {
  int left = 0;  // pen-relative x of the first column
  int top = 0;   // rows above the baseline
  int width = 0;
  int rows = 0;
  std::vector<unsigned char> data;
};

// Renders a glyph image to an 8-bit bitmap (consumes `glyph`).
bool ToBitmap(FT_Glyph glyph, int penX, PlacedBitmap* out) {
  // With destroy set to 1, a successful call replaces glyph with a bitmap glyph and frees the
  // original. Either way one glyph is freed here: the original on failure, or the bitmap glyph at
  // the end.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(glyph);
    return false;
  }
  FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
  out->left = penX + bg->left;
  out->top = bg->top;
  out->width = static_cast<int>(bg->bitmap.width);
  out->rows = static_cast<int>(bg->bitmap.rows);
  // Copied row by row because the bitmap's pitch can differ from its width; data is packed tightly
  // as width × rows.
  out->data.assign(static_cast<size_t>(out->width) * out->rows, 0);
  for (int y = 0; y < out->rows; ++y) {
    const unsigned char* src = bg->bitmap.buffer + static_cast<long>(y) * bg->bitmap.pitch;
    std::copy(src, src + out->width, out->data.begin() + static_cast<long>(y) * out->width);
  }
  FT_Done_Glyph(glyph);
  return true;
}

}  // namespace

TextRaster::TextRaster() {
  FT_Library lib = nullptr;
  // If initialisation fails, library_ stays null and Open then returns false.
  if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

TextRaster::~TextRaster() {
  if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool TextRaster::Open(const char* fontPath) {
  if (library_ == nullptr) return false;
  FT_Face face = nullptr;
  // The old face is freed only after the new one loads, so a failed Open keeps the current face.
  if (FT_New_Face(static_cast<FT_Library>(library_), fontPath, 0, &face) != 0) {
    std::fprintf(stderr, "TextRaster: cannot open font %s\n", fontPath);
    return false;
  }
  if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
  face_ = face;
  return true;
}

int TextRaster::Advance(const std::u32string& text, int pixelSize) const {
  if (face_ == nullptr || pixelSize <= 0) return 0;
  FT_Face face = static_cast<FT_Face>(face_);
  // The pixel size is set on the face itself, so every call restates it before measuring.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  long pen = 0;
  FT_UInt previous = 0;
  for (char32_t ch : text) {
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    // Kerning applies only between two glyphs the font has; index 0 is the missing glyph.
    if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
      pen += kern.x;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
    previous = index;
  }
  // FreeType positions are 26.6 fixed point, so 640 becomes 10 pixels. Fractions accumulate before
  // the single shift.
  return static_cast<int>(pen >> 6);
}

bool TextRaster::Render(const std::u32string& text, int pixelSize, int outlinePx,
                        TextBitmap* out) const {
  *out = TextBitmap();
  // *out was reset just above, so a false return leaves an empty bitmap.
  if (face_ == nullptr || pixelSize <= 0) return false;
  FT_Face face = static_cast<FT_Face>(face_);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  FT_Stroker stroker = nullptr;
  if (outlinePx > 0) {
    if (FT_Stroker_New(static_cast<FT_Library>(library_), &stroker) != 0) return false;
    // The radius is in 26.6 units: an outlinePx of 3 gives 192.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outlinePx) * 64, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
  }
  std::vector<PlacedBitmap> fills, outlines;
  long pen = 0;
  FT_UInt previous = 0;
  for (char32_t ch : text) {
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
      pen += kern.x;
    }
    previous = index;
    // NO_BITMAP skips embedded bitmaps so the glyph is an outline the stroker can grow. A failed
    // load skips the glyph without advancing the pen, while previous has already been updated.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) continue;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) continue;
    // Whole-pixel pen position after kerning, shared by the fill and the outline of this glyph.
    const int penX = static_cast<int>(pen >> 6);
    pen += face->glyph->advance.x;
    if (stroker != nullptr) {
      FT_Glyph stroked = nullptr;
      if (FT_Glyph_Copy(glyph, &stroked) == 0) {
        // inside = 0 strokes the outer border, growing the shape, and destroy = 1 replaces the
        // copy. If the call fails, the copy is freed in the else branch.
        if (FT_Glyph_StrokeBorder(&stroked, stroker, 0, 1) == 0) {
          PlacedBitmap b;
          if (ToBitmap(stroked, penX, &b)) outlines.push_back(std::move(b));
        } else {
          FT_Done_Glyph(stroked);
        }
      }
    }
    PlacedBitmap b;
    if (ToBitmap(glyph, penX, &b)) fills.push_back(std::move(b));
  }
  if (stroker != nullptr) FT_Stroker_Done(stroker);

  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
  const int margin = outlinePx + 2;
  // The box starts from the advance width and the font's ascent and descent, so even empty text
  // gets a line-height box; glyph bitmaps can only widen it. The descender is negative, hence the
  // negation above.
  int minX = 0, maxX = static_cast<int>(pen >> 6), top = ascent, bottom = descent;
  for (const auto* list : {&fills, &outlines}) {
    for (const PlacedBitmap& b : *list) {
      minX = std::min(minX, b.left);
      maxX = std::max(maxX, b.left + b.width);
      top = std::max(top, b.top);
      bottom = std::max(bottom, b.rows - b.top);
    }
  }
  // For example, with ascent 20, descent 5 and outlinePx 3, the margin is 5, the height is at
  // least 35 and the baseline is row 25.
  out->width = maxX - minX + 2 * margin;
  out->height = top + bottom + 2 * margin;
  out->baseline = margin + top;
  const int originX = margin - minX;
  auto blit = [&](const std::vector<PlacedBitmap>& list, std::vector<unsigned char>* dst) {
    dst->assign(static_cast<size_t>(out->width) * out->height, 0);
    for (const PlacedBitmap& b : list) {
      for (int y = 0; y < b.rows; ++y) {
        // A bitmap's top sits b.top rows above the baseline, so its row y lands at baseline − top
        // + y.
        const int dy = out->baseline - b.top + y;
        if (dy < 0 || dy >= out->height) continue;
        for (int x = 0; x < b.width; ++x) {
          const int dx = originX + b.left + x;
          if (dx < 0 || dx >= out->width) continue;
          unsigned char& d = (*dst)[static_cast<size_t>(dy) * out->width + dx];
          // Takes the maximum rather than the sum so that overlapping glyphs keep coverage within
          // 255.
          d = std::max(d, b.data[static_cast<size_t>(y) * b.width + x]);
        }
      }
    }
  };
  blit(fills, &out->fill);
  if (stroker != nullptr) blit(outlines, &out->outline);
  // Ink extent over both layers.
  out->inkLeft = out->width;
  out->inkTop = out->height;
  for (int y = 0; y < out->height; ++y) {
    for (int x = 0; x < out->width; ++x) {
      const size_t i = static_cast<size_t>(y) * out->width + x;
      const bool ink = out->fill[i] != 0 || (!out->outline.empty() && out->outline[i] != 0);
      if (!ink) continue;
      out->inkLeft = std::min(out->inkLeft, x);
      out->inkRight = std::max(out->inkRight, x);
      out->inkTop = std::min(out->inkTop, y);
      out->inkBottom = std::max(out->inkBottom, y);
    }
  }
  // When nothing is inked, inkRight and inkBottom keep the −1 of the reset bitmap, and left and
  // top are set back to 0 so the extent reads as empty.
  if (out->inkRight < 0) {
    out->inkLeft = 0;
    out->inkTop = 0;
  }
  return true;
}

std::u32string Utf8ToUtf32(const std::string& text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    // The lead byte sets the length: 110xxxxx takes 1 continuation byte, 1110xxxx takes 2 and
    // 11110xxx takes 3. A stray continuation byte or anything from 0xF8 up becomes U+FFFD.
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      // A sequence cut short by the end of the text or by a non-continuation byte emits one U+FFFD
      // and advances a single byte, so the following bytes are decoded afresh. For example, é as
      // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      if (i + k >= text.size()) { ok = false; break; }
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}
