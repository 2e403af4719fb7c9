// The Mac side's stand-ins and start-up state put back as they were at load.
#include "game_state.h"

#include "carbon.h"
#include "fixed_step_clock.h"
#include "folder_reading.h"
#include "mac_services.h"
#include "mac_startup.h"
#include "openal_output.h"

#include <cstring>

void ResetPlatformState()
{
    MacShutdown(); // the sound movies and QuickTime's device
    gClockBase = 0;
    memset(&gProcessAppSpec, 0, sizeof gProcessAppSpec);
    memset(&gBundleSpec, 0, sizeof gBundleSpec);
    memset(&gResourcesSpec, 0, sizeof gResourcesSpec);
    gAppFolderKnown = 0;
    SetGestaltSystemVersion(0x1049);
    SetFakeMicroseconds(-1);
    SetCarbonProgramPathForTesting(nullptr);
    ResetFixedStepClock();
    SetSoundDeviceDisabled(false);
    SetFakeSoundClock(-1.0);
    SetCarbonFileClockForTesting(-1);
    SetCarbonChangeTimeForTesting(-1);
    SetCarbonFolderOpenedForTesting(nullptr);
    SetCarbonFolderWatchingForTesting(kFolderWatched); // and no folder reading kept
}
