// Writes the game's pictures: 3-component baseline JPEG, quality 95, no
// chroma subsampling.
#pragma once

#include <string>

// rgb holds width x height pixels of 3 bytes, top row first. Returns false
// (after printing why) when the file cannot be written.
bool WriteJpeg(const std::string& path, int width, int height, const unsigned char* rgb);
