// The menu buttons. Icon buttons carry their coverage in red (35 % body,
// 100 % rim and symbol, no words); the difficulty badges and the two big
// banners are colour pictures with masks. The banners and the donation heart
// carry words and are also made per language.
#include <algorithm>

#include "art_kit.h"

namespace {

const float kBody = 0.35f;
const Rgb kOn = Grey(1.0f);

// Round buttons are painted on a 128-px square and then shrunk to 76 % of
// it, centred: the icon and the hover glow (button_blank, drawn over a
// hovered button in its 1.25-times square) then reach no further than 36 %
// of the square's width from its centre, which keeps them clear of the
// texts that the screens and pages print right beside their buttons.
const float kIconScale = 0.76f;

void PaintShrunk(Picture& p, const std::function<void(Picture&)>& paint) {
  Picture full(p.width(), p.height(), p.alpha, p.colour.ss(), p.seed);
  paint(full);
  const float w = p.width() * kIconScale, h = p.height() * kIconScale;
  const float x0 = (p.width() - w) * 0.5f, y0 = (p.height() - h) * 0.5f;
  p.colour.PasteScaled(full.colour, Box{x0, y0, x0 + w, y0 + h});
}

std::function<void(Picture&)> Shrunk(void (*paint)(Picture&)) {
  return [paint](Picture& p) { PaintShrunk(p, paint); };
}

void DiscBase(Canvas& c) {
  c.Fill(Circle(64, 64, 60), Grey(kBody));
  c.Fill(Ring(64, 64, 57.5f, 5), kOn);
}

// Cuts a gap back to the body level (so touching symbols stay apart).
void Gap(Canvas& c, const Shape& s) { c.Fill(s, Grey(kBody)); }

Shape Rounded(const Shape& s, float r) { return Grown(Grown(s, -r), r); }

// The hover glow, also the "off" check bubble and the new and continue
// buttons. Its ring lies just outside the shrunk round buttons' rims, at
// 37-40 % of the square's width from the centre: hovered, that stays clear
// of the label printed under the donation heart and of the help pages'
// footer over the back button, and runs outside the ends of the labels
// printed across the difficulty badges.
void BlankRing(Canvas& c) {
  const float m = 64;
  c.ForEach(Box{0, 0, 128, 128}, [&](float x, float y, float* px) {
    const float r = std::sqrt((x - m) * (x - m) + (y - m) * (y - m)) / 128.0f;  // of the width
    float v;
    if (r > 0.399f) return;
    if (r >= 0.372f) v = 1.0f;
    else if (r >= 0.33f) v = 0.10f + 0.55f * std::pow((r - 0.33f) / 0.042f, 2.0f);
    else v = 0.08f + 0.02f * (r / 0.33f);
    px[0] = px[1] = px[2] = v;
  });
  c.Fill(Arc(m, m, 128 * 0.30f, -2.55f, -1.75f, 4), kOn);
}

void Figure(Canvas& c, float cx, float cy, float k) {
  // A round head and shoulders; (cx, cy) is the head's centre.
  const Shape shoulders = Intersect(Ellipse(cx, cy + 50 * k, 34 * k, 30 * k), RoundRect(0, 0, 128, cy + 50 * k, 0));
  c.Fill(shoulders, kOn);
  Gap(c, Circle(cx, cy, 21 * k));
  c.Fill(Circle(cx, cy, 16 * k), kOn);
}

void DrawQuit(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  c.Fill(Subtract(RoundRect(30, 28, 74, 102, 4), RoundRect(36, 34, 68, 102, 2)), kOn);  // frame
  c.Fill(Polygon({36, 34, 56, 42, 56, 106, 36, 100}), kOn);                                 // open door
  Gap(c, Circle(50, 72, 3));
  Gap(c, Grown(Union(Capsule(62, 66, 90, 66, 6), Polygon({86, 46, 108, 66, 86, 86})), 4));
  c.Fill(Union(Capsule(62, 66, 90, 66, 6), Rounded(Polygon({86, 46, 108, 66, 86, 86}), 2)), kOn);
}

void DrawThanks(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  const Shape star = Rounded(Star(60, 62, 42, 19, 5, 0), 3);
  c.Fill(star, kOn);
  Gap(c, Ellipse(52, 58, 3.5f, 4.5f));
  Gap(c, Ellipse(68, 58, 3.5f, 4.5f));
  Gap(c, Arc(60, 64, 10, 0.5f, kPi - 0.5f, 3.5f));
  Gap(c, Grown(Heart(88, 88, 30), 4));
  c.Fill(Heart(88, 88, 30), kOn);
}

void DrawKite(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  const Shape kite = Polygon({66, 14, 98, 46, 60, 90, 30, 44});
  c.Fill(kite, Grey(0.6f));
  c.Fill(Subtract(kite, Grown(kite, -5)), kOn);
  c.Fill(Capsule(30, 44, 98, 46, 2), kOn);
  c.Fill(Capsule(66, 14, 60, 90, 2), kOn);
  // The tail curling down-left with two bow ties.
  std::vector<float> tail;
  for (int i = 0; i <= 20; ++i) {
    const float t = i / 20.0f;
    tail.push_back(60 - 40 * t + 10 * std::sin(t * kPi));
    tail.push_back(90 + 22 * t + 6 * std::sin(t * 2 * kPi));
  }
  c.Fill(Polyline(tail, 1.8f), kOn);
  for (int b = 0; b < 2; ++b) {
    const size_t at = 2 * (b == 0 ? 7 : 15);
    const float x = tail[at], y = tail[at + 1];
    c.Fill(Polygon({x, y, x - 7, y - 6, x - 7, y + 6}), kOn);
    c.Fill(Polygon({x, y, x + 7, y - 6, x + 7, y + 6}), kOn);
  }
}

void DrawOptions(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  std::vector<Shape> parts{Circle(64, 64, 30)};
  for (int i = 0; i < 8; ++i) parts.push_back(Turned(RoundRect(56, 16, 72, 40, 3), 64, 64, i * kPi / 4));
  c.Fill(Subtract(Union(parts), Circle(64, 64, 13)), kOn);
}

void DrawHelp(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  c.Fill(Ring(64, 64, 42, 6), kOn);
  DrawWords(p, U"?", 64, 64, 72, 60, kOn, 0, kOn);
}

void DrawFortune(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  const Shape bubble = Union(Ellipse(66, 56, 42, 32), Polygon({42, 78, 60, 86, 32, 104}));
  c.Fill(Subtract(bubble, Grown(bubble, -6)), kOn);
  c.Fill(Heart(66, 57, 34), kOn);
}

void DrawScores(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  c.Fill(Ring(36, 46, 11, 6), kOn);
  c.Fill(Ring(92, 46, 11, 6), kOn);
  const Shape bowl = Intersect(Circle(64, 30, 40), RoundRect(30, 28, 98, 100, 0));
  c.Fill(bowl, kOn);
  c.Fill(RoundRect(58, 66, 70, 90, 2), kOn);
  c.Fill(RoundRect(42, 88, 86, 100, 4), kOn);
  Gap(c, Star(64, 44, 12, 5, 5, 0));
}

void DrawOnePlayer(Picture& p) {
  DiscBase(p.colour);
  Figure(p.colour, 64, 46, 1.0f);
}

void DrawTwoPlayers(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  Figure(c, 80, 44, 0.82f);
  // Clear room around the front figure, then draw it. The cuts stay inside
  // the disc: cut outside it, they left a body-grey corner beyond the rim.
  const Shape disc = Circle(64, 64, 57.5f);
  Gap(c, Intersect(disc, Grown(Union(Circle(50, 50, 16),
                                     Intersect(Ellipse(50, 100, 34, 30), RoundRect(0, 0, 128, 100, 0))),
                               4)));
  Figure(c, 50, 50, 1.0f);
  Gap(c, Intersect(disc, RoundRect(0, 100, 128, 128, 0)));
  c.Fill(Ring(64, 64, 57.5f, 5), kOn);
}

void DrawBack(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  c.Fill(Union({Capsule(38, 84, 70, 84, 7), Arc(70, 62, 22, -kPi / 2, kPi / 2, 14), Capsule(70, 40, 44, 40, 7)}), kOn);
  c.Fill(Rounded(Polygon({48, 18, 20, 40, 48, 62}), 2), kOn);
}

void DrawPlay(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  c.Fill(Ring(64, 64, 44, 6), kOn);
  c.Fill(Rounded(Polygon({50, 36, 90, 64, 50, 92}), 4), kOn);
}

Shape ArrowShape() {
  return Rounded(Union(RoundRect(14, 42, 80, 86, 6), Polygon({66, 20, 112, 64, 66, 108})), 3);
}

void DrawBodyArrow(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  c.Fill(ArrowShape(), kOn);
  // A small rider on a board, cut into the arrow.
  Gap(c, Circle(52, 50, 6));
  Gap(c, Capsule(50, 60, 46, 70, 5));
  Gap(c, Capsule(48, 62, 62, 64, 3));
  Gap(c, Polyline({46, 70, 38, 74, 40, 78}, 3));
  Gap(c, Polyline({48, 70, 56, 74, 54, 78}, 3));
  Gap(c, Capsule(30, 82, 66, 82, 2.5f));
}

void DrawBoardArrow(Picture& p) {
  Canvas& c = p.colour;
  DiscBase(c);
  c.Fill(ArrowShape(), kOn);
  Gap(c, Capsule(30, 64, 74, 64, 10));
  c.Fill(Capsule(38, 64, 66, 64, 2.5f), kOn);
}

void DrawSkinny(Picture& p) {
  const Shape panel = RoundRect(256 * 0.12f, 256 * 0.22f, 256 * 0.88f, 256 * 0.78f, 22);
  p.colour.Fill(panel, Grey(0.25f));
  p.colour.Fill(Subtract(panel, Grown(panel, -2)), kOn);
}

void DrawCheckbox(Picture& p) {
  BlankRing(p.colour);
  const float k = kIconScale;
  auto at = [k](float v) { return 64 + (v - 64) * k; };
  p.colour.Fill(Polyline({at(34), at(64), at(56), at(88), at(96), at(38)}, 9 * k), kOn);
}

// --- Difficulty badges --------------------------------------------------------

// The game prints each badge's label ("PLAY" over "EASY" and so on, white
// fading to a dark tint, with a black shadow) across its middle: the lines'
// ink runs from about 38 % to 70 % of the badge's height and up to 43 % of
// its width either side of the centre. So the middle is a near-black band
// (33-73 %) edged by two bright lines, light letters on dark; the stars sit
// in the coloured cap above it, and nothing bright lies under the words,
// even when a hovered badge is drawn twice over itself.
void DrawBadge(Picture& p, Rgb colour, Rgb dark, int stars) {
  p.dilate = false;  // KipsProject shows them without the mask: pure black around
  const float c = 128, r = 118, ow = 8;
  const Shape disc = Circle(c, c, r);
  Ink(p, disc, colour, ow);
  const Shape face = Grown(disc, -ow * 0.5f);
  ShadeLowerRight(p.colour, face, dark, 12);
  const float b0 = 256 * 0.33f, b1 = 256 * 0.73f;
  p.colour.Fill(Intersect(face, RoundRect(-8, b0, 264, b1, 0)), Hex(0x0B0B20));
  const Rgb edge = Mix(colour, pal::kWhite, 0.45f);
  p.colour.Fill(Intersect(face, RoundRect(-8, b0 - 4, 264, b0, 0)), edge);
  p.colour.Fill(Intersect(face, RoundRect(-8, b1, 264, b1 + 4, 0)), edge);
  // Stars in the cap above the band: centres along an arc, the outer ones
  // lower, all ending above 30 % of the height.
  const float spread = stars == 3 ? 58.0f : 34.0f;
  const float size = stars == 1 ? 28.0f : (stars == 2 ? 23.0f : 20.0f);
  for (int i = 0; i < stars; ++i) {
    const float k = i - (stars - 1) * 0.5f;
    const float sx = c + k * spread, sy = (stars == 1 ? 44.0f : 47.0f) + 9.0f * k * k;
    Ink(p, Rounded(Star(sx, sy, size, size * 0.45f, 5, 0), 1.5f), pal::kWhite, 5);
  }
  // Light from the upper left along the rim, and a smile of light under the band.
  p.colour.Fill(Intersect(face, Arc(c, c, r - 14, -2.75f, -2.05f, 7)), pal::kWhite, 0.7f);
  p.colour.Fill(Intersect(face, Arc(c, c + 6, 86, 1.0f, kPi - 1.0f, 6)), Mix(colour, pal::kWhite, 0.35f));
}

}  // namespace

