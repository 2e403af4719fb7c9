"""With no options or save file the game writes both, options.txt with the defaults."""
import sys, os
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

DEFAULTS = (b"This is the options file for Kip's game!\n"
            b"To change these values, use the checkbubbles in the game.\n"
            b"\n"
            b"gOptionLaunchInWindow = 0\n"
            b"gOptionMipMap = 0\n"
            b"gOptionSoundEffectsOn = 1\n"
            b"gOptionVoicesOn = 1\n"
            b"gOptionWaves = 1\n"
            b"gOptionAutoSave = 1\n"
            b"gOptionLanguage = English\n")

with journey() as game:
    game.start()  # no options.txt: full screen
    game.wait_window()
    # The window is made before the files are read and written back (each
    # write replaces the file whole), so wait until both are there.
    game.wait_for(lambda: os.path.exists(game.file("options.txt")) and
                  os.path.exists(game.file("savegames.txt")), "options.txt and savegames.txt written")
    check(game.read_file("options.txt") == DEFAULTS, "options.txt does not hold the defaults")
    check(game.read_file("savegames.txt").startswith(b"This is the save file for Kip's game!"), "savegames.txt was not written")
    # The window manager-less server applies full screen shortly after the map.
    game.wait_for(lambda: game.geometry()[2:] == (1024, 768), "a full-screen window of 1024 x 768")
