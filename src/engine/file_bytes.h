// Whole-file reads for the loaders of loose files.
#pragma once

#include <cstddef>
#include <cstdio>

// Reads an open file to its end and closes it. The buffer is the caller's to
// free(); it holds the bytes and one zero after them, and *length is their
// count. Null (the file closed all the same) when memory runs out; a null
// file gives null.
unsigned char* ReadAndCloseFile(FILE* file, size_t* length);
