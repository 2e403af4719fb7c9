// Pick-ups: the glass bubble, the three refill icons and the eight shields
// (the empty slot and one per level, each with its level's colour and emblem).
#include <algorithm>

#include "art_kit.h"

namespace {

void DrawBubble(Picture& p) {
  const float c = 128.0f, rim = 256 * 0.04f;
  const float R = 128.0f - 2.0f - rim * 0.5f;
  p.colour.ForEach(Box{0, 0, 256, 256}, [&](float x, float y, float* px) {
    const float r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / R;
    const float outer = (R + rim * 0.5f) / R;
    if (r >= outer) return;
    float v;
    if (r > 1.0f - rim * 0.5f / R) v = 1.0f;                          // the rim ring
    else if (r > 0.8f) v = 0.25f + 0.75f * std::pow((r - 0.8f) / 0.2f, 2.0f);
    else v = 0.10f + 0.15f * (r / 0.8f) * (r / 0.8f);
    px[0] = px[1] = px[2] = v;
  });
  // The game turns the bubble a quarter clockwise, so the highlight painted
  // at the bottom-left shows at the upper left.
  const float hx = c - R * 0.5f, hy = c + R * 0.5f;
  p.colour.Fill(Turned(Ellipse(hx, hy, R * 0.26f, R * 0.14f), hx, hy, 0.75f), Grey(0.95f));
  p.colour.Fill(Circle(c - R * 0.2f, c + R * 0.72f, R * 0.06f), Grey(0.95f));
}

// The refill icons are drawn additively at half brightness in the HUD (and
// at half alpha on their bubbles), so they are flat, fully saturated colours
// and white on black: no dark shading, which would only let the background
// through; the black gaps keep the shapes apart.
void DrawIconHealth(Picture& p) {
  const Shape tile = RoundRect(16, 16, 112, 112, 22);
  p.colour.Fill(tile, pal::kHealth);
  p.colour.Fill(Subtract(tile, Grown(tile, -4)), Hex(0xFFB08A));  // lighter rim
  const Shape plus = Union(RoundRect(52, 30, 76, 98, 5), RoundRect(30, 52, 98, 76, 5));
  p.colour.Fill(Grown(plus, 4), pal::kBlack);
  p.colour.Fill(plus, pal::kWhite);
  Gloss(p.colour, 34, 30, 9, 4.5f, 0.8f);
}

void DrawIconPharmacy(Picture& p) {
  const float c = 64, a = kPi / 4;
  const float dx = std::cos(a) * 28, dy = std::sin(a) * 28;
  const Shape pill = Capsule(c - dx, c + dy, c + dx, c - dy, 24);
  // Upper-right half green-cyan, lower-left half white, split across the axis.
  const Shape upper = Intersect(pill, Turned(RoundRect(c, -200, 400, 400, 0), c, c, -a));
  const Shape lower = Subtract(pill, upper);
  p.colour.Fill(lower, pal::kWhite);
  p.colour.Fill(upper, pal::kAmmo);
  p.colour.Fill(Turned(RoundRect(c - 2.5f, c - 30, c + 2.5f, c + 30, 1.5f), c, c, a), pal::kBlack);
  p.colour.Fill(Capsule(c + dx * 0.2f - 4, c - dy * 0.2f - 4, c + dx * 0.9f - 4, c - dy * 0.9f - 4, 4.5f),
                Hex(0xB8FFE4));
}

void DrawIconHouse(Picture& p) {
  p.colour.Fill(RoundRect(88, 24, 100, 54, 2), Hex(0xFF7A3A));  // chimney
  p.colour.Fill(RoundRect(30, 60, 98, 110, 5), pal::kWhite);    // walls
  const Shape roof = Polygon({64, 16, 118, 64, 10, 64});
  p.colour.Fill(Grown(roof, 3), pal::kBlack);
  p.colour.Fill(roof, pal::kAttitude);
  p.colour.Fill(Grown(Heart(64, 86, 30), 3), pal::kBlack);
  p.colour.Fill(Heart(64, 86, 30), pal::kHealth);               // heart window
  Gloss(p.colour, 50, 40, 8, 3.5f, 0.7f);
}

// The common shield outline: flat top, rounded shoulders, sides curving to a
// point; 80 % wide and 90 % tall.
Shape ShieldShape(float s) {
  const float x0 = 0.1f * s, x1 = 0.9f * s, y0 = 0.05f * s, y1 = 0.95f * s, cx = 0.5f * s;
  std::vector<float> xy{x0, y0, x1, y0};
  const int n = 16;
  // Right side: straight down, then a quadratic curve to the point.
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n;
    const float ax = x1, ay = y0 + 0.36f * s, bx = x1, by = y0 + 0.7f * s, ex = cx, ey = y1;
    const float u = 1 - t;
    xy.push_back(u * u * ax + 2 * u * t * bx + t * t * ex);
    xy.push_back(u * u * ay + 2 * u * t * by + t * t * ey);
  }
  for (int i = n - 1; i >= 0; --i) {  // left side, mirrored
    const size_t k = 4 + 2 * static_cast<size_t>(i);
    xy.push_back(s - xy[k]);
    xy.push_back(xy[k + 1]);
  }
  const float round = 0.07f * s;
  return Baked(Grown(Grown(Polygon(xy), -round), round));
}

