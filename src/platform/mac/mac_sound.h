// The Mac program's sounds: one record per sound-table row holding its WAV file
// from the data archive, played as one QuickTime movie that every play restarts.
#pragma once

#include "carbon.h"
#include "quicktime.h"

#include <cstdint>

struct SoundRecord {
    Movie movie;       // built on the first play; null before and after disposal
    Handle dataHandle; // the copy of the file the movie reads; null without a movie
    int32_t fileSize;  // bytes of the whole WAV file
    const uint8_t* fileData; // the archive's bytes, owned by the archive
    const uint8_t* format;   // fileData + 20; not read
    const uint8_t* samples;  // fileData + 40; not read
    int32_t sampleBytes;     // fileSize - 40; not read
};

// The record of a row's path from the data archive (no loose files); null for a
// null or empty path or a file the archive does not hold. Kept for the process's life.
SoundRecord* LoadSoundRecord(const char* path);

// Restarts row's movie from its beginning at full volume and the 16.16 rate;
// volume and extra are not used. Builds the movie on the first play (entering
// QuickTime again first when a full-screen web page left it). Returns 0, or
// the error of the first play's import, after which the row stays silent.
OSErr PlaySoundMovie(int32_t row, int32_t volume, int32_t rate, int32_t extra);

// Disposes every row's movie and handle; the records stay.
void DisposeSoundMovies();
