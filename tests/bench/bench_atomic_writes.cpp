// Benchmark and stress run of the options and save files' writer: writes
// killed at random moments, and several copies of the game writing one file
// at once while a reader watches it. Every file a reader sees must be whole.
//
//   bench_atomic_writes kills [rounds] [folder]            start-ups killed mid-write
//   bench_atomic_writes sandboxed-kills [rounds] [folder]  the same, each start-up in a pid
//                                                          namespace of its own (root only),
//                                                          so that every one has process id 1
//   bench_atomic_writes in-place-kills [rounds] [folder]   start-ups writing in place, killed
//                                                          mid-write: a kill part-way through
//                                                          a write in place can leave a mix,
//                                                          which the run counts
//   bench_atomic_writes copies [copies] [writes] [folder]  copies writing at once, half of them
//                                                          sandboxed when run as root
//   bench_atomic_writes in-place-copies [copies] [writes] [folder]
//                                                          the same, the odd copies writing in
//                                                          place, the even ones by rename
//
// Writes in place are the real ones when run as root: those copies run as the
// user nobody, and the file's group is one nobody is not in, so the new file
// could not keep it. Otherwise the folder is made to take no new file through
// the writer's seam. Without a folder argument the run makes its own under
// TMPDIR (or /tmp) and removes it at the end.
#include "atomic_file.h"

#include "bench_folder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <grp.h>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The whole text of write number serial of copy: its length varies, so that
// a file cut short or mixed with another write's bytes shows.
std::string Contents(int copy, long serial)
{
    std::string text = "write " + std::to_string(copy) + " " + std::to_string(serial) + "\n";
    text.append((size_t)(200 + (serial * 37 + copy * 101) % 3000), (char)('a' + (serial + copy) % 26));
    text += "\nend " + std::to_string(copy) + " " + std::to_string(serial) + "\n";
    return text;
}

// The file's bytes as the game's readers read it, under its shared lock.
std::string ReadAll(const std::string& path, bool* exists)
{
    std::string bytes;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    *exists = fd >= 0;
    if (fd < 0)
        return bytes;
    LockGameFile(fd, LOCK_SH);
    char buffer[8192];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, (size_t)n);
    close(fd);
    return bytes;
}

const uid_t kNobody = 65534;
const gid_t kFamily = 4242; // a group nobody is not in

// Gives the file a group its in-place writers are not in (as root), so that
// their new files could not keep it.
bool PrepareInPlace(const std::string& folder, const std::string& path)
{
    if (geteuid() != 0)
        return true;
    return chmod(folder.c_str(), 0777) == 0 && chown(path.c_str(), kNobody, kFamily) == 0 &&
           chmod(path.c_str(), 0666) == 0;
}

// Makes this process's writes go in place: as the user nobody when run as
// root, else through a folder that takes no new file.
bool WriteInPlaceFromNowOn()
{
    if (geteuid() == 0)
        return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
    static const AtomicWriteCalls noNewFile = {nullptr, nullptr, nullptr,
                                               [](const char*, int, mode_t) {
                                                   errno = EACCES;
                                                   return -1;
                                               },
                                               nullptr, nullptr};
    SetAtomicWriteCalls(&noNewFile);
    return true;
}

// Whether the bytes are exactly one write's text (or the first text made).
bool IsWhole(const std::string& bytes)
{
    int copy = 0;
    long serial = 0;
    if (sscanf(bytes.c_str(), "write %d %ld\n", &copy, &serial) != 2)
        return false;
    return bytes == Contents(copy, serial);
}

int CountLeftovers(const std::string& folder)
{
    int count = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            count += strncmp(entry->d_name, "savegames.txt.tmp.", 18) == 0;
        closedir(dir);
    }
    return count;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Writes until it is killed.
[[noreturn]] void WriteForEver(const std::string& path, int copy)
{
    for (long serial = 1;; serial++) {
        std::string text = Contents(copy, serial);
        WriteFileAtomically(path.c_str(), text.data(), text.size());
    }
}

int Kills(int rounds, const std::string& folder, bool sandboxed, bool inPlace)
{
    const std::string path = folder + "/savegames.txt";
    std::string first = Contents(0, 0);
    if (!WriteFileAtomically(path.c_str(), first.data(), first.size())) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    if (inPlace && !PrepareInPlace(folder, path))
        return 1;
    srand(12345);
    int torn = 0, missing = 0, mostLeftovers = 0, leftBehind = 0;
    auto start = std::chrono::steady_clock::now();
    for (int round = 1; round <= rounds; round++) {
        int report[2];
        if (pipe(report) != 0)
            return 1;
        pid_t child = fork();
        if (child == 0) {
            pid_t writer = 0;
            if (sandboxed) {
                if (unshare(CLONE_NEWPID) != 0)
                    _exit(3);
                writer = fork(); // process id 1 of its namespace
                if (writer == 0)
                    WriteForEver(path, round);
            } else {
                writer = getpid();
            }
            if (inPlace && !WriteInPlaceFromNowOn())
                _exit(3);
            (void)!write(report[1], &writer, sizeof writer);
            if (!sandboxed)
                WriteForEver(path, round);
            waitpid(writer, nullptr, 0);
            _exit(0);
        }
        pid_t writer = 0;
        close(report[1]);
        if (read(report[0], &writer, sizeof writer) != (ssize_t)sizeof writer) {
            fprintf(stderr, "the start-up did not start (a pid namespace needs root)\n");
            return 1;
        }
        close(report[0]);
        usleep((useconds_t)(rand() % 3000));
        kill(writer, SIGKILL);
        waitpid(child, nullptr, 0);
        bool exists = false;
        std::string bytes = ReadAll(path, &exists);
        missing += !exists;
        torn += exists && !IsWhole(bytes);
        int leftovers = CountLeftovers(folder);
        leftBehind += leftovers > 0;
        if (leftovers > mostLeftovers)
            mostLeftovers = leftovers;
    }
    double seconds = Seconds(start);
    int before = CountLeftovers(folder);
    std::string last = Contents(0, 1);
    bool written = WriteFileAtomically(path.c_str(), last.data(), last.size());
    printf("%d %s%sstart-ups killed mid-write in %.1f s: %d files torn or empty, %d missing; "
           "leftovers after %d kills, at most %d at once, %d before the next write, %d after it (%s)\n",
           rounds, sandboxed ? "sandboxed " : "", inPlace ? "in-place " : "", seconds, torn, missing,
           leftBehind, mostLeftovers, before, CountLeftovers(folder), written ? "written" : "NOT WRITTEN");
    // A kill part-way through a write in place may leave a mix: counted, not a failure.
    return (torn && !inPlace) || missing || !written || CountLeftovers(folder) != 0;
}

