// Our own stand-ins for the Windows file search (FindFirstFileExA,
// FindNextFileA, FindClose) over opendir/readdir: a pattern "folder\name*.ext"
// lists the folder's regular files whose names match it without regard to
// case, in sorted order, names given without the folder. Also the working
// folder's path (GetCurrentDirectoryA).
#pragma once

#include "win32.h"

typedef void* HANDLE;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define MAX_PATH 260
#define FILE_ATTRIBUTE_NORMAL 0x80
#define ERROR_NO_MORE_FILES 18L

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};

enum FINDEX_INFO_LEVELS { FindExInfoStandard, FindExInfoBasic };
enum FINDEX_SEARCH_OPS { FindExSearchNameMatch, FindExSearchLimitToDirectories, FindExSearchLimitToDevices };

// Starts a search. fileName is a folder (either slash) and a name pattern
// with '*' and '?'; findData (a WIN32_FIND_DATAA) receives the first match.
// Returns INVALID_HANDLE_VALUE when the folder is missing or nothing matches.
// Only FindExInfoStandard/Basic with FindExSearchNameMatch are offered.
HANDLE FindFirstFileExA(const char* fileName, FINDEX_INFO_LEVELS infoLevel, void* findData,
                        FINDEX_SEARCH_OPS searchOp, void* searchFilter, DWORD additionalFlags);

// The next match into findData; 0 when there is none left.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* findData);

// Ends a search and frees its handle.
BOOL FindClose(HANDLE search);

// Writes the working folder's path, zero-terminated, into buffer and returns
// its length; when it does not fit in bufferLength bytes, writes nothing and
// returns the size needed (with the zero); 0 when it cannot be had.
DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer);

// The pattern test the search uses: '*' any run, '?' one character, other
// characters equal without regard to ASCII case.
bool MatchFilePattern(const char* pattern, const char* name);
