// Placeholder until the texture table lands: no pictures.
#include "texture.h"

void LoadAllTextures()
{
}

void ReloadAllTextures()
{
}

void SetTextureFile(int, const char*)
{
}

void BindTexture(int, bool)
{
}

bool GetTextureInfo(int, const char** name, int* width, int* height)
{
    if (name)
        *name = nullptr;
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    return false;
}
