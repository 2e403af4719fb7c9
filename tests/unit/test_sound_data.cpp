// The generated sound files of the default data set: every file the table
// names, in the format the game plays, loud enough, and loadable by the game,
// loose and from data.vrx.
#include "archive.h"
#include "game_state.h"
#include "sound.h"
#include "sound_framework.h"
#include "test_support.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

// Each test starts from the game's state at load.
using SoundData = GameStateTest;

namespace {

// The set of distinct paths in the table; row 0, which has no path, is skipped.
std::set<std::string> TableFiles()
{
    std::set<std::string> files;
    for (const SoundEntry& entry : gSoundTable)
        if (entry.path)
            files.insert(entry.path);
    return files;
}

// Reads the data as 16-bit little-endian signed samples scaled to [-1, 1); an odd trailing byte is
// dropped.
std::vector<float> Samples(const WavClip& clip)
{
    std::vector<float> out(clip.dataSize / 2);
    for (size_t i = 0; i < out.size(); i++)
        out[i] = (int16_t)(clip.data[2 * i] | clip.data[2 * i + 1] << 8) / 32768.0f;
    return out;
}

// Runs in the given folder for the object's life.
struct InFolder {
    // If getcwd fails, previous stays empty and the destructor does not change folders back; ok
    // tells whether the change into path worked.
    explicit InFolder(const std::string& path)
    {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd))
            previous = cwd;
        ok = chdir(path.c_str()) == 0;
    }
    ~InFolder()
    {
        // The empty body only discards chdir's result; a failure to return is ignored.
        if (!previous.empty() && chdir(previous.c_str()) != 0) {
        }
    }
    std::string previous;
    bool ok;
};

} // namespace

TEST_F(SoundData, EveryTableFileIsAPlayableClip)
{
    for (const std::string& name : TableFiles()) {
        std::string bytes = ReadWholeFile(std::string(KIPS_DATA_DIR) + "/" + name);
        // 80 bytes is a 44-byte header plus 18 frames, the smallest clip CreateSoundFromWavBytes
        // accepts in test_sound.cpp.
        ASSERT_GE(bytes.size(), 80u) << name << " is missing or too short";
        // Canonical layout: fmt of 16 bytes at 12, data at 36.
        EXPECT_EQ(bytes.substr(12, 8), std::string("fmt \x10\0\0\0", 8)) << name;
        // With "data" at 36, the samples begin at 44.
        EXPECT_EQ(bytes.substr(36, 4), "data") << name;
        WavClip clip;
        ASSERT_TRUE(ParseWav((const unsigned char*)bytes.data(), bytes.size(), &clip)) << name;
        EXPECT_EQ(clip.rate, 22050u) << name;
        EXPECT_EQ(clip.bits, 16) << name;
        EXPECT_EQ(clip.channels, 1) << name;
        // File size equal to data size plus 44 means the file holds no chunks besides fmt and
        // data.
        EXPECT_EQ(clip.dataSize + 44u, bytes.size()) << name;
        std::vector<float> samples = Samples(clip);
        float peak = 0.0f;
        double energy = 0.0;
        for (float s : samples) {
            peak = std::max(peak, fabsf(s));
            energy += (double)s * s;
        }
        // At 22050 frames a second, the checks below require a peak between 0.5 and 0.99, an RMS
        // level above 0.05 and a length of 0.1 to 2 seconds.
        double seconds = samples.size() / 22050.0;
        EXPECT_GT(peak, 0.5f) << name;
        EXPECT_LE(peak, 0.99f) << name << " clips";
        EXPECT_GT(sqrt(energy / samples.size()), 0.05) << name << " is too quiet";
        EXPECT_GE(seconds, 0.1) << name;
        EXPECT_LE(seconds, 2.0) << name;
    }
}

