// JPEG decoding through libjpeg (file source or the memory source below),
// widening to RGBA and the load-time post-processing of pictures.
#include "image.h"

#include "archive.h"
#include "platform/platform.h"

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

int gImageLoadFlags = 0;

static int sDriverTextureLimit = 0;

void SetDriverTextureLimit(int maxTextureSize)
{
    sDriverTextureLimit = maxTextureSize;
}

int ImageSideLimit()
{
    if (sDriverTextureLimit > 0 && sDriverTextureLimit < kMaxImageSide)
        return sDriverTextureLimit;
    return kMaxImageSide;
}

// The memory source: one record for every memory decode (decodes never
// overlap), with the block being decoded.
static jpeg_source_mgr sMemorySource;
static const unsigned char* sMemoryStart = nullptr;
static size_t sMemoryLength = 0;
static const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

static void JpegMemoryInitSource(j_decompress_ptr)
{
}

static void JpegMemoryTermSource(j_decompress_ptr)
{
}

// The block is used up: end the picture with a fake end-of-image marker, as
// libjpeg's file source does at the end of its file.
static boolean JpegMemoryFillInputBuffer(j_decompress_ptr cinfo)
{
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kFakeEndOfImage;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

static void JpegMemorySkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    if ((size_t)count <= src->bytes_in_buffer) {
        src->next_input_byte += count;
        src->bytes_in_buffer -= (size_t)count;
    } else {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
    }
}

static void JpegMemorySource(j_decompress_ptr cinfo, const unsigned char* data, size_t size)
{
    sMemoryStart = data;
    sMemoryLength = size;
    sMemorySource.init_source = JpegMemoryInitSource;
    sMemorySource.fill_input_buffer = JpegMemoryFillInputBuffer;
    sMemorySource.skip_input_data = JpegMemorySkipInputData;
    // The library's own resynchronisation scans forward for the next marker.
    sMemorySource.resync_to_restart = jpeg_resync_to_restart;
    sMemorySource.term_source = JpegMemoryTermSource;
    sMemorySource.next_input_byte = data;
    sMemorySource.bytes_in_buffer = size;
    cinfo->src = &sMemorySource;
}

// Swaps rows i and height - 1 - i of a block of rows rowBytes apart.
static bool FlipRows(unsigned char* block, size_t rowBytes, int height)
{
    unsigned char* temp = (unsigned char*)malloc(rowBytes ? rowBytes : 1);
    if (!temp)
        return false;
    for (int i = 0; i < height / 2; i++) {
        unsigned char* a = block + rowBytes * (size_t)i;
        unsigned char* b = block + rowBytes * (size_t)(height - 1 - i);
        memcpy(temp, a, rowBytes);
        memcpy(a, b, rowBytes);
        memcpy(b, temp, rowBytes);
    }
    free(temp);
    return true;
}

// Counts the scans as libjpeg reads them. Past kMaxJpegScans it marks the
// picture refused and hands the decoder the fake end-of-image marker as its
// next input, so that it reads nothing more of the file.
struct ScanGuard {
    jpeg_progress_mgr progress; // first: libjpeg hands back a pointer to it
    bool tooMany;
};

static void CountScans(j_common_ptr common)
{
    j_decompress_ptr cinfo = (j_decompress_ptr)common;
    ScanGuard* guard = (ScanGuard*)cinfo->progress;
    if (guard->tooMany || cinfo->input_scan_number <= kMaxJpegScans)
        return;
    guard->tooMany = true;
    cinfo->src->next_input_byte = kFakeEndOfImage;
    cinfo->src->bytes_in_buffer = 2;
}

// libjpeg's standard error manager with two routines replaced, for a loose
// file (one a user may have put there): a fatal error prints libjpeg's
// message after the file's name and returns to the decode through escape
// instead of ending the process; the first warning (the only one the
// standard manager passes on) is kept, to be printed with the name when the
// picture loads after all.
struct LooseFileErrors {
    jpeg_error_mgr pub; // first: libjpeg hands back a pointer to it
    jmp_buf escape;
    const char* name;               // the picture's path, valid for the decode
    char warning[JMSG_LENGTH_MAX];  // empty until a warning comes
};

static void KeepWarning(j_common_ptr cinfo)
{
    LooseFileErrors* errors = (LooseFileErrors*)cinfo->err;
    if (errors->warning[0] == 0)
        (*cinfo->err->format_message)(cinfo, errors->warning);
}

