// Test driver: starts the game on its menus and, each frame, reads the file
// menu_command.txt from the working folder (when present), carries out its
// lines and deletes it, so a journey can set screens, pages and languages
// directly. Every frame runs the game's own update and drawing.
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
//
// After a file is done the driver prints "menu: done <lines>"; every quarter
// second it prints "menu: screen S page P stage T".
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
#include <cstdio>
#include <cstdlib>
#include <cstring>

static float sLastClock = 0.0f;
static int sDone = 0;

// Opens a page as its button would (the fortune page picks its message); 0
// closes the open page.
static void OpenPage(int page)
{
    if (page == 0)
        gMenuPage = 0;
    else
        gMenu->OpenPage(page);
}

static void RunLine(const char* line)
{
    char word[64] = "";
    char arg[256] = "";
    int a = 0, b = 0;
    if (sscanf(line, "%63s", word) != 1)
        return;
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
    } else {
        printf("menu: unknown line %s", line);
    }
}

static void ReadCommands()
{
    FILE* f = fopen("menu_command.txt", "r");
    if (!f)
        return;
    char line[512];
    int lines = 0;
    while (fgets(line, sizeof line, f)) {
        RunLine(line);
        lines++;
    }
    fclose(f);
    remove("menu_command.txt");
    sDone++;
    printf("menu: done %d\n", sDone);
    fflush(stdout);
}

static void DriverIdle()
{
    ReadCommands();
    OnIdle();
    if (gFrameClock - sLastClock >= 0.25f) {
        sLastClock = gFrameClock;
        printf("menu: screen %d page %d stage %d fade %.2f curtain %.2f\n", (int)gMenu->screen,
               (int)gMenuPage, (int)gTitleStage, gTitleFade, gCurtain);
        fflush(stdout);
    }
}

int main(int argc, char** argv)
{
    if (!StartProgram(1, argv))
        return 1;
    (void)argc;
    printf("menu: ready\n");
    fflush(stdout);
    glutIdleFunc(DriverIdle);
    glutMainLoop();
    return 0;
}
