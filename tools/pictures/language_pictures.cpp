// Pictures that depend on the shipped languages: each language's flag, the
// placeholder flag, and the word pictures of every language but English.
#include <algorithm>
#include <cstring>

#include "art_kit.h"

namespace {

// The flag occupies 64 x 42 (3:2) in the middle of the 64 x 64 picture.
const float kX0 = 0, kX1 = 64, kY0 = 11, kY1 = 53;
const float kFw = kX1 - kX0, kFh = kY1 - kY0;

Shape Rect(float x0, float y0, float x1, float y1) { return RoundRect(x0, y0, x1, y1, 0); }

void HorizontalStripes(Canvas& c, const std::vector<Rgb>& colours, const std::vector<float>& weights) {
  float total = 0;
  for (float w : weights) total += w;
  float y = kY0;
  for (size_t i = 0; i < colours.size(); ++i) {
    const float h = kFh * weights[i] / total;
    c.Fill(Rect(kX0, y, kX1, y + h + (i + 1 == colours.size() ? 0.0f : 0.01f)), colours[i]);
    y += h;
  }
}

void VerticalThirds(Canvas& c, Rgb a, Rgb b, Rgb d) {
  c.Fill(Rect(kX0, kY0, kX0 + kFw / 3, kY1), a);
  c.Fill(Rect(kX0 + kFw / 3, kY0, kX0 + 2 * kFw / 3, kY1), b);
  c.Fill(Rect(kX0 + 2 * kFw / 3, kY0, kX1, kY1), d);
}

void UnionFlag(Canvas& c) {
  const Rgb blue = Hex(0x012169), red = Hex(0xC8102E), white = pal::kWhite;
  const Shape field = Rect(kX0, kY0, kX1, kY1);
  c.Fill(field, blue);
  const float h = kFh;
  // The white and red diagonal crosses, clipped to the flag.
  const Shape diagWhite = Union(Capsule(kX0, kY0, kX1, kY1, h / 10), Capsule(kX0, kY1, kX1, kY0, h / 10));
  const Shape diagRed = Union(Capsule(kX0, kY0, kX1, kY1, h / 30), Capsule(kX0, kY1, kX1, kY0, h / 30));
  c.Fill(Intersect(diagWhite, field), white);
  c.Fill(Intersect(diagRed, field), red);
  // The upright cross: white, then red.
  const float cx = (kX0 + kX1) / 2, cy = (kY0 + kY1) / 2;
  c.Fill(Union(Rect(cx - h / 6, kY0, cx + h / 6, kY1), Rect(kX0, cy - h / 6, kX1, cy + h / 6)), white);
  c.Fill(Union(Rect(cx - h / 10, kY0, cx + h / 10, kY1), Rect(kX0, cy - h / 10, kX1, cy + h / 10)), red);
}

void GreekFlag(Canvas& c) {
  const Rgb blue = Hex(0x0D5EAF), white = pal::kWhite;
  std::vector<Rgb> colours;
  for (int i = 0; i < 9; ++i) colours.push_back(i % 2 == 0 ? blue : white);
  HorizontalStripes(c, colours, std::vector<float>(9, 1.0f));
  const float s = kFh * 5 / 9;  // the canton is five stripes tall and square
  c.Fill(Rect(kX0, kY0, kX0 + s, kY0 + s), blue);
  const float bar = kFh / 9;
  c.Fill(Rect(kX0 + s / 2 - bar / 2, kY0, kX0 + s / 2 + bar / 2, kY0 + s), white);
  c.Fill(Rect(kX0, kY0 + s / 2 - bar / 2, kX0 + s, kY0 + s / 2 + bar / 2), white);
}

// Paints `name`'s flag; false when the design is unknown.
bool PaintFlag(Canvas& c, const std::string& name) {
  if (name == "English") UnionFlag(c);
  else if (name == "Dutch") HorizontalStripes(c, {Hex(0xAE1C28), pal::kWhite, Hex(0x21468B)}, {1, 1, 1});
  else if (name == "French") VerticalThirds(c, Hex(0x0055A4), pal::kWhite, Hex(0xEF4135));
  else if (name == "German") HorizontalStripes(c, {pal::kBlack, Hex(0xDD0000), Hex(0xFFCE00)}, {1, 1, 1});
  else if (name == "Greek") GreekFlag(c);
  else if (name == "Italian") VerticalThirds(c, Hex(0x009246), pal::kWhite, Hex(0xCE2B37));
  else if (name == "Japanese") {
    c.Fill(Rect(kX0, kY0, kX1, kY1), pal::kWhite);
    c.Fill(Circle((kX0 + kX1) / 2, (kY0 + kY1) / 2, kFh * 0.3f), Hex(0xBC002D));
  } else if (name == "Russian") HorizontalStripes(c, {pal::kWhite, Hex(0x0039A6), Hex(0xD52B1E)}, {1, 1, 1});
  else if (name == "Spanish") HorizontalStripes(c, {Hex(0xAA151B), Hex(0xF1BF00), Hex(0xAA151B)}, {1, 2, 1});
  else return false;
  return true;
}

void DrawFlag(Picture& p, const std::string& name) {
  p.dither = 0;
  if (!PaintFlag(p.colour, name)) {
    // A language without a known design gets a plain white flag with its
    // initial, so that the button still tells the languages apart.
    p.colour.Fill(Rect(kX0, kY0, kX1, kY1), Hex(0xE8ECF4));
    std::u32string initial(1, static_cast<char32_t>(name.empty() ? '?' : name[0]));
    DrawWords(p, initial, 32, 32, 30, 40, pal::kNavy, 0, pal::kNavy);
  }
  // A 1-px light-grey border, so dark stripes still read on black.
  const Shape outer = Rect(kX0, kY0, kX1, kY1);
  p.colour.Fill(Subtract(outer, Rect(kX0 + 1, kY0 + 1, kX1 - 1, kY1 - 1)), Hex(0xC8C8C8));
}

void DrawBlankFlag(Picture& p) {
  const Rgb grey = Hex(0x9A9A9A);
  p.colour.Fill(Capsule(14, 10, 14, 58, 2), grey);
  p.colour.Fill(Circle(14, 8, 3), grey);
  std::vector<float> xy;
  for (int i = 0; i <= 16; ++i) {
    const float t = i / 16.0f;
    xy.push_back(15 + 38 * t);
    xy.push_back(14 + 3 * std::sin(t * 2 * kPi));
  }
  for (int i = 16; i >= 0; --i) {
    const float t = i / 16.0f;
    xy.push_back(15 + 38 * t);
    xy.push_back(38 + 3 * std::sin(t * 2 * kPi));
  }
  const Shape flag = Polygon(xy);
  p.colour.Fill(Subtract(flag, Grown(flag, -2.5f)), grey);
}

}  // namespace

void AddLanguagePictures(JobList& jobs, const std::vector<LanguageWords>& languages) {
  jobs.push_back({"blsnk_flag", 64, 64, AlphaSource::kOpaque, DrawBlankFlag});
  for (const LanguageWords& lang : languages) {
    const std::string name = lang.name;
    jobs.push_back({name + "_flag", 64, 64, AlphaSource::kOpaque, [name](Picture& p) { DrawFlag(p, name); }});
    if (name == "English") continue;  // the plain pictures are the English ones
    const std::u32string play = lang.play, youWin = lang.youWin, thanks = lang.thanks;
    jobs.push_back({name + "_button_big_play", 512, 256, AlphaSource::kMask,
                    [play](Picture& p) { DrawBigPlay(p, play); }});
    jobs.push_back({name + "_button_you_win", 512, 256, AlphaSource::kMask,
                    [youWin](Picture& p) { DrawYouWin(p, youWin); }});
    jobs.push_back({name + "_button_donation", 128, 128, AlphaSource::kRed,
                    [thanks](Picture& p) { DrawDonation(p, thanks); }});
  }
}
