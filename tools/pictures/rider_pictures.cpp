// The riders (side view, facing right, crouched on a board) and their boards
// (top view, nose up). All four are masked with a hard-edged silhouette.
#include <algorithm>

#include "art_kit.h"

namespace {

const Rgb kSkin = Hex(0xFFCFA3);
const Rgb kSkinDark = Hex(0xE8A77A);

struct RiderStyle {
  Rgb top, topDark;        // hoodie or jacket
  Rgb legs, legsDark;      // trousers or leggings
  Rgb hat, hatDark, hatMark;
  bool cap;                // a cap with a star (else a helmet with a stripe)
  bool ponytail;
  Rgb hair;
};

const float kOw = 8.0f;       // outline at 256 px
const float kDetail = 4.0f;   // inner detail lines

void Part(Picture& p, const Shape& s, Rgb fill, Rgb dark) {
  Ink(p, s, fill, kOw);
  ShadeLowerRight(p.colour, Grown(s, -kOw * 0.5f), dark, 7.0f);
}

void DrawRider(Picture& p, const RiderStyle& st) {
  // Back arm, swung behind for balance.
  Part(p, Capsule(128, 108, 96, 140, 10), st.topDark, Scale(st.topDark, 0.85f));
  Part(p, Circle(91, 144, 10), kSkinDark, Scale(kSkinDark, 0.9f));
  // Back leg: thigh, shin, shoe.
  Part(p, Polyline({122, 160, 100, 196, 102, 226}, 14), st.legsDark, Scale(st.legsDark, 0.85f));
  Part(p, RoundRect(78, 222, 130, 249, 11), Grey(0.9f), Grey(0.75f));
  p.colour.Fill(RoundRect(82, 241, 126, 245, 2), Hex(0x9AA0B5));
  if (st.ponytail) {
    Part(p, Polyline({122, 48, 100, 58, 92, 80, 98, 96}, 12), st.hair, Scale(st.hair, 0.8f));
  }
  // Torso, leaning forward.
  const Shape torso = Union(Capsule(146, 104, 128, 150, 29), RoundRect(100, 140, 160, 172, 16));
  Part(p, torso, st.top, st.topDark);
  if (!st.cap) {
    // Hoodie pocket and drawstring.
    p.colour.Stroke(Arc(132, 138, 20, 0.2f, 2.6f, 1), kDetail, pal::kNavy);
    p.colour.Fill(Capsule(160, 98, 163, 118, 2), pal::kWhite);
  } else {
    // Jacket zip and a gold star badge.
    p.colour.Fill(Capsule(150, 100, 140, 160, 2), pal::kNavy);
    Ink(p, Star(122, 120, 10, 4.5f, 5, 0), pal::kGold, 3);
  }
  // Front leg: thigh forward, shin back down to the board.
  Part(p, Polyline({140, 160, 180, 184, 170, 226}, 15), st.legs, st.legsDark);
  Part(p, RoundRect(150, 222, 206, 249, 11), pal::kWhite, Grey(0.82f));
  p.colour.Fill(RoundRect(154, 241, 202, 245, 2), Hex(0x9AA0B5));
  p.colour.Fill(Capsule(170, 230, 186, 230, 1.8f), st.legs);
  // Head.
  const float hx = 152, hy = 56, hr = 34;
  Part(p, Circle(hx, hy, hr), kSkin, kSkinDark);
  Part(p, Ellipse(hx - 18, hy + 6, 8, 10), kSkin, kSkinDark);  // ear
  // Eye, cheek and a big smile, all looking forward (right).
  const float ex = hx + 17, ey = hy + 7;
  p.colour.Fill(Ellipse(ex, ey, 6.5f, 8.5f), pal::kNavy);
  p.colour.Fill(Circle(ex - 2, ey - 3, 2.4f), pal::kWhite);
  p.colour.Fill(Circle(hx + 6, hy + 16, 6), Hex(0xFF9C8A), 0.7f);
  if (st.cap) {
    p.colour.Fill(Intersect(Circle(hx + 14, hy + 18, 14), RoundRect(hx, hy + 18, hx + 32, hy + 34, 0)),
                  pal::kNavy);
    p.colour.Fill(Intersect(Circle(hx + 14, hy + 18, 9), RoundRect(hx, hy + 18, hx + 32, hy + 23, 0)),
                  pal::kWhite);
  } else {
    p.colour.Stroke(Arc(hx + 14, hy + 15, 12, 0.25f, 2.2f, 1), kDetail, pal::kNavy);
  }
  // Headgear.
  if (st.cap) {
    const Shape crown = Intersect(Circle(hx - 2, hy - 4, hr + 4), RoundRect(0, 0, 256, hy - 4, 0));
    Part(p, crown, st.hat, st.hatDark);
    Part(p, Capsule(hx + 10, hy - 6, hx + 48, hy - 2, 5), st.hatDark, Scale(st.hatDark, 0.85f));
    Ink(p, Star(hx - 2, hy - 22, 11, 4.8f, 5, 0), st.hatMark, 3);
  } else {
    const Shape dome = Intersect(Circle(hx - 2, hy - 2, hr + 6), RoundRect(0, 0, 256, hy - 2, 0));
    Part(p, dome, st.hat, st.hatDark);
    p.colour.Fill(Intersect(Grown(dome, -kOw * 0.5f), RoundRect(hx - 10, 0, hx + 2, 256, 0)), st.hatMark);
    Part(p, Capsule(hx + 16, hy - 4, hx + 42, hy - 2, 4.5f), st.hatDark, Scale(st.hatDark, 0.85f));
    Gloss(p.colour, hx - 24, hy - 24, 9, 5, 0.8f);
  }
  // Front arm reaching forward.
  Part(p, Capsule(160, 112, 204, 126, 11), st.top, st.topDark);
  Part(p, Circle(212, 128, 10.5f), kSkin, kSkinDark);
}

}  // namespace

