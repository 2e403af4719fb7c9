// Shapes, noise and the supersampled canvas of the picture generator.
#include "canvas.h"

#include <algorithm>
#include <memory>

// Unpacks a 0xRRGGBB integer into three channels in 0..1; bits above the low 24 are masked away.
// For example 0x3A9FDA gives r = 58/255 ≈ 0.227, g = 159/255 ≈ 0.624 and b = 218/255 ≈ 0.855.
Rgb Hex(uint32_t rgb) {
  return Rgb{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

// Blends linearly per channel: t = 0 gives a and t = 1 gives b. The function does not clamp t, so
// t outside 0..1 extrapolates and can leave channels outside 0..1.
Rgb Mix(Rgb a, Rgb b, float t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The result is not clamped, so k above 1 can push channels past 1.
Rgb Scale(Rgb a, float k) { return Rgb{a.r * k, a.g * k, a.b * k}; }

// A negative d shrinks the box, and it inverts the box (x0 > x1) once d exceeds half the width;
// Grown avoids this by never passing a negative d.
Box Grow(Box b, float d) { return Box{b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }

// Polyline, Polygon and Turned start from the inverted box {1e9, 1e9, -1e9, -1e9}, so their first
// Join returns exactly the box it joins with.
Box Join(Box a, Box b) {
  return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
             std::max(a.y1, b.y1)};
}

static float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects the point onto the segment and clamps the projection parameter to 0..1, so a point past
// an end is measured to that endpoint. A zero-length segment (ee == 0) is measured to its single
// point. Example: for segment (0,0)-(10,0) and point (15,3), t = clamp(150/100) = 1 and the
// distance is length(5,3) ≈ 5.83.
static float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float ex = bx - ax, ey = by - ay;
  const float wx = px - ax, wy = py - ay;
  const float ee = ex * ex + ey * ey;
  const float t = ee > 0 ? Clamp01((wx * ex + wy * ey) / ee) : 0.0f;
  return Length(wx - ex * t, wy - ey * t);
}

// Every Shape pairs a bounding box with a signed distance: negative inside, zero on the edge,
// positive outside. Fills test only the samples in the box. For a circle the distance is exact.
Shape Circle(float cx, float cy, float r) {
  return Shape{Box{cx - r, cy - r, cx + r, cy + r},
               [=](float x, float y) { return Length(x - cx, y - cy) - r; }};
}

// k0 is the normalised radius, which is 1 on the edge, and k1 is a gradient scale. k0(k0 - 1)/k1
// is zero on the edge and has the right sign, but it only approximates the true distance away from
// the edge. At the centre k1 is 0, so the code returns minus the smaller radius instead of
// dividing by zero. Example: rx = 100, ry = 50 and a point 200 right of the centre give k0 = 2, k1
// = 0.02 and 2·1/0.02 = 100, the true distance.
Shape Ellipse(float cx, float cy, float rx, float ry) {
  return Shape{Box{cx - rx, cy - ry, cx + rx, cy + ry}, [=](float x, float y) {
                 const float px = (x - cx), py = (y - cy);
                 const float k0 = Length(px / rx, py / ry);
                 const float k1 = Length(px / (rx * rx), py / (ry * ry));
                 if (k1 <= 1e-6f) return -std::min(rx, ry);
                 return k0 * (k0 - 1.0f) / k1;
               }};
}

// The radius is capped at half the shorter side, so 0 gives sharp corners and a very large radius
// gives a stadium.
Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
  const float r = std::min(radius, std::min(hx, hy));
  return Shape{Box{x0, y0, x1, y1}, [=](float x, float y) {
                 // q is the offset from the nearest corner circle's centre. The Length term
                 // measures outside the inner rectangle, and the min term gives the negative depth
                 // inside it.
                 const float qx = std::fabs(x - cx) - hx + r;
                 const float qy = std::fabs(y - cy) - hy + r;
                 return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                        std::min(std::max(qx, qy), 0.0f) - r;
               }};
}

// The distance is to a segment thickened by r, which gives round ends; the box covers both
// endpoints plus r.
Shape Capsule(float ax, float ay, float bx, float by, float r) {
  return Shape{Box{std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r,
                   std::max(ay, by) + r},
               [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) - r; }};
}

