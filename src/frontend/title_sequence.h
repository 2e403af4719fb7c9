// The title sequence: the timed stages over the charity splash, the fade to
// the title and the fade of the overlay pages.
#pragma once

#include <cstdint>

extern int32_t gTitleStage; // 0 to 10; 10 once the sequence has ended
extern float gTitleTimer;   // seconds spent in the current stage
extern float gCurtain;      // how far the splash curtain is open, 0 to 1
extern float gTitleFade;    // black over the splash or title, 0 to 1
extern float gPageFade;     // visibility of the overlay pages, 0 to 1
