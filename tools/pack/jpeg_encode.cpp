// JPEG writing into memory or a file with libjpeg's standard error manager.
#include "jpeg_encode.h"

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
    // The colour space must be set before jpeg_set_defaults, which chooses its defaults from it.
    cinfo->in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(cinfo);
    // TRUE limits the quantisation tables to baseline-compatible 8-bit values.
    jpeg_set_quality(cinfo, style.quality, TRUE);
    // By default libjpeg samples luma 2x2 and chroma 1x1, which is 4:2:0; giving luma 1x1 makes
    // all three equal, which is 4:4:4.
    if (components == 3 && style.fullChroma) {
        cinfo->comp_info[0].h_samp_factor = 1;
        cinfo->comp_info[0].v_samp_factor = 1;
    }
    // Declared at function scope because libjpeg reads the scan script through scan_info until
    // compression finishes.
    jpeg_scan_info perComponent[3];
    if (style.scans == JpegScanLayout::Progressive)
        jpeg_simple_progression(cinfo);
    if (style.scans == JpegScanLayout::PerComponent) {
        for (int c = 0; c < components; c++)
            perComponent[c] = jpeg_scan_info{1, {c, 0, 0, 0}, 0, 63, 0, 0};
        cinfo->scan_info = perComponent;
        cinfo->num_scans = components;
    }
    jpeg_start_compress(cinfo, TRUE);
    // row is called once per scanline, top to bottom, and its pointer is needed only until
    // jpeg_write_scanlines returns.
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW pointer = (JSAMPROW)row((int)cinfo->next_scanline);
        jpeg_write_scanlines(cinfo, &pointer, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
}

std::string EncodeJpeg(const unsigned char* pixels, int width, int height, int components,
                       int quality, bool progressive)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // On a fatal libjpeg error the standard error manager ends the program, so compression itself
    // reports no failure.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest grows a malloc'd buffer; buffer and size hold the result after compression,
    // which is copied and then freed with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    // libjpeg's default sampling: 4:2:0 for colour.
    JpegStyle style = {quality, false, progressive ? JpegScanLayout::Progressive : JpegScanLayout::Single};
    Compress(&cinfo, width, height, components, style,
             [&](int y) { return pixels + (size_t)y * (size_t)width * (size_t)components; });
    std::string out((const char*)buffer, size);
    free(buffer);
    return out;
}

bool WriteJpegRows(const std::string& path, int width, int height, const JpegStyle& style,
                   const std::function<const unsigned char*(int)>& row)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    // Always three components, so rows are RGB.
    Compress(&cinfo, width, height, 3, style, row);
    // The result depends only on opening and closing the file.
    return fclose(file) == 0;
}