// Coordinates come in x,y pairs, and an odd trailing value is ignored. The distance is the minimum
// over consecutive segments. With a single point no segment runs, d stays at 1e9 and nothing is
// ever inside.
Shape Polyline(const std::vector<float>& xy, float r) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    b = Join(b, Box{xy[i], xy[i + 1], xy[i], xy[i + 1]});
  }
  return Shape{Grow(b, r), [xy, r](float x, float y) {
                 float d = 1e9f;
                 for (size_t i = 0; i + 3 < xy.size(); i += 2) {
                   d = std::min(d, SegmentDistance(x, y, xy[i], xy[i + 1], xy[i + 2], xy[i + 3]));
                 }
                 return d - r;
               }};
}

// The polygon is closed implicitly, because j starts at the last vertex. The unsigned distance is
// the minimum squared distance to every edge, seeded with the first vertex, so xy must hold at
// least one pair.
Shape Polygon(const std::vector<float>& xy) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    b = Join(b, Box{xy[i], xy[i + 1], xy[i], xy[i + 1]});
  }
  return Shape{b, [xy](float x, float y) {
                 const size_t n = xy.size() / 2;
                 float d = (x - xy[0]) * (x - xy[0]) + (y - xy[1]) * (y - xy[1]);
                 float s = 1.0f;
                 for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                   const float vix = xy[2 * i], viy = xy[2 * i + 1];
                   const float vjx = xy[2 * j], vjy = xy[2 * j + 1];
                   const float ex = vjx - vix, ey = vjy - viy;
                   const float wx = x - vix, wy = y - viy;
                   const float ee = ex * ex + ey * ey;
                   const float t = ee > 0 ? Clamp01((wx * ex + wy * ey) / ee) : 0.0f;
                   const float bx = wx - ex * t, by = wy - ey * t;
                   d = std::min(d, bx * bx + by * by);
                   // The sign flips once for each edge that crosses the point's row on one side of
                   // the point. An odd number of crossings means inside and leaves s negative
                   // (even-odd rule).
                   const bool c0 = y >= viy, c1 = y < vjy, c2 = ex * wy > ey * wx;
                   if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
                 }
                 return s * std::sqrt(d);
               }};
}

// Radii alternate between outer and inner over 2·points vertices spaced π/points apart. With turn
// 0 the first tip points up, because y grows downward on the canvas. Five points give ten vertices
// 36° apart.
Shape Star(float cx, float cy, float outer, float inner, int points, float turn) {
  std::vector<float> xy;
  for (int i = 0; i < points * 2; ++i) {
    const float a = turn - kPi / 2 + kPi * i / points;
    const float r = (i % 2 == 0) ? outer : inner;
    xy.push_back(cx + r * std::cos(a));
    xy.push_back(cy + r * std::sin(a));
  }
  return Polygon(xy);
}

// Samples a parametric heart curve at 72 points and turns them into a polygon. The curve's x spans
// -16..16, so s = size/32 makes size roughly the width. y is negated for the downward canvas, and
// the curve height -2.5 lands on cy.
Shape Heart(float cx, float cy, float size) {
  std::vector<float> xy;
  const float s = size / 32.0f;
  for (int i = 0; i < 72; ++i) {
    const float t = 2 * kPi * i / 72;
    const float st = std::sin(t);
    const float x = 16 * st * st * st;
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    xy.push_back(cx + x * s);
    xy.push_back(cy - (y + 2.5f) * s);
  }
  return Polygon(xy);
}

// The edge of this shape is a band of the given width centred on radius r: the distance from the
// circle line minus half the width.
Shape Ring(float cx, float cy, float r, float width) {
  const float h = width * 0.5f;
  return Shape{Box{cx - r - h, cy - r - h, cx + r + h, cy + r + h},
               [=](float x, float y) { return std::fabs(Length(x - cx, y - cy) - r) - h; }};
}

