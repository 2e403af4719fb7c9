// JPEG pictures to RGBA pixel blocks for the texture table: decoding through
// libjpeg from the archive or a loose file, and the post-processing by flags.
#pragma once

#include <cstddef>
#include <cstdio>

// Texture flags of the picture being loaded; LoadTextureImage reads 0x1
// (alpha from red), 0x2 (whiten) and 0x10 (alpha from the mask picture).
extern int gImageLoadFlags;

// The largest side a decoded picture may have: the game's own are at most
// 1024 a side, and no texture of the programs' kind is larger than a driver's
// maximum. A larger picture is decoded at 1/2, 1/4 or 1/8 of its size, the
// largest of those that fits, and refused when even 1/8 does not.
const int kMaxImageSide = 4096;

// A picture of several scans (progressive, or a first scan that holds fewer
// components than the frame) keeps every 8 x 8 block's coefficients (128
// bytes) for the whole decode, whatever the scale: such a picture with more
// blocks, over all colour components, than this is refused from its header,
// which bounds that buffer to 256 MB. A 48-megapixel photo in the usual 4:2:0
// sampling has about 1.1 million. A single-scan picture is decoded a band of
// rows at a time and has no such bound.
const long kMaxJpegBlocks = 1L << 21;

// Refused during decoding: more scans than this. Encoders write at most a
// few dozen (libjpeg's progressive script has 10 for a colour picture);
// every scan costs a pass over the picture's blocks even when it is empty.
const int kMaxJpegScans = 256;

// The driver's largest texture side (GL_MAX_TEXTURE_SIZE), which lowers the
// limit where it is smaller; 0 or less when it is not known (the limit is
// then kMaxImageSide). The texture table sets it before it loads a picture.
void SetDriverTextureLimit(int maxTextureSize);
// The side above which a decoded picture is too large now.
int ImageSideLimit();

// Decodes a JPEG from an open file (file not null) or from size bytes at
// data. Every given output is first set to 0/null. On success *pixels is a
// malloc'd block of width x height x 4 bytes holding 3-byte RGB pixels in
// rows 3 x width apart, bottom row first, and *bits is 24; width and height
// are the decoded (possibly scaled) size. False when there is no input, the
// picture is too large (sides even at 1/8; kMaxJpegBlocks for several scans;
// kMaxJpegScans), is not in YCbCr, RGB or gray, or memory runs out; each
// refusal prints one console line that begins with name (null: "picture data").
// From a file, damage libjpeg cannot decode past gives false too, with
// libjpeg's message after the name, and its warnings are printed with the name.
// From memory (the archive's entries, which their sums check) libjpeg's
// standard error manager is kept: such damage ends the process with status 1
// after the library's message.
bool DecodeJpeg(FILE* file, const unsigned char* data, size_t size, unsigned char** pixels,
                int* width, int* height, int* bits, const char* name = nullptr);

// The scans the decoder had begun when the last DecodeJpeg ended, whatever
// its result: the work a file of many scans cost.
int LastDecodeScanCount();

// Loads a picture by relative path (forward slashes). path is a writable
// buffer of pathSize bytes whose extension (from its last '.') is rewritten
// to ".jpg" in place. Looks the path up in the archive, else opens the loose
// file, or when that name is not on disk the one whose extension differs
// from it only in letter case (".JPG"). Returns a malloc'd RGBA block, bottom
// row first, owned by the caller, and sets width, height and components (4);
// returns null, outputs untouched, when there is no such picture, it cannot
// be decoded or the new extension does not fit.
unsigned char* LoadTextureImage(char* path, size_t pathSize, int* width, int* height,
                                int* components);

// Resizes a block holding width x height 3-byte pixels to 4 bytes a pixel and
// widens them with alpha 255. Returns the (possibly moved) block, or null
// when it cannot grow (the block is then freed).
unsigned char* ExpandRgbToRgba(unsigned char* block, int width, int height);

// In place on RGBA blocks of width x height pixels.
void AlphaFromRed(unsigned char* block, int width, int height);
void WhitenRgb(unsigned char* block, int width, int height); // RGB := 255, alpha kept

// Sets every pixel's alpha to the red of the companion mask picture (path's
// name + "_mask.jpg", found as LoadTextureImage finds a picture). A mask of
// another size is sampled at the picture's size by nearest neighbour. A
// missing or undecodable mask leaves the block as it is.
void ApplyMaskImage(const char* path, unsigned char* block, int width, int height);

// Pixel packers into RGBA (alpha 255 unless given), count pixels each.
void GrayPlaneToRgba(const unsigned char* gray, unsigned char* out, int count);
void RgbPlanesToRgba(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                     unsigned char* out, int count);
void RgbaPlanesToRgba(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                      const unsigned char* a, unsigned char* out, int count);