// --- Word pictures (also drawn per language) ---------------------------------

namespace {

// White words with a 6-px navy outline across a banner; a long text that
// would shrink too far goes on two lines.
void BannerWords(Picture& p, const std::u32string& word, float cx, float cy, float maxWidth) {
  std::u32string a, b;
  if (WordsWidth(word, 100) > maxWidth * 1.45f && SplitTwoLines(word, &a, &b)) {
    DrawWords(p, a, cx, cy - 30, 60, maxWidth, pal::kWhite, 5, pal::kNavy);
    DrawWords(p, b, cx, cy + 32, 60, maxWidth, pal::kWhite, 5, pal::kNavy);
  } else {
    DrawWords(p, word, cx, cy, 100, maxWidth, pal::kWhite, 6, pal::kNavy);
  }
}

}  // namespace

void DrawBigPlay(Picture& p, const std::u32string& word) {
  const Shape banner = RoundRect(22, 44, 490, 212, 64);
  InkFn(p, banner, [](float, float y) {
    if (y < 100) return pal::kFeverYellow;
    if (y < 152) return Hex(0xFFB02E);
    return pal::kKipOrange;
  }, 10);
  p.colour.Fill(Capsule(86, 66, 300, 66, 7), pal::kWhite, 0.45f);
  // The play triangle at the left and two small stars.
  Ink(p, Rounded(Polygon({70, 88, 126, 128, 70, 168}), 5), pal::kWhite, 6);
  Ink(p, Rounded(Star(466, 54, 26, 11, 5, 0.2f), 2), pal::kGoldLight, 5);
  Ink(p, Rounded(Star(440, 210, 18, 8, 5, -0.2f), 2), pal::kGoldLight, 4);
  BannerWords(p, word, 298, 128, 300);
}

