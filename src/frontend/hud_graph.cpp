// The HUD's living-cell graph state (the sampling and drawing come with the HUD).
#include "hud_graph.h"

int32_t gGraphSampleCount = 0;
