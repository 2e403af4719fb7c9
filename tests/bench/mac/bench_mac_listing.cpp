// Benchmark: the Mac side listing a "textures" folder of many files the way
// the language list and the picture catalogues do (a count, then one name per
// index), and the seam's three listings of a start-up. Reports milliseconds
// and the folder readings each took. The folder is made in the temporary
// folder (TMPDIR, or /tmp) and removed afterwards.
//
//   bench_mac_listing [--no-inotify] [files...]   (default: 3000 6000)
//
// --no-inotify lists as a player does whose inotify instances are all in use.
#include "../bench_folder.h"
#include "carbon.h"
#include "folder_reading.h"
#include "mac_services.h"
#include "mac_startup.h"
#include "openal_output.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

static double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

static void WriteEmptyFile(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "w");
    if (file)
        fclose(file);
}

static void CountName(const char*, void* context)
{
    ++*static_cast<int*>(context);
}

// One listing of textures as the catalogues walk it: a count, then one name
// per index. Returns its milliseconds; the names walked go in named.
static double TimeOneListing(int* count, int* named)
{
    Clock::time_point start = Clock::now();
    *count = CountFolderItems("textures");
    *named = 0;
    for (int i = 0; i < *count; i++) {
        char name[64];
        *named += GetFolderItemName("textures", name, i);
    }
    return MsSince(start);
}

// Waits until the folder's reading is kept from one call to the next
// (without inotify, until its change time is old enough to go by).
static void WaitUntilTheReadingIsKept()
{
    for (;;) {
        CountFolderItems("textures");
        uint64_t before = CarbonFolderReadings();
        CountFolderItems("textures");
        if (CarbonFolderReadings() == before)
            return;
        usleep(20000);
    }
}

// Lays out Game/KipsGame.app around a pretend program in the temporary
// folder, fills Game/textures with files (a tenth of them player_ and board_
// pictures, a few languages) and times the listings: right after the folder
// was filled, once nothing has changed for a while, the start-up's three,
// and right after one more file.
static bool RunOnce(int files)
{
    std::string root = MakeBenchFolder("bench_mac_listing");
    if (root.empty())
        return false;
    std::string game = root + "/Game", bundle = game + "/KipsGame.app";
    for (const std::string& folder : {game, game + "/textures", bundle, bundle + "/Contents",
                                      bundle + "/Contents/MacOS", bundle + "/Contents/Resources"})
        mkdir(folder.c_str(), 0755);
    WriteEmptyFile(bundle + "/Contents/MacOS/KipsGame");
    for (int i = 0; i < files; i++) {
        const char* prefix = i % 20 == 0 ? "player_" : i % 20 == 1 ? "board_" : i % 500 == 2 ? "language_" : "x_";
        WriteEmptyFile(game + "/textures/" + prefix + std::to_string(i) + ".jpg");
    }
    SetCarbonProgramPathForTesting((bundle + "/Contents/MacOS/KipsGame").c_str());
    bool ok = MacStartup() == 1 && gAppFolderKnown == 1;

    int count = 0, named = 0;
    ResetCarbonFolderReadings(); // the start-up's own readings are not the listing's
    double fresh = TimeOneListing(&count, &named);
    uint64_t freshReadings = CarbonFolderReadings();
    ok = ok && count == files && named == files;

    WaitUntilTheReadingIsKept();
    ResetCarbonFolderReadings();
    double listing = TimeOneListing(&count, &named);
    uint64_t listingReadings = CarbonFolderReadings();
    ok = ok && count == files && named == files;

    ResetCarbonFolderReadings();
    Clock::time_point start = Clock::now();
    int kept = 0;
    PlatformListTextureFiles("language_", ".txt", CountName, &kept);
    PlatformListTextureFiles("player_", ".jpg", CountName, &kept);
    PlatformListTextureFiles("board_", ".jpg", CountName, &kept);
    double seam = MsSince(start);
    uint64_t seamReadings = CarbonFolderReadings();

    WriteEmptyFile(game + "/textures/player_new.jpg");
    ResetCarbonFolderReadings();
    double changed = TimeOneListing(&count, &named);
    uint64_t changedReadings = CarbonFolderReadings();
    ok = ok && count == files + 1 && named == files + 1;

    printf("%6d files: one listing %9.1f ms (%llu readings), the start-up's three listings %9.1f ms "
           "(%llu readings, %d kept); right after the folder was filled %9.1f ms (%llu readings), "
           "right after one more file %9.1f ms (%llu readings)%s\n",
           files, listing, (unsigned long long)listingReadings, seam, (unsigned long long)seamReadings,
           kept, fresh, (unsigned long long)freshReadings, changed, (unsigned long long)changedReadings,
           ok ? "" : "  [listing incomplete]");
    MacShutdown();
    SetCarbonProgramPathForTesting(nullptr);
    RemoveBenchFolder(root);
    return ok;
}

int main(int argc, char** argv)
{
    SetSoundDeviceDisabled(true); // QuickTime is entered at start-up; no device is wanted
    std::vector<int> sizes;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--no-inotify") == 0)
            SetCarbonFolderWatchingForTesting(kFolderNoWatcher);
        else
            sizes.push_back(atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {3000, 6000};
    bool ok = true;
    for (int files : sizes)
        ok = RunOnce(files) && ok;
    return ok ? 0 : 1;
}
