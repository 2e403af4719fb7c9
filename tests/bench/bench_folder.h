// The benches' scratch folders: made under $TMPDIR (or /tmp when it is not
// set) and removed whole when the bench is done.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>

// A new folder "<$TMPDIR or /tmp>/<prefix>.XXXXXX"; empty when none can be made.
inline std::string MakeBenchFolder(const char* prefix)
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + ".XXXXXX";
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}

inline int RemoveBenchEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

// Removes the folder and everything in it; links in it are removed, never followed.
inline void RemoveBenchFolder(const std::string& folder)
{
    if (!folder.empty())
        nftw(folder.c_str(), RemoveBenchEntry, 16, FTW_DEPTH | FTW_PHYS);
}
