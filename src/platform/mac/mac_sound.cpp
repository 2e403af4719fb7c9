// QuickTime sound back end of the Mac program.
#include "mac_sound.h"

#include "archive.h"
#include "sound.h"

#include <cstring>
#include <new>

SoundRecord* LoadSoundRecord(const char* path)
{
    // A null or empty path yields null, and so does a path of 512 or more characters.
    if (!path || !path[0])
        return nullptr;
    char name[512];
    size_t n = strlen(path);
    if (n >= sizeof name)
        return nullptr;
    memcpy(name, path, n + 1);
    // NativePath works on the local copy, so the caller's string stays unchanged.
    NativePath(name);
    int size = 0;
    // The record keeps the pointer that FindArchiveEntry returns; this code copies none of the
    // entry's bytes.
    const unsigned char* entry = FindArchiveEntry(name, &size);
    if (!entry || size <= 0)
        return nullptr;
    // With nothrow, a failed allocation yields null instead of throwing.
    SoundRecord* record = new (std::nothrow) SoundRecord;
    if (!record)
        return nullptr;
    record->movie = nullptr;
    record->dataHandle = nullptr;
    record->fileSize = size;
    record->fileData = entry;
    // These two point into the file only when it is long enough to hold them.
    record->format = size >= 20 ? entry + 20 : nullptr;
    record->samples = size >= 40 ? entry + 40 : nullptr;
    record->sampleBytes = size - 40;
    return record;
}

static SoundRecord* RecordOfRow(int32_t row)
{
    // The row must fall inside both the filled part of the table and its fixed size.
    if (row < 0 || row >= gSoundTableCount || row >= kSoundRows)
        return nullptr;
    return reinterpret_cast<SoundRecord*>(gSoundTable[row].sound);
}

// Builds the row's movie from its file; the movie and handle are kept even
// when the import fails.
static OSErr BuildMovie(SoundRecord* r)
{
    // The file bytes go into a cleared handle. A handle holding that handle then serves as the
    // data reference for the handle data handler.
    Handle h = NewHandleClear(r->fileSize);
    if (!h)
        return MemError() != noErr ? MemError() : (OSErr)memFullErr;
    BlockMove(r->fileData, *h, r->fileSize);
    Handle dataRef = nullptr;
    OSErr err = PtrToHand(&h, &dataRef, sizeof(Handle));
    if (err != noErr) {
        DisposeHandle(h);
        return err;
    }
    MovieImportComponent importer = OpenDefaultComponent(MovieImportType, FourCharCode("WAVE"));
    Movie m = NewMovie(0);
    Track used = nullptr;
    TimeValue added = 0;
    long flags = 0;
    OSErr e = MovieImportDataRef(importer, dataRef, HandleDataHandlerSubType, m, nullptr, &used, 0,
                                 &added, movieImportCreateTrack, &flags);
    if (importer)
        CloseComponent(importer);
    // Only the reference wrapper is freed after import. The handle with the bytes stays in the
    // record beside the movie.
    DisposeHandle(dataRef);
    r->movie = m;
    r->dataHandle = h;
    return e;
}

OSErr PlaySoundMovie(int32_t row, int32_t, int32_t rate, int32_t)
{
    SoundRecord* r = RecordOfRow(row);
    if (!r)
        return paramErr;
    // The movie is null on the first play and again after DisposeSoundMovies, so it is built on
    // demand here.
    if (!r->movie) {
        // A full-screen web page exited QuickTime; sound comes back here.
        if (!MoviesEntered())
            EnterMovies();
        OSErr e = BuildMovie(r);
        if (e != noErr)
            return e;
    }
    // Each play rewinds to the start at full volume and sets the rate after starting.
    GoToBeginningOfMovie(r->movie);
    SetMovieVolume(r->movie, kFullVolume);
    StartMovie(r->movie);
    SetMovieRate(r->movie, rate);
    return noErr;
}

void DisposeSoundMovies()
{
    // Row 0 is never visited. For each other row, the handle and the movie are freed and the
    // fields nulled, so the next PlaySoundMovie builds the movie again.
    for (int32_t row = 1; row < gSoundTableCount && row < kSoundRows; row++) {
        SoundRecord* r = reinterpret_cast<SoundRecord*>(gSoundTable[row].sound);
        if (r && r->movie) {
            DisposeHandle(r->dataHandle);
            DisposeMovie(r->movie);
            r->dataHandle = nullptr;
            r->movie = nullptr;
        }
    }
}
