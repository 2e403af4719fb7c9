"""KipsGame starts from its bundle: a 640 x 480 window titled "Kip's Game", its
options and save files written beside KipsGame.app (not in the working folder
nor inside the bundle), the data read from the bundle's Resources."""
import sys, os
sys.path.insert(0, os.path.dirname(__file__))
import harness
from harness import journey, check


# Both programs' pictures are taken with the clock held at this frame (3 s).
FRAME = 180


def windows_reference():
    """The Windows program's window at the same frame, as the picture to match."""
    ref = harness.Game(harness._args())
    try:
        ref.write_options()
        ref.start(hold_at=FRAME)
        ref.wait_window()
        ref.wait_held(FRAME)
        shot = ref.screenshot("windows_reference")
        return ref.mean_brightness(shot), ref.colour_count(shot)
    finally:
        ref.close()


reference = windows_reference()

with journey() as game:
    game.write_options()
    game.start(bundle=True, hold_at=FRAME)
    info = game.wait_window()
    check(info.get("title", "Kip's Game") == "Kip's Game", f"window title {info.get('title')!r}")
    x, y, width, height = game.geometry()
    check((width, height) == (640, 480), f"window size {width} x {height}")
    game.wait_held(FRAME)
    shot = game.screenshot("mac_first")
    brightness, colours = game.mean_brightness(shot), game.colour_count(shot)
    if reference[0] > 0.02:
        check(brightness > 0.02 and colours > 50,
              f"the window is dark ({brightness:.3f}, {colours} colours) where KipsProject "
              f"shows {reference[0]:.3f}, {reference[1]} colours")
    else:
        # KipsProject's start screen is dark too: the level frame below shows the art.
        print(f"note: KipsProject's start screen is dark; KipsGame's is {brightness:.3f}")

    options = game.read_file("options.txt").decode("latin-1")
    check("gOptionLaunchInWindow = 1" in options, f"options.txt not rewritten:\n{options}")
    check(options.startswith("This is the options file"), f"options.txt not canonical:\n{options}")
    check(os.path.exists(game.file("savegames.txt")), "no savegames.txt beside the bundle")
    for name in ("options.txt", "savegames.txt"):
        check(not os.path.exists(os.path.join(game.folder, "working", name)),
              f"{name} written in the working folder")
        check(not os.path.exists(os.path.join(game.folder, "KipsGame.app", "Contents", "MacOS", name)),
              f"{name} written inside the bundle")
    check(not os.path.exists(game.file("data.vrx")), "data.vrx should come from the bundle")
    check("gSoundMgr is NULL" not in game.console(), "the sound-manager test ran on the Mac program")

# The Mac side's pictures come from the data.vrx in the bundle: a level frame
# (game mode 3) shows the field's textured scenery.
with journey() as game:
    game.out_dir = os.path.join(game.out_dir, "level")
    os.makedirs(game.out_dir, exist_ok=True)
    game.log_path = os.path.join(game.out_dir, "console.txt")
    game.write_options()
    game.start("kips_mode_driver_mac", ["3"], bundle=True)
    game.wait_window()
    game.wait_console("driver: mode 3, 120 frames")
    shot = game.screenshot("mac_level")
    brightness, colours = game.mean_brightness(shot), game.colour_count(shot)
    check(brightness > 0.05 and colours > 200,
          f"the level frame looks empty ({brightness:.3f}, {colours} colours)")
    check("gSoundMgr is NULL" not in game.console(), "the sound-manager test ran on the Mac side")
