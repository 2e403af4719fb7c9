// Reading "key = value" lines of the game's own text files (options, saves)
// the way their fixed formats are read: blanks skipped, keys case-sensitive.
#pragma once

// The blanks of scanf: space, tab, line feed, carriage return, vertical tab,
// form feed.
bool IsBlank(char c);
const char* SkipBlanks(const char* s);

// Matches "<blanks>key<blanks>=<blanks>" at the start of the line and returns
// the text after it, or null.
const char* MatchKey(const char* line, const char* key);
