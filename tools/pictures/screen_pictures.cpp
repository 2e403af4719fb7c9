// The two full-screen pictures (1024 x 768, shown at 0.625): the charity
// splash and the title screen. Opaque; flat areas with a light dither, and
// opposite edges alike because the pictures repeat.
#include <algorithm>

#include "art_kit.h"

namespace {

// Paints two opaque 1024 x 768 pictures into a Picture's colour canvas, and AddScreenPictures
// registers each one as a job with its name and drawing function. Each drawing function first
// fills the whole canvas with a gradient through Canvas::ForEach, then layers shapes on top in
// painter's order, and finally calls MatchEdges so that opposite borders fade toward one colour.
// DrawTitle takes its stars and cells from an Rng seeded by the picture's seed, so one seed always
// gives the same picture. The refill icons and the rider are drawn into small separate Pictures,
// downsampled, and pasted in. Every helper here assumes the canvas size kW by kH.
const float kW = 1024, kH = 768;

// Fades the outermost `band` pixels toward one colour, so that the edges
// the repeat brings together match.
void MatchEdges(Canvas& c, Rgb edge, float band) {
  const auto blend = [&](float x, float y, float* px) {
    // d is the pixel's distance to the nearest of the four borders.
    const float d = std::min(std::min(x, kW - x), std::min(y, kH - y));
    if (d >= band) return;
    // t rises linearly from 0 at distance band to 1 on the border. For example, band 10 and d 2.5
    // give t 0.75, which moves the pixel three quarters of the way to edge. Pixels at band or
    // farther are left unchanged.
    const float t = 1.0f - d / band;
    px[0] += (edge.r - px[0]) * t;
    px[1] += (edge.g - px[1]) * t;
    px[2] += (edge.b - px[2]) * t;
  };
  // The top and bottom strips span the full width and the side strips only the height between
  // them, so no pixel is blended twice.
  c.ForEach(Box{0, 0, kW, band}, blend);
  c.ForEach(Box{0, kH - band, kW, kH}, blend);
  c.ForEach(Box{0, band, band, kH - band}, blend);
  c.ForEach(Box{kW - band, band, kW, kH - band}, blend);
}

// Three overlapping circles form the puffs and a rounded rectangle forms the flat base, all scaled
// by s around (cx, cy). With s 70 the base is 189 pixels wide and 52.5 tall.
Shape Cloud(float cx, float cy, float s) {
  return Union({Circle(cx - 0.9f * s, cy + 0.2f * s, 0.55f * s), Circle(cx - 0.2f * s, cy - 0.25f * s, 0.8f * s),
                Circle(cx + 0.7f * s, cy + 0.05f * s, 0.62f * s),
                RoundRect(cx - 1.4f * s, cy, cx + 1.3f * s, cy + 0.75f * s, 0.37f * s)});
}

void DrawCloud(Canvas& c, float cx, float cy, float s, Rgb light, Rgb shade) {
  const Shape cloud = Baked(Cloud(cx, cy, s), 1.0f, s * 0.3f);
  c.Fill(cloud, light);
  // The shading band scales with s, so small and large clouds are shaded in the same proportion.
  ShadeLowerRight(c, cloud, shade, s * 0.18f);
}

void DrawBrightkite(Picture& p) {
  Canvas& c = p.colour;
  // Dawn sky: light blue into warm peach, in soft bands.
  const Rgb top = Hex(0x8CCFFF), mid = Hex(0xC9DDF5), low = Hex(0xFFD3AE);
  // A low sun glow behind the kite.
  c.ForEach(Box{0, 0, kW, kH}, [&](float x, float y, float* px) {
    // This is a two-segment gradient: top to mid over the upper 55 % of the height, then mid to
    // low over the rest. At y 384, t is 0.5, so the colour lies about 91 % of the way from top to
    // mid.
    const float t = y / kH;
    const Rgb col = t < 0.55f ? Mix(top, mid, t / 0.55f) : Mix(mid, low, (t - 0.55f) / 0.45f);
    px[0] = col.r;
    px[1] = col.g;
    px[2] = col.b;
    // d is the distance from (698, 300) measured in units of a 420-pixel radius. The glow strength
    // k falls quadratically from 0.35 at the centre to 0 at the rim. For example, 210 pixels away
    // gives d 0.5 and k 0.0875.
    const float d = std::sqrt((x - 698) * (x - 698) + (y - 300) * (y - 300)) / 420.0f;
    if (d >= 1) return;
    const float k = 0.35f * (1 - d) * (1 - d);
    px[0] += (1.0f - px[0]) * k;
    px[1] += (0.96f - px[1]) * k;
    px[2] += (0.85f - px[2]) * k;
  });
  // Soft clouds along the edges, outside the curtain (160-864, 160-608).
  const Rgb cloud = Hex(0xFFFFFF), shade = Hex(0xE3E6F5), warm = Hex(0xFFF1E6), warmShade = Hex(0xF5D9CC);
  // The cloud centres sit near the borders. The lower three use the warm colour pair.
  DrawCloud(c, 80, 90, 70, cloud, shade);
  DrawCloud(c, 330, 60, 55, cloud, shade);
  DrawCloud(c, 900, 80, 80, cloud, shade);
  DrawCloud(c, 70, 420, 60, cloud, shade);
  DrawCloud(c, 960, 400, 55, cloud, shade);
  DrawCloud(c, 150, 690, 75, warm, warmShade);
  DrawCloud(c, 560, 710, 60, warm, warmShade);
  DrawCloud(c, 930, 680, 70, warm, warmShade);
  // The kite, centred at (698, 266), where the swarm of lights rests.
  const float kx = 698, ky = 266;
  // The cross point mid_ lies 20 pixels above the centre, so the lower point of the diamond is 170
  // pixels away and the upper point only 100.
  const float top_ = ky - 120, bottom = ky + 150, left = kx - 100, right = kx + 100, mid_ = ky - 20;
  const Shape kite = Polygon({kx, top_, right, mid_, kx, bottom, left, mid_});
  // Tail first, curling down-left, with bows.
  std::vector<float> tail;
  // The 41 points are stored as interleaved x, y pairs. They start at the kite's bottom tip and
  // end 330 pixels left and 230 down; the sine terms add the curl.
  for (int i = 0; i <= 40; ++i) {
    const float t = i / 40.0f;
    tail.push_back(kx - 330 * t + 40 * std::sin(t * kPi * 1.2f));
    tail.push_back(bottom + 230 * t - 60 * std::sin(t * kPi * 2.0f) * t);
  }
  // A 7-wide navy line goes down first and a 3.5-wide light line goes on top, which gives the tail
  // an outline.
  c.Fill(Polyline(tail, 7), pal::kNavy);
  c.Fill(Polyline(tail, 3.5f), Hex(0xFFF4E8));
  const Rgb bows[4] = {pal::kHealth, pal::kGold, pal::kKipBlue, pal::kLoriPurple};
  for (int b = 0; b < 4; ++b) {
    // The bows sit at tail points 8, 16, 24 and 32. The index is doubled because tail alternates x
    // and y, so point 8 starts at tail[16].
    const size_t at = 2 * static_cast<size_t>(8 + b * 8);
    const float x = tail[at], y = tail[at + 1];
    // Two triangles meeting at the tail point make the bow, which is turned by 0.5 about that
    // point before inking.
    const Shape bow = Union(Polygon({x, y, x - 26, y - 18, x - 26, y + 18}), Polygon({x, y, x + 26, y - 18, x + 26, y + 18}));
    Ink(p, Turned(bow, x, y, 0.5f), bows[b], 6);
  }
  Ink(p, kite, Grey(1), 12);
  // The panels fill a copy of the kite shrunk by 6 pixels, so the 12-wide outline stays visible
  // around them.
  const Shape inner = Grown(kite, -6);
  const Rgb panels[4] = {Hex(0xFF5A6E), pal::kFeverYellow, pal::kKipBlue, pal::kBarfLime};
  // These rectangles split the canvas at the kite's axis kx and its cross line mid_. Intersecting
  // each one with inner colours one kite quarter.
  const Shape quads[4] = {RoundRect(0, 0, kx, mid_, 0), RoundRect(kx, 0, kW, mid_, 0),
                          RoundRect(0, mid_, kx, kH, 0), RoundRect(kx, mid_, kW, kH, 0)};
  for (int i = 0; i < 4; ++i) c.Fill(Intersect(inner, quads[i]), panels[i]);
  c.Fill(Intersect(inner, Polygon({kx, top_, right, mid_, kx, mid_})), Hex(0xFFE37A), 0.5f);
  // The two spars are inset 6 pixels from the kite's tips.
  c.Fill(Capsule(left + 6, mid_, right - 6, mid_, 5), pal::kNavy);
  c.Fill(Capsule(kx, top_ + 6, kx, bottom - 6, 5), pal::kNavy);
  Gloss(c, kx - 40, ky - 80, 26, 10, 0.6f);
  // The charity's name and its chapter.
  const std::function<Rgb(float, float)> warmFill = [](float, float y) {
    return y < 420 ? pal::kWhite : Hex(0xFFF0C8);
  };
  // Drawing the same words 4 pixels right and 6 down in a single colour, before the main pass,
  // leaves a drop shadow.
  DrawWords(p, U"Brightkite", 512 + 4, 430 + 6, 130, 760, Hex(0x6A4A8A), 10, Hex(0x6A4A8A));
  DrawWords(p, U"Brightkite", 512, 430, 130, 760, pal::kWhite, 10, pal::kNavy, false, false, &warmFill);
  DrawWords(p, U"The Fernvale", 512, 530, 64, 600, pal::kNavy, 5, pal::kWhite);
  MatchEdges(c, Hex(0xC8D8EE), 10);
}

// A see-through bubble holding a refill icon.
void IconBubble(Picture& p, float cx, float cy, float r, int icon) {
  Canvas& c = p.colour;
  c.Fill(Circle(cx, cy, r), Hex(0x9FD8FF), 0.22f);
  // The icon is drawn on its own 128 x 128 opaque picture. Its downsampled RGB also supplies the
  // paste coverage.
  Picture ic(128, 128, AlphaSource::kOpaque, 1, 1);
  DrawRefillIcon(ic, icon);
  const std::vector<float> rgb = ic.colour.Downsample();
  std::vector<float> cover(rgb.size());
  for (size_t i = 0; i < rgb.size(); i += 3) {
    // Coverage is the brightest channel times 6, clamped to 1. The dark background therefore drops
    // out, and any channel at 1/6 or above is fully covered; a maximum channel of 0.1 gives 0.6.
    const float v = Clamp01(std::max(rgb[i], std::max(rgb[i + 1], rgb[i + 2])) * 6.0f);
    cover[i] = cover[i + 1] = cover[i + 2] = v;
  }
  // The icon fills a square of side 1.44 r centred in the bubble.
  const float s = r * 0.72f;
  PastePicture(c, rgb, 128, 128, &cover, Box{cx - s, cy - s, cx + s, cy + s}, false);
  c.Fill(Ring(cx, cy, r - 3, 6), Hex(0xDDF2FF));
  c.Fill(Turned(Ellipse(cx - r * 0.45f, cy - r * 0.5f, r * 0.28f, r * 0.13f), cx - r * 0.45f, cy - r * 0.5f, -0.7f),
         pal::kWhite, 0.85f);
}

void DrawTitle(Picture& p) {
  Canvas& c = p.colour;
  // Every star and cell below draws from this Rng in order, so adding or moving a Uniform call
  // changes everything drawn after it.
  Rng rng(p.seed);
  // Night-purple sky down to the field's horizon at y 430.
  const Rgb skyTop = Hex(0x14052E), skyLow = Hex(0x4A1A8A), deep = Hex(0x0C0420);
  c.ForEach(Box{0, 0, kW, kH}, [&](float, float y, float* px) {
    Rgb col;
    // Above the horizon the sky blends from skyTop to skyLow. Below it the colour reaches deep
    // over 130 pixels and stays deep past y 560.
    if (y < 430) col = Mix(skyTop, skyLow, y / 430.0f);
    else col = Mix(Hex(0x2A0C52), deep, Clamp01((y - 430) / 130.0f));
    px[0] = col.r;
    px[1] = col.g;
    px[2] = col.b;
  });
  for (int i = 0; i < 90; ++i) {
    // Ninety stars are placed 10 pixels or more from the sides and above y 410.
    const float x = rng.Uniform(10, kW - 10), y = rng.Uniform(10, 410), r = rng.Uniform(1.2f, 2.8f);
    c.Fill(Circle(x, y, r), Hex(0xFFF4D8), rng.Uniform(0.5f, 1.0f));
  }
  // The glowing cell field in perspective, from the horizon to y 556.
  for (int row = 0; row < 9; ++row) {
    const float t = row / 8.0f;
    // y = 440 + 116 t² + 6 t bunches the rows near the horizon. Row 0 lands at 440, row 4 (t 0.5)
    // at 472, and row 8 at 562.
    const float y = 440 + 116 * t * t + 6 * t;
    const float size = 6 + 20 * t;
    const float spacing = size * 2.3f;
    const float offset = (row % 2) * spacing * 0.5f;
    // The x loop starts one spacing left of the canvas and runs past the right edge, so cells
    // straddle both borders. Odd rows are shifted by half a spacing.
    for (float x = -spacing + offset; x < kW + spacing; x += spacing) {
      // One draw per slot decides the cell: below 0.35 the slot stays empty, above 0.8 the cell is
      // white, otherwise red. fade dims the nearest-horizon row to 70 %.
      const float pick = rng.Uniform(0, 1);
      if (pick < 0.35f) continue;
      const bool white = pick > 0.8f;
      const Rgb col = white ? Hex(0xFFF0F4) : Hex(0xFF3A5A);
      const float fade = 1.0f - 0.3f * (1 - t);
      GlowAround(c, Ellipse(x, y, size, size * 0.45f), size * 0.8f, Scale(col, 0.5f * fade), 0.5f * fade);
      c.Fill(Ellipse(x, y, size, size * 0.45f), Scale(col, fade));
      c.Fill(Ellipse(x - size * 0.3f, y - size * 0.15f, size * 0.3f, size * 0.12f), pal::kWhite, 0.6f * fade);
    }
  }
  // Kip on his board at the centre-left.
  c.Fill(Ellipse(330, 552, 170, 12), Hex(0x05020F), 0.6f);
  GlowAround(c, Capsule(150, 520, 170, 520, 8), 30, Hex(0x2FA8FF), 0.8f);
  Ink(p, Capsule(170, 518, 490, 518, 13), pal::kKipOrange, 8);
  p.colour.Fill(Capsule(190, 518, 470, 518, 3), pal::kKipBlue);
  // The rider's picture has a mask, and its downsampled mask is the paste coverage. The 320 x 320
  // box ends at y 520, on the board.
  Picture kip(256, 256, AlphaSource::kMask, 1, 1);
  DrawKipRider(kip);
  const std::vector<float> rgb = kip.colour.Downsample();
  const std::vector<float> cover = kip.mask->Downsample();
  PastePicture(c, rgb, 256, 256, &cover, Box{180, 200, 500, 520}, false);
  // Floating bubbles with the refill icons.
  IconBubble(p, 640, 300, 70, 0);
  IconBubble(p, 800, 390, 78, 1);
  IconBubble(p, 905, 250, 62, 2);
  IconBubble(p, 560, 420, 34, 0);
  // The title in rounded bold letters, orange into yellow, navy outline.
  const std::function<Rgb(float, float)> titleFill = [](float, float y) {
    // The fill is banded by y: yellow above 105, a middle colour to 135, then orange.
    if (y < 105) return pal::kFeverYellow;
    if (y < 135) return Hex(0xFFB02E);
    return pal::kKipOrange;
  };
  // This shadow pass is offset 6 right and 9 down and has a thicker outline than the main pass.
  DrawWords(p, U"Kip's Game", 512 + 6, 120 + 9, 170, 880, Hex(0x0A0418), 14, Hex(0x0A0418));
  DrawWords(p, U"Kip's Game", 512, 120, 170, 880, pal::kWhite, 12, pal::kNavy, false, false, &titleFill);
  MatchEdges(c, Hex(0x120628), 10);
}

}  // namespace

// Both jobs are 1024 x 768 and opaque, and each names the function that paints it.
void AddScreenPictures(JobList& jobs) {
  jobs.push_back({"screen_brightkite", 1024, 768, AlphaSource::kOpaque, DrawBrightkite});
  jobs.push_back({"screen_title3", 1024, 768, AlphaSource::kOpaque, DrawTitle});
}
