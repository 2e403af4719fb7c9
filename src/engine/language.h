// Language files: the list of languages found as loose files and in the
// archive, each file's text kept in memory, and the switch that makes one
// current (its texts, button pictures and font).
#pragma once

#include <cstddef>

enum { kMaxLanguages = 30, kLanguageNameSize = 256, kFirstFlagTexture = 89 };

extern char gLanguageNames[kMaxLanguages][kLanguageNameSize]; // entry i names language i
// The whole text of each language file and its length in bytes. A loose
// file's text is owned here (freed on a rescan); an archive language's text
// lies inside the archive. Texts are not zero-terminated: use the length.
extern const unsigned char* gLanguageTexts[kMaxLanguages];
extern size_t gLanguageTextLengths[kMaxLanguages];
extern int gNumLanguages;     // 0 to 30
extern int gCurrentLanguage;  // index of the current language; 0 at start
extern bool gLanguageChanged; // set when a language becomes current
// True while the built-in English texts are shown (from start until a
// language file is applied); CurrentLanguageName then answers "English".
extern bool gBuiltInTextsInUse;

void InitLanguages();
void ScanLanguages();
// Lists "textures/<fileName>" as a language, from the archive or from disk,
// unless its name is already listed, the list is full or the file is missing.
void AddLanguage(const char* fileName, bool fromArchive);
// Makes a listed language current; nothing when it already is.
void SelectLanguage(int index);
bool SelectLanguageByName(const char* name);
const char* CurrentLanguageName();
bool TakeLanguageChanged();
bool ParseLanguageText();
// Points texture `id` at "<current language>_<base>" when that picture
// exists, else at `base`.
void SetLanguageTexture(int id, const char* base);

// The language name of a file name: the text after the last '_' up to the
// last '.' after it. False when there is none or it does not fit out.
bool LanguageNameFromFile(const char* fileName, char* out, size_t outSize);

// Replaces lines[0..89] (4096 bytes each) from a language text of `length`
// bytes: 8-bit, or UTF-16 little-endian after the mark 0xFF 0xFE, whose units
// above 255 become "^" and the three digits of glyphSlot(unit). Prints the
// console lines of a failure and returns false; slots filled before stay.
typedef int (*GlyphSlotLookup)(int code);
bool ParseLanguageBytes(char (*lines)[4096], const unsigned char* text, size_t length,
                        GlyphSlotLookup glyphSlot);

// Test hook: receives the SetTextureFile calls of this unit in place of the
// texture table (null restores it).
typedef void (*LanguageTextureSetter)(int id, const char* name);
void SetLanguageTextureSetter(LanguageTextureSetter setter);

// Test hook: answers the archive look-ups of this unit in place of
// FindArchiveEntry (null restores it).
typedef const unsigned char* (*LanguageArchiveLookup)(const char* name, int* sizeOut);
void SetLanguageArchiveLookup(LanguageArchiveLookup lookup);
