"""Every game mode runs its frames and shows a drawn frame."""
import sys, os
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

for mode in (0, 1, 2, 3):
    with journey() as game:
        game.out_dir = os.path.join(game.out_dir, f"mode{mode}")
        os.makedirs(game.out_dir, exist_ok=True)
        game.log_path = os.path.join(game.out_dir, "console.txt")
        game.write_options()
        game.start("kips_mode_driver", [str(mode)])
        game.wait_window()
        game.wait_console(f"driver: mode {mode}, 60 frames")
        game.hold()
        shot = game.screenshot("frame")
        brightness, colours = game.mean_brightness(shot), game.colour_count(shot)
        # Each mode draws its scene: the splash, the arena from above, the hub, the level.
        check(brightness > 0.1 and colours > 500,
              f"mode {mode} shows a bare frame ({brightness:.3f}, {colours} colours)")
        game.run()
        game.wait_console(f"driver: mode {mode}, 120 frames")
