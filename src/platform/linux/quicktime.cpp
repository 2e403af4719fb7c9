// The QuickTime stand-in: movies of one sound track each, imported from WAV
// bytes, played through the shared OpenAL output.
#include "quicktime.h"

#include "openal_output.h"
#include "wav.h"

#include <AL/al.h>
#include <algorithm>
#include <vector>

// A movie holds at most one clip. With a source, OpenAL's state decides whether it plays; without
// one, the stored position plus elapsed clock time at rate times clipRate does, so both cases
// answer the same queries.
struct MovieObject {
    MovieObject* next; // every live movie, for ExitMovies
    bool imported;
    uint32_t frames;   // clip length
    uint32_t clipRate; // frames per second
    unsigned int buffer; // OpenAL, 0 without a device
    unsigned int source;
    Fixed rate;        // 0 while stopped
    int16_t volume;
    bool playing;      // as last started; the clock tells when it ends
    double position;   // frames at time `since`
    double since;
    // Counted by StartMovie only; SetMovieRate does not add to it.
    int starts;
};

struct ComponentObject {
    OSType type;
    OSType subType;
};

static bool sEntered = false;
static SoundDevice* sDevice = nullptr;
static MovieObject* sMovies = nullptr;

OSErr EnterMovies()
{
    if (!sEntered) {
        sEntered = true;
        sDevice = OpenSoundDevice(); // none: movies play into silence
    }
    return noErr;
}

void ExitMovies()
{
    if (!sEntered)
        return;
    // Frees each movie's OpenAL objects but keeps the movie objects allocated and listed; their
    // zeroed handles make them time on the clock afterwards and make DisposeMovie's deletes do
    // nothing.
    for (MovieObject* movie = sMovies; movie; movie = movie->next) {
        DeleteSoundSource(sDevice, &movie->source);
        DeleteSoundBuffer(sDevice, &movie->buffer);
        movie->playing = false;
    }
    CloseSoundDevice(sDevice);
    sDevice = nullptr;
    sEntered = false;
}

bool MoviesEntered()
{
    return sEntered;
}

ComponentInstance OpenDefaultComponent(OSType componentType, OSType componentSubType)
{
    // Anything but the WAVE importer, or a call before EnterMovies, gets null.
    if (!sEntered || componentType != MovieImportType || componentSubType != FourCharCode("WAVE"))
        return nullptr;
    return new ComponentObject{componentType, componentSubType};
}

OSErr CloseComponent(ComponentInstance component)
{
    if (!component)
        return badComponentType;
    delete component;
    return noErr;
}

Movie NewMovie(long)
{
    if (!sEntered)
        return nullptr;
    // Pushed at the head of the list; it starts stopped, not imported, at full volume and with no
    // OpenAL objects.
    MovieObject* movie = new MovieObject{sMovies, false, 0, 0, 0, 0, 0, kFullVolume, false, 0.0, 0.0, 0};
    sMovies = movie;
    return movie;
}

void DisposeMovie(Movie movie)
{
    if (!movie)
        return;
    // Walks the links by address so the head and inner nodes unlink the same way; a movie not
    // found in the list is still freed.
    for (MovieObject** link = &sMovies; *link; link = &(*link)->next) {
        if (*link == movie) {
            *link = movie->next;
            break;
        }
    }
    DeleteSoundSource(sDevice, &movie->source);
    DeleteSoundBuffer(sDevice, &movie->buffer);
    delete movie;
}

OSErr MovieImportDataRef(MovieImportComponent importer, Handle dataRef, OSType dataRefType, Movie movie,
                         Track, Track* usedTrack, TimeValue, TimeValue* addedDuration, long,
                         long* outFlags)
{
    if (!sEntered)
        return moviesNotEnteredErr;
    if (!importer || !movie)
        return invalidMovie;
    // The data reference must be a handle holding exactly one Handle, the one with the WAV bytes.
    if (!dataRef || dataRefType != HandleDataHandlerSubType || GetHandleSize(dataRef) != sizeof(Handle))
        return paramErr;
    Handle data = *(Handle*)*dataRef;
    // Each movie imports once; a second import fails.
    if (!data || movie->imported)
        return paramErr;
    WavClip clip;
    if (!ParseWav((const unsigned char*)*data, (size_t)GetHandleSize(data), &clip))
        return noMovieFound;
    movie->imported = true;
    // Whole frames only: 88201 bytes with blockAlign 4 give 22050 frames, and only 88200 bytes go
    // to the buffer.
    movie->frames = clip.dataSize / clip.blockAlign;
    movie->clipRate = clip.rate;
    movie->buffer = CreateSoundBuffer(sDevice, clip.channels, clip.bits, clip.data,
                                      (size_t)movie->frames * clip.blockAlign, clip.rate);
    // Without a device the buffer is 0, so the source is 0 too and the movie plays on the clock.
    movie->source = CreateSoundSource(sDevice, movie->buffer);
    if (usedTrack)
        *usedTrack = nullptr;
    if (addedDuration)
        *addedDuration = (TimeValue)movie->frames;
    if (outFlags)
        *outFlags = 0;
    return noErr;
}

