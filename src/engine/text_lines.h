// The interface text table: 90 lines of at most 4095 characters, built-in
// English at start and overwritten from a language file when another language
// becomes current.
#pragma once

enum { kTextLineCount = 90, kTextLineSize = 4096 };

extern char gTextLines[kTextLineCount][kTextLineSize];
