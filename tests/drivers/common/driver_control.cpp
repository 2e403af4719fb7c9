// The test drivers' commands on standard input and their shared console lines.
#include "driver_control.h"

#include "fixed_step_clock.h"
#include "frame_timer.h"
#include "input.h"
#include "random.h"
#include "startup.h"

#include <GL/freeglut.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static DriverReport sReport = nullptr;
static DriverCommand sCommand = nullptr;
static StdinLines sInput;
static bool sInputOpen = true;
// Counts the turns that ran a frame; it is the frame number only while the fixed-step clock is
// off.
static int64_t sFramesRun = 0;
// Whether the clock was held at the end of the last turn: a hold's lines print only on the turn it
// goes from running to held.
static bool sWasHeld = false;
static bool sHoldEvents = false;
// The key state last printed, so that a "keys" line appears only when the set changes.
static uint8_t sKeysShown[256];

void StartDriverControl(DriverReport report, DriverCommand command)
{
    sReport = report;
    sCommand = command;
    // All keys start up, so the first turn with any key down prints a line.
    memset(sKeysShown, 0, sizeof sKeysShown);
}

int64_t DriverFrame()
{
    return FixedStepClockOn() ? FixedStepFrames() : sFramesRun;
}

void DriverEvent()
{
    // Only with "events hold" and the fixed-step clock on; otherwise an event leaves the clock
    // alone.
    if (!sHoldEvents || !FixedStepClockOn())
        return;
    HoldFixedStepClockAt(FixedStepFrames());
    sWasHeld = false; // reported as a hold of its own
}

static void Report()
{
    if (sReport)
        sReport();
}

static void RunCommand(const char* line)
{
    long long frame = 0;
    char extra = 0;
    if (!strcmp(line, "hold")) {
        HoldFixedStepClockAt(FixedStepFrames());
        sWasHeld = false; // the new hold reports too
    } else if (sscanf(line, "hold %lld %c", &frame, &extra) == 1 && frame >= 0) {
        HoldFixedStepClockAt(frame);
        sWasHeld = false;
    } else if (!strcmp(line, "run")) {
        // A negative frame releases the hold.
        HoldFixedStepClockAt(-1);
    } else if (!strcmp(line, "events hold")) {
        sHoldEvents = true;
    } else if (!strcmp(line, "events run")) {
        sHoldEvents = false;
    } else if (!strcmp(line, "frame")) {
        printf("clock: frame %" PRId64 "\n", DriverFrame());
    } else if (!strcmp(line, "random")) {
        printf("clock: random state %08x at frame %" PRId64 "\n", (unsigned)gRandomState, DriverFrame());
    } else if (!strcmp(line, "redisplay")) {
        glutPostRedisplay();
    } else if (!strcmp(line, "report")) {
        Report();
    } else if (!sCommand || !sCommand(line)) {
        printf("driver: unknown command %s\n", line);
    }
}

bool StdinLines::Read()
{
    while (open_) {
        pollfd in = {0, POLLIN, 0};
        // A zero timeout: poll never waits, and 0 ready means nothing is waiting this turn.
        int ready = poll(&in, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[512];
        ssize_t n = read(0, buffer, sizeof buffer);
        // Nothing to read yet, or an interrupted read: input stays open.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        // A read of 0 is end of input; any other error closes input as well.
        if (n <= 0) {
            open_ = false;
            break;
        }
        pending_.append(buffer, (size_t)n);
    }
    return open_;
}

bool StdinLines::Next(std::string* line)
{
    // A partial line stays in pending_ until its newline arrives.
    size_t end = pending_.find('\n');
    if (end == std::string::npos)
        return false;
    line->assign(pending_, 0, end);
    pending_.erase(0, end + 1);
    // Lines ending in CRLF then match the commands too.
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

// The commands waiting on standard input.
static void ReadCommands()
{
    // Read is not called again after input ends, but lines already buffered still run below.
    if (sInputOpen && !sInput.Read()) {
        sInputOpen = false;
        // A journey that hands commands through a pipe and then goes away
        // takes its driver with it.
        struct stat st;
        // Only a closed pipe quits; input from a terminal or a file just stops being read.
        if (fstat(0, &st) == 0 && S_ISFIFO(st.st_mode)) {
            printf("driver: standard input closed\n");
            Quit(0);
        }
    }
    std::string line;
    while (sInput.Next(&line))
        if (!line.empty())
            RunCommand(line.c_str());
}

static void ShowKeys()
{
    if (!memcmp(sKeysShown, gKeyDown, sizeof sKeysShown))
        return;
    memcpy(sKeysShown, gKeyDown, sizeof sKeysShown);
    std::string line = "keys: down";
    for (int key = 0; key < 256; key++)
        if (gKeyDown[key])
            line += " " + std::to_string(key);
    printf("%s\n", line.c_str());
}

// The end of a driver's idle turn, after a frame (ran) or a held turn.
static void EndTurn(bool ran)
{
    if (ran)
        sFramesRun++;
    int64_t frame = DriverFrame();
    ShowKeys();
    bool held = FixedStepClockHeld();
    if (held && !sWasHeld) {
        // The report comes first, so a journey sees the held state before the "holding" line.
        Report(); // the state the clock stands still at
        printf("clock: holding at frame %" PRId64 "\n", frame);
    }
    sWasHeld = held;
    ReadCommands();
    fflush(stdout);
}

void DriverControlFrame()
{
    EndTurn(true);
}

bool DriverFrameDue()
{
    if (!FramesHeld())
        return true;
    // A held turn runs no frame and does not count one, but still reads commands and prints the
    // hold's lines.
    OnHeldIdle();
    EndTurn(false);
    return false;
}
