"""A seeded level field evolves on screen: the sky walls, the rim, the
corner beacons and the cells are drawn, and the picture changes from
generation to generation while the camera follows a fixed point."""
import sys, os, subprocess
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


def pixels_differ(a, b):
    """The fraction of pixels that differ between two screenshots."""
    out = subprocess.run(["compare", "-metric", "AE", "-fuzz", "3%", a, b, "null:"],
                         capture_output=True, text=True).stderr.strip()
    return float(out.split()[0]) / (640 * 480)


def colour_fraction(png, expression):
    """The fraction of pixels for which an fx expression (r, g, b in 0..1) holds."""
    out = subprocess.run(["convert", png, "-fx", f"({expression}) ? 1 : 0", "-colorspace", "gray",
                          "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return float(out)


views = {
    # From far above the north-east corner: the whole field with the three
    # beacons at the other corners, the rim around it and the sky walls.
    "overview": ["--follow", "0", "0", "--distance", "260", "--from", "100", "100", "80"],
    # Behind a rider near the home corner, looking toward its beacon.
    "corner": ["--follow", "-62", "-52", "--distance", "30", "--from", "-40", "-30", "12"],
    # Low behind a rider near the middle, the default distance.
    # Low behind a rider near the middle who pops cells around it: the
    # half-bubbles rise over the popped cells.
    "rider": ["--follow", "-10", "-20", "--distance", "30", "--from", "-10", "-60", "10", "--pop"],
}

for view, args in views.items():
    with journey() as game:
        game.write_options(gOptionWaves=1)
        game.start("kips_field_driver", args=args, hold_at=0)
        game.wait_window()
        game.wait_console("field: ready")
        # A picture every 50 frames (0.8 s, over a generation), the clock held
        # for each and going on from one hold straight to the next.
        shots = []
        for i in range(4):
            game.hold_at(50 * (i + 1))
            shots.append(game.screenshot(f"{view}_{i}"))
        game.run()
        game.wait_line(r"^field: frame \d+ generations", game.line_count())
        console = game.console()
        check("generations" in console, "the driver reported no generations:\n" + console)
        last = [l for l in console.splitlines() if l.startswith("field: frame")][-1]
        generations = int(last.split()[4])
        living = int(last.split()[6])
        check(generations >= 3, f"only {generations} generations ran: {last}")
        check(living > 0, f"no living cells: {last}")
        if "--pop" in args:
            check(int(last.split()[8]) > 0, f"no cell was popped: {last}")
        for shot in shots:
            check(game.mean_brightness(shot) > 0.05, f"{shot} is nearly black")
            check(game.colour_count(shot) > 50, f"{shot} has too few colours")
            # Living cells: strong red.
            check(colour_fraction(shot, "r > 0.6 && g < 0.3 && b < 0.3") > 0.002,
                  f"{shot} shows no living (red) cells")
        for a, b in zip(shots, shots[1:]):
            check(pixels_differ(a, b) > 0.01, f"{a} and {b} are the same: the field does not move")
        if view == "corner":
            # The home beacon: a yellow-green spike at the corner.
            check(colour_fraction(shots[0], "g > 0.45 && g > b + 0.3 && r > 0.25 && g >= r") > 0.003,
                  "the corner view shows no home beacon")
        if view == "overview":
            # The field's base and faint dead cells: bluish pixels.
            check(colour_fraction(shots[0], "b > 0.5 && r < 0.7 && b > r") > 0.05,
                  "the overview shows no field base")
