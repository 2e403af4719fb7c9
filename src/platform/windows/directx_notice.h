// The Windows program's console notice about an old DirectX.
#pragma once

// Prints a notice when the registry names a DirectX 4.x below 4.9; every
// failure ends it silently.
void CheckDirectXVersion();

// The notice for a given registry text, for tests; returns without printing
// unless the text names major version 4.
void PrintDirectXNotice(const char* versionText);