static double Position(const MovieObject* movie, double now)
{
    if (!movie->playing)
        return movie->position;
    // A playing movie advances by elapsed seconds times rate times clipRate: rate 32768 (0.5) at
    // 22050 Hz moves 22050 frames in 2 seconds.
    return movie->position + (now - movie->since) * (movie->rate / 65536.0) * movie->clipRate;
}

static bool Playing(MovieObject* movie)
{
    if (!movie->imported || !movie->playing)
        return false;
    // Refreshes the playing flag as a side effect: from OpenAL when a source exists, else from the
    // clock once the position reaches the clip's end.
    if (movie->source)
        movie->playing = SoundSourcePlaying(sDevice, movie->source);
    else if (Position(movie, SoundClockSeconds()) >= movie->frames)
        movie->playing = false;
    return movie->playing;
}

void GoToBeginningOfMovie(Movie movie)
{
    if (!sEntered || !movie)
        return;
    movie->position = 0.0;
    movie->since = SoundClockSeconds();
    // Rewinding stops the OpenAL source; a silent movie keeps its playing flag and goes on from
    // frame 0.
    if (movie->source) {
        UseSoundDevice(sDevice);
        alSourceRewind(movie->source);
        movie->playing = false;
    }
}

void SetMovieVolume(Movie movie, int16_t volume)
{
    if (!sEntered || !movie)
        return;
    movie->volume = volume;
    if (movie->source) {
        UseSoundDevice(sDevice);
        // Gain is volume over kFullVolume: 128 gives 0.5, and negative volumes give silence.
        alSourcef(movie->source, AL_GAIN, std::max(0, (int)volume) / (float)kFullVolume);
    }
}

void SetMovieRate(Movie movie, Fixed rate)
{
    if (!sEntered || !movie || !movie->imported)
        return;
    double now = SoundClockSeconds();
    // The position is settled at the old rate before the new rate takes over, so time already
    // played is not recounted at the new one.
    movie->position = Position(movie, now);
    movie->since = now;
    movie->rate = rate > 0 ? rate : 0;
    if (rate <= 0) {
        movie->playing = false;
        if (movie->source) {
            UseSoundDevice(sDevice);
            alSourcePause(movie->source);
        }
        return;
    }
    bool wasPlaying = movie->playing;
    movie->playing = true;
    if (movie->source) {
        UseSoundDevice(sDevice);
        // OpenAL takes any positive pitch; keep it where mixers stay sane.
        alSourcef(movie->source, AL_PITCH, (float)std::min(rate / 65536.0, 64.0));
        // Starts the source when it was stopped or has ended meanwhile; a paused source resumes
        // from where it paused.
        if (!wasPlaying || !SoundSourcePlaying(sDevice, movie->source))
            alSourcePlay(movie->source);
    }
}

void StartMovie(Movie movie)
{
    if (!sEntered || !movie || !movie->imported)
        return;
    // The position is not reset here, so a silent movie left at its end stays done until
    // GoToBeginningOfMovie.
    movie->starts++;
    SetMovieRate(movie, 65536);
}

Fixed GetMovieRate(Movie movie)
{
    // Reports 0 once the movie has ended, though the stored rate is kept.
    return movie && Playing(movie) ? movie->rate : 0;
}

int16_t GetMovieVolume(Movie movie)
{
    return movie ? movie->volume : 0;
}

TimeValue GetMovieDuration(Movie movie)
{
    return movie ? (TimeValue)movie->frames : 0;
}

TimeValue GetMovieTime(Movie movie, void*)
{
    if (!movie || !movie->imported)
        return 0;
    // While audible and playing, OpenAL's sample offset is the answer; otherwise the clock
    // position, capped at the clip length.
    if (movie->source && Playing(movie)) {
        UseSoundDevice(sDevice);
        ALfloat offset = 0.0f;
        alGetSourcef(movie->source, AL_SAMPLE_OFFSET, &offset);
        return (TimeValue)offset;
    }
    double at = Position(movie, SoundClockSeconds());
    return (TimeValue)(at < movie->frames ? at : movie->frames);
}

Boolean IsMovieDone(Movie movie)
{
    return !movie || !Playing(movie);
}

int GetMovieStartCount(Movie movie)
{
    return movie ? movie->starts : 0;
}