static void ReturnFromError(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    LooseFileErrors* errors = (LooseFileErrors*)cinfo->err;
    printf("%s: cannot be decoded, not loaded: %s\n", errors->name, text);
    longjmp(errors->escape, 1);
}

// 8 x 8 blocks over all components, from the frame header.
static uint64_t CountBlocks(const jpeg_decompress_struct* cinfo)
{
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo->num_components; c++)
        blocks += (uint64_t)cinfo->comp_info[c].width_in_blocks *
                  (uint64_t)cinfo->comp_info[c].height_in_blocks;
    return blocks;
}

// Sets the largest of the scales 1, 1/2, 1/4 and 1/8 whose output fits limit
// on both sides; false when none does.
static bool ChooseScale(jpeg_decompress_struct* cinfo, JDIMENSION limit)
{
    for (unsigned int denom = 1; denom <= 8; denom *= 2) {
        cinfo->scale_num = 1;
        cinfo->scale_denom = denom;
        jpeg_calc_output_dimensions(cinfo);
        if (cinfo->output_width <= limit && cinfo->output_height <= limit)
            return true;
    }
    return false;
}

// Words for a colour space the game does not load.
static const char* ColourSpaceName(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_CMYK:
        return "CMYK colours";
    case JCS_YCCK:
        return "YCCK (CMYK) colours";
    default:
        return "an unknown colour space";
    }
}

static int sLastScanCount = 0;

int LastDecodeScanCount()
{
    return sLastScanCount;
}

// One decode. Everything the decode changes lives here, in the caller's
// frame and reached through a pointer, so that it holds its last values when
// a fatal error comes back to the setjmp of RunDecode.
struct JpegDecode {
    jpeg_decompress_struct cinfo;
    LooseFileErrors errors;
    ScanGuard guard;
    unsigned char* block; // malloc'd; handed out on success, freed otherwise
    JSAMPROW* rows;       // malloc'd row table into block
    int width, height;    // the decoded size once it succeeds
};

// Ends a decode that gives no picture: notes its scans, frees what it
// allocated and destroys the decoder. Returns false.
static bool GiveUp(JpegDecode* d)
{
    sLastScanCount = d->cinfo.input_scan_number;
    free(d->rows);
    d->rows = nullptr;
    free(d->block);
    d->block = nullptr;
    jpeg_destroy_decompress(&d->cinfo);
    return false;
}

// Decodes into d (zeroed by the caller), the file's errors returning here.
// True with d->block, d->width and d->height; false with both pointers freed
// and null, after the refusal's console line (or libjpeg's) naming name.
static bool RunDecode(JpegDecode* d, FILE* file, const unsigned char* data, size_t size,
                      const char* name)
{
    jpeg_decompress_struct* cinfo = &d->cinfo;
    cinfo->err = jpeg_std_error(&d->errors.pub);
    if (file) {
        d->errors.name = name;
        d->errors.pub.error_exit = ReturnFromError;
        d->errors.pub.output_message = KeepWarning;
        if (setjmp(d->errors.escape))
            return GiveUp(d);
    }
    // From memory (an archive entry, checked by its sums) the standard
    // manager stays: a fatal error ends the process with libjpeg's message.
    jpeg_create_decompress(cinfo);
    d->guard.progress.progress_monitor = CountScans;
    cinfo->progress = &d->guard.progress;
    if (file)
        jpeg_stdio_src(cinfo, file);
    else
        JpegMemorySource(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);

    // Grayscale files decode as RGB too; other colour spaces are refused.
    J_COLOR_SPACE space = cinfo->jpeg_color_space;
    if (space != JCS_YCbCr && space != JCS_RGB && space != JCS_GRAYSCALE) {
        printf("%s: picture in %s, which the game does not load\n", name,
               ColourSpaceName(space));
        return GiveUp(d);
    }
    cinfo->out_color_space = JCS_RGB;
    JDIMENSION limit = (JDIMENSION)ImageSideLimit();
    if (!ChooseScale(cinfo, limit)) {
        printf("%s: picture too large to load (%u x %u; at most %u a side)\n", name,
               (unsigned)cinfo->image_width, (unsigned)cinfo->image_height, (unsigned)limit * 8);
        return GiveUp(d);
    }
    // Only a file of several scans keeps every block's coefficients for the
    // whole decode; a single scan is decoded a band of rows at a time.
    if (jpeg_has_multiple_scans(cinfo) && CountBlocks(cinfo) > (uint64_t)kMaxJpegBlocks) {
        printf("%s: picture of several scans (progressive) too large to load (%u x %u)\n", name,
               (unsigned)cinfo->image_width, (unsigned)cinfo->image_height);
        return GiveUp(d);
    }
    // A file of several scans is read whole here, so the scan count is final.
    jpeg_start_decompress(cinfo);
    if (d->guard.tooMany) {
        printf("%s: picture of more than %d scans, not loaded\n", name, kMaxJpegScans);
        return GiveUp(d);
    }
    if (cinfo->output_components != 3) {
        printf("%s: picture does not decode to RGB, not loaded\n", name);
        return GiveUp(d);
    }
    int w = (int)cinfo->output_width;
    int h = (int)cinfo->output_height;
    size_t rowBytes = (size_t)w * 3;
    d->block = (unsigned char*)malloc((size_t)w * (size_t)h * 4);
    d->rows = (JSAMPROW*)malloc(sizeof(JSAMPROW) * (size_t)h);
    if (!d->block || !d->rows) {
        printf("%s: not enough memory to load the picture (%d x %d)\n", name, w, h);
        return GiveUp(d);
    }
    for (int i = 0; i < h; i++)
        d->rows[i] = d->block + rowBytes * (size_t)i;
    while (cinfo->output_scanline < cinfo->output_height) {
        JDIMENSION done = cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, d->rows + done, (JDIMENSION)h - done);
    }
    jpeg_finish_decompress(cinfo);
    sLastScanCount = cinfo->input_scan_number;
    jpeg_destroy_decompress(cinfo);
    free(d->rows);
    d->rows = nullptr;

    // libjpeg delivers the top row first; the game keeps the bottom row first.
    if (!FlipRows(d->block, rowBytes, h)) {
        printf("%s: not enough memory to load the picture (%d x %d)\n", name, w, h);
        free(d->block);
        d->block = nullptr;
        return false;
    }
    if (d->errors.warning[0])
        printf("%s: %s\n", name, d->errors.warning);
    d->width = w;
    d->height = h;
    return true;
}

