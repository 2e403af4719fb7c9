// Checks the generator's output in a data folder: every picture the game's
// texture table names is there with its mask, decodes as a 3-component
// baseline 4:4:4 JPEG of the listed size, carries real content, keeps R = G = B
// where alpha comes from red, and is listed in the manifest.
// Usage: kips_check_pictures <data-dir> [<language-file-dir>]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "language_words.h"
#include "picture_set.h"

namespace {

// The distinct picture names of the texture table (the font sheet comes from
// the font generator), plus the title screen loaded into row 33.
const char* const kTableNames[] = {
    "cell1", "halfbubble1", "player_Kip", "player_Lorivanne", "board_Jet_1", "board_Jet_2", "grid1",
    "bubble2", "shield_blank", "shield_pox", "shield_colds", "shield_rash", "shield_barf",
    "shield_fever", "shield_hair", "shield_bleeding", "thermometer", "compass1", "icon_health",
    "icon_pharmacy", "icon_house", "zap1", "glowspark1", "glowsweep1", "weapon_crossbow",
    "weapon_wristrocket", "weapon_sword", "weapon_missile", "screen_brightkite", "key_controls",
    "help_monsters", "help_setback", "help_weapon", "help_health", "help_custom", "circle_r",
    "hud_graph", "text_complete", "boss1a", "boss1f", "boss2a", "boss2f", "boss3a", "boss3f",
    "boss4a", "boss4f", "boss5a", "boss5f", "boss6a", "boss6f", "boss7a", "boss7f", "launch_barf",
    "launch_snow", "launch_fire", "launch_ball", "launch_bat", "launch_dust", "launch_pox",
    "button_big_play", "button_you_win", "button_blank", "button_skinny", "button_quit",
    "button_thanks", "button_kite", "button_options", "button_help", "button_fortune",
    "button_scores", "button_1p", "button_2p", "button_back", "button_play", "button_easy",
    "button_medium", "button_hard", "button_body", "button_board", "button_donation",
    "button_checkbox", "qor_logo", "blsnk_flag", "screen_title3"};

struct Decoded {
  int width = 0, height = 0, components = 0;
  bool progressive = false;
  bool subsampled = false;
  std::vector<unsigned char> rgb;
};

struct ErrorExit {
  jpeg_error_mgr mgr;
  bool failed = false;
};

// Marks the shared error record as failed and throws, so control unwinds to the catch in Decode
// instead of returning into libjpeg; the cast works because the libjpeg manager is the first
// member of ErrorExit.
void OnJpegError(j_common_ptr cinfo) {
  reinterpret_cast<ErrorExit*>(cinfo->err)->failed = true;
  // libjpeg cannot continue after an error: abandon this file.
  throw 1;
}

// Returns false if the file cannot be opened or libjpeg reports any error. Header facts
// (components, progressive, sampling) are taken before decompression, so they describe the file as
// stored, not the RGB output.
bool Decode(const std::string& path, Decoded* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  jpeg_decompress_struct cinfo;
  ErrorExit err;
  // The standard manager is kept, with only its error exit swapped for one that throws.
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  bool ok = true;
  try {
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    out->components = cinfo.num_components;
    out->progressive = cinfo.progressive_mode != 0;
    // Any component with a factor other than 1 counts as subsampled. For example, 4:2:0 gives luma
    // factors of 2 by 2, which sets the flag.
    for (int i = 0; i < cinfo.num_components; ++i) {
      if (cinfo.comp_info[i].h_samp_factor != 1 || cinfo.comp_info[i].v_samp_factor != 1) out->subsampled = true;
    }
    // Asks for RGB output, so `rgb` always holds three bytes per pixel, whatever colour space the
    // file uses.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out->width = static_cast<int>(cinfo.output_width);
    out->height = static_cast<int>(cinfo.output_height);
    out->rgb.assign(static_cast<size_t>(out->width) * out->height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
      // Each scanline is decoded straight into its own row of the buffer, at offset scanline ×
      // width × 3.
      JSAMPROW row = &out->rgb[static_cast<size_t>(cinfo.output_scanline) * out->width * 3];
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
  } catch (int) {
    ok = false;
  }
  // Runs on both the success and the error path, so the decompressor and the file are released
  // either way.
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return ok && !err.failed;
}

// Here 64 & 63 is 0, so 64 passes, while 96 & 95 is 64, so 96 fails; zero and negatives are
// rejected by the first test.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

int gFailures = 0;
int gChecks = 0;

// Counts every check but prints only the failures; the totals are reported at the end of main.
void Expect(bool ok, const std::string& what) {
  ++gChecks;
  if (!ok) {
    ++gFailures;
    std::printf("FAIL: %s\n", what.c_str());
  }
}

// When `grey` is set, the picture must also be neutral within 3 levels per channel. A file that
// fails to decode is recorded as one failure, and its other checks are skipped.
void CheckFile(const std::string& path, const std::string& label, int w, int h, bool grey) {
  Decoded d;
  if (!Decode(path, &d)) {
    Expect(false, label + ": missing or undecodable");
    return;
  }
  Expect(d.components == 3, label + ": 3 components");
  Expect(!d.progressive, label + ": baseline");
  Expect(!d.subsampled, label + ": 4:4:4 sampling");
  Expect(d.width == w && d.height == h, label + ": size " + std::to_string(d.width) + "x" +
                                            std::to_string(d.height));
  // Real content: not one flat colour.
  int lo = 255, hi = 0, worstGrey = 0;
  for (size_t i = 0; i < d.rgb.size(); i += 3) {
    const int r = d.rgb[i], g = d.rgb[i + 1], b = d.rgb[i + 2];
    lo = std::min(lo, std::min(r, std::min(g, b)));
    hi = std::max(hi, std::max(r, std::max(g, b)));
    // Tracks the largest gap of green or blue from red, over every pixel.
    worstGrey = std::max(worstGrey, std::max(std::abs(r - g), std::abs(r - b)));
  }
  // The range covers all three channels across the whole image, so a flat fill of any colour
  // fails.
  Expect(hi - lo > 64, label + ": has contrast");
  if (grey) Expect(worstGrey <= 3, label + ": R = G = B (off by " + std::to_string(worstGrey) + ")");
}

// Builds a little-endian UTF-16 file: the FF FE byte-order mark, then each character as its low
// byte and then its high byte. Only 16 bits per character are kept, which is enough for the texts
// used here.
std::string Utf16File(const std::u32string& text) {
  std::string bytes("\xFF\xFE", 2);
  for (char32_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return bytes;
}

// The reader of the words the per-language pictures carry.
void CheckLanguageEntries() {
  struct Case {
    std::string file;
    int slot;
    bool found;
    std::u32string words;
  };
  // One 8-bit file with five numbered entries. It includes a raw 0xE9 byte, a ^233 escape, a CRLF
  // inside the brackets and an entry with no closing bracket.
  const std::string latin = std::string("0 [Kip's Game]\n1 [caf\xE9]\n2 [a^233b]\n3 [two\r\nlines ]\n4 [open");
  // The expected results show that both 0xE9 and ^233 read as é, that a CRLF becomes one space
  // with the trailing space dropped, and that an unclosed entry still counts. In the UTF-16 files,
  // entries have no numbers, so the second bracket is slot 1.
  const Case cases[] = {
      {latin, 0, true, U"Kip's Game"},
      {latin, 1, true, U"café"},
      {latin, 2, true, U"aéb"},
      {latin, 3, true, U"two lines"},
      {latin, 4, true, U"open"},
      {latin, 5, false, U""},
      {Utf16File(U"[x]\r\n[Играть!\r\n]"), 1, true, U"Играть!"},
      {Utf16File(U"[x]"), 1, false, U""},
  };
  for (const Case& c : cases) {
    std::u32string words;
    const bool found = LanguageEntry(c.file, c.slot, &words);
    // The words are compared only when the entry was expected and found. The label tells the two
    // encodings apart by the byte-order mark's first byte.
    Expect(found == c.found && (!found || words == c.words),
           "language entry " + std::to_string(c.slot) + " of a " +
               (c.file[0] == '\xFF' ? "UTF-16" : "8-bit") + " file");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <data-dir> [<language-file-dir>]\n", argv[0]);
    return 2;
  }
  CheckLanguageEntries();
  const std::string dataDir = argv[1];
  // With no second argument, an empty directory string is passed.
  const std::vector<LanguageWords> languages = LoadShippedLanguages(argc > 2 ? argv[2] : "");
  const JobList jobs = AllPictureJobs(languages);

  std::map<std::string, const PictureJob*> byName;
  for (const PictureJob& job : jobs) {
    // A duplicate name is counted as a failure, and the later job replaces the earlier one in the
    // map.
    Expect(byName.count(job.name) == 0, job.name + ": listed once");
    byName[job.name] = &job;
  }
  for (const char* name : kTableNames) Expect(byName.count(name) == 1, std::string(name) + ": generated");
  for (const LanguageWords& lang : languages) {
    Expect(byName.count(lang.name + "_flag") == 1, lang.name + "_flag: generated");
    // English has no prefixed buttons; only its flag is required.
    if (lang.name == "English") continue;
    for (const char* base : {"_button_big_play", "_button_you_win", "_button_donation"}) {
      Expect(byName.count(lang.name + base) == 1, lang.name + base + ": generated");
    }
  }

  // The manifest lists every file with an absolute path.
  std::map<std::string, std::string> manifest;
  // Each line is a relative name, a tab, then a path. If the file cannot be opened, the loop reads
  // nothing, and every later manifest check fails.
  std::ifstream in(dataDir + "/manifests/kips_pictures.txt");
  Expect(static_cast<bool>(in), "manifest readable");
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    Expect(tab != std::string::npos, "manifest line has a tab: " + line);
    if (tab == std::string::npos) continue;
    const std::string path = line.substr(tab + 1);
    Expect(!path.empty() && path[0] == '/', "manifest path is absolute: " + path);
    manifest[line.substr(0, tab)] = path;
  }

  int masks = 0;
  for (const PictureJob& job : jobs) {
    // Only the 1024 × 768 full-screen size may skip the power-of-two rule.
    const bool fullScreen = job.width == 1024 && job.height == 768;
    Expect(fullScreen || (PowerOfTwo(job.width) && PowerOfTwo(job.height)), job.name + ": power-of-two size");
    // The main file must be grey only when alpha comes from its red channel; a separate mask file
    // is always checked as grey.
    std::vector<std::pair<std::string, bool>> files{{"textures/" + job.name + ".jpg", job.alpha == AlphaSource::kRed}};
    if (job.alpha == AlphaSource::kMask) {
      files.push_back({"textures/" + job.name + "_mask.jpg", true});
      ++masks;
    }
    for (const auto& file : files) {
      const std::string local = dataDir + "/" + file.first;
      auto it = manifest.find(file.first);
      // Passing `ec` makes `equivalent` report a missing file as false instead of throwing.
      std::error_code ec;
      Expect(it != manifest.end() && std::filesystem::equivalent(it->second, local, ec),
             file.first + ": in the manifest");
      CheckFile(local, file.first, job.width, job.height, file.second);
    }
  }
  // Expects 46 masks plus two per language other than English. For example, three languages give
  // 46 + 2 × 2 = 50.
  Expect(masks == 46 + 2 * static_cast<int>(languages.size() - 1), "mask count " + std::to_string(masks));
  std::printf("%d passed, %d failed\n", gChecks - gFailures, gFailures);
  // Exits with 0 when every check passed, 1 on any failure, and 2 for a usage error.
  return gFailures == 0 ? 0 : 1;
}