void DrawKipRider(Picture& p) {
  RiderStyle st{pal::kKipOrange, Hex(0xD96A0C), pal::kKipBlue, Hex(0x1C7FCC),
                pal::kKipBlue,   Hex(0x1C7FCC), pal::kKipOrange, false, false, Grey(0)};
  DrawRider(p, st);
}

namespace {

void DrawLorivanne(Picture& p) {
  RiderStyle st{pal::kLoriPurple, Hex(0xA43ED0), pal::kLoriMint, Hex(0x22B585),
                pal::kLoriPurple, Hex(0xA43ED0), pal::kGold,     true, true, Hex(0x8A4B22)};
  DrawRider(p, st);
}

void DrawBoard(Picture& p, Rgb deck, Rgb deckDark, Rgb trim, Rgb trimDark) {
  const float ow = kOw;
  // Jet nozzles at the tail, under the deck.
  for (float cx : {106.0f, 150.0f}) {
    Ink(p, RoundRect(cx - 14, 206, cx + 14, 250, 8), trim, ow);
    p.colour.Fill(RoundRect(cx - 8, 239, cx + 8, 245, 3), pal::kNavy);
  }
  // The deck: a capsule 40 % wide and 92 % tall (with the nozzles).
  const Shape deckShape = RoundRect(77, 8, 179, 232, 51);
  Ink(p, deckShape, deck, ow);
  // Symmetric two-step shading: darker along both rails.
  const Shape inner = Grown(deckShape, -ow * 0.5f);
  p.colour.Fill(Subtract(inner, Grown(deckShape, -14)), deckDark);
  // Centre stripe and a nose chevron.
  Ink(p, RoundRect(119, 34, 137, 214, 9), trim, 4);
  p.colour.Fill(Polyline({104, 58, 128, 38, 152, 58}, 3.5f), trimDark);
  // Highlight along the left rail.
  p.colour.Fill(Capsule(93, 62, 93, 188, 4.5f), pal::kWhite, 0.75f);
  p.colour.Fill(Circle(100, 40, 4), pal::kWhite, 0.75f);
}

}  // namespace

void AddRiderPictures(JobList& jobs) {
  jobs.push_back({"player_Kip", 256, 256, AlphaSource::kMask, DrawKipRider});
  jobs.push_back({"player_Lorivanne", 256, 256, AlphaSource::kMask, DrawLorivanne});
  jobs.push_back({"board_Jet_1", 256, 256, AlphaSource::kMask, [](Picture& p) {
                    DrawBoard(p, pal::kKipOrange, Hex(0xE06E10), pal::kKipBlue, Hex(0x1C7FCC));
                  }});
  jobs.push_back({"board_Jet_2", 256, 256, AlphaSource::kMask, [](Picture& p) {
                    DrawBoard(p, pal::kLoriPurple, Hex(0xA846D6), pal::kLoriMint, Hex(0x22B585));
                  }});
}
