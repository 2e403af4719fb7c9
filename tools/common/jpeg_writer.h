// JPEG writing through libjpeg's compressor, with its standard error manager:
// the game's pictures (3-component baseline, quality 95, no chroma
// subsampling) and the tests' fixture pictures.
#pragma once

#include <functional>
#include <string>

// rgb holds width x height pixels of 3 bytes, top row first: a picture of the
// game's data set. Returns false (after printing why) when the file cannot be
// written.
bool WriteJpeg(const std::string& path, int width, int height, const unsigned char* rgb);

enum class JpegScanLayout {
    Single,       // one interleaved scan: baseline, as cameras write
    Progressive,  // libjpeg's progressive script (10 scans for colour)
    PerComponent, // sequential, one scan for each colour component
};

// The sampling and scan layout of a picture, as a camera or an editor would
// choose them.
struct JpegStyle {
    int quality;
    bool fullChroma; // 4:4:4 sampling (what ImageMagick writes at quality 90 and up); else 4:2:0
    JpegScanLayout scans;
};

// The game's pictures.
const JpegStyle kGamePictureStyle = {95, true, JpegScanLayout::Single};

// Writes a width x height RGB picture to path row by row, so that no large
// picture is ever held whole: row(y) returns the y-th row from the top,
// width x 3 bytes, valid until the next call. False (after printing why) when
// the file cannot be written.
bool WriteJpegRows(const std::string& path, int width, int height, const JpegStyle& style,
                   const std::function<const unsigned char*(int)>& row);

// pixels: width x height pixels of `components` bytes (3 RGB, 1 gray or 4
// CMYK), top row first. Returns the JPEG file's bytes at libjpeg's default
// sampling: baseline, or progressive in libjpeg's own scan script.
std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int components,
                       int quality, bool progressive = false);
