// The end of the Mac program closes the audio device that QuickTime's
// stand-in opened: OpenAL Soft's wave back end finishes its capture file only
// when its device is closed.
#include "mac_startup.h"
#include "quicktime.h"
#include "startup.h"
#include "test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

TEST(MacShutdown, QuitClosesTheAudioDevice)
{
    if (getenv("KIPS_TEST_QUIT_CHILD")) {
        if (MacStartup() != 1 || !MoviesEntered()) // enters QuickTime, which opens the device
            exit(3);
        Quit(0);
    }
    TempDir dir;
    const std::string capture = dir.file("capture.wav");
    WriteWholeFile(dir.file("alsoft.conf"), "drivers = wave\n[wave]\nfile = " + capture + "\n");
    int status = RunTestInChild("MacShutdown.QuitClosesTheAudioDevice",
                                {{"KIPS_TEST_QUIT_CHILD", "1"}, {"ALSOFT_CONF", dir.file("alsoft.conf")},
                                 {"ALSOFT_DRIVERS", "wave"}});
    ASSERT_NE(status, 3);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(WaveCaptureIsFinished(capture));
}
