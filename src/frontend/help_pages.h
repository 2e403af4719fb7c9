// The seven help layouts: fixed pictures and interface texts in the 640 x 480
// overlay, walked by Menu::DrawHelpPage.
#pragma once

#include "vector.h"

#include <cstdint>

enum HelpElementFlags {
    HelpEnd = 1,      // ends the layout; not drawn
    HelpPicture = 2,
    HelpText = 4,     // wins over HelpPicture
    HelpCentred = 8,  // centred text; left-aligned without it
};

struct HelpElement {
    int32_t flags;      // HelpElementFlags
    int32_t x, y;       // centre of the box, overlay units, y down
    int32_t width, height;
    int32_t texture;    // picture's texture id; 0 for texts
    float textScale;    // glyph scale of a text; 0 for pictures
    const char* text;   // a gTextLines line for texts; null for pictures
};

enum { kHelpLayoutCount = 7 };

// The seven layouts, then a null entry.
extern const HelpElement* const gHelpLayouts[kHelpLayoutCount + 1];
extern const Vec4 gHelpTextTop;    // (1, 1, 1, 1)
extern const Vec4 gHelpTextBottom; // (0.5, 1, 1, 1)

// The layout for a help page index, null outside 0 to 6.
const HelpElement* HelpLayoutAt(int index);

// Where a text element prints: the pen, the bounds x0, y0, x1, y1 (the text
// wraps at x1) and a TextAlign, from the box with halves truncated to integers.
struct HelpTextPlacement {
    float penX, penY;
    float bounds[4];
    int align;
};
void PlaceHelpText(const HelpElement* e, HelpTextPlacement* out);
