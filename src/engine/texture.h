// The texture table: every picture the game draws, by texture id 1 to 118,
// with the flags that decide its post-processing and its upload.
#pragma once

#include <cstddef>

// One row of the table.
struct TextureEntry {
    int id;                 // equal to the row index
    const char* name;       // base name without folder and extension; null ends the table
    unsigned char* pixels;  // RGBA, bottom row first, malloc'd and owned by the row; or null
    int flags;              // TextureFlags
    int width, height;      // in pixels
    int components;         // 4 after every load
    int unused;             // set to 0 after every load
    unsigned int glName;    // GL texture object, 0 until the row is first bound
};

const int kTextureCount = 119;     // rows 0 to 118; row 0 is "null", never loaded or bound
const int kMaxTextureNameLength = 242; // longest name whose path fits 256 bytes

// kTextureCount rows and a final row with a null name.
extern TextureEntry gTextureTable[kTextureCount + 1];
extern int gHighestTextureId; // highest row index loaded so far

// "textures/" + name + ".tga" into out (256 bytes). False, with out empty,
// when the name is longer than kMaxTextureNameLength.
bool BuildTexturePath(const char* name, char out[256]);
// The same with "_mip" + level before the extension; has no caller.
bool BuildTextureMipPath(const char* name, int level, char out[256]);

// Loads the picture of every row from 1 on that has no pixels; uploads nothing.
void LoadAllTextures();

// Frees every row's pixels, loads them again under the rows' current names
// and uploads every row.
void ReloadAllTextures();

// Points row id (1 to 118; other ids are ignored) at another picture: keeps
// a copy of name, loads it and uploads it. Nothing when name is null.
void SetTextureFile(int id, const char* name);

// Binds the row's texture to GL_TEXTURE_2D, uploading it when asked or on
// first use. Does not enable texturing (an upload does; an upload of a row
// without pixels disables it and leaves the row a texture object without an
// image, which draws untextured). Ids outside 1 to 118 do nothing.
void BindTexture(int id, bool upload);

// Writes each given output for an id 0 to 118 and returns true; otherwise
// writes null, 0 and 0 and returns false. The name stays valid until the
// row's next SetTextureFile.
bool GetTextureInfo(int id, const char** name, int* width, int* height);

// The GL internal format that BindTexture uploads a row of these flags with.
int TextureInternalFormat(int flags);

// Row whose name equals name exactly, 0 when none; has no caller.
int FindTextureByName(const char* name);
// id + offset wrapped into 0 to gHighestTextureId; has no caller.
int WrapTextureId(int id, int offset);
