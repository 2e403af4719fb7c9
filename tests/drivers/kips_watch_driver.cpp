// Test driver: the game started exactly as KipsProject starts it (the same
// start-up, callbacks and frame step), with frames run in lock-step with a
// journey and a read-only report of what the game holds.
//
// The driver starts held. While held it runs no frame and draws nothing new
// (a display the window system asks for puts the last frame's picture back),
// but GLUT still delivers the window's events to the game's own callbacks, so
// keys and clicks sent then are recorded by the game as usual. Commands, one
// a line on standard input:
//
//   go N     run N frames, then print the state and hold again
//   echo     print the key and mouse state the callbacks recorded
//   state    print the state now
//
// Whenever the recorded keys or mouse presses change while held, the driver
// prints "watch: echo ..." by itself. The state is a block of "watch:" lines
// ending with "watch: end", printed once the last frame has been drawn (so a
// screenshot taken then shows it). Nothing here writes to the game's state: the hold
// only decides when frames run, not what they compute.
#include "boss.h"
#include "bubble.h"
#include "carousel.h"
#include "display.h"
#include "cell_field.h"
#include "driver_control.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "hub.h"
#include "input.h"
#include "level_records.h"
#include "menu.h"
#include "platform/linux/fixed_step_clock.h"
#include "player.h"
#include "save_games.h"
#include "shot.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

static long sFrames = 0;      // frames run (OnIdle calls)
static long sDisplays = 0;    // display callbacks
static long sPresses = 0;     // mouse buttons gone down
static long sMotions = 0;     // mouse motion events
static int sToRun = 0;        // frames still to run before holding again
static bool sReportDue = false; // the last frame ran; report once it is drawn
static StdinLines sInput;
static std::string sLastEcho;

static std::string KeyEcho()
{
    std::string text = "watch: echo keys";
    for (int k = 0; k < 256; k++)
        if (gKeyDown[k])
            text += " " + std::to_string(k);
    text += " presses " + std::to_string(sPresses) + " motions " + std::to_string(sMotions);
    return text;
}

static void PrintEcho()
{
    sLastEcho = KeyEcho();
    printf("%s\n", sLastEcho.c_str());
}

static float Heading(const Mat4& m)
{
    // Column 1 is the forward axis; heading 0 looks along +y, 90 along -x.
    return atan2f(-m.m[4], m.m[5]) * 57.29578f;
}

