// Copies the shipped language files (tools/languages/language_*.txt) byte for
// byte into <data-dir>/textures/ and lists them in the manifest.
// Usage: kips_languages <data-dir> <folder of the language files>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: kips_languages <data-dir> <language folder>\n");
        return 2;
    }
    fs::path data = fs::absolute(argv[1]);
    fs::path source = argv[2];
    std::vector<fs::path> files;
    std::error_code error;
    // Only regular files named language_*.txt are taken. A missing folder sets error and is
    // reported the same way as a folder with no matches.
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("language_", 0) == 0 && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    }
    if (error || files.empty()) {
        fprintf(stderr, "kips_languages: no language files in %s\n", source.c_str());
        return 1;
    }
    // directory_iterator order is unspecified; sorting keeps the manifest order, and so the
    // archive order, the same between runs.
    std::sort(files.begin(), files.end());
    fs::create_directories(data / "textures");
    fs::create_directories(data / "manifests");
    fs::path manifestPath = data / "manifests" / "kips_languages.txt";
    FILE* manifest = fopen(manifestPath.c_str(), "w");
    if (!manifest) {
        fprintf(stderr, "kips_languages: cannot write %s\n", manifestPath.c_str());
        return 1;
    }
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        fs::path target = data / "textures" / name;
        // Overwriting lets the tool be rerun. The error_code overload clears error on success, so
        // the same variable serves for every copy.
        fs::copy_file(file, target, fs::copy_options::overwrite_existing, error);
        if (error) {
            fprintf(stderr, "kips_languages: cannot copy %s: %s\n", file.c_str(), error.message().c_str());
            // The manifest written so far stays on disk and lists only the files already copied.
            fclose(manifest);
            return 1;
        }
        // The archive name under textures/, a tab, then the absolute path of the copy.
        fprintf(manifest, "textures/%s\t%s\n", name.c_str(), target.c_str());
    }
    if (fclose(manifest) != 0)
        return 1;
    return 0;
}
