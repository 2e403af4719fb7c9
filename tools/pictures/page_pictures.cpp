// Pictures of the overlay pages: the registered mark, the makers' emblem,
// the keyboard diagram and the help pictures.
#include <algorithm>

#include "art_kit.h"

namespace {

void DrawCircleR(Picture& p) {
  p.colour.Fill(Ring(16, 16, 12.5f, 2.6f), pal::kWhite);
  DrawWords(p, U"R", 16.3f, 16, 17, 14, pal::kWhite, 0, pal::kWhite);
}

void DrawQorLogo(Picture& p) {
  const float c = 32;
  Ink(p, Ring(c, c, 25, 6), pal::kKipOrange, 2);
  // Rays between the sun and the ring.
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4 + kPi / 8;
    const float ca = std::cos(a), sa = std::sin(a);
    Ink(p, Polygon({c + ca * 20, c + sa * 20, c + ca * 14 - sa * 3.5f, c + sa * 14 + ca * 3.5f,
                    c + ca * 14 + sa * 3.5f, c + sa * 14 - ca * 3.5f}),
        pal::kFeverYellow, 1.5f);
  }
  Ink(p, Circle(c, c, 13), pal::kFeverYellow, 2);
  ShadeLowerRight(p.colour, Circle(c, c, 12), Hex(0xFFB020), 3);
  p.colour.Fill(Ellipse(c - 4.5f, c - 3, 1.6f, 2.2f), pal::kNavy);
  p.colour.Fill(Ellipse(c + 4.5f, c - 3, 1.6f, 2.2f), pal::kNavy);
  p.colour.Fill(Arc(c, c + 1, 6, 0.5f, kPi - 0.5f, 1.8f), pal::kNavy);
  Gloss(p.colour, c - 6, c - 8, 3, 1.6f, 0.7f);
}

// One key cap: white face, grey bevel at the bottom, navy outline and label.
void Key(Picture& p, float x0, float y0, float w, float h, const std::u32string& label, bool dim) {
  const Shape cap = RoundRect(x0, y0, x0 + w, y0 + h, 4);
  Ink(p, cap, dim ? Hex(0x9AA0B5) : Hex(0xB8BCCB), 2);
  const Rgb face = dim ? Hex(0xC8CCD8) : pal::kWhite;
  p.colour.Fill(RoundRect(x0 + 2, y0 + 1.5f, x0 + w - 2, y0 + h - 4.5f, 3), face);
  const float size = label.size() > 1 ? 9.5f : 13.0f;
  DrawWords(p, label, x0 + w * 0.5f, y0 + (h - 4) * 0.5f + 0.5f, size, w - 4,
            dim ? Hex(0x4A4A6A) : pal::kNavy, 0, pal::kNavy);
}

// The keyboard diagram of the first help page, drawn at 200 x 200 over
// (262-462, 175-375). The game prints "Player 2" and "Player 1" along its
// top edge at x 296 and 424 and the row labels (Move, Stop, Fire, Switch
// Weapon, Adjust Camera) centred at x 360 with their tops at y 205, 235,
// 260, 302 and 344; its next button sits at (440, 340), up to 80 px wide
// when hovered. So: player 2's keys in the left column (x < 23 %), player
// 1's in the right one (x > 74 %), each row's keys level with its label;
// player 1's switch key sits just above its row, out of the next button's
// reach, and the camera keys, which both players share, stand once, as an
// inverted T at the left of their label.
void DrawKeyControls(Picture& p) {
  const float kw = 17, kh = 20, gap = 2;
  // Row tops (from the picture's top) line up with the printed labels.
  const float rows[5] = {256 * 0.15f, 256 * 0.30f, 256 * 0.42f, 256 * 0.63f, 256 * 0.84f};
  const float centres[2] = {32, 220};  // player 2 at the left, player 1 at the right
  const std::u32string move[2][3] = {{U"A", U"W", U"D"}, {U"\u2190", U"\u2191", U"\u2192"}};
  const std::u32string stop[2] = {U"S", U"\u2193"};
  const std::u32string fire[2] = {U"Tab", U"Space"};
  for (int side = 0; side < 2; ++side) {
    const float cx = centres[side];
    for (int k = 0; k < 3; ++k) {
      Key(p, cx - kw * 1.5f - gap + k * (kw + gap), rows[0], kw, kh, move[side][k], false);
    }
    Key(p, cx - kw * 0.5f, rows[1], kw, kh, stop[side], false);
    const float wide = side == 0 ? 34 : 52;
    Key(p, cx - wide * 0.5f, rows[2], wide, kh, fire[side], false);
  }
  Key(p, centres[0] - kw * 0.5f, rows[3], kw, kh, U"Q", false);
  Key(p, 200, rows[3] - 9, kw, kh - 2, U"/", false);
  // The camera keys as an inverted T: J K L in the row, I above K.
  const std::u32string camera[3] = {U"J", U"K", U"L"};
  const float cw = 14, cg = 1.5f, cx0 = 4;
  for (int k = 0; k < 3; ++k) {
    Key(p, cx0 + k * (cw + cg), rows[4], cw, kh, camera[k], false);
  }
  Key(p, cx0 + cw + cg, rows[4] - kh - 1, cw, kh, U"I", false);
}

