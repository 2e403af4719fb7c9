// The bosses' projectiles, seen from above. Their masks are ramped shells:
// brightness is thickness (or, for the dust devil, the reversed ramp).
#include <algorithm>

#include "art_kit.h"

namespace {

// Each outline is drawn by filling the shape grown by kOw / 2 in the dark colour, then the shape
// shrunk by kOw / 2 in the fill colour, which leaves a band kOw wide.
const float kOw = 4.0f;  // outline at 128 px

void DrawPox(Picture& p) {
  Rng rng(p.seed);
  // A low insideLevel lets dilation start from almost everywhere the dome masks reach.
  p.insideLevel = 0.05f;
  // Each row is x, y, radius.
  const float spots[8][3] = {{62, 60, 22}, {34, 40, 12}, {94, 36, 14}, {98, 86, 17},
                             {36, 88, 15}, {66, 100, 10}, {20, 64, 8},  {108, 60, 9}};
  for (int i = 0; i < 8; ++i) {
    const float x = spots[i][0], y = spots[i][1], r = spots[i][2];
    // i % 3 == 1 picks raspberry for spots 1, 4 and 7, and coral for the rest.
    const Rgb c = i % 3 == 1 ? pal::kPoxRaspberry : pal::kPoxCoral;
    // For spot 0 (r 22), navy is filled to radius 24 and coral to 20, giving a 4 px outline.
    p.colour.Fill(Circle(x, y, r + kOw * 0.5f), pal::kNavy);
    p.colour.Fill(Circle(x, y, r - kOw * 0.5f), c);
    // The highlight sits 0.3 r up and left, with radius 0.28 r.
    p.colour.Fill(Circle(x - r * 0.3f, y - r * 0.3f, r * 0.28f), Hex(0xFFB0BC));
    DomeMask(*p.mask, Circle(x, y, r + kOw * 0.5f), r, 0.12f);
  }
  (void)rng;
}

void DrawSnow(Picture& p) {
  p.insideLevel = 0.05f;
  const Shape mound = Wobbled(Circle(64, 64, 54), 5.0f, 0.08f, p.seed);
  // The gradient radius is normalised to 58 and squared before mixing. At the centre it is pure
  // white, at 29 px it is 0.2 toward kColdLight, and at 58 px it is 0.8.
  p.colour.FillFn(Grown(mound, 3), [](float x, float y) {
    const float r = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64)) / 58.0f;
    return Mix(pal::kWhite, pal::kColdLight, Clamp01(r * r) * 0.8f);
  });
  ShadeLowerRight(p.colour, mound, Hex(0xBFE8FF), 8);
  // A faint snowflake pattern.
  for (int i = 0; i < 6; ++i) {
    // There are six arms 60 degrees apart, each 30 px long. Side twigs branch at 18 px, 0.7 rad
    // off the arm and 9 px long.
    const float a = kPi / 3 * i;
    p.colour.Fill(Capsule(64, 64, 64 + std::cos(a) * 30, 64 + std::sin(a) * 30, 2.2f), Hex(0xCDEBFF));
    const float bx = 64 + std::cos(a) * 18, by = 64 + std::sin(a) * 18;
    for (float side : {-0.7f, 0.7f}) {
      p.colour.Fill(Capsule(bx, by, bx + std::cos(a + side) * 9, by + std::sin(a + side) * 9, 1.8f),
                    Hex(0xCDEBFF));
    }
  }
  Gloss(p.colour, 44, 42, 10, 5, 0.8f);
  DomeMask(*p.mask, mound, 54, 0.1f);
}

