// Temporary folders and file helpers for the tests.
#include "test_support.h"

#include "random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/wait.h>
#include <vector>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <grp.h>
#include <unistd.h>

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

// The child keeps no supplementary groups of root's.
static int setgroups_none()
{
    return setgroups(0, nullptr);
}

int RunAsOrdinaryUser(const std::function<int()>& body)
{
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const uid_t nobody = 65534;
        if (geteuid() == 0 && (setgroups_none() != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(255);
        int result = body();
        fflush(stdout);
        _exit(result < 0 || result > 254 ? 254 : result);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

std::string ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names)
        listing += name + "\n";
    return listing;
}
