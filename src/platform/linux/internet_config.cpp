// The Internet Config stand-in: checks the address and hands it to the
// desktop's opener without a shell, or prints it when browsers are turned off.
#include "internet_config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

struct ICInstanceObject {
    OSType creator;
};

// Openers started earlier, reaped once they end.
static std::vector<pid_t> sOpeners;

OSStatus ICStart(ICInstance* instance, OSType creator)
{
    if (!instance)
        return paramErr;
    *instance = new ICInstanceObject{creator};
    return noErr;
}

OSStatus ICStop(ICInstance instance)
{
    if (!instance)
        return paramErr;
    delete instance;
    return noErr;
}

// An address the opener may take: http or https, printable ASCII, no spaces.
static bool WebAddress(const std::string& url)
{
    if (url.compare(0, 7, "http://") != 0 && url.compare(0, 8, "https://") != 0)
        return false;
    for (unsigned char c : url)
        if (c <= ' ' || c >= 127)
            return false;
    return true;
}

static void ReapOpeners()
{
    for (size_t i = 0; i < sOpeners.size();) {
        int status;
        if (waitpid(sOpeners[i], &status, WNOHANG) != 0)
            sOpeners.erase(sOpeners.begin() + (long)i);
        else
            i++;
    }
}

OSStatus ICLaunchURL(ICInstance instance, ConstStr255Param, const char* data, long length,
                     long* selStart, long* selEnd)
{
    if (!instance || !data || length < 0 || !selStart || !selEnd)
        return paramErr;
    long start = *selStart, end = *selEnd;
    if (start == end) {
        start = 0;
        end = length;
    }
    if (start < 0 || end > length || start > end)
        return paramErr;
    std::string url(data + start, (size_t)(end - start));
    while (!url.empty() && (url.back() == ' ' || url.back() == '\n' || url.back() == '\r'))
        url.pop_back();
    if (getenv("KIPS_NO_BROWSER")) {
        std::string shown;
        for (unsigned char c : url)
            shown += (c < ' ' || c >= 127) ? '?' : (char)c;
        printf("Web page: %s\n", shown.c_str());
        return noErr;
    }
    if (!WebAddress(url))
        return icNoURLErr;
    ReapOpeners();
    char program[] = "xdg-open";
    char* argv[] = {program, &url[0], nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return icPrefNotFoundErr;
    sOpeners.push_back(pid);
    return noErr;
}
