// The HUD's pictures: the compass disc, the thermometer glass, one bar of
// the living-cell graph and the level-complete banner.
#include <algorithm>

#include "art_kit.h"

namespace {

void DrawCompass(Picture& p) {
  const float c = 64, r = 60;
  Ink(p, Circle(c, c, r - 2), Hex(0x26265A), 4);
  p.colour.Fill(Circle(c, c, r - 8), Hex(0x1E1E48));
  p.colour.Fill(Ring(c, c, r - 11, 128 * 0.06f), pal::kWhite);
  // Four short spikes at the cardinal points and a hub.
  for (int i = 0; i < 4; ++i) {
    const float a = kPi / 2 * i;
    const float ca = std::cos(a), sa = std::sin(a);
    const Shape spike = Polygon({c + ca * 42, c + sa * 42, c - sa * 7 + ca * 14, c + ca * 7 + sa * 14,
                                 c + sa * 7 + ca * 14, c - ca * 7 + sa * 14});
    p.colour.Fill(spike, pal::kWhite);
  }
  p.colour.Fill(Circle(c, c, 9), pal::kWhite);
  p.colour.Fill(Circle(c, c, 4), pal::kNavy);
  // Corner marks on the rim, in the colours of the game's arrows there:
  // hospital, home and pharmacy dots, and a white star for the shield (its
  // arrow is white; a gold dot read as the home arrow's yellow).
  const Rgb dots[3] = {pal::kHealth, pal::kAttitude, pal::kAmmo};
  const float ang[4] = {-3 * kPi / 4, -kPi / 4, kPi / 4, 3 * kPi / 4};
  for (int i = 0; i < 4; ++i) {
    const float x = c + std::cos(ang[i]) * (r - 11), y = c + std::sin(ang[i]) * (r - 11);
    if (i == 3) {
      const Shape star = Star(x, y, 10.5f, 4.8f, 5, 0);
      p.colour.Fill(Grown(star, 2), pal::kNavy);
      p.colour.Fill(star, pal::kWhite);
      continue;
    }
    p.colour.Fill(Circle(x, y, 8.5f), pal::kNavy);
    p.colour.Fill(Circle(x, y, 6.5f), dots[i]);
    p.colour.Fill(Circle(x - 2, y - 2, 2), pal::kWhite, 0.8f);
  }
  p.colour.Fill(Intersect(Circle(c, c, r - 16), Ellipse(c - 16, c - 24, 26, 12)), pal::kWhite, 0.18f);
}

// The game draws each meter's bar and bulb in its hue at alpha 0.3 and then
// this picture additively at half strength over them. Only light can be
// added, so the tube and the bulb stay pure black inside (the bar's hue
// shows through as it is) and the glass is a bright white outline with tick
// marks: a full, a half and an empty tube then differ only by their hue.
void DrawThermometer(Picture& p) {
  p.dither = 0;
  p.insideLevel = 0.5f;
  const Rgb glass = pal::kWhite;
  // The inside: channel x 9-21, y 12-100 (the glass starts 2 px above), and
  // the bulb around (15.5, 110.5), radius 11.5.
  const Shape inside = Union(RoundRect(9, 10, 22, 104, 6.5f), Circle(15.5f, 110.5f, 11.5f));
  const Shape outer = Grown(inside, 2);
  p.colour.Fill(Subtract(outer, inside), glass);
  p.mask->Fill(outer, pal::kWhite);
  // Tick marks every 11 px on the right, longer at every second one.
  for (int k = 0; k <= 8; ++k) {
    const float y = 12 + 11.0f * k;
    const Shape tick = RoundRect(24, y, k % 2 == 0 ? 30 : 28, y + 2, 0);
    p.colour.Fill(tick, glass);
    p.mask->Fill(tick, pal::kWhite);
  }
}

void DrawGraphBar(Picture& p) {
  p.dither = 0;
  p.colour.ForEach(Box{0, 0, 16, 64}, [](float, float y, float* px) {
    const float v = y < 5 ? 1.0f : 0.8f - 0.45f * (y - 5) / 59.0f;
    px[0] = px[1] = px[2] = v;
  });
}

void DrawComplete(Picture& p) {
  p.dither = 0;
  // Capitals about 84 px tall (DejaVu caps are 0.73 em), narrowed to fit.
  DrawWords(p, U"COMPLETE", 256, 64, 84 / 0.73f, 470, pal::kWhite, 3, Grey(0.5f), false, true);
}

}  // namespace

void AddHudPictures(JobList& jobs) {
  jobs.push_back({"compass1", 128, 128, AlphaSource::kMask, DrawCompass});
  jobs.push_back({"thermometer", 32, 128, AlphaSource::kMask, DrawThermometer});
  jobs.push_back({"hud_graph", 16, 64, AlphaSource::kRed, DrawGraphBar});
  jobs.push_back({"text_complete", 512, 128, AlphaSource::kRed, DrawComplete});
}
