// Our stand-in for the QuickTime calls the Mac side makes to play a WAV file
// held in memory: a movie imported from a handle data reference, started,
// restarted and played at a rate. Sound goes through OpenAL (openal_output.h);
// without a device a movie plays into silence on the sound clock.
#pragma once

#include "carbon.h"

#include <cstdint>

struct MovieObject;
struct ComponentObject;
struct TrackObject;
typedef MovieObject* Movie;
typedef ComponentObject* ComponentInstance;
typedef ComponentInstance MovieImportComponent;
typedef TrackObject* Track;
typedef int32_t Fixed;     // 16.16
typedef int32_t TimeValue; // in the movie's time scale (frames of its clip)

constexpr OSType MovieImportType = FourCharCode("eat ");
constexpr OSType HandleDataHandlerSubType = FourCharCode("hndl");
constexpr int16_t kFullVolume = 256;
constexpr long movieImportCreateTrack = 1;

enum : OSErr {
    invalidMovie = -2010,
    noMovieFound = -2048,
    badComponentType = -2003,
    moviesNotEnteredErr = -2020,
};

// QuickTime must be entered before any other call; every call made while it
// is not fails (a null result or an error) or does nothing. ExitMovies stops
// every movie still alive and closes the audio device.
OSErr EnterMovies();
void ExitMovies();
bool MoviesEntered();

// Only the WAVE movie importer exists.
ComponentInstance OpenDefaultComponent(OSType componentType, OSType componentSubType);
OSErr CloseComponent(ComponentInstance component);

Movie NewMovie(long flags);
void DisposeMovie(Movie movie);

// Imports the WAV file held by the handle that dataRef (a handle holding a
// handle) names into the movie as a new sound track. The file's bytes are
// copied; invalidMovie for a file that is not a playable WAV.
OSErr MovieImportDataRef(MovieImportComponent importer, Handle dataRef, OSType dataRefType, Movie movie,
                         Track targetTrack, Track* usedTrack, TimeValue atTime,
                         TimeValue* addedDuration, long inFlags, long* outFlags);

void GoToBeginningOfMovie(Movie movie);
void SetMovieVolume(Movie movie, int16_t volume); // kFullVolume is 1.0
void StartMovie(Movie movie);                      // at rate 1.0
void SetMovieRate(Movie movie, Fixed rate);        // 0 or less stops it

Fixed GetMovieRate(Movie movie);
int16_t GetMovieVolume(Movie movie);
TimeValue GetMovieDuration(Movie movie);
// Where the movie is now, in frames of its clip (the time record is not filled).
TimeValue GetMovieTime(Movie movie, void* currentTime);
// True when the movie is not playing (never started, ended or stopped).
Boolean IsMovieDone(Movie movie);

// Test hook: how many times the movie was started.
int GetMovieStartCount(Movie movie);
