// The Windows side's stand-ins put back as they were at load.
#include "game_state.h"

#include "fixed_step_clock.h"
#include "openal_output.h"
#include "platform/windows/platform_windows.h"
#include "platform/windows/sound_windows.h"
#include "sound_framework.h"
#include "win32.h"

void ResetPlatformState()
{
    SetFakePerformanceCounter(-1);
    gClockBase = 0;
    ResetFixedStepClock();
    SetSoundDeviceDisabled(false);
    SetFakeSoundClock(-1.0);
    SetSoundPlayRecorder(nullptr, nullptr);
    gSoundMgr = nullptr; // a manager a test made is its own to delete
}
