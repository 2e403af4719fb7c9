// The catalogues of rider and board pictures: the built-in ones and every
// textures/player_* and textures/board_* picture found in the folder.
#pragma once

#include <cstdint>

struct CharacterImage {
    char baseName[512];    // file name without its extension, e.g. player_Kip
    char displayName[256]; // after the first '_', further '_' as blanks; empty without '_'
};

const int kMaxCharacterImages = 1000;
// Owned records in the order they were added; rebuilt by Menu::ScanCharacterImages.
extern CharacterImage* gPlayerImages[kMaxCharacterImages];
extern int32_t gNumPlayerImages;
extern CharacterImage* gBoardImages[kMaxCharacterImages];
extern int32_t gNumBoardImages;

// Add one file name (without folder) to a catalogue: masks (*_mask.jpg) and
// base names already there are skipped, and so is a name longer than 255
// characters (with a console line), or anything once the catalogue is full
// (counted by base name for the rebuild's one line per catalogue).
void AddPlayerImage(const char* fileName);
void AddBoardImage(const char* fileName);
// Frees every record of both catalogues and forgets the pictures skipped.
void ClearCharacterImages();

// Test hook: receives the catalogue's and the customise arrows' SetTextureFile
// calls in place of the texture table (null restores it).
typedef void (*CatalogueTextureSetter)(int id, const char* name);
void SetCatalogueTextureSetter(CatalogueTextureSetter setter);
// Sets a texture through the hook or the texture table.
void SetCatalogueTexture(int id, const char* name);

// Test hook: lists the textures folder in place of the platform (null restores it).
typedef void (*CatalogueFolderLister)(const char* prefix, const char* suffix,
                                      void (*visit)(const char* name, void* context), void* context);
void SetCatalogueFolderLister(CatalogueFolderLister lister);