Shape Arc(float cx, float cy, float r, float a0, float a1, float w) {
  const float h = w * 0.5f;
  const float span = a1 - a0;
  const float e0x = cx + r * std::cos(a0), e0y = cy + r * std::sin(a0);
  const float e1x = cx + r * std::cos(a1), e1y = cy + r * std::sin(a1);
  return Shape{Box{cx - r - h, cy - r - h, cx + r + h, cy + r + h}, [=](float x, float y) {
                 float t = std::atan2(y - cy, x - cx) - a0;
                 while (t < 0) t += 2 * kPi;
                 while (t >= 2 * kPi) t -= 2 * kPi;
                 if (t <= span) return std::fabs(Length(x - cx, y - cy) - r) - h;
                 return std::min(Length(x - e0x, y - e0y), Length(x - e1x, y - e1y)) - h;
               }};
}

// The minimum of the two distances gives the union; the box joins both boxes.
Shape Union(const Shape& a, const Shape& b) {
  return Shape{Join(a.box, b.box), [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); }};
}

// The first part seeds the box, so the inverted sentinel is not needed. An empty list returns 1e9
// everywhere and is never inside.
Shape Union(const std::vector<Shape>& parts) {
  Box b = parts.empty() ? Box{} : parts[0].box;
  for (const Shape& s : parts) b = Join(b, s.box);
  return Shape{b, [parts](float x, float y) {
                 float d = 1e9f;
                 for (const Shape& s : parts) d = std::min(d, s(x, y));
                 return d;
               }};
}

// The box is the overlap of both boxes. If the boxes don't meet, it inverts, and the max distance
// still rejects any sample that gets visited.
Shape Intersect(const Shape& a, const Shape& b) {
  Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0),
          std::min(a.box.x1, b.box.x1), std::min(a.box.y1, b.box.y1)};
  return Shape{box, [a, b](float x, float y) { return std::max(a(x, y), b(x, y)); }};
}

// max(a, -b) is inside a and outside b. Removing area cannot enlarge a shape, so a's box stays
// valid.
Shape Subtract(const Shape& a, const Shape& b) {
  return Shape{a.box, [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }};
}

// Subtracting d moves the edge outward by d, and a negative d shrinks the shape. The offset equals
// d only where the distance is exact, so on an Ellipse or Wobbled shape it is approximate. The box
// grows only for positive d, because a shrunk shape fits in the old box.
Shape Grown(const Shape& s, float d) {
  return Shape{Grow(s.box, std::max(d, 0.0f)), [s, d](float x, float y) { return s(x, y) - d; }};
}

// Samples the source at the point shifted back by (dx, dy).
Shape Moved(const Shape& s, float dx, float dy) {
  return Shape{Box{s.box.x0 + dx, s.box.y0 + dy, s.box.x1 + dx, s.box.y1 + dy},
               [s, dx, dy](float x, float y) { return s(x - dx, y - dy); }};
}

// Rotates the shape about (cx, cy). The box is rebuilt from the four turned corners, so it can be
// larger than the turned shape. The distance samples the source at the inversely rotated point,
// and rotation preserves distances.
Shape Turned(const Shape& s, float cx, float cy, float angle) {
  const float c = std::cos(angle), sn = std::sin(angle);
  // Box of the turned box corners.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  const float xs[2] = {s.box.x0, s.box.x1}, ys[2] = {s.box.y0, s.box.y1};
  for (float px : xs) {
    for (float py : ys) {
      const float rx = cx + (px - cx) * c - (py - cy) * sn;
      const float ry = cy + (px - cx) * sn + (py - cy) * c;
      b = Join(b, Box{rx, ry, rx, ry});
    }
  }
  return Shape{b, [=](float x, float y) {
                 const float ux = cx + (x - cx) * c + (y - cy) * sn;
                 const float uy = cy - (x - cx) * sn + (y - cy) * c;
                 return s(ux, uy);
               }};
}

