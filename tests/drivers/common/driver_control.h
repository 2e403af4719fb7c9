// What every test driver shares: commands on standard input between frames,
// over the fixed-step frame clock (src/platform/linux/fixed_step_clock.h),
// and the console lines a journey waits for.
//
// Standard input, one command a line, read between frames and never waited
// for (without one nothing is read; when a pipe on it closes, the driver
// quits with status 0):
//   hold N    the clock stands still once it has advanced N frames
//   hold      ... at the frame it has reached
//   run       the clock runs again
//   frame     prints "clock: frame N"
//   random    prints "clock: random state S at frame N" (S the generator's
//             state in hexadecimal)
//   redisplay asks for a display, as the window system does when it exposes
//             the window (while held it shows the held frame again)
//   report    prints the driver's state lines
//   events hold   from now on every event of the driver (a mode change, a
//                 portal chosen: each driver says which) holds the clock at the
//                 frame it happened in, so a journey can name frames after it
//   events run    events no longer hold the clock
// Any other line goes to the driver's own command handler, or is refused with
// "driver: unknown command ...".
//
// While the clock is held no frame runs: neither the frame update nor the
// driver's own step nor a new drawing, so the world and the random sequence
// after a hold do not depend on how long it lasted. The commands are still
// read and the window's events still reach the game's callbacks.
//
// Console lines, besides the driver's own:
//   frame clock: held at frame N   the clock's own line, once per hold, when it
//                                  first stands still (at the start of a frame)
//   clock: holding at frame N      at the end of that frame, after the driver's
//                                  state lines: the world stands still at frame N
//   clock: frame N                 the answer to "frame"
//   keys: down C1 C2 ...           after every frame in which the set of keys
//                                  held changed, their key codes in rising order
#pragma once

#include <cstdint>
#include <string>

typedef void (*DriverReport)();
// True when the handler knew the line.
typedef bool (*DriverCommand)(const char* line);

// Before the main loop.
void StartDriverControl(DriverReport report, DriverCommand command = nullptr);

// First in every idle callback of a driver: while the clock is held, takes
// the held turn (pacing, the commands, the hold's lines) and returns false,
// and the driver runs nothing of its own that turn. Otherwise returns true,
// and the driver runs OnIdle, its own step and then DriverControlFrame.
bool DriverFrameDue();

// After every OnIdle: carries out the waiting commands and prints the lines above.
void DriverControlFrame();

// After printing an event line: with "events hold", the world stands still
// from the end of this frame on.
void DriverEvent();

// The frames the clock has advanced over (with the clock off, the frames run).
int64_t DriverFrame();

// Whole lines from standard input, read without ever waiting for one.
class StdinLines {
public:
    // Reads what is waiting; false once standard input has ended.
    bool Read();
    // The next whole line, without its line end; false when none is waiting
    // (a partial line waits for its end).
    bool Next(std::string* line);

private:
    std::string pending_;
    bool open_ = true;
};
