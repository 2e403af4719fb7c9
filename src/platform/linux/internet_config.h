// Our stand-in for the Internet Config calls the Mac side makes to open a web
// page. With KIPS_NO_BROWSER set in the environment the page is only printed
// ("Web page: <url>"); otherwise an http or https address goes to xdg-open,
// started directly (no shell). Anything else is refused.
#pragma once

#include "carbon.h"

struct ICInstanceObject;
typedef ICInstanceObject* ICInstance;

enum : OSStatus {
    icPrefNotFoundErr = -666,
    icNoURLErr = -673,
};

OSStatus ICStart(ICInstance* instance, OSType creator);
OSStatus ICStop(ICInstance instance);

// Opens the address found in data[*selStart, *selEnd) of the length bytes at
// data, or in the whole text when the selection is empty. The hint names the
// default scheme and is not used.
OSStatus ICLaunchURL(ICInstance instance, ConstStr255Param hint, const char* data, long length,
                     long* selStart, long* selEnd);
