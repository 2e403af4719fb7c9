"""Started from a folder without data.vrx, each program says so in one console
line naming the file and where it looked for it, and goes on with its window."""
import sys, os, re, shutil
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

TAIL = ": the loaders read loose files instead"

with journey() as game:
    game.write_options()
    game.start(data=False)
    game.wait_window()
    folder = os.path.realpath(game.folder)
    game.wait_console(f"no usable data.vrx in the working folder {folder}{TAIL}")
    check(game.count_lines(re.escape("data.vrx")) == 1, "more than one line about data.vrx")
    check(game.process.poll() is None, "KipsProject did not go on")
    game.stop()

    # The Mac program looks beside its bundle, then among the bundle's resources.
    bundle = os.path.join(game.folder, "KipsGame.app")
    shutil.copytree(os.path.join(game.game_dir, "KipsGame.app"), bundle,
                    ignore=shutil.ignore_patterns("data.vrx"))
    game.start(bundle=True)
    game.wait_window()
    game.wait_console(f"no usable data.vrx at {folder}/data.vrx beside the application, "
                      f"nor among the resources of its bundle {folder}/KipsGame.app{TAIL}")
    check(game.count_lines(re.escape("data.vrx")) == 1, "more than one line about data.vrx")
    check(game.process.poll() is None, "KipsGame did not go on")
