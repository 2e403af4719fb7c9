// The built-in English interface texts.
#include "text_lines.h"

char gTextLines[kTextLineCount][kTextLineSize] = {
    "Kip's Game", // 0: the window title
};
