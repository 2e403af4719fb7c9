// The overlay pages drawn over a menu screen: charity, help, thanks,
// options, fortune (typed out letter by letter) and quit.
#pragma once

#include <cstddef>
#include <cstdint>

enum { kThanksBlockCount = 2, kThanksRoleCount = 9, kThanksNameCount = 25, kBetaTesterCount = 268 };
enum { kFortuneTextSize = 2048 }; // a fortune is cut to 2047 characters

extern int32_t gTypewriterCount; // letters of the fortune shown; -3 when the page opens
extern float gTypeTimer;         // seconds of game time until the next letter

extern const char* const gThanksBlocks[kThanksBlockCount];
extern const char* const gThanksRoles[kThanksRoleCount + 1];  // null-terminated
extern const char* const gThanksNames[kThanksNameCount + 1];  // null-terminated
extern const char* const gBetaTesters[kBetaTesterCount];
extern const char* const gCharityAddress;

// What the fortune page shows of `fortune` after `count` letters: nothing
// below 0; the first `count` letters (a letter is a glyph as the text
// renderer draws it, so a glyph escape is one letter of four characters) and
// the cursor '_' while letters remain; else the whole text. Writes at most
// outSize - 1 characters and a zero; the fortune itself is first cut to 2047
// characters.
void TypewriterText(const char* fortune, int count, char* out, size_t outSize);

// The first and one-past-last beta-test names of thanks sub-page 2 or 3.
void BetaTesterRange(int thanksPage, int* first, int* last);
