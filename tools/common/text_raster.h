// Sets a line of text with FreeType into 8-bit coverage bitmaps: the glyphs
// themselves and, optionally, the glyphs grown by a stroker outline.
#pragma once

#include <string>
#include <vector>

struct TextBitmap {
  int width = 0;
  int height = 0;
  int baseline = 0;   // row of the baseline, from the top
  int inkLeft = 0;    // first and last columns holding any coverage
  int inkRight = -1;
  int inkTop = 0;     // first and last rows holding any coverage
  int inkBottom = -1;
  std::vector<unsigned char> fill;     // width x height, top row first
  std::vector<unsigned char> outline;  // same size; empty without an outline
};

// One face of one font file. Not shareable between threads: give each thread
// its own.
class TextRaster {
 public:
  TextRaster();
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  bool Open(const char* fontPath);
  bool IsOpen() const { return face_ != nullptr; }

  // Sets `text` at `pixelSize` (em height in pixels). With outlinePx > 0 the
  // outline bitmap holds the glyphs grown by that many pixels. Characters
  // the font lacks are set as its missing-glyph box.
  bool Render(const std::u32string& text, int pixelSize, int outlinePx, TextBitmap* out) const;

  // Width in pixels of the pen advance of `text` at `pixelSize`.
  int Advance(const std::u32string& text, int pixelSize) const;

 private:
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
};

// Decodes UTF-8 (invalid bytes become U+FFFD).
std::u32string Utf8ToUtf32(const std::string& text);
