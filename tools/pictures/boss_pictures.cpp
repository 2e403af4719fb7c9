#include "art_kit.h"
void AddBossPictures(JobList&) {}
