#include "art_kit.h"
void AddScreenPictures(JobList&) {}
