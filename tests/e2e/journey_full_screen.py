"""Started full screen, as the play command starts it, on a server without a
window manager, each program's window covers the screen exactly: its place is
(0, 0), its size the screen's, and the screen's edges show the game's picture."""
import sys, os, subprocess, time
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check, DEADLINE, POLL

SCREEN = (1152, 864)  # not the game's own 640 x 480 nor the harness's default screen


def wait_geometry(game, wanted, steady=10):
    """Waits until the window reports the wanted place and size in `steady`
    looks in a row (on the way the window may pass through it for a moment)."""
    seen = 0
    deadline = time.time() + DEADLINE
    while time.time() < deadline:
        check(game.process.poll() is None, f"the program ended:\n{game.console()}")
        seen = seen + 1 if game.geometry() == wanted else 0
        if seen >= steady:
            return
        time.sleep(POLL)
    check(False, f"window geometry {game.geometry()}, expected {wanted}")


def strip(png, geometry):
    """Mean brightness and colour count of a part of a screenshot."""
    out = subprocess.run(["convert", png, "-crop", geometry, "+repage",
                          "-format", "%[fx:mean] %k", "info:"],
                         capture_output=True, text=True, check=True).stdout.split()
    return float(out[0]), int(out[1])


for program, bundle in (("KipsProject", False), ("KipsGame", True)):
    with journey() as game:
        game.start_display(*SCREEN)
        # No window option: full screen. (The Mac program keeps its options
        # beside the bundle, in the same fresh folder.)
        game.write_options(gOptionLaunchInWindow=0)
        # The clock stands still at frame 120, with the splash on the screen.
        game.start(program, bundle=bundle, hold_at=120)
        game.wait_window()
        full = (0, 0, SCREEN[0], SCREEN[1])
        wait_geometry(game, full)
        # It stays there while the game runs.
        game.wait_held(120)
        check(game.geometry() == full, f"{program}: the window moved to {game.geometry()}")
        png = os.path.join(game.out_dir, f"{program}_screen.png")
        game.x("import", "-window", "root", png)
        check(game.mean_brightness(png) > 0.1 and game.colour_count(png) > 50,
              f"{program}: the screen looks blank")
        # The screen's edges show the game's picture: neither black nor the
        # server's bare two-colour background.
        for name, geometry in (("right", f"100x{SCREEN[1]}+{SCREEN[0] - 100}+0"),
                               ("bottom", f"{SCREEN[0]}x100+0+{SCREEN[1] - 100}"),
                               ("left", f"100x{SCREEN[1]}+0+0"), ("top", f"{SCREEN[0]}x100+0+0")):
            mean, colours = strip(png, geometry)
            check(mean > 0.02 and colours > 50,
                  f"{program}: the {name} edge of the screen is not drawn ({mean:.3f}, {colours} colours)")
        check(game.process.poll() is None, f"{program} stopped")
