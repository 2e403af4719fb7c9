#include "art_kit.h"
void AddProjectilePictures(JobList&) {}