bool DecodeJpeg(FILE* file, const unsigned char* data, size_t size, unsigned char** pixels,
                int* width, int* height, int* bits, const char* name)
{
    if (pixels)
        *pixels = nullptr;
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (bits)
        *bits = 0;
    if (!file && !data)
        return false;
    JpegDecode decode = {};
    if (!RunDecode(&decode, file, data, size, name ? name : "picture data"))
        return false;
    if (pixels)
        *pixels = decode.block;
    else
        free(decode.block);
    if (width)
        *width = decode.width;
    if (height)
        *height = decode.height;
    if (bits)
        *bits = 24;
    return true;
}

// Opens a loose picture for reading. When its name is not on disk, the file
// whose name differs from it only in the letter case of the extension is
// opened instead (a camera's ".JPG"), as the Windows listing that offered it
// matches extensions whatever their case.
static FILE* OpenLoosePicture(const char* path)
{
    FILE* file = PlatformOpenFile(path, "rb");
    if (file)
        return file;
    const char* dot = strrchr(path, '.');
    if (!dot || strchr(dot, '/'))
        return nullptr;
    char variant[1024];
    size_t length = strlen(path);
    size_t at = (size_t)(dot - path) + 1;
    size_t letters = length - at;
    // At most 2^4 - 1 names are tried; ".jpg" gives 7.
    if (length + 1 > sizeof variant || letters == 0 || letters > 4)
        return nullptr;
    memcpy(variant, path, length + 1);
    for (unsigned int flips = 1; flips < (1u << letters); flips++) {
        bool distinct = true;
        for (size_t i = 0; i < letters; i++) {
            char c = path[at + i];
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if ((flips >> i) & 1) {
                if (!letter)
                    distinct = false;
                c = (char)(c ^ 0x20);
            }
            variant[at + i] = c;
        }
        if (!distinct)
            continue;
        file = PlatformOpenFile(variant, "rb");
        if (file)
            return file;
    }
    return nullptr;
}

// Decodes the picture at a relative path, from the archive entry of that name
// or else from the loose file. False when there is neither or decoding fails
// (the console then has a line naming the picture).
static bool DecodePicture(char* path, unsigned char** pixels, int* width, int* height)
{
    NativePath(path);
    int size = 0;
    const unsigned char* entry = FindArchiveEntry(path, &size);
    int bits = 0;
    if (entry)
        return DecodeJpeg(nullptr, entry, (size_t)size, pixels, width, height, &bits, path);
    FILE* file = OpenLoosePicture(path);
    if (!file)
        return false;
    bool ok = DecodeJpeg(file, nullptr, 0, pixels, width, height, &bits, path);
    fclose(file);
    return ok;
}

