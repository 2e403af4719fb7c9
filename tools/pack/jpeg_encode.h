// Writes JPEG files through libjpeg's compressor, for the tests' fixture
// pictures.
#pragma once

#include <string>

// pixels: width x height pixels of `components` bytes (3 RGB or 1 gray), top
// row first. Returns the JPEG file's bytes: baseline, or progressive in
// libjpeg's own scan script (10 scans for colour).
std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int components,
                       int quality, bool progressive = false);
