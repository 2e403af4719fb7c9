// The shell's "open" stand-in: only web addresses are opened, and with
// KIPS_NO_BROWSER set nothing is started at all.
#include "shell32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// ShellOpensWebAddress accepts only the "open" verb with an http or https address, matching the
// scheme in any case. It refuses other schemes, plain paths, option-like text, spaces, newlines,
// an empty string and null arguments.
TEST(Shell32, OnlyOpensPlainWebAddresses)
{
    struct Case {
        const char* verb;
        const char* file;
        bool opens;
    };
    const Case cases[] = {
        {"open", "http://www.example.org/", true},
        {"open", "HTTPS://www.example.org/donate?a=1&b=2", true},
        {"edit", "http://www.example.org/", false},
        {"open", "file:///etc/passwd", false},
        {"open", "/usr/bin/xterm", false},
        {"open", "--help", false},
        {"open", "http://a b", false},
        {"open", "http://a\nb", false},
        {"open", "", false},
        {nullptr, "http://www.example.org/", false},
        {"open", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(null)");
        EXPECT_EQ(ShellOpensWebAddress(c.verb, c.file), c.opens);
    }
}

TEST(Shell32, NoBrowserOnlyPrintsTheAddress)
{
    // With KIPS_NO_BROWSER set, the address is printed instead of launched; the third argument 1
    // replaces any value already set.
    setenv("KIPS_NO_BROWSER", "1", 1);
    testing::internal::CaptureStdout();
    HINSTANCE opened = ShellExecuteA(nullptr, "open", "http://www.example.org/kipsgame", nullptr, nullptr,
                                     SW_SHOWNORMAL);
    HINSTANCE refused = ShellExecuteA(nullptr, "open", "ftp://www.example.org/", nullptr, nullptr,
                                      SW_SHOWNORMAL);
    std::string out = testing::internal::GetCapturedStdout();
    // ShellExecuteA reports success with a value above 32 and failure at 32 or below. The exact
    // output shows the refused ftp address prints nothing.
    EXPECT_GT((uintptr_t)opened, 32u);
    EXPECT_LE((uintptr_t)refused, 32u);
    EXPECT_EQ(out, "open web page: http://www.example.org/kipsgame\n");
}

} // namespace