void ShieldBody(Picture& p, float s, Rgb colour, Rgb dark) {
  const float ow = s / 32.0f, rim = s / 64.0f;
  const Shape shape = ShieldShape(s);
  Ink(p, shape, pal::kWhite, ow);
  const Shape face = Grown(shape, -ow * 0.5f - rim);
  p.colour.Fill(face, colour);
  ShadeLowerRight(p.colour, face, dark, s * 0.05f);
  // A soft shine across the upper left.
  p.colour.Fill(Intersect(face, Ellipse(s * 0.32f, s * 0.2f, s * 0.2f, s * 0.1f)), pal::kWhite, 0.35f);
  Gloss(p.colour, s * 0.26f, s * 0.17f, s * 0.07f, s * 0.03f, 0.8f);
}

void Emblem(Picture& p, int level, float s) {
  Canvas& c = p.colour;
  const float cx = s * 0.5f, cy = s * 0.47f, k = s / 256.0f;
  const Rgb w = pal::kWhite;
  switch (level) {
    case 0: {  // pox: five cream dots
      const float pts[5][3] = {{0, -30, 20}, {-34, 2, 17}, {32, 0, 18}, {-16, 34, 15}, {20, 34, 14}};
      for (const auto& d : pts) {
        c.Fill(Circle(cx + d[0] * k, cy + d[1] * k, (d[2] + 3) * k), pal::kPoxRaspberry);
        c.Fill(Circle(cx + d[0] * k, cy + d[1] * k, d[2] * k), pal::kPoxCream);
        c.Fill(Circle(cx + (d[0] - d[2] * 0.35f) * k, cy + (d[1] - d[2] * 0.35f) * k, d[2] * 0.3f * k), w);
      }
      break;
    }
    case 1: {  // colds: a snowflake
      for (int i = 0; i < 6; ++i) {
        const float a = kPi / 3 * i - kPi / 2;
        const float ex = std::cos(a), ey = std::sin(a);
        c.Fill(Capsule(cx, cy, cx + ex * 58 * k, cy + ey * 58 * k, 6 * k), w);
        for (float t : {0.5f, 0.78f}) {
          const float bx = cx + ex * 58 * t * k, by = cy + ey * 58 * t * k;
          const float l = (t < 0.6f ? 18 : 12) * k;
          for (float side : {-1.0f, 1.0f}) {
            const float b = a + side * 0.8f;
            c.Fill(Capsule(bx, by, bx + std::cos(b) * l, by + std::sin(b) * l, 4.5f * k), w);
          }
        }
      }
      c.Fill(Circle(cx, cy, 10 * k), w);
      break;
    }
    case 2: {  // rash: three wavy itch lines
      for (int row = -1; row <= 1; ++row) {
        std::vector<float> xy;
        for (int i = 0; i <= 24; ++i) {
          const float t = i / 24.0f;
          xy.push_back(cx + (t - 0.5f) * 104 * k);
          xy.push_back(cy + row * 34 * k + std::sin(t * 3 * 2 * kPi) * 8 * k);
        }
        c.Fill(Polyline(xy, 6.5f * k), w);
      }
      break;
    }
    case 3: {  // barf: a spiral
      std::vector<float> xy;
      for (int i = 0; i <= 90; ++i) {
        const float t = i / 90.0f * 2.6f * 2 * kPi;
        const float r = (6 + t * 3.3f) * k;
        xy.push_back(cx + r * std::cos(t));
        xy.push_back(cy + r * std::sin(t));
      }
      c.Fill(Polyline(xy, 7.5f * k), w);
      break;
    }
    case 4: {  // fever: a thermometer
      const Shape glass = Union(RoundRect(cx - 14 * k, cy - 66 * k, cx + 14 * k, cy + 30 * k, 14 * k),
                                Circle(cx, cy + 42 * k, 24 * k));
      c.Fill(glass, w);
      c.Fill(Union(RoundRect(cx - 6 * k, cy - 30 * k, cx + 6 * k, cy + 34 * k, 6 * k),
                   Circle(cx, cy + 42 * k, 15 * k)),
             pal::kHealth);
      for (int i = 0; i < 4; ++i) {
        const float ty = cy - 56 * k + i * 18 * k;
        c.Fill(Capsule(cx + 18 * k, ty, cx + 30 * k, ty, 3.5f * k), w);
      }
      break;
    }
    case 5: {  // hair loss: a springy curl
      std::vector<float> xy;
      for (int i = 0; i <= 120; ++i) {
        const float t = i / 120.0f * 3.5f * 2 * kPi;
        xy.push_back(cx - 50 * k + t * 4.6f * k - 20 * k * std::sin(t));
        xy.push_back(cy + 4 * k - 34 * k * std::cos(t) * 0.8f + t * 0.6f * k);
      }
      c.Fill(Polyline(xy, 6.5f * k), w);
      break;
    }
    case 6: {  // bleeding: a drop with a small plaster
      const Shape drop = Union(Circle(cx, cy + 14 * k, 40 * k),
                               Polygon({cx, cy - 66 * k, cx + 36 * k, cy - 4 * k, cx - 36 * k, cy - 4 * k}));
      c.Fill(drop, w);
      const Shape plaster = Turned(RoundRect(cx - 6 * k, cy + 8 * k, cx + 66 * k, cy + 34 * k, 12 * k),
                                   cx + 30 * k, cy + 21 * k, -0.7f);
      c.Fill(Grown(plaster, 4 * k), pal::kNavy);
      c.Fill(plaster, Hex(0xF6C89A));
      c.Fill(Turned(RoundRect(cx + 18 * k, cy + 12 * k, cx + 42 * k, cy + 30 * k, 4 * k),
                    cx + 30 * k, cy + 21 * k, -0.7f),
             Hex(0xFFF1E0));
      break;
    }
    default:
      break;
  }
}

