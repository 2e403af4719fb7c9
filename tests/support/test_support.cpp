// Temporary folders and file helpers for the tests.
#include "test_support.h"

#include "random.h"
#include "sound.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process's environment, read by RunTestInChild to build the child's environment from the
// current one.
extern char** environ;

TempDir::TempDir(const std::string& base, bool enter)
{
    const char* system = getenv("TMPDIR");
    // The parent folder is base when given, else $TMPDIR when set and not empty, else /tmp; with
    // neither, the pattern is "/tmp/kips-test-XXXXXX".
    std::string pattern = (!base.empty() ? base : system && *system ? system : "/tmp") + "/kips-test-XXXXXX";
    std::string buffer = pattern;
    // mkdtemp replaces the six X's in place, so it works on a copy of the pattern.
    if (!mkdtemp(&buffer[0]))
        throw std::runtime_error("mkdtemp failed");
    path_ = buffer;
    if (enter) {
        char cwd[4096];
        // When getcwd fails, previous_ stays empty and the destructor does not move back.
        if (getcwd(cwd, sizeof cwd))
            previous_ = cwd;
        if (chdir(path_.c_str()) != 0)
            throw std::runtime_error("chdir failed");
    }
}

TempDir::~TempDir()
{
    // Moves back out before the removal so the working folder is not left inside a removed folder;
    // a failed chdir is ignored.
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
    }
    // Removes the folder and everything under it through the shell; a failed removal is ignored.
    std::string command = "rm -rf '" + path_ + "'";
    if (system(command.c_str()) != 0) {
    }
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Nothing is checked: a file that cannot be opened is simply not written.
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path)
{
    // stat follows links, so a dangling link counts as missing; a file of any type counts as
    // present.
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Little-endian: byte i holds bits 8i to 8i+7 of v.
static std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++)
        s[i] = (char)(v >> (8 * i) & 255);
    return s;
}

std::string MakeWavFile(uint32_t frames)
{
    // A PCM, mono, 22050 Hz format; the byte rate 44100 is 22050 frames of 2 bytes, the block 2
    // bytes of 16 bits.
    std::string fmt = std::string("\x01\x00\x01\x00", 4) + Le32(22050) + Le32(44100) +
                      std::string("\x02\x00\x10\x00", 4);
    std::string samples(frames * 2, '\x20');
    // The RIFF size counts everything after its own 8 bytes: "WAVE" (4), the fmt chunk (8 + 16)
    // and the data header (8) make 36; for 2205 frames that is 36 + 4410 = 4446.
    return "RIFF" + Le32(36 + frames * 2) + "WAVEfmt " + Le32(16) + fmt + "data" +
           Le32(frames * 2) + samples;
}

void WriteSoundTableFiles(const std::string& root)
{
    for (const SoundEntry& entry : gSoundTable) {
        // Rows with no path have no file to write.
        if (!entry.path)
            continue;
        std::string path = root + "/" + entry.path;
        // Makes each folder along the path, starting past root so root itself must already exist;
        // a folder that already exists makes mkdir fail harmlessly.
        for (size_t at = root.size() + 1; at < path.size(); at++)
            if (path[at] == '/')
                mkdir(path.substr(0, at).c_str(), 0755);
        // 2205 frames at 22050 Hz: a tenth of a second.
        WriteWholeFile(path, MakeWavFile(2205));
    }
}

int DrawsBetween(uint32_t from, uint32_t to)
{
    uint32_t saved = gRandomState;
    gRandomState = from;
    int n = 0;
    // from equal to to gives 0; a state not reached within the cap gives 100000.
    while (gRandomState != to && n < 100000) {
        RandomInt();
        n++;
    }
    gRandomState = saved;
    return n;
}

// The child keeps no supplementary groups of root's.
static int setgroups_none()
{
    return setgroups(0, nullptr);
}

int RunInChildWithin(int seconds, const std::function<int()>& body)
{
    return RunTogetherWithin(seconds, {body})[0];
}

