// Shared drawing helpers of the picture generator.
#include "art_kit.h"

#include <algorithm>
#include <cstdlib>

#include "text_raster.h"

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

void Ink(Picture& p, const Shape& s, Rgb fill, float ow) {
  // The order matters: the navy grown shape goes down first and the fill over the shrunk shape
  // leaves a band of width ow. With ow 4 the navy reaches 2 outside the shape and the fill stops 2
  // inside it.
  if (ow > 0) p.colour.Fill(Grown(s, ow * 0.5f), pal::kNavy);
  p.colour.Fill(Grown(s, -ow * 0.5f), fill);
  // The mask gets the grown shape, so the outline counts as covered.
  if (p.mask) p.mask->Fill(Grown(s, ow * 0.5f), pal::kWhite);
}

void InkFn(Picture& p, const Shape& s, const std::function<Rgb(float, float)>& fill, float ow) {
  if (ow > 0) p.colour.Fill(Grown(s, ow * 0.5f), pal::kNavy);
  p.colour.FillFn(Grown(s, -ow * 0.5f), fill);
  if (p.mask) p.mask->Fill(Grown(s, ow * 0.5f), pal::kWhite);
}

void ShadeLowerRight(Canvas& c, const Shape& s, Rgb dark, float offset, float a) {
  // Taking away the shape moved up-left by offset leaves a crescent, offset wide, along the
  // lower-right edges.
  c.Fill(Subtract(s, Moved(s, -offset, -offset)), dark, a);
}

void Gloss(Canvas& c, float cx, float cy, float rx, float ry, float a) {
  c.Fill(Turned(Ellipse(cx, cy, rx, ry), cx, cy, -0.6f), pal::kWhite, a);
}

void GlowAround(Canvas& c, const Shape& s, float radius, Rgb colour, float peak) {
  // s(x, y) is read as a signed distance that is at most 0 inside. The falloff is quadratic, so at
  // d = radius / 2 the glow is peak / 4, and the per-channel maximum only brightens.
  c.ForEach(Grow(s.box, radius), [&](float x, float y, float* px) {
    const float d = s(x, y);
    float k;
    if (d <= 0) k = peak;
    else if (d < radius) k = peak * (1.0f - d / radius) * (1.0f - d / radius);
    else return;
    px[0] = std::max(px[0], colour.r * k);
    px[1] = std::max(px[1], colour.g * k);
    px[2] = std::max(px[2], colour.b * k);
  });
}

void RadialGlow(Canvas& c, float cx, float cy, float radius, Rgb colour, float peak, float power) {
  c.ForEach(Box{cx - radius, cy - radius, cx + radius, cy + radius}, [&](float x, float y, float* px) {
    // r is the distance as a fraction of radius; with power 2 and r 0.5 the glow is peak / 4. Box
    // corners, where r >= 1, stay untouched.
    const float r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
    if (r >= 1) return;
    const float k = peak * std::pow(1.0f - r, power);
    px[0] = std::max(px[0], colour.r * k);
    px[1] = std::max(px[1], colour.g * k);
    px[2] = std::max(px[2], colour.b * k);
  });
}

void Eye(Picture& p, float cx, float cy, float rx, float ry, float lookX, float lookY, float ow,
         Rgb pupil) {
  Ink(p, Ellipse(cx, cy, rx, ry), pal::kWhite, ow);
  // The pupil's travel is cut by its own radius and half the outline, so a look of ±1 puts it
  // against the outline: rx = ry = 20 and ow = 4 give pr 11 and a travel of 7.
  const float pr = std::min(rx, ry) * 0.55f;
  const float px = cx + lookX * (rx - pr - ow * 0.5f);
  const float py = cy + lookY * (ry - pr - ow * 0.5f);
  p.colour.Fill(Circle(px, py, pr), pupil);
  // The catch-light sits up and to the left of the pupil's centre.
  p.colour.Fill(Circle(px - pr * 0.35f, py - pr * 0.4f, pr * 0.32f), pal::kWhite);
}

namespace {

TextRaster& ThreadFont() {
  // thread_local gives every thread its own rasteriser, and tried makes Open run once per thread,
  // even when it fails.
  thread_local TextRaster raster;
  thread_local bool tried = false;
  if (!tried) {
    tried = true;
    raster.Open(kFontPath);
  }
  return raster;
}

}  // namespace

