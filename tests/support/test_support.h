// Helpers shared by the tests: temporary folders and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A fresh folder under the system's temporary folder (or under base, when
// it is not empty), removed with its contents when the object goes away.
// With enter set, the working folder moves into it for the object's life.
class TempDir {
public:
    explicit TempDir(bool enter = false) : TempDir(std::string(), enter) {}
    TempDir(const std::string& base, bool enter);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

void WriteWholeFile(const std::string& path, const std::string& bytes);
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

// A canonical 22050 Hz 16-bit mono WAV file of the given number of frames.
std::string MakeWavFile(uint32_t frames);
// Writes a short WAV file for every path of the sound table under root (the
// folders made as needed), so that every row loads.
void WriteSoundTableFiles(const std::string& root);

// How many RandomInt() draws lead from one generator state to another (up to
// 100000); the state itself is left as it was.
int DrawsBetween(uint32_t from, uint32_t to);

// Runs body in a forked child and returns its result (0 to 254); -1 when the
// child could not start or ended by a signal; -2 when it had not ended after
// the given seconds (it is then killed), so that a body that waits for ever,
// say on a FIFO, fails its test in time.
int RunInChildWithin(int seconds, const std::function<int()>& body);
// The same for several bodies at once, each in a child of its own (two copies
// of the game, say): they start together, once every child is there, and
// the results come back in their order; the time limit is for all of them.
std::vector<int> RunTogetherWithin(int seconds, const std::vector<std::function<int()>>& bodies);

// Runs body in a child process as an ordinary user (root first drops to the
// user nobody), so that file permissions act as they do for a player. Returns
// the body's result (0 to 254), or -1 when the child could not run it or had
// not ended after a minute.
int RunAsOrdinaryUser(const std::function<int()>& body);

// Binds a local socket at path (left in place when the call returns); false
// when it cannot.
bool MakeSocketAt(const std::string& path);

// Tries a game file's reader and writer on what its name may hold besides a
// file, all made in folder (a FIFO nobody writes, a folder, a socket) and on a
// link there to each: read(path) checks that it reads as missing, and
// write(path) must refuse it. Each stays as it was, links included.
void ExpectSpecialFilesLeftAlone(const std::string& folder, const std::function<void(const std::string&)>& read,
                                 const std::function<bool(const std::string&)>& write);

// Writes text into the file at path at offset and makes the file size bytes
// long, the rest of it a hole (a huge file that costs no disk).
bool WriteFarIntoSparseFile(const std::string& path, long long offset, const std::string& text,
                            long long size);

// The names in a folder, sorted, without "." and "..".
std::string ListFolder(const std::string& path);

// Runs this test program again in a child process with the environment
// variables added, running only the named test ("Suite.Name"); returns its
// exit status, or -1 when it did not start or did not exit normally. With
// output, the child's standard output and error are collected there.
int RunTestInChild(const std::string& test, const std::vector<std::pair<std::string, std::string>>& env,
                   std::string* output = nullptr);

// The capture file of OpenAL Soft's wave back end: whether its RIFF and data
// sizes were written (not left as placeholders), as the back end does when
// its device stops.
bool WaveCaptureIsFinished(const std::string& path);
// For a test of a library that keeps its state for the life of a process
// (OpenAL Soft reads its configuration once, at its first call): runs the
// current test again, alone, in a fresh process of the test program, and
// fails when it fails there (skips when it skips there). Returns true in that
// fresh process, where the test goes on; false in the calling one, where the
// test has nothing more to do.
bool InFreshProcess();
