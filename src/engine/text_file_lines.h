// Reading "key = value" lines of the game's own text files (options, saves)
// the way their fixed formats are read: blanks skipped, keys case-sensitive.
#pragma once

#include <cstdio>

// The most the readers of options.txt and savegames.txt take from a file, far
// beyond anything the game writes there (under 8 KB); what lies past it is
// ignored, as a malformed line is.
const long kMaxGameTextFileBytes = 1L << 20;

// fgets for those readers: the next piece of a line, at most size - 1
// characters; false at the end of the file or once kMaxGameTextFileBytes of
// it have been read. file is a regular file (its position is asked).
bool ReadGameTextLine(FILE* file, char* line, int size);

// How a read of one of those files went.
enum GameTextRead {
    kGameTextRead,   // read, as far as kMaxGameTextFileBytes
    kGameTextAbsent, // nothing read: no such file, or none that can be opened as a regular file
    kGameTextUnread, // there, but not read whole: another copy's write in place held it for the
                     // whole wait, or a read failed part-way
};

// Opens the file, takes its shared lock (LockGameFile: no write in place of
// another copy of the game is seen half done) and hands each piece of a line
// to apply, as ReadGameTextLine gives them. An unread file is one the caller
// must not write over: it holds what this run never saw.
GameTextRead ReadGameTextFile(const char* path, void (*apply)(const char* line));

// The blanks of scanf: space, tab, line feed, carriage return, vertical tab,
// form feed.
bool IsBlank(char c);
const char* SkipBlanks(const char* s);

// Matches "<blanks>key<blanks>=<blanks>" at the start of the line and returns
// the text after it, or null.
const char* MatchKey(const char* line, const char* key);
