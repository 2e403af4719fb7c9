// The field's pictures: the cell bead, the popping dome, the grid tile and
// the setback zap wall. All carry their coverage in red (grey on black).
#include <algorithm>

#include "art_kit.h"

namespace {

void DrawCell(Picture& p) {
  const float c = 32.0f, r = 28.8f;  // 90 % of the width across
  const Shape disc = Circle(c, c, r);
  p.colour.ForEach(Grow(disc.box, 2), [&](float x, float y, float* px) {
    const float d = disc(x, y);
    const float edge = SmoothStep(1.0f, -1.0f, d);  // 2-px soft edge
    if (edge <= 0) return;
    // Body 75 %, a little brighter toward the upper left; 100 % rim 3 px wide.
    const float lx = (x - c) / r, ly = (y - c) / r;
    float v = 0.75f + 0.06f * std::max(0.0f, -(lx + ly) * 0.7f);
    if (d > -3.0f) v = 1.0f;
    const float g = v * edge;
    px[0] = px[1] = px[2] = g;
  });
  // Highlight blob, 20 % of the diameter, at the upper left.
  Gloss(p.colour, c - r * 0.42f, c - r * 0.42f, r * 0.22f, r * 0.14f, 1.0f);
  p.colour.Fill(Circle(c + r * 0.05f, c - r * 0.62f, r * 0.05f), pal::kWhite, 0.9f);
}

void DrawHalfBubble(Picture& p) {
  const float c = 64.0f;
  const float rim = 128 * 0.06f;
  const float r = 64.0f - 2.0f - rim * 0.5f;
  p.colour.Fill(Circle(c, c, r), Grey(0.12f));
  // A faint brighter band just inside the rim gives the soap film depth.
  p.colour.Fill(Ring(c, c, r - rim * 0.9f, rim * 0.8f), Grey(0.22f));
  p.colour.Fill(Ring(c, c, r, rim), Grey(1.0f));
  // Highlight at the picture's upper right (the game mirrors it to the left).
  p.colour.Fill(Arc(c, c, r * 0.72f, -1.35f, -0.5f, 7.0f), Grey(0.9f));
  p.colour.Fill(Circle(c + r * 0.3f, c - r * 0.35f, 3.5f), Grey(0.9f));
}

void DrawGrid(Picture& p) {
  p.colour.Clear(Grey(0.10f));
  const float s = 64.0f, line = 3.0f;
  const Shape lines = Union({RoundRect(-1, -1, line, s + 1, 0), RoundRect(s - line, -1, s + 1, s + 1, 0),
                             RoundRect(-1, -1, s + 1, line, 0), RoundRect(-1, s - line, s + 1, s + 1, 0)});
  p.colour.Fill(lines, Grey(1.0f));
  // The crossing dot, split over the four corners so the tile wraps.
  for (float cx : {0.0f, s}) {
    for (float cy : {0.0f, s}) p.colour.Fill(Circle(cx, cy, 6.0f), Grey(1.0f));
  }
}

void DrawZap(Picture& p) {
  Rng rng(p.seed);
  p.dither = 0;
  for (int band = 0; band < 4; ++band) {
    const float top = band * 64.0f;
    const int bolts = rng.Int(2, 3);
    std::vector<std::vector<float>> paths;
    for (int b = 0; b < bolts; ++b) {
      std::vector<float> xy;
      const float base = top + 32.0f + rng.Uniform(-7.0f, 7.0f);
      float x = -6.0f;
      while (x < 262.0f) {
        const float jitter = rng.Uniform(-10.0f, 10.0f);
        xy.push_back(x);
        xy.push_back(std::clamp(base + jitter, top + 7.0f, top + 57.0f));
        x += rng.Uniform(7.0f, 16.0f);
      }
      paths.push_back(xy);
      // A short fork leaving the bolt now and then.
      const int forks = rng.Int(1, 2);
      for (int f = 0; f < forks; ++f) {
        const size_t at = 2 * static_cast<size_t>(rng.Int(2, static_cast<int>(xy.size() / 2) - 3));
        const float dir = rng.Uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
        const float fx = xy[at], fy = xy[at + 1];
        const float f1x = fx + rng.Uniform(8.0f, 14.0f);
        const float f1y = std::clamp(fy + dir * rng.Uniform(5.0f, 9.0f), top + 6.0f, top + 58.0f);
        const float f2x = f1x + rng.Uniform(6.0f, 12.0f);
        const float f2y = std::clamp(f1y + dir * rng.Uniform(2.0f, 6.0f), top + 6.0f, top + 58.0f);
        paths.push_back({fx, fy, f1x, f1y, f2x, f2y});
      }
    }
    // Glow 6 px at 40 % under every bolt, a softer halo, then the 2-px cores.
    for (const auto& xy : paths) GlowAround(p.colour, Polyline(xy, 3.0f), 3.0f, Grey(0.4f), 0.4f);
    for (const auto& xy : paths) p.colour.Fill(Polyline(xy, 1.0f), Grey(1.0f));
    // Two black rows at the top and bottom of the band.
    p.colour.Fill(RoundRect(-1, top - 0.01f, 257, top + 2.0f, 0), pal::kBlack);
    p.colour.Fill(RoundRect(-1, top + 62.0f, 257, top + 64.01f, 0), pal::kBlack);
  }
}

}  // namespace

void AddFieldPictures(JobList& jobs) {
  jobs.push_back({"cell1", 64, 64, AlphaSource::kRed, DrawCell});
  jobs.push_back({"halfbubble1", 128, 128, AlphaSource::kRed, DrawHalfBubble});
  jobs.push_back({"grid1", 64, 64, AlphaSource::kRed, DrawGrid});
  jobs.push_back({"zap1", 256, 256, AlphaSource::kRed, DrawZap});
}