std::vector<int> RunTogetherWithin(int seconds, const std::vector<std::function<int()>>& bodies)
{
    // Each result stays -1 until its child reports; a failed pipe returns all -1 without forking.
    std::vector<int> results(bodies.size(), -1);
    int start[2];
    if (pipe2(start, O_CLOEXEC) != 0)
        return results;
    // Flushed so that output buffered in the parent is not copied into every child and written
    // again.
    fflush(stdout);
    fflush(stderr);
    std::vector<pid_t> children;
    for (const std::function<int()>& body : bodies) {
        pid_t child = fork();
        if (child == 0) {
            // The child must drop its copy of the write end, or the read below would never see end
            // of file.
            close(start[1]);
            char go;
            while (read(start[0], &go, 1) < 0 && errno == EINTR) {
            } // returns when the parent closes its end
            int result = body();
            fflush(stdout);
            // _exit skips the parent's exit handlers in the child; results outside 0 to 254 become
            // 254, keeping 255 free for RunAsOrdinaryUser's own exit.
            _exit(result < 0 || result > 254 ? 254 : result);
        }
        children.push_back(child);
    }
    close(start[0]);
    // Closing the last write end gives every waiting child end of file at once.
    close(start[1]); // every child is forked: go
    size_t running = 0;
    for (pid_t child : children)
        running += child > 0;
    // Polls every 10 ms, so the limit is seconds * 100 ticks: 60 seconds is 6000.
    for (int tick = 0; tick < seconds * 100 && running > 0; tick++) {
        for (size_t i = 0; i < children.size(); i++) {
            int status = 0;
            if (children[i] <= 0)
                continue;
            pid_t done = waitpid(children[i], &status, WNOHANG);
            if (done == 0)
                continue;
            // A waitpid error also ends the wait for that child, leaving its result at -1; a child
            // ended by a signal gets -1 too.
            if (done == children[i])
                results[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            children[i] = 0;
            running--;
        }
        if (running > 0)
            usleep(10000);
    }
    for (size_t i = 0; i < children.size(); i++) {
        // A child still running after the limit is killed and reaped so it leaves no zombie.
        if (children[i] > 0) {
            kill(children[i], SIGKILL);
            waitpid(children[i], nullptr, 0);
            results[i] = -2;
        }
    }
    return results;
}

int RunAsOrdinaryUser(const std::function<int()>& body)
{
    const int kCouldNotDrop = 255;
    int result = RunInChildWithin(60, [&] {
        const uid_t nobody = 65534;
        // Only root drops; groups first, then the group id, then the user id, since after setuid
        // the process can no longer change the others.
        if (geteuid() == 0 && (setgroups_none() != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(kCouldNotDrop);
        return body();
    });
    // A timeout (-2), a failed start (-1) and a failed drop (255) all become -1.
    return result < 0 || result == kCouldNotDrop ? -1 : result;
}

bool MakeSocketAt(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero must fit in sun_path.
    if (path.size() >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Binding creates the socket file; closing the descriptor leaves that file in place.
    bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

static unsigned FileTypeAt(const std::string& path)
{
    struct stat info;
    // lstat reports a link itself, not its target; a missing name gives 0.
    return lstat(path.c_str(), &info) == 0 ? (unsigned)(info.st_mode & S_IFMT) : 0;
}

void ExpectSpecialFilesLeftAlone(const std::string& folder, const std::function<void(const std::string&)>& read,
                                 const std::function<bool(const std::string&)>& write)
{
    ASSERT_EQ(mkfifo((folder + "/fifo.txt").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((folder + "/folder.txt").c_str(), 0755), 0);
    ASSERT_TRUE(MakeSocketAt(folder + "/socket.txt"));
    const struct {
        const char* name;
        unsigned type;
    } special[] = {{"fifo.txt", S_IFIFO}, {"folder.txt", S_IFDIR}, {"socket.txt", S_IFSOCK}};
    for (const auto& f : special) {
        const std::string link = std::string("link_to_") + f.name;
        // Relative link targets resolve inside folder.
        ASSERT_EQ(symlink(f.name, (folder + "/" + link).c_str()), 0) << link;
        for (const std::string& name : {std::string(f.name), link}) {
            read(folder + "/" + name);
            EXPECT_FALSE(write(folder + "/" + name)) << name;
        }
        EXPECT_EQ(FileTypeAt(folder + "/" + f.name), f.type) << f.name;
        EXPECT_EQ(FileTypeAt(folder + "/" + link), (unsigned)S_IFLNK) << link;
    }
    // The listing shows that no name was added or removed, such as a file the writer might have
    // left.
    EXPECT_EQ(ListFolder(folder), "fifo.txt\nfolder.txt\nlink_to_fifo.txt\nlink_to_folder.txt\n"
                                  "link_to_socket.txt\nsocket.txt\n");
}

bool WriteFarIntoSparseFile(const std::string& path, long long offset, const std::string& text, long long size)
{
    // No O_TRUNC: an existing file keeps its bytes before offset.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // pwrite past the end leaves a hole before the text; ftruncate then sets the length, cutting
    // the text off when size is smaller.
    bool ok = pwrite(fd, text.data(), text.size(), (off_t)offset) == (ssize_t)text.size() &&
              ftruncate(fd, (off_t)size) == 0;
    close(fd);
    return ok;
}

std::string ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    // A folder that cannot be opened lists as an empty string.
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    // Sorted so the listing does not depend on readdir's order.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names)
        listing += name + "\n";
    return listing;
}

int RunTestInChild(const std::string& test, const std::vector<std::pair<std::string, std::string>>& env,
                   std::string* output)
{
    // Spawned with its own environment (no setenv between fork and exec: the
    // test program may already run a sound library's threads).
    std::vector<std::string> variables;
    for (const auto& variable : env)
        variables.push_back(variable.first + "=" + variable.second);
    // The match needs the name followed by '=', so a variable whose name only begins with a given
    // name is kept; replaced ones are dropped so the given value is the only one.
    for (char** e = environ; *e; e++) {
        bool replaced = false;
        for (const auto& variable : env)
            replaced = replaced || (strncmp(*e, variable.first.c_str(), variable.first.size()) == 0 &&
                                    (*e)[variable.first.size()] == '=');
        if (!replaced)
            variables.push_back(*e);
    }
    std::vector<char*> envp;
    // envp points into the strings of variables, which must outlive the spawn.
    for (std::string& v : variables)
        envp.push_back(&v[0]);
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=" + test;
    char program[] = "/proc/self/exe";
    char* argv[] = {program, &filter[0], nullptr};

    int out[2] = {-1, -1};
    // The pipe is made only when the output is wanted.
    if (output && pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
    }
    fflush(stdout);
    fflush(stderr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // The parent closes its write end so that read ends when the child does, and reads
        // everything before waiting, so a child filling the pipe is not left blocked.
        close(out[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            output->append(buffer, (size_t)n);
        close(out[0]);
    }
    int status = 0;
    // A failed spawn returns before any waitpid on an unset child.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

static uint32_t Le32At(const std::string& s, size_t at)
{
    // Each byte goes through uint8_t so that bytes above 127 do not sign-extend.
    return (uint32_t)(uint8_t)s[at] | (uint32_t)(uint8_t)s[at + 1] << 8 |
           (uint32_t)(uint8_t)s[at + 2] << 16 | (uint32_t)(uint8_t)s[at + 3] << 24;
}

bool WaveCaptureIsFinished(const std::string& path)
{
    // The back end writes placeholders at the start and the real sizes when
    // its device stops. (After a device reset the back end starts its file
    // over, so the file may hold stale bytes past the finished data.)
    std::string bytes = ReadWholeFile(path);
    // The 12-byte RIFF header is needed before any chunk.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    uint32_t riff = Le32At(bytes, 4);
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = Le32At(bytes, at + 4);
        if (bytes.compare(at, 4, "data") == 0) {
            uint64_t end = (uint64_t)at + 8 + size;
            // With MakeWavFile(2205), data sits at 36 and ends at 36 + 8 + 4410 = 4454, which must
            // equal the RIFF size 4446 plus 8.
            return size != 0xFFFFFFFFu && end <= bytes.size() && (uint64_t)riff + 8 == end;
        }
        // Chunks of odd size carry a pad byte: a 5-byte chunk moves on 14 bytes.
        at += 8 + (size_t)size + (size & 1);
    }
    return false;
}

bool InFreshProcess()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const char* running = getenv("KIPS_TEST_IN_FRESH_PROCESS");
    // The child knows itself by the variable naming the current test, and goes on with the test.
    if (running && name == running)
        return true;

    std::string output;
    int status = RunTestInChild(name, {{"KIPS_TEST_IN_FRESH_PROCESS", name}}, &output);
    if (status != 0)
        ADD_FAILURE() << "in a fresh process:\n" << output;
    else if (output.find("[  SKIPPED ] " + name) != std::string::npos)
        [&] { GTEST_SKIP() << "skipped in a fresh process:\n" << output; }();
    else if (output.find("[       OK ] " + name) == std::string::npos)
        ADD_FAILURE() << "the fresh process did not run the test:\n" << output;
    return false;
}
