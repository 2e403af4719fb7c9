"""A rider in a level: held thrust and turn keys steer it over the field,
it leaves a trail, shows its engine flame while thrusting and the weapon glow
of the wrist rocket, and a ride into a barrier of the first map bounces it
back with less ATTITUDE."""
import sys, os, subprocess, time
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


def colour_fraction(png, expression, crop=None):
    """The fraction of pixels (of a crop WxH+X+Y when given) for which an fx
    expression over r, g, b in 0..1 holds."""
    command = ["convert", png]
    if crop:
        command += ["-crop", crop, "+repage"]
    command += ["-fx", f"({expression}) ? 1 : 0", "-colorspace", "gray", "-format", "%[fx:mean]",
                "info:"]
    return float(subprocess.run(command, capture_output=True, text=True, check=True).stdout)


def brightness(png, crop):
    return float(subprocess.run(["convert", png, "-crop", crop, "+repage", "-colorspace", "gray",
                                 "-format", "%[fx:mean]", "info:"],
                                capture_output=True, text=True, check=True).stdout)


def reports(console, player=0):
    """The driver's per-player lines as dicts, oldest first."""
    out = []
    for line in console.splitlines():
        words = line.split()
        if len(words) > 16 and words[0] == "level:" and words[1] == "frame" and int(words[4]) == player:
            out.append({"pos": (float(words[6]), float(words[7])),
                        "draw": (float(words[9]), float(words[10]), float(words[11])),
                        "speed": float(words[13]), "ramp": int(words[15]), "wall": int(words[17])})
    return out


def meters(console):
    lines = [l.split() for l in console.splitlines() if l.startswith("level: meters")]
    return [(float(w[2]), float(w[3]), float(w[4])) for w in lines]


def hold(game, keys):
    game.x("xdotool", "keydown", "--window", game.window, *keys)


def release(game, keys):
    game.x("xdotool", "keyup", "--window", game.window, *keys)


# 1. Ride and turn on an empty field, seen from the rider's right at a short
#    distance: the rider and its board stand in the middle of the picture,
#    the flame shows while thrusting, the trail behind it, the wrist
#    rocket's glow over it.
NOT_FIELD = "!(b > r + 0.15 && b > g + 0.15)"  # anything but the blue field
with journey() as game:
    game.write_options()
    game.start("kips_level_driver", args=["--park-bubbles", "--weapon", "3", "--map", "3", "--seed", "0",
                                          "--distance", "12", "--from", "0", "30", "6"])
    game.wait_window()
    game.wait_console("level: ready")
    game.frames(1.0)
    still = game.screenshot("ride_still")
    hold(game, ["Up"])
    game.frames(1.0)
    thrusting = game.screenshot("ride_thrust")
    hold(game, ["Left"])
    game.frames(0.5)
    turning = game.screenshot("ride_thrust_turn")
    release(game, ["Left"])
    game.frames(0.5)
    release(game, ["Up"])
    game.frames(1.0)
    coasting = game.screenshot("ride_coast")
    console = game.console()
    rides = reports(console)
    check(len(rides) > 8, "the driver reported too little:\n" + console)
    first, last = rides[0], rides[-1]
    moved = ((last["pos"][0] - first["pos"][0]) ** 2 + (last["pos"][1] - first["pos"][1]) ** 2) ** 0.5
    check(moved > 15, f"the rider moved only {moved:.1f} units")
    check(max(r["speed"] for r in rides) > 25, "the rider never got fast")
    check(not any(r["ramp"] for r in rides), "the ride should stay on the flat field")
    # Heading 90 looks along -x: without the turn it would keep y at 0.
    check(abs(last["pos"][1]) > 3, f"the left key did not turn the rider: {last}")
    for shot in (still, thrusting, turning, coasting):
        check(game.mean_brightness(shot) > 0.05, f"{shot} is nearly black")
        # The camera looks at the rider: it covers much of the middle. (The
        # rest of the picture holds the HUD and whatever the ride left behind
        # it, such as the half-bubbles over touched cells, so it is not checked.)
        middle = colour_fraction(shot, NOT_FIELD, "160x160+240+160")
        check(middle > 0.08, f"{shot} shows no rider in the middle ({middle:.3f})")
    # Riding straight leaves a trail: seen from the right, the rider heads to
    # the right of the picture, so the ribbon brightens the field behind it
    # (lower left) against the field ahead (lower right); at rest both match.
    # Both strips keep clear of the HUD's meters and compass.
    def behind_minus_ahead(shot):
        return brightness(shot, "60x140+200+320") - brightness(shot, "60x140+380+320")
    check(abs(behind_minus_ahead(still)) < 0.01, "the field at rest is not even")
    check(behind_minus_ahead(thrusting) > 0.02, "riding leaves no trail behind the rider")

# 1b. The same ride over living cells, for the look of it.
with journey() as game:
    game.write_options()
    game.start("kips_level_driver", args=["--weapon", "3", "--map", "3", "--seed", "1"])
    game.wait_window()
    game.wait_console("level: ready")
    hold(game, ["Up"])
    game.frames(1.2)
    cells = game.screenshot("ride_over_cells")
    release(game, ["Up"])
    check(game.mean_brightness(cells) > 0.05, f"{cells} is nearly black")

# 2. A barrier of map 0 stands at x = -36.8 to -33.2: a rider starting at
#    x = -20 heading 90 (toward -x) rides into it and is bounced back.
with journey() as game:
    game.write_options()
    game.start("kips_level_driver", args=["--map", "0", "--at", "-20", "0", "--seed", "0"])
    game.wait_window()
    game.wait_console("level: ready")
    hold(game, ["Up"])
    game.frames(2.5)
    bounce = game.screenshot("barrier")
    release(game, ["Up"])
    game.frames(0.5)
    console = game.console()
    values = meters(console)
    check(values and values[0][2] == 1.0, "the meters did not start full")
    check(min(v[2] for v in values) < 1.0, "riding into the barrier cost no ATTITUDE:\n" + console)
    check(min(r["pos"][0] for r in reports(console)) > -36.9,
          "the rider passed through the barrier")
    # The zap wall: bright pixels in the picture, over the black-free field.
    check(game.mean_brightness(bounce) > 0.05, "the barrier picture is nearly black")

# 3. Up the ramp: a rider near the low-x edge thrusting toward it climbs the
#    ramp and reaches the wall (the draw frame is lifted).
with journey() as game:
    game.write_options()
    game.start("kips_level_driver", args=["--map", "0", "--at", "-70", "30", "--seed", "0"])
    game.wait_window()
    game.wait_console("level: ready")
    hold(game, ["Up"])
    game.frames(2.0)
    ramp = game.screenshot("ramp")
    release(game, ["Up"])
    game.frames(0.3)
    rides = reports(game.console())
    check(any(r["ramp"] for r in rides), "the rider never reached the ramp")
    check(max(r["draw"][2] for r in rides) > 1.0, "the ramp did not lift the rider")
    check(game.mean_brightness(ramp) > 0.05, "the ramp picture is nearly black")
