// The Mac program's writes of options.txt and savegames.txt beside the
// bundle, in a game folder the player may not change.
#include "carbon.h"
#include "game_state.h"
#include "mac_startup.h"
#include "options.h"
#include "save_games.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using MacWrites = GameStateTest;

// Installed where only an administrator may add files, with the two files
// made writable for the player: both are rewritten, in place.
TEST_F(MacWrites, ALockedApplicationFolderStillGetsBothFilesWritten)
{
    TempDir dir;
    const std::string game = dir.file("Game"), bundle = game + "/KipsGame.app";
    for (const std::string& folder : {game, bundle, bundle + "/Contents", bundle + "/Contents/MacOS",
                                      bundle + "/Contents/Resources"})
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteWholeFile(bundle + "/Contents/MacOS/KipsGame", "program");
    WriteWholeFile(game + "/options.txt", "gOptionWaves = 0\n");
    WriteWholeFile(game + "/savegames.txt", "");
    ASSERT_EQ(chmod((game + "/options.txt").c_str(), 0666), 0);
    ASSERT_EQ(chmod((game + "/savegames.txt").c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(game.c_str(), 0555), 0);
    SetCarbonProgramPathForTesting((bundle + "/Contents/MacOS/KipsGame").c_str());
    int result = RunAsOrdinaryUser([] {
        if (MacStartup() != 1)
            return 1;
        ReadOptions();
        WriteOptions();
        ReadSaveGames();
        WriteSaveGames();
        MacShutdown();
        return 0;
    });
    SetCarbonProgramPathForTesting(nullptr);
    chmod(game.c_str(), 0755);
    ASSERT_EQ(result, 0);
    std::string options = ReadWholeFile(game + "/options.txt");
    EXPECT_EQ(options.compare(0, 40, "This is the options file for Kip's game!"), 0) << options;
    EXPECT_NE(options.find("gOptionWaves = 0\n"), std::string::npos) << options;
    std::string saves = ReadWholeFile(game + "/savegames.txt");
    EXPECT_NE(saves.find("version = 333572\n"), std::string::npos) << saves;
    EXPECT_EQ(ListFolder(game), "KipsGame.app\noptions.txt\nsavegames.txt\n");
}
