// PLACEHOLDER until the menu core lands (delete this file and its .cpp; use
// the menu's picture catalogue header in save_games.cpp and call
// gMenu->StartGame() where PlaceholderStartGame() is called): the picture
// catalogues the save slot looks names up in, and the game start.
#pragma once

#include <cstdint>

struct CharacterImage {
    char baseName[512];    // file name without extension, e.g. player_Kip
    char displayName[256]; // e.g. Kip
};
const int kMaxCharacterImages = 1000;
extern CharacterImage* gPlayerImages[kMaxCharacterImages];
extern int32_t gNumPlayerImages;
extern CharacterImage* gBoardImages[kMaxCharacterImages];
extern int32_t gNumBoardImages;

// Fills both catalogues with the four built-in pictures (once).
void PlaceholderAddBuiltInImages();

// The menu's game start: does nothing unless in game mode 0; clears the
// field, resets the hub (ResetHubForNewGame), links the players (1 alone or 1 then 2),
// empties the shield slots, puts the riders at rest at the origin and starts
// the intro (game mode 1).
void PlaceholderStartGame();