void DrawDust(Picture& p) {
  Rng rng(p.seed);
  // insideLevel is even lower here, so the faint rim of the disc mask still seeds dilation.
  p.insideLevel = 0.02f;
  const Rgb sand = Hex(0xF0B8A0), sandDark = Hex(0xC98A7A);
  // The dusty disc, mask falling from the centre to the rim.
  p.colour.Fill(Circle(64, 64, 60), Mix(sandDark, Grey(0), 0.3f));
  DomeMask(*p.mask, Circle(64, 64, 60), 60, 0.0f, 0.55f);
  // Three spiral arms, brighter in colour and in the mask.
  for (int arm = 0; arm < 3; ++arm) {
    std::vector<float> xy;
    for (int i = 0; i <= 40; ++i) {
      const float t = i / 40.0f;
      // Each arm starts 120 degrees after the previous one and turns 4.2 rad as its radius grows
      // from 6 to 58, sampled at 41 points.
      const float a = arm * 2 * kPi / 3 + t * 4.2f;
      const float r = 6 + t * 52;
      xy.push_back(64 + std::cos(a) * r);
      xy.push_back(64 + std::sin(a) * r);
    }
    const Shape band = Polyline(xy, 7);
    p.colour.Fill(Grown(band, 3), sandDark);
    p.colour.Fill(band, sand);
    p.mask->ForEach(band.box, [&](float x, float y, float* px) {
      // Shapes are negative inside, so only band pixels are touched.
      if (band(x, y) >= 0) return;
      const float r = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64)) / 60.0f;
      // Mask brightness falls from 1 at the centre to 0.2 at radius 60, for example 0.6 at radius
      // 30. It only raises existing values, so arms brighten the disc mask and never darken it.
      const float v = 1.0f - 0.8f * r;
      if (v > px[0]) px[0] = px[1] = px[2] = v;
    });
  }
  for (int i = 0; i < 30; ++i) {
    // The specks come from the seeded Rng, so the same seed gives the same layout.
    const float a = rng.Uniform(0, 2 * kPi), r = rng.Uniform(8, 54);
    p.colour.Fill(Circle(64 + std::cos(a) * r, 64 + std::sin(a) * r, rng.Uniform(1.5f, 3.0f)), pal::kRashPink);
  }
  p.colour.Fill(Circle(64, 64, 8), Hex(0xFFE0D0));
}

void DrawBarf(Picture& p) {
  Rng rng(p.seed);
  p.insideLevel = 0.05f;
  const Rgb light = Hex(0xD8FF5A), mid = Hex(0x9CFF3A);
  // Eight droplet rays, mid-grey in the mask.
  for (int i = 0; i < 8; ++i) {
    // Rays sit at 45-degree steps jittered by up to 0.2 rad. The three rng draws per ray (angle,
    // length, droplet radius) are made in a fixed order, so adding a draw shifts every later ray.
    const float a = i * kPi / 4 + rng.Uniform(-0.2f, 0.2f);
    const float len = rng.Uniform(40, 52);
    const float ex = 64 + std::cos(a) * len, ey = 64 + std::sin(a) * len;
    // Each ray is a capsule stopping 10 px short of its end, plus a droplet circle of radius 6 to
    // 8 at the end.
    const Shape ray = Union(Capsule(64, 64, 64 + std::cos(a) * (len - 10), 64 + std::sin(a) * (len - 10), 5),
                            Circle(ex, ey, rng.Uniform(6, 8)));
    p.colour.Fill(Grown(ray, kOw * 0.5f), Hex(0x4A9A10));
    p.colour.Fill(Grown(ray, -kOw * 0.5f), mid);
    // MaxFill at 0.5 gives the whole outlined ray a mid mask level.
    MaxFill(*p.mask, Grown(ray, kOw * 0.5f), 0.5f);
  }
  // The lumpy central puddle, bright in the mask.
  const Shape puddle = Wobbled(Circle(64, 64, 30), 4.0f, 0.12f, p.seed);
  p.colour.Fill(Grown(puddle, kOw * 0.5f), Hex(0x4A9A10));
  p.colour.Fill(Grown(puddle, -kOw * 0.5f), light);
  ShadeLowerRight(p.colour, Grown(puddle, -kOw * 0.5f), mid, 6);
  Gloss(p.colour, 54, 52, 7, 4, 0.8f);
  // The puddle dome is laid over the ray mask values.
  DomeMask(*p.mask, Grown(puddle, kOw * 0.5f), 26, 0.5f);
}

