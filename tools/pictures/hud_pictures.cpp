#include "art_kit.h"
void AddHudPictures(JobList&) {}
