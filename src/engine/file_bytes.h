// Opening and whole-file reads for the loaders of loose files.
#pragma once

#include <cstddef>
#include <cstdio>

// fopen for the game's files that opens only a regular file: a folder, a FIFO,
// a device or a socket (also behind a link) gives null, as a missing file
// does, and the open never waits on a FIFO. A write mode ('w' or 'a') probes
// the file before truncating it, so such a file is left alone.
FILE* OpenRegularFile(const char* path, const char* mode);

// Caps of the whole-file reads, far beyond any file of the game's: a
// language file holds 90 texts of at most 4095 characters (under 1 MB even in
// UTF-16) and is kept for the life of the process, a font description holds
// 1000 glyph lines of about 50 bytes.
const size_t kMaxLanguageFileBytes = (size_t)4 << 20;
const size_t kMaxFontFileBytes = (size_t)4 << 20;

// Reads an open file to its end and closes it. The buffer is the caller's to
// free(); it holds the bytes and one zero after them, and *length is their
// count. Null (the file closed all the same) when memory runs out, or when
// the file holds more than maxBytes: then a console line names path. A null
// file gives null.
unsigned char* ReadAndCloseFile(FILE* file, size_t maxBytes, const char* path, size_t* length);