int Copies(int copies, long writes, const std::string& folder, bool inPlace)
{
    const std::string path = folder + "/savegames.txt";
    std::string first = Contents(0, 0);
    if (!WriteFileAtomically(path.c_str(), first.data(), first.size()))
        return 1;
    if (inPlace && !PrepareInPlace(folder, path))
        return 1;
    bool root = geteuid() == 0;
    int results[2];
    if (pipe(results) != 0)
        return 1;
    auto start = std::chrono::steady_clock::now();
    pid_t pids[64];
    for (int copy = 1; copy <= copies && copy < 64; copy++) {
        pids[copy] = fork();
        if (pids[copy] != 0)
            continue;
        // Half the copies each in a sandbox of its own, as process id 1; or
        // writing in place.
        if (inPlace && copy % 2 == 1 && !WriteInPlaceFromNowOn())
            _exit(3);
        bool sandboxed = root && copy % 2 == 0 && unshare(CLONE_NEWPID) == 0;
        pid_t writer = sandboxed ? fork() : 0;
        if (writer > 0) {
            int status = 0;
            waitpid(writer, &status, 0);
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
        }
        long failed = 0;
        for (long serial = 1; serial <= writes; serial++) {
            std::string text = Contents(copy, serial);
            failed += !WriteFileAtomically(path.c_str(), text.data(), text.size());
        }
        (void)!write(results[1], &failed, sizeof failed);
        _exit(0);
    }
    close(results[1]);
    // The reader: every read while the copies write must be whole.
    long torn = 0, missing = 0;
    pid_t reader = fork();
    if (reader == 0) {
        for (;;) {
            bool exists = false;
            std::string bytes = ReadAll(path, &exists);
            if (!exists || !IsWhole(bytes)) {
                fprintf(stderr, "read %s: %zu bytes\n", exists ? "torn" : "missing", bytes.size());
                _exit(1);
            }
        }
    }
    long failed = 0, got = 0;
    for (int copy = 1; copy <= copies; copy++) {
        long f = 0;
        got += read(results[0], &f, sizeof f) == (ssize_t)sizeof f;
        failed += f;
    }
    for (int copy = 1; copy <= copies; copy++)
        waitpid(pids[copy], nullptr, 0);
    double seconds = Seconds(start);
    int status = 0;
    bool readerFailed = waitpid(reader, &status, WNOHANG) == reader;
    if (!readerFailed) {
        kill(reader, SIGKILL);
        waitpid(reader, nullptr, 0);
    }
    bool exists = false;
    std::string bytes = ReadAll(path, &exists);
    torn = exists && !IsWhole(bytes);
    missing = !exists;
    printf("%d copies (%s%s) wrote %ld times each in %.1f s: %ld writes failed, %ld copies reported; "
           "reader %s; last file %s; %d leftovers\n",
           copies, root ? "half of them sandboxed" : "none sandboxed", inPlace ? ", the other half in place" : "",
           writes, seconds, failed, got,
           readerFailed ? "SAW A TORN OR MISSING FILE" : "saw every file whole",
           torn || missing ? "TORN" : "whole", CountLeftovers(folder));
    return readerFailed || torn || missing || failed != 0 || CountLeftovers(folder) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "kills";
    bool copies = mode == "copies" || mode == "in-place-copies";
    bool inPlace = mode.compare(0, 9, "in-place-") == 0;
    std::string where = argc > (copies ? 4 : 3) ? argv[copies ? 4 : 3] : "";
    // Without a folder given, one of the bench's own, removed at the end.
    std::string own;
    if (where.empty()) {
        own = where = MakeBenchFolder("kips-writes");
        if (where.empty())
            return 1;
    }
    int result;
    if (copies)
        result = Copies(argc > 2 ? atoi(argv[2]) : 4, argc > 3 ? atol(argv[3]) : 1000, where, inPlace);
    else
        result = Kills(argc > 2 ? atoi(argv[2]) : 1000, where, mode == "sandboxed-kills", inPlace);
    if (own.empty())
        printf("folder: %s\n", where.c_str());
    RemoveBenchFolder(own);
    return result;
}
