// Folder readings: the sorted names of a folder, kept per folder (device and
// inode) between calls.
//
// Every call looks the path up with one stat, whose device and inode say
// which folder's reading applies; nothing more when that reading is kept. A
// reading is taken from the folder opened once: its key and change time come
// from the open folder, its watch is added through it and its names are read
// from it, so all of them are of one folder, whatever is done to the path
// meanwhile (a folder swapped with another shows at the next call, which
// finds the other folder's key).
//
// Watched (inotify), a reading is kept until inotify reports a change of the
// folder's names or attributes (one made unreadable lists nothing) or
// overflows its queue (any change may have gone unreported). A reading whose
// watch is dropped (its folder was removed, and a new one may get the same
// inode number) goes by the rule of unwatched ones until it is taken again,
// with a new watch.
//
// Unwatched (no inotify instance, no watch to be had, or no /proc to add one
// through), a reading is kept while the folder's change time is the one read
// before it, once it is settled. Any change stamps the folder with the
// kernel's coarse clock, or later, cut to the file system's grain; a file
// server stamps it from its own clock, which may be somewhat behind ours. A
// reading is settled when the coarse clock, read before the folder's change
// time, is past that stamp by its grain and kSettleMargin: any later change
// then moves the stamp. One taken sooner is taken again at the next call,
// for at most that margin after a change.
//
// A forked child starts with none of its parent's readings.
#include "folder_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

struct FolderReading {
    dev_t device;
    ino_t inode;
    int watch;           // -1 while the folder is not watched
    bool current;        // watched: no change reported since the reading
    timespec changeTime; // the folder's change time before the reading
    bool settled;        // any later change is bound to move changeTime
    uint64_t lastUse;
    std::vector<std::string> names;
};

static const size_t kMaxFolderReadings = 8;
static const uint32_t kFolderChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR;
static const int64_t kSecond = 1000000000;
// How far behind the coarse clock a folder's stamp may be, beyond its grain:
// a file server's clock may be somewhat behind ours.
static const int64_t kSettleMargin = kSecond;

static std::vector<FolderReading> sFolderReadings;
static int sFolderWatcher = -1;
static pid_t sFolderWatcherOwner = 0;
static bool sWatchThroughProc = false;
static uint64_t sFolderUses = 0;
static uint64_t sFolderReadingsTaken = 0;
static CarbonFolderWatching sFolderWatching = kFolderWatched;
static int64_t sFileClockOverride = -1;
static int64_t sChangeTimeOverride = -1;
static std::function<void()> sFolderOpened;

uint64_t CarbonFolderReadings()
{
    return sFolderReadingsTaken;
}

void ResetCarbonFolderReadings()
{
    if (sFolderWatcher >= 0 && sFolderWatcherOwner == getpid())
        close(sFolderWatcher);
    sFolderWatcher = -1;
    sFolderWatcherOwner = 0;
    sFolderReadings.clear();
    sFolderReadingsTaken = 0;
}

void SetCarbonFolderWatchingForTesting(CarbonFolderWatching watching)
{
    sFolderWatching = watching;
    ResetCarbonFolderReadings();
}

void SetCarbonFileClockForTesting(int64_t nanoseconds)
{
    sFileClockOverride = nanoseconds;
}

void SetCarbonChangeTimeForTesting(int64_t nanoseconds)
{
    sChangeTimeOverride = nanoseconds;
}

void SetCarbonFolderOpenedForTesting(std::function<void()> opened)
{
    sFolderOpened = std::move(opened);
}

static int64_t Nanoseconds(const timespec& t)
{
    return (int64_t)t.tv_sec * kSecond + t.tv_nsec;
}

// The clock the kernel stamps changes with: a change made after this reads
// it is stamped no earlier than what it read, cut to the stamp's grain.
static int64_t FileClockNow()
{
    if (sFileClockOverride >= 0)
        return sFileClockOverride;
    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return Nanoseconds(now);
}

static timespec ChangeTimeOf(const struct stat& info)
{
    if (sChangeTimeOverride < 0)
        return info.st_ctim;
    timespec stamp;
    stamp.tv_sec = (time_t)(sChangeTimeOverride / kSecond);
    stamp.tv_nsec = (long)(sChangeTimeOverride % kSecond);
    return stamp;
}

// The file system's grain, guessed from the stamp's trailing decimal zeros
// (a stamp of whole seconds is taken as FAT's two seconds).
static int64_t StampGrain(const timespec& stamp)
{
    if (stamp.tv_nsec == 0)
        return 2 * kSecond;
    int64_t grain = 1;
    for (long n = stamp.tv_nsec; n % 10 == 0; n /= 10)
        grain *= 10;
    return grain;
}

// Whether a reading of a folder stamped `stamp`, taken when the file
// system's clock read `clock`, is bound to see any later change move it.
static bool Settled(const timespec& stamp, int64_t clock)
{
    return clock >= Nanoseconds(stamp) + StampGrain(stamp) + kSettleMargin;
}

