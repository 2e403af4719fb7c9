// The words the per-language pictures carry, read from the shipped language
// files (or built in when a file is missing).
#pragma once

#include <string>
#include <vector>

#include "picture_set.h"

// Entry `slot` of a language file's text (bracketed entries in slot order;
// 8-bit Latin-1, or UTF-16 LE after the mark 0xFF 0xFE), decoded to Unicode
// with line breaks turned into spaces. False when the file has no such entry.
bool LanguageEntry(const std::string& fileBytes, int slot, std::u32string* out);

// English (built in) first, then French and Russian, then any other
// language_<Name>.txt of a known name found in `languageDir`.
std::vector<LanguageWords> LoadShippedLanguages(const std::string& languageDir);