// A small thermometer in a meter's colour with its icon under it, about
// 24 px wide.
void MiniThermometer(Picture& p, float cx, Rgb colour, int icon) {
  const Shape glass = Union(RoundRect(cx - 6, 8, cx + 6, 74, 6), Circle(cx, 76, 10));
  Ink(p, glass, Hex(0xE6F4FF), 3);
  p.colour.Fill(Union(RoundRect(cx - 3, 30, cx + 3, 76, 3), Circle(cx, 76, 6.5f)), colour);
  p.colour.Fill(Capsule(cx - 3, 16, cx - 3, 64, 1.1f), pal::kWhite, 0.7f);
  const float iy = 108;
  switch (icon) {
    case 0: {
      Ink(p, RoundRect(cx - 12, iy - 12, cx + 12, iy + 12, 5), colour, 2.5f);
      p.colour.Fill(Union(RoundRect(cx - 3, iy - 9, cx + 3, iy + 9, 1),
                          RoundRect(cx - 9, iy - 3, cx + 9, iy + 3, 1)),
                    pal::kWhite);
      break;
    }
    case 1: {
      const Shape pill = Capsule(cx - 7, iy + 7, cx + 7, iy - 7, 7);
      Ink(p, pill, pal::kWhite, 2.5f);
      p.colour.Fill(Intersect(Grown(pill, -1.25f), Turned(RoundRect(cx, -100, cx + 100, 300, 0), cx, iy, -kPi / 4)),
                    colour);
      break;
    }
    default: {
      Ink(p, RoundRect(cx - 9, iy - 2, cx + 9, iy + 13, 2), pal::kWhite, 2.5f);
      Ink(p, Polygon({cx, iy - 14, cx + 13, iy, cx - 13, iy}), colour, 2.5f);
      p.colour.Fill(Heart(cx, iy + 6, 8), pal::kHealth);
      break;
    }
  }
}

// Help layout 2 draws this at 100 x 100 over (230-330, 150-250) and starts
// its text at x 300, so the three thermometers keep to the left 68 %.
void DrawHelpHealth(Picture& p) {
  MiniThermometer(p, 16, pal::kHealth, 0);
  MiniThermometer(p, 44, pal::kAmmo, 1);
  MiniThermometer(p, 72, pal::kAttitude, 2);
}