// Reflects across the line x = axisX. For example, axis 256 maps x = 6 to 506.
Shape MirroredX(const Shape& s, float axisX) {
  return Shape{Box{2 * axisX - s.box.x1, s.box.y0, 2 * axisX - s.box.x0, s.box.y1},
               [s, axisX](float x, float y) { return s(2 * axisX - x, y); }};
}

// Reflects across the line y = axisY in the same way, swapping the box's top and bottom.
Shape MirroredY(const Shape& s, float axisY) {
  return Shape{Box{s.box.x0, 2 * axisY - s.box.y1, s.box.x1, 2 * axisY - s.box.y0},
               [s, axisY](float x, float y) { return s(x, 2 * axisY - y); }};
}

// Adds noise in ±amp to the distance, so the edge moves in or out by up to amp; the box grows by
// amp to hold outward bulges. freq sets the noise cell size: 0.09 gives cells about 11 px wide.
Shape Wobbled(const Shape& s, float amp, float freq, uint32_t seed) {
  return Shape{Grow(s.box, amp), [=](float x, float y) {
                 return s(x, y) + amp * (2.0f * ValueNoise(x * freq, y * freq, seed) - 1.0f);
               }};
}

// Tabulates the distance on a grid with spacing step over the box grown by margin. Two extra nodes
// per axis give the bilinear lookup a far neighbour, and lookups off the grid fall back to the
// exact function. The grid sits behind a shared_ptr, so every copy of the Shape that combinators
// capture shares one table. Values between nodes are interpolated. Example: a 256-wide box with
// step 2 gives nx = 128 + 2 = 130.
Shape Baked(const Shape& s, float step, float margin) {
  const Box box = Grow(s.box, margin);
  const int nx = static_cast<int>(std::ceil((box.x1 - box.x0) / step)) + 2;
  const int ny = static_cast<int>(std::ceil((box.y1 - box.y0) / step)) + 2;
  auto grid = std::make_shared<std::vector<float>>(static_cast<size_t>(nx) * ny);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) (*grid)[static_cast<size_t>(j) * nx + i] = s(box.x0 + i * step, box.y0 + j * step);
  }
  return Shape{s.box, [s, box, step, nx, ny, grid](float x, float y) {
                 const float fx = (x - box.x0) / step, fy = (y - box.y0) / step;
                 const int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
                 if (i < 0 || j < 0 || i + 1 >= nx || j + 1 >= ny) return s(x, y);
                 const float tx = fx - i, ty = fy - j;
                 const float* g = &(*grid)[static_cast<size_t>(j) * nx + i];
                 const float a = g[0] + (g[1] - g[0]) * tx;
                 const float b = g[nx] + (g[nx + 1] - g[nx]) * tx;
                 return a + (b - a) * ty;
               }};
}

// --- Noise ------------------------------------------------------------------

static uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) {
  // Mixes three 32-bit inputs with multiply and xor-shift steps. Equal inputs always give equal
  // output, so noise, and the pictures built from it, are reproducible.
  uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Keeps the top 24 bits and divides by 2^24, which gives a value in [0, 1) that a float holds
// exactly.
float HashNoise(int x, int y, uint32_t seed) {
  return (Hash3(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) >> 8) / 16777216.0f;
}

// Interpolates bilinearly between hashed lattice values. The weights pass through t²(3 - 2t),
// which makes the slope zero at the lattice points and so leaves no creases. std::floor keeps
// negative coordinates on the correct cell, and the result stays in [0, 1).
float ValueNoise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = HashNoise(ix, iy, seed), b = HashNoise(ix + 1, iy, seed);
  const float c = HashNoise(ix, iy + 1, seed), d = HashNoise(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Each octave doubles the frequency, halves the amplitude and offsets the seed. Dividing by the
// summed weights keeps the result in 0..1. Example: three octaves weigh 1, 0.5 and 0.25, for a
// total of 1.75.
float FractalNoise(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, amp = 1, f = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x * f, y * f, seed + 977u * i);
    weight += amp;
    amp *= 0.5f;
    f *= 2.0f;
  }
  return sum / weight;
}

