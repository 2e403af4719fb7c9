// Writes JPEG files through libjpeg's compressor, for the tests' fixture
// pictures.
#pragma once

#include <functional>
#include <string>

// pixels: width x height pixels of `components` bytes (3 RGB, 1 gray or 4 CMYK), top
// row first. Returns the JPEG file's bytes: baseline, or progressive in
// libjpeg's own scan script (10 scans for colour).
std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int components,
                       int quality, bool progressive = false);

enum class JpegScanLayout {
    Single,       // one interleaved scan: baseline, as cameras write
    Progressive,  // libjpeg's progressive script
    PerComponent, // sequential, one scan for each colour component
};

// The sampling and scan layout a camera or an editor would choose.
struct JpegStyle {
    int quality;
    bool fullChroma; // 4:4:4 sampling (what ImageMagick writes at quality 90 and up); else 4:2:0
    JpegScanLayout scans;
};

// Writes a width x height RGB picture to path row by row, so that no large
// picture is ever held whole: row(y) returns the y-th row from the top,
// width x 3 bytes, valid until the next call. False when the file cannot be
// written.
bool WriteJpegRows(const std::string& path, int width, int height, const JpegStyle& style,
                   const std::function<const unsigned char*(int)>& row);
