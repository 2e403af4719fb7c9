// Temporary folders and file helpers for the tests.
#include "test_support.h"

#include "random.h"
#include "sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

TempDir::TempDir(bool enter)
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kips-test-XXXXXX";
    std::string buffer = pattern;
    if (!mkdtemp(&buffer[0]))
        throw std::runtime_error("mkdtemp failed");
    path_ = buffer;
    if (enter) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            previous_ = cwd;
        if (chdir(path_.c_str()) != 0)
            throw std::runtime_error("chdir failed");
    }
}

TempDir::~TempDir()
{
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
    }
    std::string command = "rm -rf '" + path_ + "'";
    if (system(command.c_str()) != 0) {
    }
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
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
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

static std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++)
        s[i] = (char)(v >> (8 * i) & 255);
    return s;
}

std::string MakeWavFile(uint32_t frames)
{
    std::string fmt = std::string("\x01\x00\x01\x00", 4) + Le32(22050) + Le32(44100) +
                      std::string("\x02\x00\x10\x00", 4);
    std::string samples(frames * 2, '\x20');
    return "RIFF" + Le32(36 + frames * 2) + "WAVEfmt " + Le32(16) + fmt + "data" +
           Le32(frames * 2) + samples;
}

void WriteSoundTableFiles(const std::string& root)
{
    for (const SoundEntry& entry : gSoundTable) {
        if (!entry.path)
            continue;
        std::string path = root + "/" + entry.path;
        for (size_t at = root.size() + 1; at < path.size(); at++)
            if (path[at] == '/')
                mkdir(path.substr(0, at).c_str(), 0755);
        WriteWholeFile(path, MakeWavFile(2205));
    }
}

int DrawsBetween(uint32_t from, uint32_t to)
{
    uint32_t saved = gRandomState;
    gRandomState = from;
    int n = 0;
    while (gRandomState != to && n < 100000) {
        RandomInt();
        n++;
    }
    gRandomState = saved;
    return n;
}

extern char** environ;

bool InFreshProcess()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const char* running = getenv("KIPS_TEST_IN_FRESH_PROCESS");
    if (running && name == running)
        return true;

    std::string filter = "--gtest_filter=" + name;
    char program[] = "/proc/self/exe";
    char* argv[] = {program, &filter[0], nullptr};
    std::vector<std::string> variables = {"KIPS_TEST_IN_FRESH_PROCESS=" + name};
    for (char** e = environ; *e; e++)
        if (strncmp(*e, "KIPS_TEST_IN_FRESH_PROCESS=", 27) != 0)
            variables.push_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(&v[0]);
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe for the fresh process";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, (size_t)n);
    close(out[0]);
    if (spawned != 0) {
        ADD_FAILURE() << "the fresh process did not start";
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "in a fresh process:\n" << output;
    else if (output.find("[  SKIPPED ] " + name) != std::string::npos)
        [&] { GTEST_SKIP() << "skipped in a fresh process:\n" << output; }();
    else if (output.find("[       OK ] " + name) == std::string::npos)
        ADD_FAILURE() << "the fresh process did not run the test:\n" << output;
    return false;
}
