// The texture table: every picture the game draws, by texture id 1 to 118.
#pragma once

void LoadAllTextures();
void ReloadAllTextures();
void SetTextureFile(int id, const char* name);

// Binds the row's texture to GL_TEXTURE_2D, uploading it when asked or on
// first use. Does not enable texturing. Ids outside 1 to 118 do nothing.
void BindTexture(int id, bool upload);

// Writes each given output for a known id and returns true; otherwise writes
// null, 0 and 0 and returns false.
bool GetTextureInfo(int id, const char** name, int* width, int* height);