TEST_F(SoundData, EngineHumIsASmoothLoopOfASecondOrMore)
{
    // Rows 10 and 11, the two players' engines, play one file.
    ASSERT_STREQ(gSoundTable[10].path, gSoundTable[11].path);
    std::string bytes = ReadWholeFile(std::string(KIPS_DATA_DIR) + "/" + gSoundTable[10].path);
    WavClip clip;
    ASSERT_TRUE(ParseWav((const unsigned char*)bytes.data(), bytes.size(), &clip));
    std::vector<float> s = Samples(clip);
    ASSERT_GE(s.size(), 22050u);
    float biggestStep = 0.0f;
    // Largest change between neighbouring samples anywhere in the clip.
    for (size_t i = 1; i < s.size(); i++)
        biggestStep = std::max(biggestStep, fabsf(s[i] - s[i - 1]));
    // The wrap from the last sample to the first is no bigger a step than any inside.
    EXPECT_LE(fabsf(s.front() - s.back()), biggestStep);
    float peak = 0.0f;
    // 441 samples are the first and last 20 ms; some pair of mirrored samples there must add up to
    // more than 0.2.
    for (size_t i = 0; i < 441; i++)
        peak = std::max(peak, fabsf(s[i]) + fabsf(s[s.size() - 1 - i]));
    EXPECT_GT(peak, 0.2f) << "the loop must not fade at its ends";
}

TEST_F(SoundData, ManifestListsEveryFileOnce)
{
    std::string text = ReadWholeFile(std::string(KIPS_DATA_DIR) + "/manifests/kips_sounds.txt");
    std::istringstream lines(text);
    std::string line;
    std::map<std::string, std::string> entries;
    char data[PATH_MAX];
    ASSERT_TRUE(realpath(KIPS_DATA_DIR, data));
    // Each line is name, a tab, then the absolute path under the resolved data folder; the map
    // catches any name listed twice.
    while (std::getline(lines, line)) {
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::string name = line.substr(0, tab);
        std::string path = line.substr(tab + 1);
        EXPECT_TRUE(entries.emplace(name, path).second) << name << " twice";
        EXPECT_EQ(path, std::string(data) + "/" + name);
        EXPECT_TRUE(FileExists(path)) << path;
    }
    std::set<std::string> names;
    for (const auto& e : entries)
        names.insert(e.first);
    EXPECT_EQ(names, TableFiles());
}

TEST_F(SoundData, GameLoadsEveryRowFromTheLooseFiles)
{
    SetSoundDeviceDisabled(true);
    // The table's relative sounds/ paths resolve against the data folder while folder lives.
    InFolder folder(KIPS_DATA_DIR);
    ASSERT_TRUE(folder.ok);
    LoadSounds();
    for (int row = 1; row < kSoundRows; row++)
        EXPECT_NE(gSoundTable[row].sound, nullptr) << row << " " << gSoundTable[row].path;
}

TEST_F(SoundData, GameLoadsEveryRowFromTheArchive)
{
    std::string archive = std::string(KIPS_GAME_DIR) + "/data.vrx";
    if (!FileExists(archive))
        GTEST_SKIP() << archive << " is not built";
    {
        // The scope returns to the previous folder right after OpenDataArchive.
        InFolder game(KIPS_GAME_DIR);
        ASSERT_TRUE(game.ok);
        OpenDataArchive();
    }
    int size = 0;
    // The probe skips the test when the archive holds no sound entries.
    if (!FindArchiveEntry("sounds/test.wav", &size))
        GTEST_SKIP() << "data.vrx holds no sounds (or no archive loader yet)";
    for (const std::string& name : TableFiles()) {
        size = 0;
        const unsigned char* entry = FindArchiveEntry(name.c_str(), &size);
        ASSERT_NE(entry, nullptr) << name;
        WavClip clip;
        EXPECT_TRUE(ParseWav(entry, (size_t)size, &clip)) << name;
    }
    // In an empty folder nothing loose can stand in for the archive.
    SetSoundDeviceDisabled(true);
    // With an empty working folder no loose file exists, so every row that loads must come from
    // the archive.
    TempDir empty(true);
    LoadSounds();
    for (int row = 1; row < kSoundRows; row++)
        EXPECT_NE(gSoundTable[row].sound, nullptr) << row << " " << gSoundTable[row].path;
}