struct ShieldLevel {
  const char* name;
  Rgb colour, dark;
};

const ShieldLevel kShields[] = {
    {"shield_pox", pal::kPoxCoral, pal::kPoxRaspberry},
    {"shield_colds", pal::kColdBlue, Hex(0x2E9AD6)},
    {"shield_rash", pal::kRashPink, Hex(0xD62E8C)},
    {"shield_barf", pal::kBarfLime, pal::kBarfGreen},
    {"shield_fever", pal::kFeverOrange, Hex(0xD9540A)},
    {"shield_hair", pal::kHairChestnut, Hex(0x7A4520)},
    {"shield_bleeding", pal::kBleedCrimson, Hex(0x9E1A2E)},
};

void DrawShieldBlank(Picture& p) {
  const float s = 128;
  ShieldBody(p, s, Hex(0x9AA0B5), Hex(0x7A8096));
  // An inner bevel line and a dashed star outline.
  p.colour.Stroke(Grown(ShieldShape(s), -13), 2.0f, Hex(0xC4C8D6));
  const Shape star = Star(64, 60, 26, 11, 5, 0);
  p.colour.ForEach(star.box, [&](float x, float y, float* px) {
    if (std::fabs(star(x, y)) > 1.6f) return;
    const float a = std::atan2(y - 60, x - 64);
    if (std::fmod(a + 4 * kPi, kPi / 10) > kPi / 20) return;  // dashes
    px[0] = px[1] = px[2] = 1.0f;
  });
}

}  // namespace

void DrawRefillIcon(Picture& p, int which) {
  if (which == 0) DrawIconHealth(p);
  else if (which == 1) DrawIconPharmacy(p);
  else DrawIconHouse(p);
}

void AddPickupPictures(JobList& jobs) {
  jobs.push_back({"bubble2", 256, 256, AlphaSource::kRed, DrawBubble});
  jobs.push_back({"icon_health", 128, 128, AlphaSource::kOpaque, DrawIconHealth});
  jobs.push_back({"icon_pharmacy", 128, 128, AlphaSource::kOpaque, DrawIconPharmacy});
  jobs.push_back({"icon_house", 128, 128, AlphaSource::kOpaque, DrawIconHouse});
  jobs.push_back({"shield_blank", 128, 128, AlphaSource::kMask, DrawShieldBlank});
  for (int level = 0; level < 7; ++level) {
    const ShieldLevel& sl = kShields[level];
    jobs.push_back({sl.name, 256, 256, AlphaSource::kMask, [level, sl](Picture& p) {
                      ShieldBody(p, 256, sl.colour, sl.dark);
                      Emblem(p, level, 256);
                    }});
  }
}