void DrawFire(Picture& p) {
  p.insideLevel = 0.05f;
  std::vector<Shape> tongues;
  for (int i = 0; i < 5; ++i) {
    // The five tongues sit 72 degrees apart, starting at -pi / 2.
    const float a = -kPi / 2 + i * 2 * kPi / 5;
    const float ca = std::cos(a), sa = std::sin(a);
    const float tip = 58, side = 17, bend = 0.35f;
    // The tip is rotated 0.35 rad past the tongue axis, so every tongue curls the same way.
    const float tx = 64 + std::cos(a + bend) * tip, ty = 64 + std::sin(a + bend) * tip;
    // The polygon runs from one base corner 17 px off the axis, through a side point, the tip and
    // another side point, to the opposite base corner.
    tongues.push_back(Polygon({64 - sa * side, 64 + ca * side, 64 + ca * 34 - sa * 10, 64 + sa * 34 + ca * 10, tx, ty,
                               64 + ca * 30 + sa * 14, 64 + sa * 30 - ca * 14, 64 + sa * side, 64 - ca * side}));
  }
  const Shape flame = Union(Union(tongues), Circle(64, 64, 28));
  p.colour.Fill(Grown(flame, kOw * 0.5f), Hex(0xB8360A));
  // The fill is in radial bands: pale below 16, then yellow below 28, then light orange below 42,
  // then fever orange outward.
  p.colour.FillFn(Grown(flame, -kOw * 0.5f), [](float x, float y) {
    const float r = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64));
    if (r < 16) return Hex(0xFFFBE0);
    if (r < 28) return pal::kFeverYellow;
    if (r < 42) return Hex(0xFFA630);
    return pal::kFeverOrange;
  });
  // Mask: bright core, tongues fading outward.
  p.mask->ForEach(flame.box, [&](float x, float y, float* px) {
    // Pixels more than kOw / 2 outside the flame are skipped, so the mask covers exactly the
    // outlined area.
    if (flame(x, y) >= kOw * 0.5f) return;
    const float r = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64));
    // The mask is 1 inside radius 26 and then falls 1/40 per pixel to a floor of 0.12. Radius 46
    // gives 0.5, and beyond about 61 the floor applies.
    const float v = r < 26 ? 1.0f : std::max(0.12f, 1.0f - (r - 26) / 40.0f);
    px[0] = px[1] = px[2] = v;
  });
}

void DrawBall(Picture& p) {
  Rng rng(p.seed);
  p.insideLevel = 0.05f;
  // The signed distance is that of a radius-58 circle plus a fringe of 0 to 3. |sin(14a)| repeats
  // 28 times around, so the edge scallops between radius 55 and 58.
  const Shape ball{Box{2, 2, 126, 126}, [](float x, float y) {
                     const float a = std::atan2(y - 64, x - 64);
                     const float fringe = 3.0f * std::fabs(std::sin(a * 14.0f));
                     return std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64)) - 58 + fringe;
                   }};
  p.colour.FillFn(ball, [](float x, float y) {
    return Mix(Hex(0x7E4A22), pal::kHairChestnut, FractalNoise(x * 0.08f, y * 0.08f, 2, 13));
  });
  // Golden swirl strokes so the spin shows.
  for (int s = 0; s < 5; ++s) {
    std::vector<float> xy;
    // There are five strokes 72 degrees apart with seeded jitter. Each sweeps 2.2 rad while its
    // radius grows from 10 to 50, sampled at 17 points.
    const float a0 = s * 2 * kPi / 5 + rng.Uniform(-0.2f, 0.2f);
    for (int i = 0; i <= 16; ++i) {
      const float t = i / 16.0f;
      const float a = a0 + t * 2.2f, r = 10 + t * 40;
      xy.push_back(64 + std::cos(a) * r);
      xy.push_back(64 + std::sin(a) * r);
    }
    p.colour.Fill(Polyline(xy, 3.2f), pal::kHairGold);
  }
  Gloss(p.colour, 44, 42, 9, 5, 0.5f);
  DomeMask(*p.mask, ball, 56, 0.1f);
}