// Narrows a coverage bitmap sideways by `k` (0 < k <= 1), box-filtered.
static std::vector<unsigned char> Narrow(const std::vector<unsigned char>& src, int w, int h, float k,
                                         int* newWidth) {
  // The output is ceil(w * k) wide and at least 1. Each output pixel averages source [x/k,
  // (x+1)/k), weighted by overlap: with w = 10 and k = 0.8, nw is 8 and pixel 0 takes source 0 at
  // weight 1 and source 1 at 0.25.
  const int nw = std::max(1, static_cast<int>(std::ceil(w * k)));
  std::vector<unsigned char> out(static_cast<size_t>(nw) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < nw; ++x) {
      const float s0 = x / k, s1 = (x + 1) / k;
      float sum = 0, wsum = 0;
      for (int sx = static_cast<int>(s0); sx < std::min(w, static_cast<int>(std::ceil(s1))); ++sx) {
        const float wgt = std::min<float>(sx + 1, s1) - std::max<float>(sx, s0);
        if (wgt <= 0) continue;
        sum += src[static_cast<size_t>(y) * w + sx] * wgt;
        wsum += wgt;
      }
      out[static_cast<size_t>(y) * nw + x] = static_cast<unsigned char>(wsum > 0 ? sum / wsum + 0.5f : 0);
    }
  }
  *newWidth = nw;
  return out;
}

Box DrawWords(Picture& p, const std::u32string& text, float cx, float cy, float size,
              float maxWidth, Rgb fill, float outline, Rgb outlineColour, bool toMask,
              bool squeeze, const std::function<Rgb(float, float)>* fillFn) {
  TextRaster& font = ThreadFont();
  // ss is the canvas's supersampling factor: the text is rendered at size * ss with outline * ss
  // pixels, and positions are divided by ss on the way back.
  const int ss = p.colour.ss();
  TextBitmap bm;
  float pxSize = size;
  float narrow = 1.0f;
  // At most 12 renders. Each shrink scales by maxWidth / inkW with a 2% margin, since the ink
  // width does not scale exactly with size; after the last try the final render is used even if it
  // is still too wide.
  for (int attempt = 0; attempt < 12; ++attempt) {
    if (!font.Render(text, std::max(1, static_cast<int>(pxSize * ss)),
                     static_cast<int>(outline * ss + 0.5f), &bm)) {
      // When rendering fails nothing is drawn, and a zero-size box at (cx, cy) is returned.
      return Box{cx, cy, cx, cy};
    }
    const float inkW = static_cast<float>(bm.inkRight - bm.inkLeft + 1) / ss;
    // inkRight < 0 means the bitmap has no ink at all, so there is nothing to fit.
    if (inkW <= maxWidth || bm.inkRight < 0) break;
    if (squeeze) {
      narrow = maxWidth / inkW;
      break;
    }
    pxSize *= maxWidth / inkW * 0.98f;
  }
  if (narrow < 1.0f) {
    int nw = 0;
    bm.fill = Narrow(bm.fill, bm.width, bm.height, narrow, &nw);
    // The outline is narrowed by the same factor so it stays aligned with the fill.
    if (!bm.outline.empty()) bm.outline = Narrow(bm.outline, bm.width, bm.height, narrow, &nw);
    bm.width = nw;
    // The left ink edge rounds down, and the right edge rounds up and is clamped to the new width.
    bm.inkLeft = static_cast<int>(bm.inkLeft * narrow);
    bm.inkRight = std::min(nw - 1, static_cast<int>(bm.inkRight * narrow + 0.999f));
  }
  const float inkCx = (bm.inkLeft + bm.inkRight + 1) * 0.5f;
  const float inkCy = (bm.inkTop + bm.inkBottom + 1) * 0.5f;
  // The ink centre is placed on the target: with ss 2, cx 100 and ink 0..59, inkCx is 30 and sx is
  // 170, so the returned box spans 85 to 115.
  const int sx = static_cast<int>(std::lround(cx * ss - inkCx));
  const int sy = static_cast<int>(std::lround(cy * ss - inkCy));
  if (!bm.outline.empty()) {
    // The outline is blitted first so the letters lie on top of it.
    p.colour.Blit(bm.outline, bm.width, bm.height, sx, sy, outlineColour);
    if (toMask && p.mask) p.mask->Blit(bm.outline, bm.width, bm.height, sx, sy, pal::kWhite);
  }
  if (fillFn != nullptr) p.colour.BlitFn(bm.fill, bm.width, bm.height, sx, sy, *fillFn);
  else p.colour.Blit(bm.fill, bm.width, bm.height, sx, sy, fill);
  if (toMask && p.mask) p.mask->Blit(bm.fill, bm.width, bm.height, sx, sy, pal::kWhite);
  return Box{(sx + bm.inkLeft) / float(ss), (sy + bm.inkTop) / float(ss),
             (sx + bm.inkRight + 1) / float(ss), (sy + bm.inkBottom + 1) / float(ss)};
}