void DrawYouWin(Picture& p, const std::u32string& word) {
  // Folded ribbon tails behind both ends.
  const Shape left = Polygon({96, 92, 6, 92, 34, 138, 6, 184, 96, 184});
  const Shape right = MirroredX(left, 256);
  Ink(p, left, Hex(0xE0A010), 8);
  Ink(p, right, Hex(0xE0A010), 8);
  p.colour.Fill(Polygon({70, 184, 96, 184, 96, 204}), Hex(0x9A6A08));
  p.colour.Fill(Polygon({442, 184, 416, 184, 416, 204}), Hex(0x9A6A08));
  // The band, gold in two steps.
  const Shape band = RoundRect(64, 62, 448, 196, 26);
  InkFn(p, band, [](float, float y) { return y < 118 ? pal::kGoldLight : pal::kGold; }, 10);
  p.colour.Fill(Capsule(94, 80, 280, 80, 6), pal::kWhite, 0.5f);
  // Stars over the top edge.
  Ink(p, Rounded(Star(256, 42, 32, 14, 5, 0), 2), pal::kWhite, 6);
  Ink(p, Rounded(Star(160, 52, 22, 9.5f, 5, -0.25f), 2), pal::kGoldLight, 5);
  Ink(p, Rounded(Star(352, 52, 22, 9.5f, 5, 0.25f), 2), pal::kGoldLight, 5);
  BannerWords(p, word, 256, 134, 340);
}

