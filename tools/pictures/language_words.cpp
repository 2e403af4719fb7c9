// Reads slots 76, 78 and 82 of the shipped language files for the
// per-language buttons.
#include "language_words.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

const int kSlotThanks = 76;
const int kSlotPlay = 78;
const int kSlotYouWin = 82;

struct Fallback {
  const char* name;
  const char32_t* thanks;
  const char32_t* play;
  const char32_t* youWin;
};

// The words used when a language file is missing or lacks an entry.
const Fallback kFallbacks[] = {
    {"English", U"Thank you!", U"Play!", U"You Win!"},
    {"French", U"Merci !", U"Jouer !", U"Gagné !"},
    {"Russian", U"Спасибо!", U"Играть!", U"Победа!"},
};

// The other names the game looks for in its archive.
const char* const kOtherNames[] = {"Dutch", "German", "Greek", "Italian", "Japanese", "Spanish"};

// With the 0xFF 0xFE mark, the bytes are read as little-endian 16-bit units and a high surrogate
// followed by a low one is joined into one code point. Without it, each byte becomes the code
// point of the same value. A trailing odd byte is dropped.
std::u32string Decode(const std::string& bytes) {
  std::u32string text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      char32_t unit = static_cast<unsigned char>(bytes[i]) |
                      (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
      // Worked pair: units 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high
      // surrogate without a valid low one is kept as it stands.
      if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
        const char32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                             (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 3])) << 8);
        if (low >= 0xDC00 && low < 0xE000) {
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          i += 2;
        }
      }
      text.push_back(unit);
    }
  } else {
    for (unsigned char c : bytes) text.push_back(c);  // Latin-1
  }
  return text;
}

// Glyph escapes (a caret and three digits) name an 8-bit font slot, which is
// the Latin-1 character of that code.
std::u32string Clean(const std::u32string& entry) {
  std::u32string out;
  for (size_t i = 0; i < entry.size(); ++i) {
    char32_t c = entry[i];
    // The caret needs three characters after it. "^233" becomes code 233; a non-digit, or a value
    // over 255, leaves the caret and the digits as plain text.
    if (c == U'^' && i + 3 < entry.size()) {
      bool digits = true;
      int value = 0;
      for (size_t k = 1; digits && k <= 3; ++k) {
        if (entry[i + k] < U'0' || entry[i + k] > U'9') digits = false;
        else value = value * 10 + static_cast<int>(entry[i + k] - U'0');
      }
      if (digits && value <= 255) {
        out.push_back(static_cast<char32_t>(value));
        i += 3;
        continue;
      }
    }
    // Dropping carriage returns makes a CR LF break turn into one space rather than two.
    if (c == U'\r') continue;
    if (c == U'\n' || c == U'\t') c = U' ';
    out.push_back(c);
  }
  while (!out.empty() && out.back() == U' ') out.pop_back();
  // Spaces are trimmed at both ends, so an entry of only spaces comes back empty and the caller
  // keeps its fallback.
  size_t start = 0;
  while (start < out.size() && out[start] == U' ') ++start;
  return out.substr(start);
}

bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *bytes = ss.str();
  return true;
}

}  // namespace

// Slots count bracketed entries from 0. Text outside brackets is skipped, and a '[' inside an
// entry is not counted. A negative slot returns false.
bool LanguageEntry(const std::string& fileBytes, int slot, std::u32string* out) {
  const std::u32string text = Decode(fileBytes);
  size_t pos = 0;
  for (int s = 0; s <= slot; ++s) {
    const size_t open = text.find(U'[', pos);
    if (open == std::u32string::npos) return false;
    size_t close = text.find(U']', open + 1);
    // An unclosed last entry runs to the end of the text.
    if (close == std::u32string::npos) close = text.size();
    if (s == slot) {
      *out = Clean(text.substr(open + 1, close - open - 1));
      return true;
    }
    pos = close;
  }
  return false;
}

std::vector<LanguageWords> LoadShippedLanguages(const std::string& languageDir) {
  std::vector<LanguageWords> languages;
  auto load = [&](const std::string& name, const Fallback* fallback) {
    LanguageWords words;
    words.name = name;
    const Fallback& f = fallback != nullptr ? *fallback : kFallbacks[0];
    words.thanks = f.thanks;
    words.play = f.play;
    words.youWin = f.youWin;
    std::string bytes;
    // English is never read from disk and always uses its built-in words.
    const bool found = name != "English" &&
                       ReadFile(languageDir + "/language_" + name + ".txt", &bytes);
    if (!found && fallback == nullptr) return;
    if (found) {
      std::u32string text;
      if (LanguageEntry(bytes, kSlotThanks, &text) && !text.empty()) words.thanks = text;
      if (LanguageEntry(bytes, kSlotPlay, &text) && !text.empty()) words.play = text;
      if (LanguageEntry(bytes, kSlotYouWin, &text) && !text.empty()) words.youWin = text;
    }
    languages.push_back(words);
  };
  // Built-in languages come first, in table order, whether or not their files exist.
  for (const Fallback& f : kFallbacks) load(f.name, &f);
  for (const char* name : kOtherNames) load(name, nullptr);
  return languages;
}
