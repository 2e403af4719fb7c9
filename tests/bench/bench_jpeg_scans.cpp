// Benchmark: the time to decode (or refuse) a progressive picture padded with
// empty scans, the worst a small file can make the picture loader spend.
//
//   bench_jpeg_scans [scans] [side]    (defaults: 30000 scans, 1024 a side)
#include "image.h"

#include "../fixtures/progressive_jpeg.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    int scans = argc > 1 ? atoi(argv[1]) : 30000;
    int side = argc > 2 ? atoi(argv[2]) : 1024;
    std::string jpeg = WithEmptyScans(SolidProgressiveJpeg(side, side, 90, 160, 220), scans);
    auto start = std::chrono::steady_clock::now();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    bool ok = DecodeJpeg(nullptr, (const unsigned char*)jpeg.data(), jpeg.size(), &pixels, &width,
                         &height, nullptr);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
    free(pixels);
    printf("%d x %d picture, %d extra empty scans, %zu bytes: %s in %.1f ms\n", side, side, scans,
           jpeg.size(), ok ? "decoded" : "refused", ms);
    return 0;
}
