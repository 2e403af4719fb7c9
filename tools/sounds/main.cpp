// The sound generator: writes every WAV file the sound table names under
// <data-dir>/sounds/ and the manifest <data-dir>/manifests/kips_sounds.txt.
// Effects are synthesised; voice lines are spoken by espeak-ng when it is
// installed, and otherwise made of synthesised syllable tones.
#include "synth.h"

#include "engine/wav.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Generates every file in kFiles under the data directory given on the command line, then writes a
// manifest of tab-separated relative and absolute paths. main creates the folders and resolves the
// directory to an absolute path. For each entry it calls MakeVoice when the path contains
// "/voice/" and MakeEffect otherwise, then writes the Clip with WriteWav16. MakeVoice splits the
// base name into speaker, word and take. For each speaker it tries Speak, which runs espeak-ng
// into one shared scratch file, and falls back to SyllableTones if that fails. The first file that
// cannot be made ends the run with status 1 before any manifest is written. environ is handed to
// posix_spawnp, so espeak-ng gets this process's environment.
extern char** environ;

// The 73 distinct files of the sound table, as the game looks them up.
static const char* const kFiles[] = {
    "sounds/test.wav",
    "sounds/Lo_Res/Bubble_Pop.wav",
    "sounds/Lo_Res/Electrical_Boing.wav",
    "sounds/Lo_Res/Health_Fill.wav",
    "sounds/Lo_Res/Bubbles_27_12.wav",
    "sounds/Lo_Res/bubblesMud_01.wav",
    "sounds/Lo_Res/wetJuicyImpact_01.wav",
    "sounds/Lo_Res/wetJuicyImpact_02.wav",
    "sounds/Lo_Res/Gum_0533_blow_bubble.wav",
    "sounds/Lo_Res/BEEPFreq_01.wav",
    "sounds/Lo_Res/wetJuicyImpact_04.wav",
    "sounds/Lo_Res/shot_kip_mortar_02.wav",
    "sounds/Lo_Res/shot_kip_mortar_01.wav",
    "sounds/Lo_Res/shot_kip_blaster.wav",
    "sounds/Lo_Res/impact_kip_sword_02.wav",
    "sounds/Lo_Res/impact_kip_sword_01.wav",
    "sounds/Lo_Res/impact_kip_sizzle_01.wav",
    "sounds/Lo_Res/impact_kip_sizzle_02.wav",
    "sounds/Lo_Res/impact_kip_sizzle_03.wav",
    "sounds/Lo_Res/kip_swish_01.wav",
    "sounds/Lo_Res/SilkyChicken_01.wav",
    "sounds/Lo_Res/SilkyChicken_x_03.wav",
    "sounds/Lo_Res/SilkyChicken_x_04.wav",
    "sounds/voice/Best/vo_kip_ow_05.wav",
    "sounds/voice/Best/vo_kip_yeah_04.wav",
    "sounds/voice/Best/vo_set_ay_01.wav",
    "sounds/voice/Best/vo_kip_kipsgame_01.wav",
    "sounds/voice/Best/vo_kip_gotit_04.wav",
    "sounds/voice/Best/vo_kip_iwin_05.wav",
    "sounds/voice/Best/vo_kip_pressstart_05.wav",
    "sounds/voice/Best/vo_kip_whoopy_02.wav",
    "sounds/voice/Best/vo_kip_yah_06.wav",
    "sounds/voice/Best/vo_kip_yes_03.wav",
    "sounds/voice/Best/vox_both_complete_02.wav",
    "sounds/voice/Best/vox_both_levelone.wav",
    "sounds/voice/Best/vox_both_leveltwo.wav",
    "sounds/voice/Best/vox_both_levelthree.wav",
    "sounds/voice/Best/vox_both_levelfour.wav",
    "sounds/voice/Best/vox_both_levelfive.wav",
    "sounds/voice/Best/vox_both_levelsix.wav",
    "sounds/voice/Best/vox_both_levelseven.wav",
    "sounds/voice/Best/vox_set_ay_04.wav",
    "sounds/voice/Best/vox_set_kipsgame_01.wav",
    "sounds/voice/Best/vox_set_gotit_05.wav",
    "sounds/voice/Best/vox_set_iwin_10.wav",
    "sounds/voice/Best/vox_set_ow_11.wav",
    "sounds/voice/Best/vox_set_pressstart_01.wav",
    "sounds/voice/Best/vox_set_whoopy_03.wav",
    "sounds/voice/Best/vox_set_yah_01.wav",
    "sounds/voice/Best/vox_set_yeah_04.wav",
    "sounds/voice/Best/vox_set_yes_11.wav",
    "sounds/voice/Best/vox_kip_ay_01.wav",
    "sounds/voice/Best/vox_kip_ay_04.wav",
    "sounds/voice/Best/vox_kip_ay_10.wav",
    "sounds/voice/Best/vox_kip_ay_hi_01.wav",
    "sounds/voice/Best/vox_kip_ow_01.wav",
    "sounds/voice/Best/vox_kip_ow_02.wav",
    "sounds/voice/Best/vox_kip_ow_03.wav",
    "sounds/voice/Best/vox_kip_ow_04.wav",
    "sounds/voice/Best/vox_kip_ow_10.wav",
    "sounds/voice/Best/vox_kip_ow_11.wav",
    "sounds/voice/Best/vox_kip_yah_01.wav",
    "sounds/voice/Best/vox_kip_yah_10.wav",
    "sounds/voice/Best/vox_kip_yeah_01.wav",
    "sounds/voice/Best/vox_kip_yeah_02.wav",
    "sounds/voice/Best/vox_kip_yeah_10.wav",
    "sounds/voice/Best/vox_kip_yes_01.wav",
    "sounds/voice/Best/vox_kip_yes_10.wav",
    "sounds/voice/Best/vox_kip_yes_11.wav",
    "sounds/voice/Best/vox_kip_gotit_01.wav",
    "sounds/voice/Best/vox_kip_gotit_04.wav",
    "sounds/voice/Best/vox_kip_gotit_10.wav",
    "sounds/voice/Best/vox_kip_gotit_11.wav",
};

