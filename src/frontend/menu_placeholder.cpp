// PLACEHOLDER until the menu core lands: its picture catalogues and game start.
#include "menu_placeholder.h"

#include "carousel.h"
#include "cell_field.h"
#include "frame_update.h"
#include "hub.h"
#include "player.h"

#include <cstring>

// Each catalogue holds heap-allocated entries in slots 0 to its count minus one, and nothing in
// this file frees them.
CharacterImage* gPlayerImages[kMaxCharacterImages] = {};
int32_t gNumPlayerImages = 0;
CharacterImage* gBoardImages[kMaxCharacterImages] = {};
int32_t gNumBoardImages = 0;

// Allocates a value-initialised entry and copies at most size minus one characters of each name,
// so the last byte stays zero and a longer name is cut short rather than left unterminated; the
// caller must keep the count below kMaxCharacterImages.
static void Add(CharacterImage** list, int32_t* count, const char* base, const char* display)
{
    CharacterImage* image = new CharacterImage{};
    strncpy(image->baseName, base, sizeof image->baseName - 1);
    strncpy(image->displayName, display, sizeof image->displayName - 1);
    list[(*count)++] = image;
}

void PlaceholderAddBuiltInImages()
{
    // A non-zero player count is taken to mean both catalogues are already filled, so repeated
    // calls add no duplicates; only the player catalogue is checked.
    if (gNumPlayerImages > 0)
        return;
    Add(gPlayerImages, &gNumPlayerImages, "player_Kip", "Kip");
    Add(gPlayerImages, &gNumPlayerImages, "player_Lorivanne", "Lorivanne");
    Add(gBoardImages, &gNumBoardImages, "board_Jet_1", "Jet 1");
    Add(gBoardImages, &gNumBoardImages, "board_Jet_2", "Jet 2");
}

void PlaceholderStartGame()
{
    if (gGameMode != 0)
        return;
    gField->Clear();
    ResetHubForNewGame();
    gPlayers = gPlayer1;
    gPlayer2->next = nullptr;
    // Player 2's link is cleared first, so with one player the loop below visits player 1 alone.
    gPlayer1->next = gNumPlayers == 2 ? gPlayer2 : nullptr;
    for (ShieldSlot& s : gShields)
        s = ShieldSlot{10, 0};
    for (Player* p = gPlayers; p; p = p->next) {
        // An index below gNumPlayers sets the active flag and any other index clears it.
        if (p->index < gNumPlayers)
            p->flags |= PlayerActive;
        else
            p->flags &= ~(uint32_t)PlayerActive;
        // Puts the zero vector in column 3 of the body matrix and zeroes the velocity, then copies
        // body into previous so both transforms start out equal.
        const Vec3 origin{0.0f, 0.0f, 0.0f};
        Mat4SetColumn(&p->body, 3, &origin);
        p->velocity = origin;
        Mat4Copy(&p->previous, &p->body);
        p->trailHead = -1;
    }
    // The mode changes only after every player has been reset.
    gGameMode = 1;
}
