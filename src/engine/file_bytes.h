// Opening and whole-file reads for the loaders of loose files.
#pragma once

#include <cstddef>
#include <cstdio>

// fopen for the game's files that opens only a regular file: a folder, a FIFO,
// a device or a socket (also behind a link) gives null, as a missing file
// does, and the open never waits on a FIFO. A write mode ('w' or 'a') probes
// the file before truncating it, so such a file is left alone.
FILE* OpenRegularFile(const char* path, const char* mode);

// Reads an open file to its end and closes it. The buffer is the caller's to
// free(); it holds the bytes and one zero after them, and *length is their
// count. Null (the file closed all the same) when memory runs out; a null
// file gives null.
unsigned char* ReadAndCloseFile(FILE* file, size_t* length);
