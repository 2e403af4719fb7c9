// Test driver: the game started as usual; after every frame in which the game
// mode, the menu screen or the open page changed it prints one console line,
// "driver: mode M screen S page P", so a journey can follow the menus.
// Besides the shared frame commands (common/driver_control.h) it carries out
// these lines from standard input, so a journey can set screens, pages and
// languages directly:
//
//   screen N        Menu::screen = N (the title picture for 0 and 1)
//   page N          opens overlay page N (0 closes)
//   help N          gHelpPageIndex = N
//   thanks N        gThanksPageIndex = N
//   stage N         gTitleStage = N, timer 0
//   players N       gNumPlayers = N
//   language NAME   makes the named language current
//   type N          gTypewriterCount = N
//   hover X Y       Menu::Hover at window pixel (X, Y)
//   done            prints "menu: done N frame F": the lines before it are
//                   carried out (N counts the done lines, F is the clock's frame)
//
// Every quarter second it prints "menu: screen S page P stage T fade A
// curtain C frame F".
#include "driver_control.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "language.h"
#include "menu.h"
#include "overlay_pages.h"
#include "player.h"
#include "startup.h"
#include "texture.h"
#include "title_sequence.h"

#include <GL/freeglut.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static float sLastClock = 0.0f;
static int sDone = 0;
static int sLast[3] = {-1, -1, -1};

// Opens a page as its button would (the fortune page picks its message); 0
// closes the open page.
static void OpenPage(int page)
{
    if (page == 0)
        gMenuPage = 0;
    else
        gMenu->OpenPage(page);
}

static bool RunLine(const char* line)
{
    char word[64] = "";
    char arg[256] = "";
    int a = 0, b = 0;
    if (sscanf(line, "%63s", word) != 1)
        return false;
    if (!strcmp(word, "screen") && sscanf(line, "%*s %d", &a) == 1) {
        gMenu->screen = a;
        if (a >= 0 && a < 12 && gMenu->slots[a].imageName)
            SetTextureFile(33, gMenu->slots[a].imageName);
    } else if (!strcmp(word, "page") && sscanf(line, "%*s %d", &a) == 1) {
        OpenPage(a);
    } else if (!strcmp(word, "help") && sscanf(line, "%*s %d", &a) == 1) {
        gHelpPageIndex = a;
    } else if (!strcmp(word, "thanks") && sscanf(line, "%*s %d", &a) == 1) {
        gThanksPageIndex = a;
    } else if (!strcmp(word, "stage") && sscanf(line, "%*s %d", &a) == 1) {
        gTitleStage = a;
        gTitleTimer = 0.0f;
    } else if (!strcmp(word, "players") && sscanf(line, "%*s %d", &a) == 1) {
        gNumPlayers = a;
    } else if (!strcmp(word, "type") && sscanf(line, "%*s %d", &a) == 1) {
        gTypewriterCount = a;
    } else if (!strcmp(word, "language") && sscanf(line, "%*s %255s", arg) == 1) {
        if (!SelectLanguageByName(arg))
            printf("menu: no language %s\n", arg);
        TakeLanguageChanged();
    } else if (!strcmp(word, "hover") && sscanf(line, "%*s %d %d", &a, &b) == 2) {
        gMenu->Hover(a, b);
    } else if (!strcmp(word, "done")) {
        sDone++;
        printf("menu: done %d frame %" PRId64 "\n", sDone, DriverFrame());
    } else {
        return false;
    }
    return true;
}

// Prints the driver line when the mode, screen or page changed.
static void ReportChange()
{
    int now[3] = {gGameMode, gMenu ? gMenu->screen : -1, gMenuPage};
    if (now[0] != sLast[0] || now[1] != sLast[1] || now[2] != sLast[2]) {
        printf("driver: mode %d screen %d page %d\n", now[0], now[1], now[2]);
        fflush(stdout);
        for (int i = 0; i < 3; i++)
            sLast[i] = now[i];
    }
}

static void Report()
{
    printf("menu: screen %d page %d stage %d fade %.2f curtain %.2f frame %" PRId64 "\n",
           (int)gMenu->screen, (int)gMenuPage, (int)gTitleStage, gTitleFade, gCurtain, DriverFrame());
}

static void DriverIdle()
{
    if (!DriverFrameDue())
        return;
    OnIdle();
    ReportChange();
    if (gFrameClock - sLastClock >= 0.25f) {
        sLastClock = gFrameClock;
        Report();
    }
    DriverControlFrame();
}

int main(int argc, char** argv)
{
    // The window shows before the game objects are made: report "screen -1"
    // until the menu exists, then the state at start before the first frame.
    ReportChange();
    if (!StartProgram(argc, argv))
        return 0;
    ReportChange();
    printf("menu: ready\n");
    fflush(stdout);
    StartDriverControl(Report, RunLine);
    glutIdleFunc(DriverIdle);
    glutMainLoop();
    return 0;
}
