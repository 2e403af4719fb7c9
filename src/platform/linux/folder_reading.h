// The names directly inside a folder, for the catalog stand-in's folder counts
// and indexed items. A reading of a folder is kept between calls while
// nothing says its names may have changed, so that walking a folder by index
// reads it once, not once per item.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The sorted names directly inside the folder at path, without "." and "..";
// null when the path names no folder that can be read. The names are all
// those of one folder, the one the path named when they were read: a change
// to it, or another folder put in its place, shows at the next call. Valid
// until the next call.
const std::vector<std::string>* FolderNames(const std::string& path);

// Test hooks. Setting the watching drops every reading kept and the inotify
// instance.
enum CarbonFolderWatching {
    kFolderWatched,   // inotify as the system gives it
    kFolderNoWatcher, // no inotify instance to be had (the user's are all in use)
    kFolderNoWatch,   // an instance, but no watch can be added to a folder
};
void SetCarbonFolderWatchingForTesting(CarbonFolderWatching watching);
// Folder readings taken (each reads and sorts one folder's names) since the
// last reset.
uint64_t CarbonFolderReadings();
// Drops every reading kept and the inotify instance, and zeroes the count.
void ResetCarbonFolderReadings();
// The clock the file system stamps changes with (the coarse real-time
// clock), and every folder's change time, as the readings see them:
// nanoseconds since 1970 (negative: the real ones).
void SetCarbonFileClockForTesting(int64_t nanoseconds);
void SetCarbonChangeTimeForTesting(int64_t nanoseconds);
// Called each time a folder has been opened for a reading, before anything
// is learnt from it (empty: nothing is called).
void SetCarbonFolderOpenedForTesting(std::function<void()> opened);
