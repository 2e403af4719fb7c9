// Our own stand-ins for the few Windows services that the Windows side of the
// platform calls, written from what the game relies on of each call. Only
// those calls exist; each returns the documented failure value where this
// system has nothing to offer.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef uint32_t DWORD;
typedef long LONG;
typedef unsigned char BYTE;
typedef void* HKEY;
typedef void* HWND;

union LARGE_INTEGER {
    int64_t QuadPart;
};

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define KEY_QUERY_VALUE 0x0001
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)

// The performance counter: a monotonic count and its frequency per second.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);

// The registry: this system has no registry, so every key fails to open.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access, HKEY* result);
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
LONG RegCloseKey(HKEY key);

// Test hook: replaces the performance counter by a fixed count (in units of
// the frequency); a negative value restores the real clock.
void SetFakePerformanceCounter(int64_t count);