// A mini boss: a coloured blob with a face, for the monsters help page.
void MiniBoss(Picture& p, float cx, float cy, Rgb colour, Rgb dark, int mood) {
  const Shape blob = Union(Circle(cx, cy - 4, 24), RoundRect(cx - 26, cy, cx + 26, cy + 24, 10));
  Ink(p, blob, colour, 3);
  ShadeLowerRight(p.colour, Grown(blob, -1.5f), dark, 5);
  Gloss(p.colour, cx - 12, cy - 16, 5, 2.6f, 0.7f);
  Eye(p, cx - 9, cy - 2, 7, 8, 0.2f, 0.2f, 2);
  Eye(p, cx + 9, cy - 2, 7, 8, 0.2f, 0.2f, 2);
  switch (mood) {
    case 0: p.colour.Fill(Intersect(Ellipse(cx, cy + 10, 10, 7), RoundRect(0, cy + 10, 256, 200, 0)), pal::kNavy); break;
    case 1: p.colour.Fill(Circle(cx, cy + 7, 4.5f), Hex(0xFF4A4A)); break;
    case 2: p.colour.Fill(Polyline({cx - 10, cy + 14, cx - 5, cy + 11, cx, cy + 14, cx + 5, cy + 11, cx + 10, cy + 14}, 1.8f), pal::kNavy); break;
    default: p.colour.Fill(Arc(cx, cy + 6, 9, 0.4f, kPi - 0.4f, 3), pal::kNavy); break;
  }
}

// Help layout 3 draws this at 200 x 100 over (330-530, 190-290), under the
// end of its page text: the faces keep to the lower 45 %.
void DrawHelpMonsters(Picture& p) {
  MiniBoss(p, 38, 98, pal::kPoxCoral, pal::kPoxRaspberry, 0);
  MiniBoss(p, 98, 96, pal::kColdBlue, Hex(0x2E9AD6), 1);
  MiniBoss(p, 158, 98, pal::kBarfLime, pal::kBarfGreen, 2);
  MiniBoss(p, 218, 96, pal::kFeverOrange, Hex(0xD9540A), 3);
}

void DrawHelpSetback(Picture& p) {
  Rng rng(p.seed);
  p.insideLevel = 0.5f;
  // The zap wall between two posts, at middle brightness.
  const Rgb zap = Hex(0x7FB8E6);
  for (int b = 0; b < 3; ++b) {
    std::vector<float> xy;
    for (float x = 36; x <= 164; x += rng.Uniform(8, 13)) {
      xy.push_back(x);
      xy.push_back(86 + b * 8 - 8 + rng.Uniform(-9, 9));
    }
    xy.push_back(164);
    xy.push_back(86);
    const Shape bolt = Polyline(xy, 1.6f);
    GlowAround(p.colour, bolt, 5, Scale(zap, 0.6f), 0.6f);
    p.colour.Fill(bolt, Hex(0xC8E4FF));
    if (p.mask) {
      MaxFill(*p.mask, Grown(bolt, 4), 0.6f);
      MaxFill(*p.mask, bolt, 1.0f);
    }
  }
  Ink(p, RoundRect(24, 52, 36, 122, 4), Hex(0xD0D4E0), 3);
  Ink(p, RoundRect(164, 52, 176, 122, 4), Hex(0xD0D4E0), 3);
  // A star burst where the rider bounced off, and the rider tumbling away.
  Ink(p, Star(186, 80, 16, 7, 8, 0.2f), pal::kGold, 2.5f);
  const float rx = 222, ry = 74;
  Ink(p, Turned(Capsule(rx - 14, ry + 22, rx + 14, ry + 22, 4), rx, ry, 0.5f), pal::kKipOrange, 2.5f);
  Ink(p, Turned(Capsule(rx, ry + 4, rx, ry + 16, 8), rx, ry, 0.5f), pal::kKipOrange, 2.5f);
  Ink(p, Circle(rx - 4, ry - 8, 8), Hex(0xFFCFA3), 2.5f);
  Ink(p, Intersect(Circle(rx - 4, ry - 9, 9), Turned(RoundRect(rx - 20, ry - 30, rx + 20, ry - 9, 0), rx - 4, ry - 9, 0.5f)),
      pal::kKipBlue, 2.5f);
  p.colour.Fill(Arc(rx - 4, ry - 8, 4, 0.4f, 2.4f, 1.5f), pal::kNavy);
  for (int i = 0; i < 3; ++i) {
    Ink(p, Star(200 + i * 16, 52 + (i % 2) * 8, 5, 2.2f, 5, 0), pal::kGoldLight, 1.5f);
  }
}

