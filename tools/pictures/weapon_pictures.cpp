// The four weapons as glowing line art (100 % rim, 45 % body, on black) and
// the two glows: the twinkle spark and the sword's sweep.
#include <algorithm>

#include "art_kit.h"

namespace {

const float kRim = 5.0f;

// A glowing line-art part: 45 % body, 100 % rim of kRim pixels inside its edge.
void Glowing(Canvas& c, const Shape& s) {
  c.Fill(s, Grey(0.45f));
  c.Fill(Subtract(s, Grown(s, -kRim)), Grey(1.0f));
}

void DrawCrossbow(Picture& p) {
  Canvas& c = p.colour;
  // Stock along the middle with a grip under it.
  Glowing(c, Union(RoundRect(10, 56, 90, 72, 6), Polygon({22, 68, 40, 68, 30, 100, 14, 100})));
  // The bow, a vertical arc at the right end, and its string.
  const float bx = 54, by = 64, br = 52;
  const float a = 0.95f;
  Glowing(c, Arc(bx, by, br, -a, a, 11));
  const float tx = bx + br * std::cos(a), ty = br * std::sin(a);
  c.Fill(Polyline({tx, by - ty, 58, 64, tx, by + ty}, 1.6f), Grey(1.0f));
  // The bolt with its tip.
  Glowing(c, Union(Capsule(48, 64, 108, 64, 4.5f), Polygon({104, 54, 124, 64, 104, 74})));
}

void DrawWristRocket(Picture& p) {
  Canvas& c = p.colour;
  // The cuff at the left quarter.
  Glowing(c, RoundRect(16, 38, 48, 90, 9));
  c.Fill(Capsule(24, 64, 40, 64, 3), Grey(1.0f));
  // A stubby finned rocket pointing right.
  Glowing(c, Polygon({44, 50, 60, 50, 46, 28, 34, 28}));
  Glowing(c, Polygon({44, 78, 60, 78, 46, 100, 34, 100}));
  Glowing(c, Union(RoundRect(40, 48, 100, 80, 12), Polygon({94, 48, 124, 64, 94, 80})));
  c.Fill(Circle(80, 64, 6), Grey(1.0f));
}

void DrawSword(Picture& p) {
  Canvas& c = p.colour;
  // Blade with a rounded tip, from the cross-guard at 25 % of the width.
  Glowing(c, Union(Polygon({38, 53, 108, 53, 108, 75, 38, 75}), Circle(108, 64, 11)));
  c.Fill(Capsule(44, 61, 110, 61, 1.6f), Grey(1.0f));  // the glint
  Glowing(c, RoundRect(26, 30, 40, 98, 6));           // cross-guard
  Glowing(c, Union(RoundRect(8, 56, 30, 72, 5), Circle(10, 64, 8)));  // grip and pommel
}

void DrawMissile(Picture& p) {
  Canvas& c = p.colour;
  // Symmetric top to bottom: fins, body, nose, exhaust dot at the left edge.
  Glowing(c, Polygon({24, 54, 50, 54, 34, 22, 14, 22}));
  Glowing(c, Polygon({24, 74, 50, 74, 34, 106, 14, 106}));
  Glowing(c, Union(RoundRect(18, 50, 98, 78, 13), Polygon({90, 50, 124, 64, 90, 78})));
  c.Fill(Capsule(52, 64, 84, 64, 3), Grey(1.0f));
  RadialGlow(c, 9, 64, 9, Grey(1.0f), 1.0f, 0.7f);
}

void DrawSpark(Picture& p) {
  Canvas& c = p.colour;
  const float m = 32.0f;
  RadialGlow(c, m, m, 64 * 0.48f, Grey(1.0f), 0.75f, 2.0f);
  // Four long thin rays to the edges and four shorter diagonal ones.
  for (int i = 0; i < 4; ++i) {
    const float a = kPi / 2 * i;
    const float len = 29.0f, w = 2.2f;
    const float dx = std::cos(a), dy = std::sin(a);
    c.Fill(Polygon({m + dx * len, m + dy * len, m - dy * w, m + dx * w, m - dx * 3, m - dy * 3,
                    m + dy * w, m - dx * w}),
           Grey(1.0f));
    const float b = a + kPi / 4, dl = 15.0f, dw = 1.8f;
    const float ex = std::cos(b), ey = std::sin(b);
    c.Fill(Polygon({m + ex * dl, m + ey * dl, m - ey * dw, m + ex * dw, m - ex * 3, m - ey * 3,
                    m + ey * dw, m - ex * dw}),
           Grey(0.9f));
  }
  c.Fill(Circle(m, m, 64 * 0.12f), Grey(1.0f));
}

void DrawSweep(Picture& p) {
  // A crescent bulging to the right: its leading arc is the right edge of a
  // large circle; brightness fades leftward over 40 % of the width and the
  // ends taper toward the top and bottom.
  const float ocx = 30, ocy = 64, orad = 94;  // rightmost point at x = 124
  p.colour.ForEach(Box{2, 2, 126, 126}, [&](float x, float y, float* px) {
    const float d = orad - std::sqrt((x - ocx) * (x - ocx) + (y - ocy) * (y - ocy));
    if (d < 0) return;
    const float t = std::fabs(y - ocy) / 60.0f;  // 0 middle, 1 at the tips
    if (t >= 1) return;
    const float taper = 1.0f - t * t;
    const float lead = 6.0f * taper;
    float v;
    if (d < lead) v = 1.0f;
    else v = 0.9f * std::max(0.0f, 1.0f - (d - lead) / (51.0f * taper));
    v *= SmoothStep(1.0f, 0.8f, t);
    px[0] = px[1] = px[2] = std::max(px[0], v);
  });
}

}  // namespace

void AddWeaponPictures(JobList& jobs) {
  jobs.push_back({"weapon_crossbow", 128, 128, AlphaSource::kRed, DrawCrossbow});
  jobs.push_back({"weapon_wristrocket", 128, 128, AlphaSource::kRed, DrawWristRocket});
  jobs.push_back({"weapon_sword", 128, 128, AlphaSource::kRed, DrawSword});
  jobs.push_back({"weapon_missile", 128, 128, AlphaSource::kRed, DrawMissile});
  jobs.push_back({"glowspark1", 64, 64, AlphaSource::kRed, DrawSpark});
  jobs.push_back({"glowsweep1", 128, 128, AlphaSource::kRed, DrawSweep});
}
