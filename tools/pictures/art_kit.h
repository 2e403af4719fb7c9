// Drawing helpers shared by the picture groups: the palette, outlined parts,
// shading and gloss, faces, glows and FreeType words on a picture.
#pragma once

#include <string>

#include "canvas.h"
#include "picture_set.h"

namespace pal {
const Rgb kNavy = Hex(0x1B1B3A);
const Rgb kWhite = Grey(1.0f);
const Rgb kBlack = Grey(0.0f);
const Rgb kHealth = Hex(0xFF4D00);
const Rgb kAmmo = Hex(0x00FF99);
const Rgb kAttitude = Hex(0xCCFF00);
const Rgb kKipOrange = Hex(0xFF8A1F);
const Rgb kKipBlue = Hex(0x2FA8FF);
const Rgb kLoriPurple = Hex(0xD161FC);
const Rgb kLoriMint = Hex(0x3BE8B0);
const Rgb kPoxCoral = Hex(0xFF5A6E);
const Rgb kPoxRaspberry = Hex(0xD63A5A);
const Rgb kPoxCream = Hex(0xFFF1D6);
const Rgb kColdBlue = Hex(0x5EC8FF);
const Rgb kColdLight = Hex(0x9FE2FF);
const Rgb kRashPink = Hex(0xFF4FB3);
const Rgb kRashBlush = Hex(0xFFB3D9);
const Rgb kBarfLime = Hex(0x8BE03A);
const Rgb kBarfGreen = Hex(0x3F8F1F);
const Rgb kFeverOrange = Hex(0xFF7A1A);
const Rgb kFeverYellow = Hex(0xFFD23F);
const Rgb kHairChestnut = Hex(0xA8652E);
const Rgb kHairGold = Hex(0xE8B04A);
const Rgb kBleedCrimson = Hex(0xD7263D);
const Rgb kBleedPlum = Hex(0x6B2A5E);
const Rgb kGold = Hex(0xFFC81F);
const Rgb kGoldLight = Hex(0xFFE37A);
}  // namespace pal

// An outlined part: the fill is the shape shrunk by ow/2 and a navy band of
// width ow runs round it, so the part covers the shape grown by ow/2. The
// mask (when there is one) gets the grown shape in white.
void Ink(Picture& p, const Shape& s, Rgb fill, float ow);
// Ink with a per-sample colour.
void InkFn(Picture& p, const Shape& s, const std::function<Rgb(float, float)>& fill, float ow);
// Darker crescent toward the lower right of shape s (two-step shading).
void ShadeLowerRight(Canvas& c, const Shape& s, Rgb dark, float offset, float a = 1.0f);
// A gloss blob (white ellipse tilted toward the upper left).
void Gloss(Canvas& c, float cx, float cy, float rx, float ry, float a);
// Adds max(existing, colour * falloff) around the shape: a soft glow that
// reaches `radius` pixels outside it, `peak` at its edge.
void GlowAround(Canvas& c, const Shape& s, float radius, Rgb colour, float peak);
// A radial glow centred at (cx, cy): brightness peak * (1 - r/radius)^power.
void RadialGlow(Canvas& c, float cx, float cy, float radius, Rgb colour, float peak, float power);

// A cartoon eye: white oval, round pupil looking by (lookX, lookY) in
// fractions of the eye's radii, a white catch-light.
void Eye(Picture& p, float cx, float cy, float rx, float ry, float lookX, float lookY, float ow,
         Rgb pupil = pal::kNavy);

// Words set with DejaVu Sans Bold, centred on (cx, cy) by their ink box,
// fitted to maxWidth: shrunk, or with `squeeze` narrowed sideways only.
// With outline > 0 an outline band of that many pixels is laid under the
// letters. When toMask the outlined letters are also painted white into the
// mask. `size` is the em height in pixels. A non-null fillFn colours the
// letters per pixel instead of `fill`. Returns the ink box.
Box DrawWords(Picture& p, const std::u32string& text, float cx, float cy, float size,
              float maxWidth, Rgb fill, float outline, Rgb outlineColour, bool toMask = false,
              bool squeeze = false,
              const std::function<Rgb(float, float)>* fillFn = nullptr);

// The path of the font every picture uses.
extern const char* const kFontPath;

// Mask thickness for ramped shells: inside s the mask rises from `edge` at
// the silhouette to `peak` at `depth` pixels in, as a dome
// (sqrt(1 - (1 - t)^2)); combined with what is there by taking the maximum.
void DomeMask(Canvas& mask, const Shape& s, float depth, float edge, float peak = 1.0f);
// Paints grey `level` inside s where it is brighter than what is there.
void MaxFill(Canvas& c, const Shape& s, float level);

// Pastes a finished picture (src: sw x sh x 3 floats) scaled into `box`:
// blended by `cover` (same layout, red used; null = opaque), or with
// coverOnly the cover itself is written as grey (a picture's mask).
void PastePicture(Canvas& dst, const std::vector<float>& src, int sw, int sh,
                  const std::vector<float>* cover, Box box, bool coverOnly);

// Pen advance of `text` in DejaVu Sans Bold at em size `size`, in pixels.
float WordsWidth(const std::u32string& text, float size);
// Splits a long text at the space nearest its middle when both lines keep
// at least three characters; false when it should stay on one line.
bool SplitTwoLines(const std::u32string& text, std::u32string* first, std::u32string* second);