// The donation heart on the full square; DrawDonation shrinks it like the
// round buttons, since the page prints its label just under it.
static void DrawFullDonation(Picture& p, const std::u32string& word) {
  Canvas& c = p.colour;
  const Shape heart = Heart(64, 76, 110);
  c.Fill(heart, Grey(0.4f));
  c.Fill(Subtract(heart, Grown(heart, -4)), kOn);
  // A coin dropping into the heart's cleft.
  c.Fill(Circle(64, 22, 17), pal::kBlack);
  c.Fill(Circle(64, 22, 13), kOn);
  c.Fill(RoundRect(62, 14, 66, 30, 2), Grey(kBody));
  c.Fill(Capsule(40, 10, 40, 20, 2), kOn);
  c.Fill(Capsule(88, 10, 88, 20, 2), kOn);
  std::u32string a, b;
  if (SplitTwoLines(word, &a, &b)) {
    DrawWords(p, a, 64, 66, 30, 92, kOn, 1.5f, pal::kBlack);
    DrawWords(p, b, 64, 92, 30, 76, kOn, 1.5f, pal::kBlack);
  } else {
    DrawWords(p, word, 64, 76, 30, 92, kOn, 1.5f, pal::kBlack);
  }
}

void DrawDonation(Picture& p, const std::u32string& word) {
  PaintShrunk(p, [&word](Picture& full) { DrawFullDonation(full, word); });
}

