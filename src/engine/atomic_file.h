// Whole-file replacement that never leaves a half-written file behind.
#pragma once

#include <cstddef>

// Writes the bytes to a temporary file in the same folder, flushes and syncs
// it, then renames it over path. On any failure the temporary file is removed,
// the old file stays as it was, and false is returned.
bool WriteFileAtomically(const char* path, const void* bytes, size_t length);