// The words of a voice file's word part.
static const char* Words(const std::string& word)
{
    // This maps a file's word part to the text that is spoken, matched exactly and searched in
    // order.
    static const char* const table[][2] = {
        {"ow", "ow!"},
        {"ay", "ay!"},
        {"yeah", "yeah!"},
        {"yah", "yah!"},
        {"yes", "yes!"},
        {"gotit", "got it!"},
        {"iwin", "I win!"},
        {"pressstart", "press start"},
        {"whoopy", "whoopee!"},
        {"kipsgame", "Kip's Game!"},
        {"complete", "level complete!"},
        {"levelone", "level one"},
        {"leveltwo", "level two"},
        {"levelthree", "level three"},
        {"levelfour", "level four"},
        {"levelfive", "level five"},
        {"levelsix", "level six"},
        {"levelseven", "level seven"},
    };
    for (const auto& entry : table)
        if (word == entry[0])
            return entry[1];
    // An unknown word gives nullptr, which MakeVoice treats as failure.
    return nullptr;
}

// Holds one speaker's settings. MakeVoice uses kHero for "kip", kSecond for "set", and both of
// them for "both".
struct Speaker {
    const char* voice; // espeak-ng voice and variant
    int pitch;         // espeak-ng pitch, 0 to 99
    int speed;         // words per minute
    float toneHz;      // fundamental of the fallback tones
};
static const Speaker kHero = {"en-us+f4", 72, 165, 290.0f};
static const Speaker kSecond = {"en-gb+m3", 40, 150, 150.0f};

