"""The game opens its 640 x 480 window at (100, 100) and keeps drawing frames."""
import sys, os
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

with journey() as game:
    game.write_options()
    game.start()
    game.wait_window()
    check(game.geometry() == (100, 100, 640, 480), f"window geometry {game.geometry()}")
    game.frames(1.0)
    shot = game.screenshot("first")
    check(os.path.getsize(shot) > 0, "no screenshot")
    game.frames(1.0)
    check(game.process.poll() is None, "the program stopped")