// Hashes text byte by byte with xor then multiply, giving a deterministic seed for a string.
uint32_t HashText(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Advances a 64-bit state by a fixed step, mixes it and returns the high 32 bits. Equal seeds
// replay equal sequences, so a seeded picture redraws identically.
uint32_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Next()/2^32 scales the 32-bit draw to a fraction from 0 up to about 1, spread over lo..hi.
float Rng::Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() / 4294967296.0f); }

// Both bounds are inclusive: Int(1, 6) takes Next() modulo 6 and yields 1 to 6.
int Rng::Int(int lo, int hi) {
  return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
}

// --- Canvas -----------------------------------------------------------------

Canvas::Canvas(int width, int height, int ss)
    : width_(width), height_(height), ss_(ss),
      px_(static_cast<size_t>(width) * ss * height * ss * 3, 0.0f) {}

// Writes every supersample, not just one sample per pixel.
void Canvas::Clear(Rgb c) {
  for (size_t i = 0; i < px_.size(); i += 3) {
    px_[i] = c.r;
    px_[i + 1] = c.g;
    px_[i + 2] = c.b;
  }
}

// Converts a box in pixel units to sample indices, widens it by one sample on each side and clamps
// it to the canvas. f receives each sample's centre in pixel units: with ss = 4, sample 10 sits at
// x = 10.5/4 = 2.625.
void Canvas::ForEach(Box box, const std::function<void(float, float, float*)>& f) {
  const int sw = width_ * ss_, sh = height_ * ss_;
  const float inv = 1.0f / ss_;
  int i0 = static_cast<int>(std::floor(box.x0 * ss_)) - 1;
  int j0 = static_cast<int>(std::floor(box.y0 * ss_)) - 1;
  int i1 = static_cast<int>(std::ceil(box.x1 * ss_)) + 1;
  int j1 = static_cast<int>(std::ceil(box.y1 * ss_)) + 1;
  i0 = std::max(i0, 0);
  j0 = std::max(j0, 0);
  i1 = std::min(i1, sw);
  j1 = std::min(j1, sh);
  for (int j = j0; j < j1; ++j) {
    const float y = (j + 0.5f) * inv;
    float* row = &px_[(static_cast<size_t>(j) * sw) * 3];
    for (int i = i0; i < i1; ++i) f((i + 0.5f) * inv, y, row + 3 * i);
  }
}

// Each sample is either fully in or out and is blended toward c by a, where 1 replaces the colour.
// Smooth edges come only from averaging the samples in Downsample.
void Canvas::Fill(const Shape& s, Rgb c, float a) {
  ForEach(s.box, [&](float x, float y, float* p) {
    if (s(x, y) < 0) {
      p[0] += (c.r - p[0]) * a;
      p[1] += (c.g - p[1]) * a;
      p[2] += (c.b - p[2]) * a;
    }
  });
}

// Works like Fill, but asks for the colour at each covered sample's position.
void Canvas::FillFn(const Shape& s, const std::function<Rgb(float, float)>& colour, float a) {
  ForEach(s.box, [&](float x, float y, float* p) {
    if (s(x, y) < 0) {
      const Rgb c = colour(x, y);
      p[0] += (c.r - p[0]) * a;
      p[1] += (c.g - p[1]) * a;
      p[2] += (c.b - p[2]) * a;
    }
  });
}

// The band |d| < w/2 straddles the edge. It captures s by reference, which holds because Fill
// finishes before this returns.
void Canvas::Stroke(const Shape& s, float w, Rgb c, float a) {
  const float h = w * 0.5f;
  Shape band{Grow(s.box, h), [&s, h](float x, float y) { return std::fabs(s(x, y)) - h; }};
  Fill(band, c, a);
}

