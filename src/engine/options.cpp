// options.txt: read once at start, rewritten in its canonical form at start
// and whenever the menus change an option or choose a language.
#include "options.h"

#include "atomic_file.h"
#include "platform/platform.h"
#include "text_file_lines.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t gOptionLaunchInWindow = 0;
uint8_t gOptionMipMap = 0;
uint8_t gOptionSoundEffectsOn = 1;
uint8_t gOptionVoicesOn = 1;
uint8_t gOptionWaves = 1;
uint8_t gOptionAutoSave = 1;
char gOptionLanguage[256] = "English";

static const char kOptionsFile[] = "options.txt";

struct ByteOption {
    const char* key;
    uint8_t* value;
};

// In the order the lines are tried and written.
static const ByteOption kByteOptions[] = {
    {"gOptionLaunchInWindow", &gOptionLaunchInWindow},
    {"gOptionMipMap", &gOptionMipMap},
    {"gOptionSoundEffectsOn", &gOptionSoundEffectsOn},
    {"gOptionVoicesOn", &gOptionVoicesOn},
    {"gOptionWaves", &gOptionWaves},
    {"gOptionAutoSave", &gOptionAutoSave},
};

// A decimal integer with optional sign, as scanf's %d reads it; false when
// there is no digit. An overflowing number counts as non-zero.
static bool ReadNumberIsNonZero(const char* s, bool* nonZero)
{
    char* end = nullptr;
    errno = 0;
    long v = strtol(s, &end, 10);
    if (end == s)
        return false;
    *nonZero = (errno == ERANGE) || v != 0;
    return true;
}

static void ApplyOptionLine(const char* line)
{
    for (const ByteOption& option : kByteOptions) {
        const char* value = MatchKey(line, option.key);
        bool nonZero = false;
        if (value && ReadNumberIsNonZero(value, &nonZero)) {
            *option.value = nonZero ? 1 : 0;
            return;
        }
    }
    const char* word = MatchKey(line, "gOptionLanguage");
    if (!word || *word == '\0')
        return;
    size_t n = 0;
    while (word[n] != '\0' && !IsBlank(word[n]) && n < sizeof gOptionLanguage - 1)
        n++;
    memcpy(gOptionLanguage, word, n);
    gOptionLanguage[n] = '\0';
}

bool ReadOptionsFrom(const char* path)
{
    return ReadGameTextFile(path, ApplyOptionLine) != kGameTextUnread;
}

static bool FormatOptions(char* out, size_t size, int* length)
{
    int n = snprintf(out, size,
                     "This is the options file for Kip's game!\n"
                     "To change these values, use the checkbubbles in the game.\n"
                     "\n"
                     "gOptionLaunchInWindow = %d\n"
                     "gOptionMipMap = %d\n"
                     "gOptionSoundEffectsOn = %d\n"
                     "gOptionVoicesOn = %d\n"
                     "gOptionWaves = %d\n"
                     "gOptionAutoSave = %d\n"
                     "gOptionLanguage = %s\n",
                     gOptionLaunchInWindow, gOptionMipMap, gOptionSoundEffectsOn, gOptionVoicesOn,
                     gOptionWaves, gOptionAutoSave, gOptionLanguage);
    if (n < 0 || (size_t)n >= size)
        return false;
    *length = n;
    return true;
}

bool WriteOptionsTo(const char* path)
{
    char text[1024];
    int length = 0;
    if (!FormatOptions(text, sizeof text, &length))
        return false;
    // An options file that exists but cannot be read holds settings this run
    // never saw: the writer does not replace it with these.
    return WriteFileAtomically(path, text, (size_t)length);
}

bool ReadOptions()
{
    char path[4096];
    return !PlatformFilePath(kOptionsFile, path, sizeof path) || ReadOptionsFrom(path);
}

void WriteOptions()
{
    char path[4096];
    if (PlatformFilePath(kOptionsFile, path, sizeof path))
        WriteOptionsTo(path);
}
