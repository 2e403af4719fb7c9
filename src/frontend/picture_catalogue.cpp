// The rider and board picture catalogues: built-in entries, the pictures found
// in the textures folder, and keeping both players on valid entries.
#include "picture_catalogue.h"

#include "menu.h"
#include "platform/platform.h"
#include "player.h"
#include "text_file_lines.h"
#include "texture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_set>

CharacterImage* gPlayerImages[kMaxCharacterImages];
int32_t gNumPlayerImages = 0;
CharacterImage* gBoardImages[kMaxCharacterImages];
int32_t gNumBoardImages = 0;

static CatalogueTextureSetter sTextureSetter = nullptr;
static CatalogueFolderLister sFolderLister = nullptr;

void SetCatalogueTextureSetter(CatalogueTextureSetter setter)
{
    sTextureSetter = setter;
}

void SetCatalogueTexture(int id, const char* name)
{
    if (sTextureSetter)
        sTextureSetter(id, name);
    else
        SetTextureFile(id, name);
}

void SetCatalogueFolderLister(CatalogueFolderLister lister)
{
    sFolderLister = lister;
}

// File names are handled in a 256-byte buffer: longer ones are not added.
static const size_t kMaxFileName = 255;

// Why a listed name cannot be a catalogue entry, or null when it can. The
// save file's words are separated by blanks, so a name with a blank would
// not survive it; a name is loaded as "textures/" + name, so it must not step
// into another folder.
static const char* UnusableName(const char* fileName)
{
    if (strcmp(fileName, ".") == 0 || strcmp(fileName, "..") == 0 || strchr(fileName, '/') ||
        strchr(fileName, '\\'))
        return "holds a path step";
    for (const char* c = fileName; *c; c++)
        if (IsBlank(*c))
            return "holds a blank";
    return nullptr;
}

// The base names of the pictures refused because their catalogue was full,
// since the last clearing: the rebuild prints one line for each catalogue,
// not one for each picture, and a picture listed twice (player_Mum.jpg and
// player_Mum.JPG) is one picture.
typedef std::unordered_set<std::string> SkippedNames;
static SkippedNames sPlayerImagesSkipped;
static SkippedNames sBoardImagesSkipped;

// A transparency mask, not a picture: a name ending in "_mask.jpg", the
// extension in any letter case, as the picture loader finds masks (a
// camera's photo player_Mum.JPG comes with player_Mum_mask.JPG).
static bool IsMaskName(const char* fileName, size_t length)
{
    static const char kMask[] = "_mask";
    static const char kExtension[] = ".jpg";
    const size_t maskLength = sizeof kMask - 1, extensionLength = sizeof kExtension - 1;
    if (length < maskLength + extensionLength)
        return false;
    const char* extension = fileName + length - extensionLength;
    return strncmp(extension - maskLength, kMask, maskLength) == 0 &&
           strncasecmp(extension, kExtension, extensionLength) == 0;
}

static void AddImage(CharacterImage** images, int32_t* count, SkippedNames* skipped, const char* fileName,
                     bool player)
{
    if (!fileName)
        return;
    size_t length = strlen(fileName);
    if (length > kMaxFileName) {
        printf("picture name too long, skipped: %.40s...\n", fileName);
        return;
    }
    if (const char* reason = UnusableName(fileName)) {
        printf("picture name %s, skipped: %s\n", reason, fileName);
        return;
    }
    if (IsMaskName(fileName, length))
        return;

    char baseName[256];
    memcpy(baseName, fileName, length + 1);
    char* dot = strrchr(baseName, '.');
    if (dot)
        *dot = '\0';
    for (int32_t i = 0; i < *count; i++)
        if (strcmp(images[i]->baseName, baseName) == 0)
            return;
    if (*count >= kMaxCharacterImages) {
        skipped->insert(baseName);
        return;
    }

    if (player)
        printf("found player image %s\n", fileName);
    else
        printf("found board image %s\n", fileName);
    CharacterImage* image = new CharacterImage;
    snprintf(image->baseName, sizeof image->baseName, "%s", baseName);
    image->displayName[0] = '\0';
    const char* underscore = strchr(baseName, '_');
    if (underscore) {
        snprintf(image->displayName, sizeof image->displayName, "%s", underscore + 1);
        for (char* c = image->displayName; *c; c++)
            if (*c == '_')
                *c = ' ';
    }
    images[(*count)++] = image;
}

void AddPlayerImage(const char* fileName)
{
    AddImage(gPlayerImages, &gNumPlayerImages, &sPlayerImagesSkipped, fileName, true);
}

void AddBoardImage(const char* fileName)
{
    AddImage(gBoardImages, &gNumBoardImages, &sBoardImagesSkipped, fileName, false);
}

void ClearCharacterImages()
{
    for (int32_t i = 0; i < gNumPlayerImages; i++) {
        delete gPlayerImages[i];
        gPlayerImages[i] = nullptr;
    }
    for (int32_t i = 0; i < gNumBoardImages; i++) {
        delete gBoardImages[i];
        gBoardImages[i] = nullptr;
    }
    gNumPlayerImages = 0;
    gNumBoardImages = 0;
    sPlayerImagesSkipped.clear();
    sBoardImagesSkipped.clear();
}

static void VisitPlayerFile(const char* name, void*)
{
    AddPlayerImage(name);
}

static void VisitBoardFile(const char* name, void*)
{
    AddBoardImage(name);
}

static void ListFolder(const char* prefix, const char* suffix, TextureFileVisitor visit)
{
    if (sFolderLister)
        sFolderLister(prefix, suffix, visit, nullptr);
    else
        PlatformListTextureFiles(prefix, suffix, visit, nullptr);
}

// Keeps a player's choices within the catalogues; the picture texture is
// reloaded every time, the board texture only when its index was clamped.
static void ClampPlayerChoices(Player* player)
{
    if (!player || player->index < 0)
        return;
    if (gNumPlayerImages > 0) {
        if (player->imageIndex < 0 || player->imageIndex >= gNumPlayerImages)
            player->imageIndex = player->index % gNumPlayerImages;
        const CharacterImage* image = gPlayerImages[player->imageIndex];
        SetCatalogueTexture(4 + player->index, image->baseName);
        snprintf(player->name, sizeof player->name, "%s", image->displayName);
    }
    if (gNumBoardImages > 0 && (player->boardIndex < 0 || player->boardIndex >= gNumBoardImages)) {
        player->boardIndex = player->index % gNumBoardImages;
        SetCatalogueTexture(6 + player->index, gBoardImages[player->boardIndex]->baseName);
    }
}

void Menu::ScanCharacterImages()
{
    ClearCharacterImages();
    AddPlayerImage("player_Kip.jpg");
    AddPlayerImage("player_Lorivanne.jpg");
    AddBoardImage("board_Jet_1.jpg");
    AddBoardImage("board_Jet_2.jpg");
    ListFolder("player_", ".jpg", VisitPlayerFile);
    ListFolder("board_", ".jpg", VisitBoardFile);
    if (!sPlayerImagesSkipped.empty())
        printf("too many player pictures: %zu skipped, the catalogue holds %d\n", sPlayerImagesSkipped.size(),
               kMaxCharacterImages);
    if (!sBoardImagesSkipped.empty())
        printf("too many board pictures: %zu skipped, the catalogue holds %d\n", sBoardImagesSkipped.size(),
               kMaxCharacterImages);
    ClampPlayerChoices(gPlayer1);
    ClampPlayerChoices(gPlayer2);
}
