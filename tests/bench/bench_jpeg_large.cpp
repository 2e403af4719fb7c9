// Benchmark: the time and peak memory to load large one-scan photos from
// loose files, up to the largest that loads (32768 a side, at an eighth).
// Each load runs in a child process of its own, whose peak resident size is
// read from the system; the first line gives a child that loads nothing.
//
//   bench_jpeg_large [side quality 444|420] ...   (default: the cases below)
#include "image.h"

#include "bench_folder.h"
#include "jpeg_writer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct Case {
    int side;
    int quality;
    bool fullChroma;
};

// A photo-like picture: broad colour gradients with fine grain, so that the
// entropy-coded data are about as dense as a camera's.
static bool WritePhoto(const std::string& path, const Case& c)
{
    std::vector<unsigned char> row((size_t)c.side * 3);
    uint32_t seed = 12345;
    return WriteJpegRows(path, c.side, c.side,
                          {c.quality, c.fullChroma, JpegScanLayout::Single}, [&](int y) {
                              for (int x = 0; x < c.side; x++) {
                                  seed = seed * 1664525u + 1013904223u;
                                  int grain = (int)(seed >> 28) - 8;
                                  int r = 40 + (int)(180LL * x / c.side) + grain;
                                  int g = 60 + (int)(150LL * y / c.side) + grain;
                                  int b = 200 - (int)(150LL * (x + y) / (2LL * c.side)) + grain;
                                  row[(size_t)x * 3 + 0] = (unsigned char)r;
                                  row[(size_t)x * 3 + 1] = (unsigned char)g;
                                  row[(size_t)x * 3 + 2] = (unsigned char)b;
                              }
                              return row.data();
                          });
}

// Runs the load (or nothing, for an empty path) in a child; prints its time
// and the child's peak resident size.
static void Measure(const std::string& path, const char* what)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return;
    pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        double ms = 0;
        int result[2] = {0, 0};
        if (!path.empty()) {
            char buffer[1024];
            snprintf(buffer, sizeof buffer, "%s", path.c_str());
            gImageLoadFlags = 0;
            int components = 0;
            auto start = std::chrono::steady_clock::now();
            unsigned char* block = LoadTextureImage(buffer, sizeof buffer, &result[0], &result[1],
                                                    &components);
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
            if (!block)
                result[0] = result[1] = 0;
            free(block);
        }
        char line[256];
        int n = snprintf(line, sizeof line, "%d %d %.0f", result[0], result[1], ms);
        if (write(pipes[1], line, (size_t)n) != n)
            _exit(1);
        _exit(0);
    }
    close(pipes[1]);
    char line[256] = {0};
    ssize_t got = read(pipes[0], line, sizeof line - 1);
    close(pipes[0]);
    int status = 0;
    rusage usage = {};
    wait4(child, &status, 0, &usage);
    int width = 0, height = 0;
    double ms = 0;
    if (got <= 0 || sscanf(line, "%d %d %lf", &width, &height, &ms) != 3) {
        printf("%s: the child failed\n", what);
        return;
    }
    if (path.empty())
        printf("%-40s peak %7.1f MB\n", what, usage.ru_maxrss / 1024.0);
    else
        printf("%-40s %s %5d x %-5d in %7.0f ms, peak %7.1f MB\n", what,
               width ? "loads at" : "refused ", width, height, ms, usage.ru_maxrss / 1024.0);
    fflush(stdout);
}

int main(int argc, char** argv)
{
    std::vector<Case> cases;
    for (int i = 1; i + 2 < argc; i += 3)
        cases.push_back({atoi(argv[i]), atoi(argv[i + 1]), atoi(argv[i + 2]) == 444});
    if (cases.empty())
        cases = {{8192, 95, true}, {10000, 90, false}, {32768, 90, false}};

    // The photos are written in a folder of the bench's own, removed at the end.
    std::string folder = MakeBenchFolder("bench_jpeg_large");
    if (folder.empty())
        return 1;
    if (chdir(folder.c_str()) != 0 || mkdir("textures", 0755) != 0) {
        RemoveBenchFolder(folder);
        return 1;
    }
    Measure("", "a child that loads nothing");
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        if (!WritePhoto("textures/photo.jpg", c)) {
            printf("cannot write the picture\n");
            break;
        }
        double written = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        struct stat info = {};
        stat("textures/photo.jpg", &info);
        char what[128];
        snprintf(what, sizeof what, "%d x %d q%d %s, %.1f MB", c.side, c.side, c.quality,
                 c.fullChroma ? "4:4:4" : "4:2:0", info.st_size / 1048576.0);
        printf("(written in %.1f s)\n", written);
        Measure("textures/photo.tga", what);
        unlink("textures/photo.jpg");
    }
    if (chdir("/") != 0)
        return 1;
    RemoveBenchFolder(folder);
    return 0;
}
