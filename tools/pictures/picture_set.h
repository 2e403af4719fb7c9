// The list of pictures the generator makes, and how one picture is drawn,
// finished (downsampled, colour dilated under its mask, dithered) and written.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"

// Where a picture's transparency comes from when the game loads it.
enum class AlphaSource {
  kRed,     // alpha from red, then whitened: paint grey coverage on black
  kMask,    // alpha from the red of <name>_mask.jpg
  kOpaque,  // no alpha
};

// The surfaces one picture is drawn on. Both canvases use output-pixel
// coordinates; the mask exists only for kMask pictures and starts black.
struct Picture {
  Picture(int width, int height, AlphaSource alpha, int ss, uint32_t seed);

  Canvas colour;
  std::unique_ptr<Canvas> mask;
  AlphaSource alpha;
  uint32_t seed;
  // Mask level from which a pixel counts as inside when the colour is
  // dilated outward (ramped masks lower it to their edge level).
  float insideLevel = 0.98f;
  // Whether the colour is dilated at all (off keeps a pure black surround).
  bool dilate = true;
  // Amplitude of the final brightness dither (0 turns it off).
  float dither = 0.02f;

  int width() const { return colour.width(); }
  int height() const { return colour.height(); }
};

struct PictureJob {
  std::string name;  // base name, written as textures/<name>.jpg
  int width = 0;
  int height = 0;
  AlphaSource alpha = AlphaSource::kOpaque;
  std::function<void(Picture&)> draw;
  int ss = 4;  // samples per output pixel each way
};

using JobList = std::vector<PictureJob>;

// One shipped language and the words its per-language pictures carry.
struct LanguageWords {
  std::string name;        // e.g. "French"
  std::u32string thanks;   // text slot 76
  std::u32string play;     // text slot 78
  std::u32string youWin;   // text slot 82
};

void AddFieldPictures(JobList& jobs);       // cell, dome, grid, zap
void AddRiderPictures(JobList& jobs);       // riders and boards
void AddWeaponPictures(JobList& jobs);      // weapons and glows
void AddPickupPictures(JobList& jobs);      // bubble, refill icons, shields
void AddBossPictures(JobList& jobs);        // boss bodies and faces
void AddProjectilePictures(JobList& jobs);  // thrown and crawling projectiles
void AddHudPictures(JobList& jobs);         // compass, thermometer, graph, banner
void AddButtonPictures(JobList& jobs);      // menu buttons
void AddPagePictures(JobList& jobs);        // pages, help and logos
void AddScreenPictures(JobList& jobs);      // the two full-screen pictures
// Flags of every language, the per-language buttons of all but English.
void AddLanguagePictures(JobList& jobs, const std::vector<LanguageWords>& languages);

// Painters shared between the plain and per-language buttons.
void DrawBigPlay(Picture& p, const std::u32string& word);
void DrawYouWin(Picture& p, const std::u32string& word);
void DrawDonation(Picture& p, const std::u32string& word);

// Kip on his board's stance (256 x 256 with mask), also shown small on a page.
void DrawKipRider(Picture& p);

// A refill icon (0 health, 1 pharmacy, 2 house) on black, 128 x 128.
void DrawRefillIcon(Picture& p, int which);

// Every picture of the default set for these languages (English first).
JobList AllPictureJobs(const std::vector<LanguageWords>& languages);

// Draws and writes textures/<name>.jpg (and its mask) under `textureDir`.
// Appends the archive names written to `archiveNames`. False on a write error.
bool RenderPicture(const PictureJob& job, const std::string& textureDir,
                   std::vector<std::string>* archiveNames);