// Help layout 5 draws this at 100 x 100 over (350-450, 206-306) and prints
// its page text from y 140 down over the picture's box: the bubble keeps to
// the lower 60 %.
void DrawHelpWeapon(Picture& p) {
  const float c = 64, cy = 88, r = 36, k = r / 44.0f;
  p.insideLevel = 0.4f;
  // The bubble: a see-through body with a bright rim.
  p.colour.Fill(Circle(c, cy, r + 2), Hex(0x9FD8FF));
  p.colour.Fill(Circle(c, cy, r - 3), Hex(0x3A5A9A));
  p.mask->Fill(Circle(c, cy, r + 2), Grey(0.45f));
  p.mask->Fill(Ring(c, cy, r, 4), pal::kWhite);
  // A sword inside, pointing up.
  const Shape blade = Union(RoundRect(c - 6 * k, cy - 32 * k, c + 6 * k, cy + 14 * k, 2), Circle(c, cy - 32 * k, 6 * k));
  Ink(p, blade, Hex(0xE8F0FF), 2.5f);
  p.colour.Fill(Capsule(c - 2 * k, cy - 30 * k, c - 2 * k, cy + 12 * k, 1), pal::kWhite);
  Ink(p, RoundRect(c - 18 * k, cy + 14 * k, c + 18 * k, cy + 20 * k, 3), pal::kGold, 2.5f);
  Ink(p, RoundRect(c - 4 * k, cy + 20 * k, c + 4 * k, cy + 33 * k, 2), pal::kKipOrange, 2.5f);
  Ink(p, Circle(c, cy + 34 * k, 4.5f), pal::kGold, 2.5f);
  p.colour.Fill(Turned(Ellipse(c - 18, cy + 18, 7, 3.5f), c - 18, cy + 18, 0.7f), pal::kWhite, 0.8f);
  p.mask->Fill(Turned(Ellipse(c - 18, cy + 18, 7, 3.5f), c - 18, cy + 18, 0.7f), pal::kWhite);
  // Three sparks beside the bubble.
  Ink(p, Star(18, 112, 10, 3.6f, 4, 0), pal::kGoldLight, 2);
  Ink(p, Star(110, 110, 11, 4, 4, 0), pal::kWhite, 2);
  Ink(p, Star(112, 70, 7, 2.6f, 4, 0), pal::kGoldLight, 2);
}

void DrawHelpCustom(Picture& p) {
  Ink(p, RoundRect(3, 3, 125, 61, 12), Hex(0x2A2A5E), 3);
  // Kip as a picture and as its mask.
  Picture kip(256, 256, AlphaSource::kMask, 1, 1);
  DrawKipRider(kip);
  const std::vector<float> colour = kip.colour.Downsample();
  const std::vector<float> mask = kip.mask->Downsample();
  p.colour.Fill(RoundRect(10, 9, 56, 55, 5), Hex(0x101024));
  PastePicture(p.colour, colour, 256, 256, &mask, Box{11, 10, 55, 54}, false);
  p.colour.Fill(RoundRect(72, 9, 118, 55, 5), pal::kBlack);
  PastePicture(p.colour, colour, 256, 256, &mask, Box{73, 10, 117, 54}, true);
  p.colour.Fill(Union(Capsule(58, 32, 64, 32, 2.5f), Polygon({62, 25, 70, 32, 62, 39})), pal::kGold);
}

}  // namespace

void AddPagePictures(JobList& jobs) {
  const AlphaSource M = AlphaSource::kMask;
  jobs.push_back({"circle_r", 32, 32, AlphaSource::kRed, DrawCircleR});
  jobs.push_back({"qor_logo", 64, 64, M, DrawQorLogo});
  jobs.push_back({"key_controls", 256, 256, M, DrawKeyControls});
  jobs.push_back({"help_health", 128, 128, M, DrawHelpHealth});
  jobs.push_back({"help_monsters", 256, 128, M, DrawHelpMonsters});
  jobs.push_back({"help_setback", 256, 128, M, DrawHelpSetback});
  jobs.push_back({"help_weapon", 128, 128, M, DrawHelpWeapon});
  jobs.push_back({"help_custom", 128, 64, AlphaSource::kOpaque, DrawHelpCustom});
}