void DrawBat(Picture& p) {
  // 0.3 is below both the wing level 0.45 and the bone level 1.0, so the whole outlined wing
  // counts as inside for dilation.
  p.insideLevel = 0.3f;
  // One wing: the root along the right edge, three finger tips at the left
  // joined by scallops curving in toward the root; symmetric top to bottom.
  const float rootX = 124, rootY = 64;
  // The points are the root top, three finger tips, and the root bottom.
  const float pts[5][2] = {{124, 26}, {16, 12}, {6, 64}, {16, 116}, {124, 102}};
  const float bulges[4] = {-6, 22, 22, -6};  // toward the root (negative: outward)
  std::vector<float> xy;
  for (int e = 0; e < 4; ++e) {
    const float ax = pts[e][0], ay = pts[e][1], bx = pts[e + 1][0], by = pts[e + 1][1];
    // This is the unit normal of each edge, flipped below if needed so it points toward the root.
    // A positive bulge therefore scallops inward and -6 pushes outward.
    float nx = -(by - ay), ny = bx - ax;
    const float nl = std::sqrt(nx * nx + ny * ny);
    nx /= nl;
    ny /= nl;
    const float mx = (ax + bx) * 0.5f, my = (ay + by) * 0.5f;
    if (nx * (rootX - mx) + ny * (rootY - my) < 0) {
      nx = -nx;
      ny = -ny;
    }
    // Twelve samples per edge at u = 0 to 11/12 with a sin(u pi) bulge. On edge 1, from (16, 12)
    // to (6, 64), the middle sample moves 22 px toward the root.
    for (int k = 0; k < 12; ++k) {
      const float u = k / 12.0f;
      const float bulge = std::sin(u * kPi) * bulges[e];
      xy.push_back(ax + (bx - ax) * u + nx * bulge);
      xy.push_back(ay + (by - ay) * u + ny * bulge);
    }
  }
  // Samples stop short of each edge end, so the last root point is added to close the outline.
  xy.push_back(pts[4][0]);
  xy.push_back(pts[4][1]);
  const Shape wing = Polygon(xy);
  p.colour.Fill(Grown(wing, kOw * 0.5f), pal::kNavy);
  p.colour.Fill(Grown(wing, -kOw * 0.5f), pal::kBleedPlum);
  MaxFill(*p.mask, Grown(wing, kOw * 0.5f), 0.45f);
  // Three lighter finger bones fanning from the middle of the root.
  for (int i = 1; i <= 3; ++i) {
    // Each bone runs from the root to 4 px inside its finger tip.
    const Shape bone = Capsule(rootX, rootY, pts[i][0] + 4, pts[i][1], 3.5f);
    p.colour.Fill(Grown(bone, 1.5f), pal::kNavy);
    p.colour.Fill(bone, Hex(0xC27AB4));
    // The bright bone mask is clipped to the wing grown by 2, so it never leaves the wing's
    // outline.
    MaxFill(*p.mask, Intersect(Grown(bone, 3), Grown(wing, 2)), 1.0f);
  }
  p.colour.Fill(Circle(rootX - 4, rootY, 8), Hex(0xC27AB4));
  MaxFill(*p.mask, Intersect(Circle(rootX - 4, rootY, 10), Grown(wing, 2)), 1.0f);
}

}  // namespace

// Every painter here dereferences p.mask, so these jobs must stay kMask. The unset ss keeps its
// default of 4.
void AddProjectilePictures(JobList& jobs) {
  jobs.push_back({"launch_barf", 128, 128, AlphaSource::kMask, DrawBarf});
  jobs.push_back({"launch_snow", 128, 128, AlphaSource::kMask, DrawSnow});
  jobs.push_back({"launch_fire", 128, 128, AlphaSource::kMask, DrawFire});
  jobs.push_back({"launch_ball", 128, 128, AlphaSource::kMask, DrawBall});
  jobs.push_back({"launch_bat", 128, 128, AlphaSource::kMask, DrawBat});
  jobs.push_back({"launch_dust", 128, 128, AlphaSource::kMask, DrawDust});
  jobs.push_back({"launch_pox", 128, 128, AlphaSource::kMask, DrawPox});
}