void DomeMask(Canvas& mask, const Shape& s, float depth, float edge, float peak) {
  mask.ForEach(s.box, [&](float x, float y, float* px) {
    const float d = s(x, y);
    if (d >= 0) return;
    // t runs from 0 at the silhouette to 1 at depth: with t 0.5, edge 0.2 and peak 1 the value is
    // 0.2 + 0.8 * 0.866 ≈ 0.89. The mask is only ever raised.
    const float t = Clamp01(-d / depth);
    const float v = edge + (peak - edge) * std::sqrt(1.0f - (1.0f - t) * (1.0f - t));
    if (v > px[0]) px[0] = px[1] = px[2] = v;
  });
}

void MaxFill(Canvas& c, const Shape& s, float level) {
  c.ForEach(s.box, [&](float x, float y, float* px) {
    if (s(x, y) < 0 && level > px[0]) px[0] = px[1] = px[2] = level;
  });
}

// Pastes a finished picture (colour, optional mask) scaled into a box of
// the canvas; only where the source mask is set, or as the mask itself.
void PastePicture(Canvas& dst, const std::vector<float>& src, int sw, int sh, const std::vector<float>* cover,
           Box box, bool maskOnly) {
  dst.ForEach(box, [&](float x, float y, float* px) {
    // Nearest sample: the point's position within box is mapped to a source pixel, clamped to the
    // edges.
    const int sx = std::min(sw - 1, std::max(0, static_cast<int>((x - box.x0) / (box.x1 - box.x0) * sw)));
    const int sy = std::min(sh - 1, std::max(0, static_cast<int>((y - box.y0) / (box.y1 - box.y0) * sh)));
    const size_t i = (static_cast<size_t>(sy) * sw + sx) * 3;
    // Only the cover's red channel is used, at the same index as the pixel.
    const float a = cover ? (*cover)[i] : 1.0f;
    for (int k = 0; k < 3; ++k) {
      const float v = maskOnly ? a : src[i + k];
      // With maskOnly the cover is written as grey; otherwise the pixel moves toward the source
      // colour by a.
      px[k] = maskOnly ? v : px[k] + (v - px[k]) * a;
    }
  });
}


float WordsWidth(const std::u32string& text, float size) {
  // size is truncated to whole pixels before measuring.
  return static_cast<float>(ThreadFont().Advance(text, static_cast<int>(size)));
}

bool SplitTwoLines(const std::u32string& text, std::u32string* first, std::u32string* second) {
  // Texts shorter than 9 characters stay on one line.
  if (text.size() < 9) return false;
  const long middle = static_cast<long>(text.size() / 2);
  size_t best = std::u32string::npos;
  // Only spaces at index 3 through size - 4 are candidates, so each line keeps at least three
  // characters, and the strict < keeps the earlier space on a tie: "hello big world" has middle 7
  // and spaces at 5 and 9, giving "hello" and "big world".
  for (size_t i = 3; i + 3 < text.size(); ++i) {
    if (text[i] != U' ') continue;
    if (best == std::u32string::npos ||
        std::labs(static_cast<long>(i) - middle) < std::labs(static_cast<long>(best) - middle)) {
      best = i;
    }
  }
  if (best == std::u32string::npos) return false;
  *first = text.substr(0, best);
  *second = text.substr(best + 1);
  return true;
}
