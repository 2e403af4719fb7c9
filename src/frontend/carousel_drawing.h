// The weapon carousel as the HUD draws it; the slots and their rules are the
// world's (carousel.h).
#pragma once

// The step and drawing of every rider's carousel, for p below gNumPlayers.
// Runs in the HUD's 640 x 480 y-down overlay with texturing on; leaves the
// blend function at source alpha, one minus source alpha.
void DrawWeaponCarousel();
// The carousel alone in its own 640 x 480 overlay (the game draws it inside
// the HUD pass): runs DrawWeaponCarousel and restores what it changed.
void DrawWeaponCarouselOverlay();