static void PrintState()
{
    printf("watch: frame %ld clock %lld displays %ld mode %d screen %d page %d paused %d "
           "title %d players %d difficulty %d\n",
           sFrames, (long long)FixedStepFrames(), sDisplays, (int)gGameMode,
           gMenu ? (int)gMenu->screen : -1, (int)gMenuPage, (int)gPaused, (int)gTitleStage,
           (int)gNumPlayers, (int)gDifficulty);
    printf("watch: dt %.5f meters %.4f %.4f %.4f countdown %.3f level %d selected %d "
           "start %.3f next %d\n",
           gDt, gHealth, gAmmo, gAttitude, gLevelCountdown, (int)gCurrentLevel,
           (int)gSelectedLevel, gLevelStartClock, (int)gNextLevelNumber);
    for (Player* p = gPlayers; p; p = p->next) {
        const Vec3* pos = p->body.Position();
        const Vec3* dp = p->draw.Position();
        int i = p->index & 1;
        printf("watch: player %d pos %.3f %.3f %.3f heading %.3f vel %.3f %.3f speed %.3f "
               "draw %.3f %.3f %.3f ramp %d weapon %d slots %d %d %d triple %d\n",
               (int)p->index, pos->x, pos->y, pos->z, Heading(p->body), p->velocity.x,
               p->velocity.y, p->speed, dp->x, dp->y, dp->z, (p->flags & PlayerOnRamp) ? 1 : 0,
               (int)p->weapon, (int)gWeaponSlots[i][0], (int)gWeaponSlots[i][1],
               (int)gWeaponSlots[i][2], (int)gTripleReady[i]);
    }
    const Vec3* bp = gBoss->placement.Position();
    printf("watch: boss type %d dead %d health %.4f pos %.3f %.3f target %.3f %.3f launches %d %d %d\n",
           (int)gBoss->type, (int)gBoss->dead, gBoss->health, bp->x, bp->y, gBoss->target.x,
           gBoss->target.y, (int)gBoss->launchState[0], (int)gBoss->launchState[1],
           (int)gBoss->launchState[2]);
    for (Bubble* b = gBubbleList; b; b = b->next)
        printf("watch: bubble %d active %d pos %.3f %.3f %.3f vel %.3f %.3f drop %.3f size %.1f\n",
               (int)b->kind, (b->flags & BubbleActive) ? 1 : 0, b->position.x, b->position.y,
               b->position.z, b->velocity.x, b->velocity.y, b->dropHeight, b->size);
    int shots = 0;
    for (Shot* s = gShotList; s; s = s->next)
        shots++;
    // Living cells by index, in hexadecimal, and the ones marked near the boss.
    std::string cells;
    int living = 0, near = 0;
    char word[16];
    for (int k = 0; k < gField->cellCount; k++) {
        const Cell& c = gField->cells[k];
        if (c.markers & CellNearBoss)
            near++;
        if (!CellIsLiving(c))
            continue;
        living++;
        snprintf(word, sizeof word, " %x", k);
        cells += word;
    }
    printf("watch: field living %d counted %d near %d period %.3f setbacks %d shots %d\n", living,
           (int)gField->livingCount, near, gField->stepPeriod, (int)gField->setbackCount, shots);
    printf("watch: cells%s\n", cells.c_str());
    std::string shields, completed;
    for (const ShieldSlot& s : gShields)
        shields += " " + std::to_string((int)s.texture) + ":" + std::to_string((int)s.collected);
    for (const LevelRecord& r : gLevelRecords)
        completed += " " + std::to_string((int)r.completed);
    printf("watch: shields%s completed%s slot0 %d\n", shields.c_str(), completed.c_str(),
           (int)gSaveGames.slots[0].players);
    printf("%s\n", KeyEcho().c_str());
    printf("watch: end\n");
}

// Carries out what the journey wrote, up to the next "go"; returns false at
// the end of its input.
static bool ReadCommands()
{
    bool open = sInput.Read();
    std::string line;
    while (sToRun == 0 && sInput.Next(&line)) {
        if (line.compare(0, 3, "go ") == 0) {
            int n = atoi(line.c_str() + 3);
            sToRun = n > 0 ? n : 0;
        } else if (line == "echo") {
            PrintEcho();
        } else if (line == "state") {
            PrintState();
        }
    }
    return open;
}

static void WatchIdle()
{
    if (sToRun > 0) {
        OnIdle();
        sFrames++;
        sToRun--;
        sReportDue = sToRun == 0;
        return;
    }
    if (sReportDue) { // the frame has been drawn since
        sReportDue = false;
        PrintState();
    }
    if (!ReadCommands()) {
        printf("watch: input ended\n");
        Quit(1);
    }
    if (sToRun == 0) {
        if (KeyEcho() != sLastEcho)
            PrintEcho();
        usleep(1000);
    }
}

// Frames run only on "go": between any two of them the world stands still,
// so a display that follows no new frame draws nothing.
static bool WatchHolds()
{
    return true;
}

static void WatchDisplay()
{
    sDisplays++;
    ShowFrame();
}

static void WatchMouse(int button, int state, int x, int y)
{
    if (state == GLUT_DOWN)
        sPresses++;
    OnMouse(button, state, x, y);
}

static void WatchMotion(int x, int y)
{
    sMotions++;
    OnMotion(x, y);
}

int main(int argc, char** argv)
{
    if (!StartProgram(argc, argv))
        return 0;
    SetFrameHoldQuery(WatchHolds);
    glutIdleFunc(WatchIdle);
    glutDisplayFunc(WatchDisplay);
    glutMouseFunc(WatchMouse);
    glutMotionFunc(WatchMotion);
    glutPassiveMotionFunc(WatchMotion);
    printf("watch: ready\n");
    PrintEcho();
    glutMainLoop();
    return 0;
}