// This process's inotify instance, made at its first call; a forked child
// makes its own, the parent's queue and readings staying the parent's.
static void StartInThisProcess()
{
    if (sFolderWatcherOwner == getpid())
        return;
    if (sFolderWatcher >= 0)
        close(sFolderWatcher);
    sFolderReadings.clear();
    sFolderWatcher = sFolderWatching == kFolderNoWatcher ? -1 : inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    sFolderWatcherOwner = getpid();
    struct statfs proc;
    sWatchThroughProc = statfs("/proc", &proc) == 0 && proc.f_type == PROC_SUPER_MAGIC;
}

// Watches the opened folder itself, through its descriptor's entry in /proc,
// which leads to the open folder whatever its path now names; -1 when it
// cannot. (A watch added by the path could land on another folder put in
// its place, even one swapped there and back between two checks.)
static int WatchOpenedFolder(int fd)
{
    if (sFolderWatching == kFolderNoWatch || !sWatchThroughProc)
        return -1;
    char link[40];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return inotify_add_watch(sFolderWatcher, link, kFolderChanges);
}

// Marks the readings of folders that changed, or may have, since they were
// taken.
static void NoteFolderChanges()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = read(sFolderWatcher, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at + (ssize_t)sizeof(inotify_event) <= n;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            bool overflow = event->mask & IN_Q_OVERFLOW; // events were dropped, any folder's
            for (FolderReading& reading : sFolderReadings) {
                bool its = reading.watch >= 0 && event->wd == reading.watch;
                if (overflow || its)
                    reading.current = false;
                if (its && (event->mask & IN_IGNORED))
                    reading.watch = -1; // the folder went, or its watch was dropped
            }
            at += (ssize_t)sizeof(inotify_event) + event->len;
        }
    }
}

static FolderReading* FindReading(dev_t device, ino_t inode)
{
    for (FolderReading& reading : sFolderReadings)
        if (reading.device == device && reading.inode == inode)
            return &reading;
    return nullptr;
}

// A new, empty reading of a folder; the one used longest ago makes room.
static FolderReading* AddReading(dev_t device, ino_t inode)
{
    if (sFolderReadings.size() >= kMaxFolderReadings) {
        auto oldest = std::min_element(sFolderReadings.begin(), sFolderReadings.end(),
            [](const FolderReading& a, const FolderReading& b) { return a.lastUse < b.lastUse; });
        if (oldest->watch >= 0)
            inotify_rm_watch(sFolderWatcher, oldest->watch);
        sFolderReadings.erase(oldest);
    }
    sFolderReadings.push_back(FolderReading{device, inode, -1, false, {0, 0}, false, 0, {}});
    return &sFolderReadings.back();
}

// Whether a reading still holds the names of the folder stat found it by.
static bool Kept(const FolderReading& reading, const struct stat& info)
{
    if (reading.watch >= 0)
        return reading.current;
    timespec stamp = ChangeTimeOf(info);
    return reading.settled && stamp.tv_sec == reading.changeTime.tv_sec &&
           stamp.tv_nsec == reading.changeTime.tv_nsec;
}

// The sorted names in the opened folder, whose descriptor it takes; false
// when they cannot be read.
static bool ReadNames(int fd, std::vector<std::string>* names)
{
    names->clear();
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    sFolderReadingsTaken++;
    errno = 0;
    while (dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names->push_back(entry->d_name);
    }
    bool whole = errno == 0;
    closedir(dir);
    // The catalog keeps a folder's items in the order of their names.
    std::sort(names->begin(), names->end());
    return whole;
}

// A reading of the folder the path names now, filed under that folder's own
// key (which need not be the one the caller's stat found); null when the
// folder cannot be read.
static FolderReading* TakeReading(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (sFolderOpened)
        sFolderOpened();
    // Read before the folder's change time, for the rule of settled readings.
    int64_t clock = FileClockNow();
    struct stat info;
    if (fstat(fd, &info) != 0) {
        close(fd);
        return nullptr;
    }
    FolderReading* reading = FindReading(info.st_dev, info.st_ino);
    if (!reading)
        reading = AddReading(info.st_dev, info.st_ino);
    reading->lastUse = ++sFolderUses;
    // Watched before the read: a change during it is reported afterwards.
    if (reading->watch < 0 && sFolderWatcher >= 0)
        reading->watch = WatchOpenedFolder(fd);
    reading->changeTime = ChangeTimeOf(info);
    bool read = ReadNames(fd, &reading->names);
    reading->current = read && reading->watch >= 0;
    reading->settled = read && Settled(reading->changeTime, clock);
    return read ? reading : nullptr;
}

const std::vector<std::string>* FolderNames(const std::string& path)
{
    StartInThisProcess();
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return nullptr;
    if (sFolderWatcher >= 0)
        NoteFolderChanges();
    FolderReading* reading = FindReading(info.st_dev, info.st_ino);
    if (reading && Kept(*reading, info)) {
        reading->lastUse = ++sFolderUses;
        return &reading->names;
    }
    reading = TakeReading(path);
    return reading ? &reading->names : nullptr;
}
