// Helpers shared by the tests: temporary folders and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away. With enter set, the working folder
// moves into it for the object's life.
class TempDir {
public:
    explicit TempDir(bool enter = false);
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

// For a test of a library that keeps its state for the life of a process
// (OpenAL Soft reads its configuration once, at its first call): runs the
// current test again, alone, in a fresh process of the test program, and
// fails when it fails there (skips when it skips there). Returns true in that
// fresh process, where the test goes on; false in the calling one, where the
// test has nothing more to do.
bool InFreshProcess();