void AddButtonPictures(JobList& jobs) {
  const AlphaSource R = AlphaSource::kRed, M = AlphaSource::kMask;
  jobs.push_back({"button_big_play", 512, 256, M, [](Picture& p) { DrawBigPlay(p, U"Play!"); }});
  jobs.push_back({"button_you_win", 512, 256, M, [](Picture& p) { DrawYouWin(p, U"You Win!"); }});
  jobs.push_back({"button_blank", 128, 128, R, [](Picture& p) { BlankRing(p.colour); }});
  jobs.push_back({"button_skinny", 256, 256, R, DrawSkinny});
  jobs.push_back({"button_quit", 128, 128, R, Shrunk(DrawQuit)});
  jobs.push_back({"button_thanks", 128, 128, R, Shrunk(DrawThanks)});
  jobs.push_back({"button_kite", 128, 128, R, Shrunk(DrawKite)});
  jobs.push_back({"button_options", 128, 128, R, Shrunk(DrawOptions)});
  jobs.push_back({"button_help", 128, 128, R, Shrunk(DrawHelp)});
  jobs.push_back({"button_fortune", 128, 128, R, Shrunk(DrawFortune)});
  jobs.push_back({"button_scores", 128, 128, R, Shrunk(DrawScores)});
  jobs.push_back({"button_1p", 128, 128, R, Shrunk(DrawOnePlayer)});
  jobs.push_back({"button_2p", 128, 128, R, Shrunk(DrawTwoPlayers)});
  jobs.push_back({"button_back", 128, 128, R, Shrunk(DrawBack)});
  jobs.push_back({"button_play", 128, 128, R, Shrunk(DrawPlay)});
  jobs.push_back({"button_easy", 256, 256, M, [](Picture& p) { DrawBadge(p, Hex(0x3FCF4A), Hex(0x24963A), 1); }});
  jobs.push_back({"button_medium", 256, 256, M, [](Picture& p) { DrawBadge(p, Hex(0xFFD23F), Hex(0xD9A00E), 2); }});
  jobs.push_back({"button_hard", 256, 256, M, [](Picture& p) { DrawBadge(p, Hex(0xF0453A), Hex(0xB42626), 3); }});
  jobs.push_back({"button_body", 128, 128, R, Shrunk(DrawBodyArrow)});
  jobs.push_back({"button_board", 128, 128, R, Shrunk(DrawBoardArrow)});
  jobs.push_back({"button_donation", 128, 128, R, [](Picture& p) { DrawDonation(p, U"Thank you!"); }});
  jobs.push_back({"button_checkbox", 128, 128, R, DrawCheckbox});
}
