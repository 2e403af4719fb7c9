#include "art_kit.h"
void AddPagePictures(JobList&) {}
