// kips_pack <out data.vrx> <manifest dir>: packs every file the data
// generators listed in their manifests into one archive.
#include "archive_writer.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: kips_pack <out data.vrx> <manifest dir>\n");
        return 2;
    }
    std::vector<ArchiveItem> items;
    std::string error;
    if (!ReadManifests(argv[2], &items, &error) || !WriteArchiveFile(argv[1], items, &error)) {
        fprintf(stderr, "kips_pack: %s\n", error.c_str());
        return 1;
    }
    printf("kips_pack: %zu entries into %s\n", items.size(), argv[1]);
    return 0;
}
