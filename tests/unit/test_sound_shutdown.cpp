// The end of the program closes the audio device: OpenAL Soft's wave back end
// finishes its capture file only when its device is closed.
#include "sound.h"
#include "startup.h"
#include "platform/windows/sound_windows.h"
#include "test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// In a child of the test below: the game's sounds are created (which opens the
// device) and Quit ends the process.
TEST(SoundShutdown, QuitClosesTheAudioDevice)
{
    if (getenv("KIPS_TEST_QUIT_CHILD")) {
        TempDir dir(true); // no data: the first sound still starts the manager
        LoadSounds();
        if (!gSoundMgr || !gSoundMgr->HasDevice())
            exit(3);
        Quit(0);
    }
    TempDir dir;
    const std::string capture = dir.file("capture.wav");
    WriteWholeFile(dir.file("alsoft.conf"), "drivers = wave\n[wave]\nfile = " + capture + "\n");
    int status = RunTestInChild("SoundShutdown.QuitClosesTheAudioDevice",
                                {{"KIPS_TEST_QUIT_CHILD", "1"}, {"ALSOFT_CONF", dir.file("alsoft.conf")},
                                 {"ALSOFT_DRIVERS", "wave"}});
    if (status == 3)
        GTEST_SKIP() << "this OpenAL Soft opened no wave device";
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(WaveCaptureIsFinished(capture));
}
