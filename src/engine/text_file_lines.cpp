// "key = value" lines of the options and save files.
#include "text_file_lines.h"

#include "atomic_file.h"
#include "file_bytes.h"

#include <cstring>
#include <sys/file.h>

// The six blanks of scanf; a zero byte is not one, so SkipBlanks always stops at the end of a
// string.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const char* SkipBlanks(const char* s)
{
    while (IsBlank(*s))
        s++;
    return s;
}

const char* MatchKey(const char* line, const char* key)
{
    const char* s = SkipBlanks(line);
    size_t n = strlen(key);
    // The key is compared as a case-sensitive prefix; the '=' test below then refuses a longer key
    // that only begins with this one, as "ab = 1" does for key "a".
    if (strncmp(s, key, n) != 0)
        return nullptr;
    s = SkipBlanks(s + n);
    if (*s != '=')
        return nullptr;
    return SkipBlanks(s + 1);
}

bool ReadGameTextLine(FILE* file, char* line, int size)
{
    // The cap is checked by position, so a file whose position cannot be asked reads nothing.
    long at = ftell(file);
    if (at < 0 || at >= kMaxGameTextFileBytes || size < 2)
        return false;
    long left = kMaxGameTextFileBytes - at;
    // With 10 bytes left before the cap and size 2048, fgets gets 11 and reads at most 10
    // characters, stopping exactly at the cap.
    return fgets(line, left < size - 1 ? (int)left + 1 : size, file) != nullptr;
}

GameTextRead ReadGameTextFile(const char* path, void (*apply)(const char* line))
{
    FILE* file = OpenRegularFile(path, "r");
    if (!file)
        return kGameTextAbsent;
    // Only the busy result gives up; any other result of LockGameFile goes on to read.
    if (LockGameFile(fileno(file), LOCK_SH) == kGameFileBusy) {
        fclose(file);
        return kGameTextUnread;
    }
    char line[2048];
    while (ReadGameTextLine(file, line, (int)sizeof line))
        apply(line);
    // A read error ends the loop just as the end of the file does; ferror tells the two apart.
    bool failed = ferror(file) != 0;
    fclose(file); // and the lock with it
    return failed ? kGameTextUnread : kGameTextRead;
}
