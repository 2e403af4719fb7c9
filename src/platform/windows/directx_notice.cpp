// DirectX version notice, read from the registry at start-up.
#include "directx_notice.h"

#include "win32.h"

#include <cstdio>
#include <cstring>

static const char kUnderscores[] = "____________________________________________________";

void PrintDirectXNotice(const char* version)
{
    int major = 0, minor = 0, third = 0;
    // Both major and minor must be read; '4.08.01.0881' gives 4, 8 and 1, while a major other than
    // 4 prints nothing.
    int read = sscanf(version, " %d . %d . %d ", &major, &minor, &third);
    if (read < 2 || major != 4)
        return;
    // Skip the major number and its point.
    printf("\nDirectX version is '%s'\n\n", strlen(version) >= 2 ? version + 2 : "");
    // From minor 9 up only the version line is printed; below it the boxed note follows.
    if (minor >= 9)
        return;
    printf("\n\n\n\n\n\n\n\n");
    printf("%s\n", kUnderscores);
    printf("\n");
    printf("NOTE: DirectX version %d is installed.\n", minor);
    printf("      Graphics errors or sound problems may occur\n");
    // The 9 printed here is the same bound tested above.
    printf("      in DirectX versions lower then %d.\n\n", 9);
    printf("      To update your DirectX version,\n");
    printf("      please visit http://www.microsoft.com/directx/\n");
    printf("%s\n", kUnderscores);
    printf("\n\n\n\n\n\n\n\n");
}

void CheckDirectXVersion()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return;
    char version[256];
    memset(version, 0, sizeof version);
    DWORD size = sizeof version - 1; // keep the last byte as the terminator
    LONG result = RegQueryValueExA(key, "Version", nullptr, nullptr, (BYTE*)version, &size);
    // The key is closed before the result is checked, so every return after opening has closed it.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return;
    // A registry string may fill the buffer without a terminator, so the last byte is set again.
    version[sizeof version - 1] = '\0';
    PrintDirectXNotice(version);
}
