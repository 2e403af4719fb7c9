#include "art_kit.h"
void AddPickupPictures(JobList&) {}
