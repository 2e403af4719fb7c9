// JPEG output through libjpeg's compressor, into a file or into memory.
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

// Compresses a picture into the destination already set on cinfo, rows from
// row(y), and destroys the compressor.
static void Compress(jpeg_compress_struct* cinfo, int width, int height, int components,
                     const JpegStyle& style, const std::function<const unsigned char*(int)>& row)
{
    cinfo->image_width = (JDIMENSION)width;
    cinfo->image_height = (JDIMENSION)height;
    cinfo->input_components = components;
    // The colour space is set before jpeg_set_defaults, which derives the JPEG colour space and
    // per-component settings from it. Any component count other than 1 or 4 is treated as RGB.
    cinfo->in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(cinfo);
    // This comes after the defaults because jpeg_set_defaults resets quality and sampling. TRUE
    // keeps the quantisation tables within baseline limits.
    jpeg_set_quality(cinfo, style.quality, TRUE);
    if (style.fullChroma)
        for (int i = 0; i < cinfo->num_components; i++) {
            // Setting 1×1 on every component gives 4:4:4; libjpeg's defaults leave the first
            // component at 2×2, which is 4:2:0.
            cinfo->comp_info[i].h_samp_factor = 1;
            cinfo->comp_info[i].v_samp_factor = 1;
        }
    // Declared outside the if so the scan script stays alive through jpeg_start_compress and the
    // scanline writes, which read it through scan_info.
    jpeg_scan_info perComponent[4];
    if (style.scans == JpegScanLayout::Progressive)
        jpeg_simple_progression(cinfo);
    if (style.scans == JpegScanLayout::PerComponent) {
        for (int c = 0; c < cinfo->num_components; c++)
            perComponent[c] = jpeg_scan_info{1, {c, 0, 0, 0}, 0, 63, 0, 0};
        cinfo->scan_info = perComponent;
        cinfo->num_scans = cinfo->num_components;
    }
    jpeg_start_compress(cinfo, TRUE);
    // Writes one row per call, so row(y) only has to stay valid until the next call.
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW pointer = (JSAMPROW)row((int)cinfo->next_scanline);
        jpeg_write_scanlines(cinfo, &pointer, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
}

bool WriteJpegRows(const std::string& path, int width, int height, const JpegStyle& style,
                   const std::function<const unsigned char*(int)>& row)
{
    // Checked before fopen so that a bad size leaves no empty file behind.
    if (width <= 0 || height <= 0) {
        fprintf(stderr, "WriteJpeg: bad picture for %s\n", path.c_str());
        return false;
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        fprintf(stderr, "WriteJpeg: cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    Compress(&cinfo, width, height, 3, style, row);
    // Flushing and closing report write failures still buffered by stdio after libjpeg has
    // finished; if either fails, the result is false.
    bool ok = fflush(file) == 0 && !ferror(file);
    if (fclose(file) != 0)
        ok = false;
    if (!ok)
        fprintf(stderr, "WriteJpeg: write error on %s\n", path.c_str());
    return ok;
}

bool WriteJpeg(const std::string& path, int width, int height, const unsigned char* rgb)
{
    if (!rgb) {
        fprintf(stderr, "WriteJpeg: bad picture for %s\n", path.c_str());
        return false;
    }
    // The stride is computed in size_t so that offsets into large pictures do not overflow int.
    const size_t stride = (size_t)width * 3;
    return WriteJpegRows(path, width, height, kGamePictureStyle,
                         [&](int y) { return rgb + stride * (size_t)y; });
}

std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int components,
                       int quality, bool progressive)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the buffer itself and sets size when compression finishes. The bytes
    // are then copied into the string and the buffer is released with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    // fullChroma false leaves libjpeg's default sampling in place.
    JpegStyle style = {quality, false, progressive ? JpegScanLayout::Progressive : JpegScanLayout::Single};
    Compress(&cinfo, width, height, components, style,
             [&](int y) { return pixels + (size_t)y * (size_t)width * (size_t)components; });
    std::string out((const char*)buffer, size);
    free(buffer);
    return out;
}
