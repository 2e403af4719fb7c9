#include "art_kit.h"
void AddLanguagePictures(JobList&, const std::vector<LanguageWords>&) {}