// Replaces everything from the last '.' of path by suffix, within pathSize
// bytes. False when it would not fit; a path without '.' stays unchanged.
static bool ReplaceExtension(char* path, size_t pathSize, const char* suffix)
{
    char* dot = strrchr(path, '.');
    if (!dot)
        return true;
    size_t at = (size_t)(dot - path);
    size_t length = strlen(suffix);
    if (at + length + 1 > pathSize)
        return false;
    memcpy(path + at, suffix, length + 1);
    return true;
}

unsigned char* LoadTextureImage(char* path, size_t pathSize, int* width, int* height,
                                int* components)
{
    if (!ReplaceExtension(path, pathSize, ".jpg"))
        return nullptr;
    unsigned char* block = nullptr;
    int w = 0, h = 0;
    if (!DecodePicture(path, &block, &w, &h))
        return nullptr;
    block = ExpandRgbToRgba(block, w, h);
    if (!block)
        return nullptr;
    if (gImageLoadFlags & 0x1)
        AlphaFromRed(block, w, h);
    if (gImageLoadFlags & 0x2)
        WhitenRgb(block, w, h);
    if (gImageLoadFlags & 0x10)
        ApplyMaskImage(path, block, w, h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (components)
        *components = 4;
    return block;
}

unsigned char* ExpandRgbToRgba(unsigned char* block, int width, int height)
{
    size_t count = (size_t)width * (size_t)height;
    unsigned char* out = (unsigned char*)realloc(block, count > 0 ? count * 4 : 1);
    if (!out) {
        free(block);
        return nullptr;
    }
    // Backwards, so that no 3-byte pixel is overwritten before it is read.
    for (size_t i = count; i-- > 0;) {
        out[4 * i + 3] = 255;
        out[4 * i + 2] = out[3 * i + 2];
        out[4 * i + 1] = out[3 * i + 1];
        out[4 * i + 0] = out[3 * i + 0];
    }
    return out;
}

void AlphaFromRed(unsigned char* block, int width, int height)
{
    size_t count = (size_t)width * (size_t)height;
    for (size_t i = 0; i < count; i++)
        block[4 * i + 3] = block[4 * i];
}

void WhitenRgb(unsigned char* block, int width, int height)
{
    size_t count = (size_t)width * (size_t)height;
    for (size_t i = 0; i < count; i++) {
        block[4 * i + 0] = 255;
        block[4 * i + 1] = 255;
        block[4 * i + 2] = 255;
    }
}

void ApplyMaskImage(const char* path, unsigned char* block, int width, int height)
{
    char maskPath[1024];
    size_t length = strlen(path);
    if (length + 1 > sizeof maskPath)
        return;
    memcpy(maskPath, path, length + 1);
    if (!strrchr(maskPath, '.') || !ReplaceExtension(maskPath, sizeof maskPath, "_mask.jpg"))
        return;
    unsigned char* mask = nullptr;
    int mw = 0, mh = 0;
    if (!DecodePicture(maskPath, &mask, &mw, &mh))
        return;
    // Both blocks run bottom row first; the mask's 3-byte pixels give the red.
    for (int y = 0; y < height; y++) {
        size_t my = (size_t)((int64_t)y * mh / height);
        for (int x = 0; x < width; x++) {
            size_t mx = (size_t)((int64_t)x * mw / width);
            block[((size_t)y * (size_t)width + (size_t)x) * 4 + 3] =
                mask[(my * (size_t)mw + mx) * 3];
        }
    }
    free(mask);
}

void GrayPlaneToRgba(const unsigned char* gray, unsigned char* out, int count)
{
    for (int i = 0; i < count; i++) {
        out[4 * i + 0] = gray[i];
        out[4 * i + 1] = gray[i];
        out[4 * i + 2] = gray[i];
        out[4 * i + 3] = 255;
    }
}

void RgbPlanesToRgba(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                     unsigned char* out, int count)
{
    for (int i = 0; i < count; i++) {
        out[4 * i + 0] = r[i];
        out[4 * i + 1] = g[i];
        out[4 * i + 2] = b[i];
        out[4 * i + 3] = 255;
    }
}

void RgbaPlanesToRgba(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                      const unsigned char* a, unsigned char* out, int count)
{
    for (int i = 0; i < count; i++) {
        out[4 * i + 0] = r[i];
        out[4 * i + 1] = g[i];
        out[4 * i + 2] = b[i];
        out[4 * i + 3] = a[i];
    }
}