// Creates every prefix that ends just before a '/', then the whole path, and accepts folders that
// already exist. Starting at index 1 skips the leading slash of an absolute path. An empty path
// returns true without creating anything.
static bool MakeFolders(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); at++) {
        if (at == path.size() || path[at] == '/') {
            std::string part = path.substr(0, at);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

// Appends the whole file to *out in 64 KiB chunks without clearing it first. A read error ends the
// loop just as end of file does, and the function still returns true.
static bool ReadFile(const std::string& path, std::vector<unsigned char>* out)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        out->insert(out->end(), chunk, chunk + got);
    fclose(file);
    return true;
}

// Runs espeak-ng directly (no shell) to speak text into a WAV file; reads it
// back as mono samples at kRate. False when espeak-ng is missing or fails.
static bool Speak(const Speaker& speaker, int pitch, int speed, const char* text,
                  const std::string& scratch, Clip* out)
{
    std::string pitchArg = std::to_string(pitch);
    std::string speedArg = std::to_string(speed);
    // The "--" ends espeak-ng's options, so text beginning with '-' is spoken instead of being
    // read as an option.
    const char* argv[] = {"espeak-ng", "-w", scratch.c_str(), "-v", speaker.voice, "-p",
                          pitchArg.c_str(), "-s", speedArg.c_str(), "--", text, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard input, output and error all go to /dev/null, so espeak-ng prints
    // nothing into this tool's output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // This removes any scratch file left by an earlier call before espeak-ng writes a new one.
    unlink(scratch.c_str());
    pid_t child;
    // posix_spawnp searches PATH. A nonzero result, such as when espeak-ng is not installed, makes
    // Speak return false so the caller falls back to tones.
    int failed = posix_spawnp(&child, "espeak-ng", &actions, nullptr, (char* const*)argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    int status = 0;
    // waitpid is retried when a signal interrupts it, so status is only read once the child has
    // really ended.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a normal exit with status 0 counts as success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;

    std::vector<unsigned char> bytes;
    bool read = ReadFile(scratch, &bytes);
    unlink(scratch.c_str());
    WavClip wav;
    if (!read || !ParseWav(bytes.data(), bytes.size(), &wav))
        return false;
    // The sample count comes from the data size and bit depth. 8-bit samples are unsigned with 128
    // as zero; 16-bit samples are signed little-endian, so the bytes 0x00 0x80 give -32768, which
    // becomes -1.0.
    size_t count = wav.dataSize / (wav.bits / 8);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; i++) {
        if (wav.bits == 8)
            samples[i] = (wav.data[i] - 128) / 128.0f;
        else
            samples[i] = (int16_t)(wav.data[2 * i] | wav.data[2 * i + 1] << 8) / 32768.0f;
    }
    *out = ToMonoRate(samples, wav.channels, (int)wav.rate);
    // After the channels are averaged and resampled, quiet ends below 0.01 are trimmed, keeping 10
    // ms of padding.
    TrimSilence(out, 0.01f, 0.01f);
    // A result of 100 samples or fewer counts as a failure.
    return out->size() > 100;
}

// The fallback voice: one harmonic tone per syllable, with a falling pitch and
// vowel-like formant weights.
static Clip SyllableTones(const char* text, float toneHz)
{
    // Syllables are counted as runs of vowels, y included. "got it!" has the runs o and i, so it
    // has 2 syllables; text with no vowels gets 1.
    int syllables = 0;
    bool inVowel = false;
    for (const char* p = text; *p; p++) {
        bool vowel = strchr("aeiouyAEIOUY", *p) != nullptr;
        if (vowel && !inVowel)
            syllables++;
        inVowel = vowel;
    }
    if (syllables == 0)
        syllables = 1;
    Clip clip;
    float at = 0.0f;
    for (int k = 0; k < syllables; k++) {
        // The last syllable lasts 0.24 s and the others 0.16 s, each followed by a 50 ms gap. "got
        // it!" therefore spans 0.16 + 0.05 + 0.24 = 0.45 s.
        float length = k == syllables - 1 ? 0.24f : 0.16f;
        Clip tone((size_t)(length * kRate), 0.0f);
        float phase = 0.0f;
        for (size_t i = 0; i < tone.size(); i++) {
            float t = (float)i / kRate;
            // Earlier syllables start higher, by 8 % per syllable still to come, and each one
            // falls 15 % over its length. With toneHz 290 and two syllables, the first starts at
            // 336.4 Hz and ends near 286 Hz.
            float f = toneHz * (1.0f + 0.08f * (syllables - k)) * (1.0f - 0.15f * t / length);
            phase += 2.0f * 3.14159265f * f / kRate;
            float s = 0.0f;
            for (int h = 1; h <= 8; h++) {
                float hz = f * h;
                // Eight harmonics are weighted by two Gaussian bumps centred on 700 and 1200 Hz,
                // plus a 1/h floor, which gives the vowel-like colour.
                float weight = expf(-powf((hz - 700.0f) / 300.0f, 2.0f)) +
                               0.6f * expf(-powf((hz - 1200.0f) / 400.0f, 2.0f)) + 0.2f / h;
                s += weight * sinf(h * phase);
            }
            // A 15 ms linear attack and a 40 ms release keep each syllable's edges from clicking.
            float envelope = std::min(1.0f, t / 0.015f) * std::min(1.0f, (length - t) / 0.04f);
            tone[i] = s * envelope;
        }
        MixInto(&clip, tone, at, 1.0f);
        at += length + 0.05f;
    }
    return clip;
}

// A voice file's name: vo_ or vox_, the speaker (kip, set or both), the word
// part, and a take number that varies the delivery.
static bool MakeVoice(const std::string& name, const std::string& scratch, bool* spoken, Clip* out)
{
    // The name is split on every '_', empty parts included. "vox_kip_ay_hi_01" gives vox, kip, ay,
    // hi and 01.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('_', start);
        if (end == std::string::npos)
            end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    if (parts.size() < 3)
        return false;
    int take = 0;
    size_t wordEnd = parts.size();
    // A trailing all-digit part is the take number and is dropped, and a "hi" just before it
    // raises the pitch. Exactly three parts must remain, the first of which is never checked. So
    // "vox_kip_gotit_04" gives speaker kip, word gotit and take 4.
    if (!parts.back().empty() && strspn(parts.back().c_str(), "0123456789") == parts.back().size()) {
        take = atoi(parts.back().c_str());
        wordEnd--;
    }
    bool high = false;
    if (wordEnd > 3 && parts[wordEnd - 1] == "hi") {
        high = true;
        wordEnd--;
    }
    if (wordEnd != 3)
        return false;
    const char* text = Words(parts[2]);
    if (!text)
        return false;

    std::vector<const Speaker*> speakers;
    if (parts[1] == "kip" || parts[1] == "both")
        speakers.push_back(&kHero);
    if (parts[1] == "set" || parts[1] == "both")
        speakers.push_back(&kSecond);
    if (speakers.empty())
        return false;

    Clip mix;
    *spoken = true;
    for (const Speaker* speaker : speakers) {
        // The take shifts pitch by -4 to +4 and speed by -10 to +10, and "hi" adds 20 to pitch.
        // Take 4 gives pitch -3 and speed -8. Take 1 with "hi" gives 72 + 23 = 95 for kHero.
        int pitch = speaker->pitch + (take * 7) % 9 - 4 + (high ? 20 : 0);
        int speed = speaker->speed + (take * 11) % 21 - 10;
        Clip line;
        if (!Speak(*speaker, pitch, speed, text, scratch, &line)) {
            *spoken = false;
            // The fallback tone is shifted by the same pitch offset, with 24 pitch units counted
            // as one octave; an offset of 23 multiplies toneHz by about 1.94.
            line = SyllableTones(text, speaker->toneHz * powf(2.0f, (pitch - speaker->pitch) / 24.0f));
        }
        // Each speaker's line is mixed in at time 0, so "both" lines are spoken at the same time.
        MixInto(&mix, line, 0.0f, 1.0f);
    }
    Normalize(&mix, 0.8f);
    Fade(&mix, 0.003f, 0.01f);
    *out = mix;
    return true;
}

int main(int argc, char** argv)
{
    // Missing arguments give exit status 2, while every other failure gives status 1.
    if (argc < 2) {
        fprintf(stderr, "usage: %s <data-dir>\n", argv[0]);
        return 2;
    }
    if (!MakeFolders(argv[1])) {
        fprintf(stderr, "kips_sounds: cannot make %s\n", argv[1]);
        return 1;
    }
    // realpath needs the path to exist, which is why it runs only after MakeFolders.
    char resolved[PATH_MAX];
    if (!realpath(argv[1], resolved)) {
        fprintf(stderr, "kips_sounds: cannot resolve %s\n", argv[1]);
        return 1;
    }
    std::string dataDir = resolved;
    if (!MakeFolders(dataDir + "/sounds/Lo_Res") || !MakeFolders(dataDir + "/sounds/voice/Best") ||
        !MakeFolders(dataDir + "/manifests")) {
        fprintf(stderr, "kips_sounds: cannot make the sound folders\n");
        return 1;
    }
    // One scratch file inside the sounds folder is reused by every Speak call.
    std::string scratch = dataDir + "/sounds/.espeak-scratch.wav";
    std::string manifest;
    int fallbacks = 0;
    for (const char* file : kFiles) {
        std::string relative = file;
        // The base name drops the folders and the last four characters (".wav"). It is the key
        // that MakeVoice and MakeEffect match on.
        std::string base = relative.substr(relative.rfind('/') + 1);
        base = base.substr(0, base.size() - 4);
        Clip clip;
        bool made;
        if (relative.find("/voice/") != std::string::npos) {
            bool spoken = false;
            made = MakeVoice(base, scratch, &spoken, &clip);
            // This counts voice files in which at least one speaker fell back to tones.
            if (made && !spoken)
                fallbacks++;
        } else {
            made = MakeEffect(base, &clip);
        }
        std::string path = dataDir + "/" + relative;
        if (!made || !WriteWav16(path, clip)) {
            fprintf(stderr, "kips_sounds: cannot make %s\n", path.c_str());
            return 1;
        }
        // Each manifest line is the relative path, a tab, and the absolute path.
        manifest += relative + "\t" + path + "\n";
    }
    if (fallbacks > 0)
        fprintf(stderr, "kips_sounds: espeak-ng did not speak %d voice lines; tones stand in\n",
                fallbacks);
    std::string manifestPath = dataDir + "/manifests/kips_sounds.txt";
    FILE* out = fopen(manifestPath.c_str(), "wb");
    if (!out || fwrite(manifest.data(), 1, manifest.size(), out) != manifest.size()) {
        fprintf(stderr, "kips_sounds: cannot write %s\n", manifestPath.c_str());
        if (out)
            fclose(out);
        return 1;
    }
    // The exit status depends on fclose, so a failed final flush also gives 1.
    return fclose(out) == 0 ? 0 : 1;
}
