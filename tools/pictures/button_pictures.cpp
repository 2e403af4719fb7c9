#include "art_kit.h"
void AddButtonPictures(JobList&) {}
void DrawBigPlay(Picture&, const std::u32string&) {}
void DrawYouWin(Picture&, const std::u32string&) {}
void DrawDonation(Picture&, const std::u32string&) {}
