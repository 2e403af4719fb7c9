// The seven bosses: a body picture (its mask's brightness is the shell's
// thickness, a dome falling to about 40 at the silhouette) and a face picture
// (masked to its features; the faces of levels 4-6 glow, drawn additively).
#include <algorithm>

#include "art_kit.h"

namespace {

const float kOw = 8.0f;
const float kEdgeLevel = 40.0f / 255.0f;

// Paints a body: outline, skin (per-sample colour), a lower-right shade, a
// gloss, and the dome mask.
void Body(Picture& p, const Shape& shape, const std::function<Rgb(float, float)>& skin, Rgb shade,
          float depth) {
  const Shape s = Baked(shape);
  p.insideLevel = kEdgeLevel - 0.01f;
  p.colour.Fill(Grown(s, kOw * 0.5f), pal::kNavy);
  p.colour.FillFn(Grown(s, -kOw * 0.5f), skin);
  ShadeLowerRight(p.colour, Grown(s, -kOw * 0.5f), shade, 14, 0.55f);
  DomeMask(*p.mask, Grown(s, kOw * 0.5f), depth, kEdgeLevel);
}

Rgb Flat(Rgb c) { return c; }

// --- Bodies -----------------------------------------------------------------

void PoxBody(Picture& p) {
  Rng rng(p.seed);
  const Shape arms = Union(Capsule(40, 160, 14, 190, 16), Capsule(216, 160, 242, 190, 16));
  const Shape blob = Union(Ellipse(128, 140, 100, 96), RoundRect(36, 150, 220, 252, 44));
  Body(p, Union(arms, blob), [](float, float) { return Flat(pal::kPoxCoral); }, pal::kPoxRaspberry, 90);
  // Raspberry spots of several sizes, with a lighter dot each.
  for (int i = 0; i < 14; ++i) {
    const float x = rng.Uniform(54, 202), y = rng.Uniform(60, 232), r = rng.Uniform(5, 15);
    if (blob(x, y) > -r - 8) continue;
    p.colour.Fill(Circle(x, y, r), pal::kPoxRaspberry);
    p.colour.Fill(Circle(x - r * 0.3f, y - r * 0.3f, r * 0.3f), Hex(0xF07A8C));
  }
  Gloss(p.colour, 74, 70, 20, 10, 0.7f);
}

void ColdsBody(Picture& p) {
  Rng rng(p.seed);
  const Shape blob = Union(Circle(128, 138, 108), RoundRect(24, 150, 232, 252, 50));
  Body(p, blob, [](float x, float y) {
         return Mix(pal::kColdLight, pal::kColdBlue, Clamp01((y - 40) / 160.0f) * 0.8f +
                    0.2f * ValueNoise(x * 0.05f, y * 0.05f, 7));
       }, Hex(0x3A9FDA), 96);
  // White frost flecks.
  for (int i = 0; i < 40; ++i) {
    const float x = rng.Uniform(40, 216), y = rng.Uniform(44, 200), r = rng.Uniform(1.5f, 4.0f);
    if (blob(x, y) > -12) continue;
    p.colour.Fill(Circle(x, y, r), pal::kWhite, 0.85f);
  }
  // A fringe of icicles near the base.
  const Shape inside = Grown(blob, -kOw * 0.5f);
  for (int i = 0; i < 9; ++i) {
    const float x = 44 + i * 21.0f, len = (i % 2 == 0) ? 30 : 20;
    const Shape ice = Intersect(Polygon({x - 9, 196, x + 9, 196, x, 196 + len}), inside);
    p.colour.Fill(Grown(ice, 2), Hex(0x2E86C0));
    p.colour.Fill(ice, Hex(0xE6F7FF));
  }
  p.colour.Fill(Intersect(RoundRect(0, 190, 256, 198, 3), inside), Hex(0xE6F7FF));
  Gloss(p.colour, 72, 70, 22, 11, 0.75f);
}

void RashBody(Picture& p) {
  Rng rng(p.seed);
  const Shape blob = Wobbled(Union(Ellipse(128, 142, 104, 98), RoundRect(30, 150, 226, 252, 46)),
                             4.0f, 0.09f, p.seed);
  Body(p, blob, [](float x, float y) {
         // A faint mottling under the bumps.
         return Mix(pal::kRashPink, Hex(0xFF6EC2), ValueNoise(x * 0.05f, y * 0.05f, 31));
       }, Hex(0xD02E8A), 90);
  // Lighter bumps: little domes lit from the upper left.
  const Shape inside = Grown(blob, -kOw);
  for (int i = 0; i < 46; ++i) {
    const float x = rng.Uniform(40, 216), y = rng.Uniform(44, 240), r = rng.Uniform(5, 12);
    if (inside(x, y) > -r) continue;
    p.colour.Fill(Circle(x + 1.5f, y + 1.5f, r), Hex(0xD8389A));
    p.colour.Fill(Circle(x, y, r), pal::kRashBlush);
    p.colour.Fill(Circle(x - r * 0.35f, y - r * 0.35f, r * 0.35f), Hex(0xFFE0F0));
  }
  Gloss(p.colour, 74, 72, 20, 10, 0.7f);
}

void BarfBody(Picture& p) {
  Rng rng(p.seed);
  // A pear: a smaller top bulb flowing into a wide bottom.
  const Shape pear = Union({Circle(128, 86, 62), Ellipse(128, 178, 112, 76),
                            Polygon({72, 90, 184, 90, 230, 190, 26, 190}), RoundRect(18, 180, 238, 252, 40)});
  Body(p, pear, [](float x, float y) {
         return Mix(Hex(0xB4F060), pal::kBarfLime, Clamp01((y - 40) / 150.0f)) ;
         (void)x;
       }, pal::kBarfGreen, 88);
  const Shape inside = Grown(pear, -kOw * 0.5f);
  // A darker ooze at the base with a lumpy edge, and drips running into it.
  std::vector<Shape> ooze{RoundRect(0, 226, 256, 260, 0)};
  for (int i = 0; i < 10; ++i) ooze.push_back(Circle(14 + i * 25.0f + rng.Uniform(-4, 4), 226, rng.Uniform(7, 12)));
  for (int i = 0; i < 4; ++i) {
    // Drops running down the body into the ooze: pointed tops, round bottoms.
    const float x = 52 + i * 50.0f + rng.Uniform(-8, 8), y = rng.Uniform(196, 208);
    ooze.push_back(Circle(x, y, 7));
    ooze.push_back(Polygon({x - 6.5f, y - 2, x + 6.5f, y - 2, x, y - 22}));
  }
  const Shape goo = Intersect(Union(ooze), inside);
  p.colour.Fill(goo, pal::kBarfGreen);
  p.colour.Fill(Intersect(Moved(goo, 2, 3), Subtract(inside, goo)), Hex(0x6FBF2E));
  // Bubbles inside.
  for (int i = 0; i < 9; ++i) {
    const float x = rng.Uniform(60, 196), y = rng.Uniform(70, 190), r = rng.Uniform(5, 12);
    if (pear(x, y) > -r - 10) continue;
    p.colour.Stroke(Circle(x, y, r), 3.0f, Hex(0xD8FF9A));
    p.colour.Fill(Circle(x - r * 0.35f, y - r * 0.35f, r * 0.25f), pal::kWhite);
  }
  Gloss(p.colour, 100, 54, 16, 8, 0.7f);
}

void FeverBody(Picture& p) {
  // A round body with flame tips rising from its top.
  std::vector<Shape> parts{Ellipse(128, 158, 104, 90), RoundRect(26, 160, 230, 252, 48)};
  const float tips[5][3] = {{64, 62, 26}, {98, 34, 30}, {134, 14, 32}, {170, 36, 30}, {200, 66, 26}};
  for (const auto& t : tips) {
    parts.push_back(Polygon({t[0] - t[2], 130, t[0] + t[2], 130, t[0] + 6, t[1], t[0] - 4, t[1] + 4}));
  }
  const Shape flame = Grown(Union(parts), 0);
  Body(p, flame, [](float x, float y) {
         const float d = std::sqrt((x - 128) * (x - 128) + (y - 170) * (y - 170) * 0.8f);
         if (d < 56) return pal::kFeverYellow;
         if (d < 76) return Mix(pal::kFeverYellow, pal::kFeverOrange, 0.5f);
         return pal::kFeverOrange;
       }, Hex(0xD9480A), 84);
  Gloss(p.colour, 70, 110, 16, 8, 0.6f);
}

void HairBody(Picture& p) {
  Rng rng(p.seed);
  // A shaggy ball: the edge is fringed by the angle.
  const Shape ball{Box{4, 4, 252, 254}, [](float x, float y) {
                     const float dx = x - 128, dy = y - 142;
                     const float a = std::atan2(dy, dx);
                     const float fringe = 7.0f * std::fabs(std::sin(a * 18.0f)) +
                                          3.0f * ValueNoise(a * 9.0f + 40, 0, 5);
                     float d = std::sqrt(dx * dx + dy * dy) - 120 + fringe * SmoothStep(250, 220, y);
                     return std::max(d, y - 250);  // a flat base on the ground
                   }};
  Body(p, ball, [](float x, float y) {
         const float n = FractalNoise(x * 0.06f, y * 0.02f, 3, 71);
         return Mix(Hex(0x7E4A22), pal::kHairChestnut, n);
       }, Hex(0x6A3A18), 110);
  // Golden and dark strands: short curved strokes.
  const Shape inside = Grown(ball, -kOw);
  for (int i = 0; i < 220; ++i) {
    const float x = rng.Uniform(24, 232), y = rng.Uniform(30, 244);
    if (inside(x, y) > 0) continue;
    const float a = std::atan2(y - 136, x - 128) + rng.Uniform(-0.4f, 0.4f);
    const float len = rng.Uniform(10, 22), bend = rng.Uniform(-0.5f, 0.5f);
    std::vector<float> xy;
    for (int k = 0; k <= 4; ++k) {
      const float t = k / 4.0f, b = a + bend * t;
      xy.push_back(x + std::cos(b) * len * t);
      xy.push_back(y + std::sin(b) * len * t);
    }
    const bool gold = rng.Uniform(0, 1) < 0.55f;
    p.colour.Fill(Intersect(Polyline(xy, gold ? 1.6f : 1.4f), inside), gold ? pal::kHairGold : Hex(0x5A3014));
  }
}

void BleedBody(Picture& p) {
  // Round body, pointed ears on top, small scalloped plum wings at the sides.
  const Shape wings = Union(
      Polygon({56, 120, 6, 96, 14, 130, 4, 158, 22, 170, 40, 190, 60, 176}),
      Polygon({200, 120, 250, 96, 242, 130, 252, 158, 234, 170, 216, 190, 196, 176}));
  p.colour.Fill(Grown(wings, kOw * 0.5f), pal::kNavy);
  p.colour.Fill(Grown(wings, -kOw * 0.5f), pal::kBleedPlum);
  const Shape body = Union({Circle(128, 150, 96), RoundRect(40, 160, 216, 252, 44),
                            Polygon({58, 96, 66, 30, 104, 66}), Polygon({198, 96, 190, 30, 152, 66})});
  Body(p, Union(body, wings), [&](float x, float y) {
         return wings(x, y) < -kOw * 0.5f && body(x, y) > -kOw * 0.5f ? pal::kBleedPlum : pal::kBleedCrimson;
       }, Hex(0x9E1A2E), 70);
  p.colour.Fill(Grown(Polygon({70, 84, 72, 48, 94, 70}), 0), Hex(0xF0707E));
  p.colour.Fill(Grown(Polygon({186, 84, 184, 48, 162, 70}), 0), Hex(0xF0707E));
  Gloss(p.colour, 84, 98, 18, 9, 0.7f);
}

// --- Faces ------------------------------------------------------------------
// Eyes at about 62-68 % of the height from the bottom, mouths at 40-50 %.

const float kEyeY = 88, kMouthY = 140;

void PoxFace(Picture& p) {
  Eye(p, 92, kEyeY, 27, 31, 0.2f, 0.25f, 6);
  Eye(p, 164, kEyeY, 27, 31, 0.2f, 0.25f, 6);
  // A wobbly open grin with two teeth.
  const Shape grin = Wobbled(Intersect(Ellipse(128, kMouthY - 8, 50, 36), RoundRect(60, kMouthY - 8, 196, 200, 0)),
                             2.0f, 0.12f, 3);
  Ink(p, grin, Hex(0x6A1030), 6);
  p.colour.Fill(Intersect(Grown(grin, -3), Ellipse(128, kMouthY + 30, 28, 14)), Hex(0xFF7A9A));
  p.colour.Fill(Intersect(Grown(grin, -3), RoundRect(108, 120, 126, 146, 3)), pal::kWhite);
  p.colour.Fill(Intersect(Grown(grin, -3), RoundRect(130, 120, 148, 146, 3)), pal::kWhite);
}

void ColdsFace(Picture& p) {
  // Sleepy half-lidded eyes.
  for (float ex : {92.0f, 164.0f}) {
    Eye(p, ex, kEyeY, 26, 28, 0.0f, 0.45f, 6);
    const Shape lid = Intersect(Ellipse(ex, kEyeY, 26, 28), RoundRect(ex - 40, kEyeY - 40, ex + 40, kEyeY + 2, 0));
    p.colour.Fill(Grown(lid, 3), Hex(0x3A9FDA));
    p.colour.Fill(Capsule(ex - 28, kEyeY + 2, ex + 28, kEyeY + 2, 3.5f), pal::kNavy);
  }
  // A round red nose and a shivering wavy mouth.
  Ink(p, Circle(128, 118, 17), Hex(0xFF4A4A), 5);
  Gloss(p.colour, 122, 112, 5, 3, 0.8f);
  std::vector<float> xy;
  for (int i = 0; i <= 30; ++i) {
    const float t = i / 30.0f;
    xy.push_back(92 + t * 72);
    xy.push_back(kMouthY + 12 + std::sin(t * 4 * 2 * kPi) * 5);
  }
  Ink(p, Polyline(xy, 4.5f), pal::kNavy, 0);
}

void RashFace(Picture& p) {
  Eye(p, 92, kEyeY + 4, 25, 26, 0.15f, 0.2f, 6);
  Eye(p, 164, kEyeY + 4, 25, 26, -0.15f, 0.2f, 6);
  // Grumpy brows slanting down toward the middle.
  Ink(p, Capsule(66, 56, 112, 70, 7), Hex(0x7A1050), 4);
  Ink(p, Capsule(190, 56, 144, 70, 7), Hex(0x7A1050), 4);
  // A pouty mouth: a small frown with a pushed-out lower lip.
  Ink(p, Arc(128, kMouthY + 22, 22, -2.6f, -0.54f, 8), pal::kNavy, 0);
  Ink(p, Ellipse(128, kMouthY + 12, 14, 6), Hex(0xE0307E), 4);
}

void BleedFace(Picture& p) {
  Eye(p, 96, kEyeY + 6, 24, 28, 0.3f, 0.1f, 6);
  Eye(p, 160, kEyeY + 6, 24, 28, 0.3f, 0.1f, 6);
  // A silly smile with two tiny white fangs.
  Ink(p, Arc(128, kMouthY - 14, 34, 0.35f, kPi - 0.35f, 7), pal::kNavy, 0);
  for (float fx : {110.0f, 146.0f}) {
    const Shape fang = Polygon({fx - 7, kMouthY + 13, fx + 7, kMouthY + 13, fx, kMouthY + 28});
    Ink(p, fang, pal::kWhite, 3);
  }
}

// Glowing features for the additive faces: a soft halo, then the bright line.
void GlowLine(Picture& p, const Shape& s, Rgb colour) {
  p.insideLevel = 0.02f;  // keep the halo's own falloff under the mask
  GlowAround(p.colour, s, 9, Scale(colour, 0.6f), 0.6f);
  p.colour.Fill(s, colour);
  if (p.mask) {
    p.mask->Fill(Grown(s, 5), Grey(0.6f));
    p.mask->Fill(s, pal::kWhite);
  }
}

std::vector<float> SpiralPoints(float cx, float cy, float r, float turns) {
  std::vector<float> xy;
  for (int i = 0; i <= 60; ++i) {
    const float t = i / 60.0f;
    const float a = t * turns * 2 * kPi;
    xy.push_back(cx + std::cos(a) * r * t);
    xy.push_back(cy + std::sin(a) * r * t);
  }
  return xy;
}

void BarfFace(Picture& p) {
  p.dither = 0;
  const Rgb glow = Hex(0xD8FF5A);
  GlowLine(p, Polyline(SpiralPoints(92, kEyeY, 26, 2.3f), 3.5f), glow);
  GlowLine(p, Polyline(SpiralPoints(164, kEyeY, 26, 2.3f), 3.5f), glow);
  std::vector<float> xy;
  for (int i = 0; i <= 30; ++i) {
    const float t = i / 30.0f;
    xy.push_back(84 + t * 88);
    xy.push_back(kMouthY + 6 + std::sin(t * 2.5f * 2 * kPi) * 8);
  }
  GlowLine(p, Polyline(xy, 5), glow);
}

void FeverFace(Picture& p) {
  p.dither = 0;
  const Rgb glow = Hex(0xFFF4B0);
  GlowLine(p, Ring(92, kEyeY, 20, 10), glow);
  GlowLine(p, Ring(164, kEyeY, 20, 10), glow);
  GlowLine(p, Union(Arc(128, kMouthY - 22, 46, 0.4f, kPi - 0.4f, 11),
                    Intersect(Ellipse(128, kMouthY + 10, 34, 16), RoundRect(80, kMouthY + 8, 176, 200, 0))),
           Hex(0xFFD23F));
}

void HairFace(Picture& p) {
  p.dither = 0;
  const Rgb amber = Hex(0xFFB429);
  for (float ex : {92.0f, 164.0f}) {
    GlowLine(p, Ellipse(ex, kEyeY + 4, 31, 27), amber);
    p.colour.Fill(Circle(ex + 5, kEyeY + 8, 11), pal::kBlack);  // pupil: a hole in the glow
    p.colour.Fill(Circle(ex - 10, kEyeY - 5, 6), Hex(0xFFF2C0));
  }
  GlowLine(p, Arc(128, kMouthY - 10, 24, 0.5f, kPi - 0.5f, 8), amber);
}

struct BossLevel {
  const char* body;
  const char* face;
  void (*drawBody)(Picture&);
  void (*drawFace)(Picture&);
};

const BossLevel kBosses[] = {
    {"boss4a", "boss4f", PoxBody, PoxFace},     // level 1
    {"boss5a", "boss5f", ColdsBody, ColdsFace}, // level 2
    {"boss6a", "boss6f", RashBody, RashFace},   // level 3
    {"boss3a", "boss3f", BarfBody, BarfFace},   // level 4
    {"boss2a", "boss2f", FeverBody, FeverFace}, // level 5
    {"boss1a", "boss1f", HairBody, HairFace},   // level 6
    {"boss7a", "boss7f", BleedBody, BleedFace}, // level 7
};

}  // namespace

void AddBossPictures(JobList& jobs) {
  for (const BossLevel& b : kBosses) {
    jobs.push_back({b.body, 256, 256, AlphaSource::kMask, b.drawBody});
    jobs.push_back({b.face, 256, 256, AlphaSource::kMask, b.drawFace});
  }
}
