#include "art_kit.h"
void AddWeaponPictures(JobList&) {}
