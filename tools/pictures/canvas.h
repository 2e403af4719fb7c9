// The picture generator's drawing library: colours, signed-distance shapes,
// a supersampled canvas, noise and a seeded random source.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};

Rgb Hex(uint32_t rgb);
inline Rgb Grey(float v) { return Rgb{v, v, v}; }
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb a, float k);

constexpr float kPi = 3.14159265358979f;

// --- Shapes -----------------------------------------------------------------
// All coordinates are in output pixels, x to the right, y down, the picture's
// top-left corner at (0, 0). A shape is a signed distance (negative inside)
// with a box outside which it is known to be positive.

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box Grow(Box b, float d);
Box Join(Box a, Box b);

struct Shape {
  Box box;
  std::function<float(float, float)> dist;
  float operator()(float x, float y) const { return dist(x, y); }
};

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Capsule(float ax, float ay, float bx, float by, float r);
// A polyline of capsules of radius r (an open stroke).
Shape Polyline(const std::vector<float>& xy, float r);
// A closed polygon from x, y pairs.
Shape Polygon(const std::vector<float>& xy);
Shape Star(float cx, float cy, float outer, float inner, int points, float turn);
Shape Heart(float cx, float cy, float size);  // size = overall width
Shape Ring(float cx, float cy, float r, float width);
// Arc of a circle from angle a0 to a1 (radians, y down so positive turns
// clockwise on screen), width w, round caps.
Shape Arc(float cx, float cy, float r, float a0, float a1, float w);

Shape Union(const Shape& a, const Shape& b);
Shape Union(const std::vector<Shape>& parts);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Grown(const Shape& s, float d);  // d > 0 grows, d < 0 shrinks
Shape Moved(const Shape& s, float dx, float dy);
Shape Turned(const Shape& s, float cx, float cy, float angle);
Shape MirroredX(const Shape& s, float axisX);
Shape MirroredY(const Shape& s, float axisY);
// The same shape sampled once on a grid of `step` pixels over its box grown
// by `margin`, then read back bilinearly: much quicker for shapes made of
// many parts. Outside that grid the original distance is used.
Shape Baked(const Shape& s, float step = 0.5f, float margin = 16.0f);
// Adds a wobble of amplitude `amp` pixels to the distance (lumpy edges).
Shape Wobbled(const Shape& s, float amp, float freq, uint32_t seed);

// --- Noise and random numbers ----------------------------------------------

// Deterministic value noise in [0, 1] on a lattice of cell size 1.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of `octaves` value-noise layers, in [0, 1].
float FractalNoise(float x, float y, int octaves, uint32_t seed);
// A hash of a pixel position in [0, 1).
float HashNoise(int x, int y, uint32_t seed);
uint32_t HashText(const std::string& text);

// The generator's own random source (splitmix64).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint32_t Next();
  float Uniform(float lo, float hi);  // in [lo, hi)
  int Int(int lo, int hi);            // in [lo, hi]

 private:
  uint64_t state_;
};

// --- Canvas -----------------------------------------------------------------

// An RGB float picture drawn at `ss` samples per output pixel each way.
class Canvas {
 public:
  Canvas(int width, int height, int ss);

  int width() const { return width_; }
  int height() const { return height_; }
  int ss() const { return ss_; }

  void Clear(Rgb c);
  // Blends colour c with opacity a into every sample inside s.
  void Fill(const Shape& s, Rgb c, float a = 1.0f);
  // As Fill, with the colour taken per sample.
  void FillFn(const Shape& s, const std::function<Rgb(float, float)>& colour, float a = 1.0f);
  // A band of width w centred on the shape's edge.
  void Stroke(const Shape& s, float w, Rgb c, float a = 1.0f);
  // Calls f(x, y, rgb) for every sample in the box; rgb points at 3 floats.
  void ForEach(Box box, const std::function<void(float, float, float*)>& f);
  // Blends colour c by the coverage of an 8-bit bitmap whose pixels are
  // samples of this canvas, with the bitmap's (0, 0) at sample (sx, sy).
  void Blit(const std::vector<unsigned char>& cover, int bw, int bh, int sx, int sy, Rgb c,
            float a = 1.0f);

  // As Blit, with the colour taken per sample (output-pixel coordinates).
  void BlitFn(const std::vector<unsigned char>& cover, int bw, int bh, int sx, int sy,
              const std::function<Rgb(float, float)>& colour);

  // Replaces the samples inside `box` by the samples of `src` (same samples
  // per pixel) stretched over the box, nearest sample: a finished drawing
  // shrunk or grown into part of this canvas.
  void PasteScaled(const Canvas& src, Box box);

  // Box-filters the samples down to width x height x 3 floats.
  std::vector<float> Downsample() const;

 private:
  int width_, height_, ss_;
  std::vector<float> px_;  // (width*ss) x (height*ss) x 3
};

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
