// The Mac program's game folder for a test: a fresh folder holding textures/
// and the bundle, with the running test program posing as the bundle's
// executable for the object's life.
#pragma once

#include "carbon.h"
#include "test_support.h"

#include <string>
#include <sys/stat.h>

struct MacGame {
    TempDir dir;
    std::string game, bundle;
    // Not packaged: the program file stands in the game folder itself. The
    // fresh folder is made under base, or the system's temporary folder.
    explicit MacGame(bool packaged = true, const std::string& base = std::string()) : dir(base, false)
    {
        game = dir.file("Game");
        bundle = game + "/KipsGame.app";
        std::string program = game + "/KipsGame";
        mkdir(game.c_str(), 0755);
        mkdir((game + "/textures").c_str(), 0755);
        if (packaged) {
            for (const std::string& folder :
                 {bundle, bundle + "/Contents", bundle + "/Contents/MacOS", bundle + "/Contents/Resources"})
                mkdir(folder.c_str(), 0755);
            program = bundle + "/Contents/MacOS/KipsGame";
        }
        WriteWholeFile(program, "program");
        SetCarbonProgramPathForTesting(program.c_str());
    }
    ~MacGame() { SetCarbonProgramPathForTesting(nullptr); }
    MacGame(const MacGame&) = delete;
    MacGame& operator=(const MacGame&) = delete;
};
