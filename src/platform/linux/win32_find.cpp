// The Windows file search over opendir/readdir: matches are collected and
// sorted when the search starts, then handed out one by one.
#include "win32_find.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The state behind a search handle: the sorted matched names and the index of the next one to hand
// out. The handle is this object's address cast to HANDLE.
struct FindSearch {
    std::vector<std::string> names;
    size_t next;
};

static char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

bool MatchFilePattern(const char* pattern, const char* name)
{
    // Iterative wildcard match with one back-tracking point per '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Fold(*pattern) == Fold(*name))) {
            pattern++;
            name++;
        } else if (star) {
            // On a mismatch after a star, the star swallows one more character of name and
            // matching restarts just after it. Tracing "a*c" against "abxc": 'c' fails on 'b',
            // then on 'x', then matches the final 'c', so the match succeeds.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end match the empty rest, so "a*" matches "a".
    while (*pattern == '*')
        pattern++;
    return *pattern == 0;
}

static bool SortedBefore(const std::string& a, const std::string& b)
{
    int folded = strcasecmp(a.c_str(), b.c_str());
    // Names are ordered without regard to case first. Names equal that way fall back to byte
    // order, so "A.txt" sorts before "a.txt" and std::sort gets a strict order.
    return folded != 0 ? folded < 0 : a < b;
}

static void Fill(WIN32_FIND_DATAA* data, const std::string& name)
{
    memset(data, 0, sizeof *data);
    data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    memcpy(data->cFileName, name.c_str(), name.size() + 1);
}

HANDLE FindFirstFileExA(const char* fileName, FINDEX_INFO_LEVELS, void* findData, FINDEX_SEARCH_OPS searchOp,
                        void*, DWORD)
{
    if (!fileName || !findData || searchOp != FindExSearchNameMatch)
        return INVALID_HANDLE_VALUE;
    std::string path(fileName);
    // Backslashes become slashes so the path splits at its last separator of either kind. A
    // pattern with no separator searches the working folder ".".
    std::replace(path.begin(), path.end(), '\\', '/');
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    // A pattern right after a leading slash, as in "/x*", leaves an empty folder part, which means
    // the root.
    if (folder.empty())
        folder = "/";

    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return INVALID_HANDLE_VALUE;
    FindSearch* search = new FindSearch;
    search->next = 0;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // A name of MAX_PATH or more characters could not fit cFileName with its zero, so it is
        // skipped.
        if (strlen(name) >= MAX_PATH || !MatchFilePattern(pattern.c_str(), name))
            continue;
        struct stat info;
        std::string full = folder + "/" + name;
        // stat follows links, and only regular files are kept, so folders, "." and ".." never
        // appear in the results.
        if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        search->names.push_back(name);
    }
    closedir(dir);
    // With no match, no handle is made and the search object is freed here, so the caller has
    // nothing to pass to FindClose.
    if (search->names.empty()) {
        delete search;
        return INVALID_HANDLE_VALUE;
    }
    std::sort(search->names.begin(), search->names.end(), SortedBefore);
    Fill((WIN32_FIND_DATAA*)findData, search->names[0]);
    // The first name is already in findData, so FindNextFileA starts handing out names from index
    // 1.
    search->next = 1;
    return (HANDLE)search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* findData)
{
    if (!handle || handle == INVALID_HANDLE_VALUE || !findData)
        return 0;
    FindSearch* search = (FindSearch*)handle;
    if (search->next >= search->names.size())
        return 0;
    Fill(findData, search->names[search->next++]);
    return 1;
}

BOOL FindClose(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return 0;
    // The handle must come from FindFirstFileExA and must not have been closed before.
    delete (FindSearch*)handle;
    return 1;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer)
{
    char* path = getcwd(nullptr, 0);
    if (!path)
        return 0;
    size_t length = strlen(path);
    // The default result is the size needed, counting the zero. For a path "/home" (5 characters),
    // bufferLength 5 returns 6 and writes nothing, while bufferLength 6 copies the path and
    // returns 5.
    DWORD result = (DWORD)(length + 1);
    if (buffer && length < bufferLength) {
        memcpy(buffer, path, length + 1);
        result = (DWORD)length;
    }
    free(path);
    return result;
}
