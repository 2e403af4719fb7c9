"""The game opens its 640 x 480 window at (100, 100) and keeps drawing frames."""
import sys, os, subprocess
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


def pixels_differ(a, b):
    """The fraction of pixels that differ between two screenshots."""
    out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"],
                         capture_output=True, text=True).stderr.strip()
    return float(out.split()[0]) / (640 * 480)


with journey() as game:
    game.write_options()
    game.start()
    game.wait_window()
    check(game.geometry() == (100, 100, 640, 480), f"window geometry {game.geometry()}")
    # The splash's swarm moves from frame to frame: a later picture differs.
    first = game.screenshot("first")
    game.wait_for(lambda: pixels_differ(first, game.screenshot("later")) > 0.001,
                  "a frame that differs from the first picture")
    check(game.process.poll() is None, "the program stopped")
