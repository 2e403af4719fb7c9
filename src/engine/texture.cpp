// The texture table with its load, reload, re-pointing and the upload of a
// row to OpenGL on first bind.
#include "texture.h"

#include "image.h"
#include "options.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// id, name, pixels, flags, width, height, components, unused, GL name
TextureEntry gTextureTable[kTextureCount + 1] = {
    {0, "null", nullptr, 0x0, 0, 0, 0, 0, 0},
    {1, "cell1", nullptr, 0x20b, 0, 0, 0, 0, 0},
    {2, "halfbubble1", nullptr, 0x20b, 0, 0, 0, 0, 0},
    {3, "player_Kip", nullptr, 0x70, 0, 0, 0, 0, 0},
    {4, "player_Kip", nullptr, 0x170, 0, 0, 0, 0, 0},
    {5, "player_Lorivanne", nullptr, 0x170, 0, 0, 0, 0, 0},
    {6, "board_Jet_1", nullptr, 0x78, 0, 0, 0, 0, 0},
    {7, "board_Jet_2", nullptr, 0x78, 0, 0, 0, 0, 0},
    {8, "grid1", nullptr, 0x20b, 0, 0, 0, 0, 0},
    {9, "bubble2", nullptr, 0x20b, 0, 0, 0, 0, 0},
    {10, "shield_blank", nullptr, 0x78, 0, 0, 0, 0, 0},
    {11, "shield_pox", nullptr, 0x78, 0, 0, 0, 0, 0},
    {12, "shield_colds", nullptr, 0x78, 0, 0, 0, 0, 0},
    {13, "shield_rash", nullptr, 0x78, 0, 0, 0, 0, 0},
    {14, "shield_barf", nullptr, 0x78, 0, 0, 0, 0, 0},
    {15, "shield_fever", nullptr, 0x78, 0, 0, 0, 0, 0},
    {16, "shield_hair", nullptr, 0x78, 0, 0, 0, 0, 0},
    {17, "shield_bleeding", nullptr, 0x78, 0, 0, 0, 0, 0},
    {18, "thermometer", nullptr, 0xf0, 0, 0, 0, 0, 0},
    {19, "compass1", nullptr, 0x70, 0, 0, 0, 0, 0},
    {20, "icon_health", nullptr, 0xe8, 0, 0, 0, 0, 0},
    {21, "icon_pharmacy", nullptr, 0xe8, 0, 0, 0, 0, 0},
    {22, "icon_house", nullptr, 0xe8, 0, 0, 0, 0, 0},
    {23, "zap1", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {24, "glowspark1", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {25, "glowsweep1", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {26, "weapon_crossbow", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {27, "weapon_wristrocket", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {28, "weapon_sword", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {29, "weapon_missile", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {30, "weapon_crossbow", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {31, "weapon_crossbow", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {32, "weapon_crossbow", nullptr, 0x26b, 0, 0, 0, 0, 0},
    {33, "screen_brightkite", nullptr, 0x800, 0, 0, 0, 0, 0},
    {34, "key_controls", nullptr, 0x70, 0, 0, 0, 0, 0},
    {35, "help_monsters", nullptr, 0x70, 0, 0, 0, 0, 0},
    {36, "help_setback", nullptr, 0x70, 0, 0, 0, 0, 0},
    {37, "help_weapon", nullptr, 0x70, 0, 0, 0, 0, 0},
    {38, "help_health", nullptr, 0x70, 0, 0, 0, 0, 0},
    {39, "help_custom", nullptr, 0x60, 0, 0, 0, 0, 0},
    {40, "circle_r", nullptr, 0x203, 0, 0, 0, 0, 0},
    {41, "hud_graph", nullptr, 0x403, 0, 0, 0, 0, 0},
    {42, "text_complete", nullptr, 0x263, 0, 0, 0, 0, 0},
    {43, "boss1a", nullptr, 0x78, 0, 0, 0, 0, 0},
    {44, "boss1f", nullptr, 0x78, 0, 0, 0, 0, 0},
    {45, "boss2a", nullptr, 0x78, 0, 0, 0, 0, 0},
    {46, "boss2f", nullptr, 0x78, 0, 0, 0, 0, 0},
    {47, "boss3a", nullptr, 0x78, 0, 0, 0, 0, 0},
    {48, "boss3f", nullptr, 0x78, 0, 0, 0, 0, 0},
    {49, "boss4a", nullptr, 0x78, 0, 0, 0, 0, 0},
    {50, "boss4f", nullptr, 0x78, 0, 0, 0, 0, 0},
    {51, "boss5a", nullptr, 0x78, 0, 0, 0, 0, 0},
    {52, "boss5f", nullptr, 0x78, 0, 0, 0, 0, 0},
    {53, "boss6a", nullptr, 0x78, 0, 0, 0, 0, 0},
    {54, "boss6f", nullptr, 0x78, 0, 0, 0, 0, 0},
    {55, "boss7a", nullptr, 0x78, 0, 0, 0, 0, 0},
    {56, "boss7f", nullptr, 0x78, 0, 0, 0, 0, 0},
    {57, "launch_barf", nullptr, 0x78, 0, 0, 0, 0, 0},
    {58, "launch_snow", nullptr, 0x78, 0, 0, 0, 0, 0},
    {59, "launch_fire", nullptr, 0x78, 0, 0, 0, 0, 0},
    {60, "launch_ball", nullptr, 0x78, 0, 0, 0, 0, 0},
    {61, "launch_bat", nullptr, 0x78, 0, 0, 0, 0, 0},
    {62, "launch_dust", nullptr, 0x78, 0, 0, 0, 0, 0},
    {63, "launch_pox", nullptr, 0x78, 0, 0, 0, 0, 0},
    {64, "launch_barf", nullptr, 0x78, 0, 0, 0, 0, 0},
    {65, "button_big_play", nullptr, 0x70, 0, 0, 0, 0, 0},
    {66, "button_you_win", nullptr, 0x70, 0, 0, 0, 0, 0},
    {67, "button_blank", nullptr, 0x461, 0, 0, 0, 0, 0},
    {68, "button_skinny", nullptr, 0x461, 0, 0, 0, 0, 0},
    {69, "button_quit", nullptr, 0x461, 0, 0, 0, 0, 0},
    {70, "button_thanks", nullptr, 0x461, 0, 0, 0, 0, 0},
    {71, "button_kite", nullptr, 0x461, 0, 0, 0, 0, 0},
    {72, "button_options", nullptr, 0x461, 0, 0, 0, 0, 0},
    {73, "button_help", nullptr, 0x461, 0, 0, 0, 0, 0},
    {74, "button_fortune", nullptr, 0x461, 0, 0, 0, 0, 0},
    {75, "button_scores", nullptr, 0x461, 0, 0, 0, 0, 0},
    {76, "button_1p", nullptr, 0x461, 0, 0, 0, 0, 0},
    {77, "button_2p", nullptr, 0x461, 0, 0, 0, 0, 0},
    {78, "button_back", nullptr, 0x461, 0, 0, 0, 0, 0},
    {79, "button_play", nullptr, 0x461, 0, 0, 0, 0, 0},
    {80, "button_easy", nullptr, 0x870, 0, 0, 0, 0, 0},
    {81, "button_medium", nullptr, 0x870, 0, 0, 0, 0, 0},
    {82, "button_hard", nullptr, 0x870, 0, 0, 0, 0, 0},
    {83, "button_body", nullptr, 0x469, 0, 0, 0, 0, 0},
    {84, "button_board", nullptr, 0x469, 0, 0, 0, 0, 0},
    {85, "button_donation", nullptr, 0x461, 0, 0, 0, 0, 0},
    {86, "button_checkbox", nullptr, 0x461, 0, 0, 0, 0, 0},
    {87, "qor_logo", nullptr, 0x70, 0, 0, 0, 0, 0},
    {88, "font2Ar24000", nullptr, 0x46b, 0, 0, 0, 0, 0},
    {89, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {90, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {91, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {92, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {93, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {94, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {95, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {96, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {97, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {98, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {99, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {100, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {101, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {102, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {103, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {104, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {105, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {106, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {107, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {108, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {109, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {110, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {111, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {112, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {113, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {114, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {115, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {116, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {117, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {118, "blsnk_flag", nullptr, 0x860, 0, 0, 0, 0, 0},
    {-1, nullptr, nullptr, 0, 0, 0, 0, 0, 0},
};

// Raised by every row that LoadRow handles; WrapTextureId keeps ids between 0 and this value.
int gHighestTextureId = 0;

// The rows' own copies of names given to SetTextureFile (null while a row
// still has its initial name).
static char* sNameCopies[kTextureCount];

// The length is checked before formatting: a name over kMaxTextureNameLength gives an empty path
// and false.
bool BuildTexturePath(const char* name, char out[256])
{
    out[0] = 0;
    if (strlen(name) > (size_t)kMaxTextureNameLength)
        return false;
    snprintf(out, 256, "textures/%s.tga", name);
    return true;
}

bool BuildTextureMipPath(const char* name, int level, char out[256])
{
    // Here the length of the result is checked instead: a negative result or 256 characters or
    // more means the path would be cut, so it is emptied and refused.
    int n = snprintf(out, 256, "textures/%s_mip%d.tga", name, level);
    if (n < 0 || n >= 256) {
        out[0] = 0;
        return false;
    }
    return true;
}

static TextureEntry* FindRow(int id)
{
    // Linear search up to the sentinel row, whose name is null; the first row with the id wins.
    for (TextureEntry* row = gTextureTable; row->name; row++)
        if (row->id == id)
            return row;
    return nullptr;
}

// Loads the row's picture under its current name; the caller has freed any
// old pixels. A name too long for a path loads nothing, as a missing picture.
static void LoadRow(TextureEntry* row)
{
    // The row's flags reach the image loader through this global, which is set just before the
    // load.
    gImageLoadFlags = row->flags;
    // Without a current context the query answers nothing and the limit
    // stays the loader's own.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    SetDriverTextureLimit(maxSide);
    char path[256];
    // Pixels are cleared first, so a refused path leaves the row with none.
    row->pixels = nullptr;
    if (BuildTexturePath(row->name, path))
        row->pixels = LoadTextureImage(path, sizeof path, &row->width, &row->height,
                                       &row->components);
    row->unused = 0;
    // Bit 0x1 or 0x4 sets four components whatever the loaded picture had.
    if (row->flags & 0x5)
        row->components = 4;
    // Raised even when nothing loaded.
    if (row->id > gHighestTextureId)
        gHighestTextureId = row->id;
}

void LoadAllTextures()
{
    // Starts after row 0, the null texture, and loads only rows without pixels; a second call
    // therefore loads only what is still missing.
    for (TextureEntry* row = gTextureTable + 1; row->name; row++)
        if (!row->pixels)
            LoadRow(row);
}

void ReloadAllTextures()
{
    // Frees every row, row 0 included; free of a null pointer does nothing.
    for (TextureEntry* row = gTextureTable; row->name; row++) {
        free(row->pixels);
        row->pixels = nullptr;
    }
    LoadAllTextures();
    // Uploads every id again; BindTexture ignores id 0 and ids with no row, and the highest id
    // that has a row is left bound.
    for (int i = 0; i < kTextureCount; i++)
        BindTexture(i, true);
}

void SetTextureFile(int id, const char* name)
{
    // Row 0 and ids out of range are refused before anything is allocated.
    if (!name || id < 1 || id >= kTextureCount)
        return;
    TextureEntry* row = FindRow(id);
    if (!row)
        return;
    // Copy first: name may be the row's own current name.
    char* copy = strdup(name);
    if (!copy)
        return;
    // The old copy is freed only after the new one exists, and only when this function made it;
    // the table's initial names are string literals and are never freed.
    free(sNameCopies[id]);
    sNameCopies[id] = copy;
    row->name = copy;
    free(row->pixels);
    row->pixels = nullptr;
    // Loads under the new name, then uploads; a missing picture leaves the row empty, and
    // BindTexture clears its GL object.
    LoadRow(row);
    BindTexture(id, true);
}

int TextureInternalFormat(int flags)
{
    // PlatformRgb8Format may answer 0; then a row with 0x800 falls through to the other flags.
    int rgb8 = PlatformRgb8Format();
    if ((flags & 0x800) && rgb8 != 0)
        return rgb8;
    // The flags are tested in order 0x800, 0x400, 0x200. A 0x461 row gets GL_ALPHA8 and a 0x20b
    // row GL_ALPHA4; rows with none of them, such as 0x78, and 0x870 rows without an RGB8 format
    // get GL_RGBA4.
    if (flags & 0x400)
        return GL_ALPHA8;
    if (flags & 0x200)
        return GL_ALPHA4;
    return GL_RGBA4;
}

void BindTexture(int id, bool upload)
{
    if (id < 1 || id >= kTextureCount)
        return;
    TextureEntry* row = FindRow(id);
    if (!row)
        return;
    // A row with no GL object gets one here and is always uploaded, whatever upload says, so its
    // first bind fills it.
    bool fresh = row->glName == 0;
    if (fresh) {
        GLuint name = 0;
        glGenTextures(1, &name);
        row->glName = name;
        upload = true;
    }
    glBindTexture(GL_TEXTURE_2D, row->glName);
    if (!upload)
        return;
    if (!row->pixels) {
        // No picture: the texture object must hold none either, or whatever
        // binds it later and turns texturing on itself (the rider and its
        // board do) draws the picture the row had before. A fresh object
        // holds no image and draws untextured.
        if (!fresh) {
            GLuint name = row->glName;
            // Deleting and generating again drops the old image; the new name may differ, so the
            // row takes it and it is bound again.
            glDeleteTextures(1, &name);
            name = 0;
            glGenTextures(1, &name);
            row->glName = name;
            glBindTexture(GL_TEXTURE_2D, name);
        }
        glDisable(GL_TEXTURE_2D);
        return;
    }
    int flags = row->flags;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // 0x20 clamps s and 0x40 clamps t, so 0x70 and 0x78 rows clamp both while 0x20b rows clamp
    // only s.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (flags & 0x20) ? GL_CLAMP : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (flags & 0x40) ? GL_CLAMP : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // 0x80 gives nearest magnification, as the 0xe8 and 0xf0 rows have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, (flags & 0x80) ? GL_NEAREST : GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    int format = TextureInternalFormat(flags);
    // Rows are 4 x width bytes, always 4-byte aligned.
    if (gOptionMipMap && (flags & 0x108)) {
        gluBuild2DMipmaps(GL_TEXTURE_2D, format, row->width, row->height, GL_RGBA,
                          GL_UNSIGNED_BYTE, row->pixels);
        // The mipmapped minifying filter is set only after every level exists.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // Only level 0 is given, and the minifying filter stays GL_LINEAR from above, which needs
        // no other level.
        glTexImage2D(GL_TEXTURE_2D, 0, format, row->width, row->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, row->pixels);
    }
}

bool GetTextureInfo(int id, const char** name, int* width, int* height)
{
    // Unlike BindTexture, id 0 is accepted here. An id out of range or with no row reports a null
    // name and zero size and returns false; each out pointer may be null.
    TextureEntry* row = (id >= 0 && id < kTextureCount) ? FindRow(id) : nullptr;
    if (name)
        *name = row ? row->name : nullptr;
    if (width)
        *width = row ? row->width : 0;
    if (height)
        *height = row ? row->height : 0;
    return row != nullptr;
}

int FindTextureByName(const char* name)
{
    // The first row with the name wins, so a name shared by several rows, such as the repeated
    // flag rows, always gives the lowest id. 0 is both the null row's id and the answer when
    // nothing matches.
    for (TextureEntry* row = gTextureTable; row->name; row++)
        if (strcmp(row->name, name) == 0)
            return row->id;
    return 0;
}

int WrapTextureId(int id, int offset)
{
    // The sum and the span are worked in 64 bits so they cannot overflow int. With highest id 118
    // the span is 119: id 2 with offset -5 gives -3 % 119 = -3, which becomes 116.
    int64_t span = (int64_t)gHighestTextureId + 1;
    if (span < 1)
        return 0;
    int64_t v = ((int64_t)id + offset) % span;
    if (v < 0)
        v += span;
    return (int)v;
}