// cover is a bw×bh byte mask in sample units, placed with its corner at sample (sx, sy). Each byte
// over 255, times a, is the blend weight. Samples off the canvas or with zero weight are skipped.
void Canvas::Blit(const std::vector<unsigned char>& cover, int bw, int bh, int sx, int sy, Rgb c,
                  float a) {
  const int sw = width_ * ss_, sh = height_ * ss_;
  for (int y = 0; y < bh; ++y) {
    const int ty = sy + y;
    if (ty < 0 || ty >= sh) continue;
    for (int x = 0; x < bw; ++x) {
      const int tx = sx + x;
      if (tx < 0 || tx >= sw) continue;
      const float k = cover[static_cast<size_t>(y) * bw + x] / 255.0f * a;
      if (k <= 0) continue;
      float* p = &px_[(static_cast<size_t>(ty) * sw + tx) * 3];
      p[0] += (c.r - p[0]) * k;
      p[1] += (c.g - p[1]) * k;
      p[2] += (c.b - p[2]) * k;
    }
  }
}

// Works like Blit without an overall alpha, taking the colour at each sample's centre in pixel
// units.
void Canvas::BlitFn(const std::vector<unsigned char>& cover, int bw, int bh, int sx, int sy,
                    const std::function<Rgb(float, float)>& colour) {
  const int sw = width_ * ss_, sh = height_ * ss_;
  const float inv = 1.0f / ss_;
  for (int y = 0; y < bh; ++y) {
    const int ty = sy + y;
    if (ty < 0 || ty >= sh) continue;
    for (int x = 0; x < bw; ++x) {
      const int tx = sx + x;
      if (tx < 0 || tx >= sw) continue;
      const float k = cover[static_cast<size_t>(y) * bw + x] / 255.0f;
      if (k <= 0) continue;
      const Rgb c = colour((tx + 0.5f) * inv, (ty + 0.5f) * inv);
      float* p = &px_[(static_cast<size_t>(ty) * sw + tx) * 3];
      p[0] += (c.r - p[0]) * k;
      p[1] += (c.g - p[1]) * k;
      p[2] += (c.b - p[2]) * k;
    }
  }
}

// Resamples all of src into box by nearest sample and overwrites rather than blends. kx converts
// destination pixels to src pixels, and ss converts those to src samples, clamped to valid
// indices. ForEach's one-sample margin is filtered out by the box test. Example: 128 px pasted
// into a 97.28-px box gives kx ≈ 1.316.
void Canvas::PasteScaled(const Canvas& src, Box box) {
  const int sw = src.width_ * src.ss_, sh = src.height_ * src.ss_;
  const float kx = src.width_ / (box.x1 - box.x0), ky = src.height_ / (box.y1 - box.y0);
  const float ss = static_cast<float>(src.ss_);
  ForEach(box, [&](float x, float y, float* p) {
    if (x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1) return;
    const int i = std::min(sw - 1, std::max(0, static_cast<int>((x - box.x0) * kx * ss)));
    const int j = std::min(sh - 1, std::max(0, static_cast<int>((y - box.y0) * ky * ss)));
    const float* q = &src.px_[(static_cast<size_t>(j) * sw + i) * 3];
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
  });
}

// Box-filters each ss×ss block into one pixel, giving width·height·3 floats. With ss = 4, an edge
// covering 6 of 16 samples yields 6/16 coverage.
std::vector<float> Canvas::Downsample() const {
  std::vector<float> out(static_cast<size_t>(width_) * height_ * 3, 0.0f);
  const int sw = width_ * ss_;
  const float k = 1.0f / (ss_ * ss_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float r = 0, g = 0, b = 0;
      for (int j = 0; j < ss_; ++j) {
        const float* p = &px_[((static_cast<size_t>(y) * ss_ + j) * sw + x * ss_) * 3];
        for (int i = 0; i < ss_; ++i) {
          r += p[3 * i];
          g += p[3 * i + 1];
          b += p[3 * i + 2];
        }
      }
      float* o = &out[(static_cast<size_t>(y) * width_ + x) * 3];
      o[0] = r * k;
      o[1] = g * k;
      o[2] = b * k;
    }
  }
  return out;
}
