"""A rider in a level: held thrust and turn keys steer it over the field,
it leaves a trail, shows its engine flame while thrusting and the weapon glow
of the wrist rocket, and a ride into a barrier of the first map bounces it
back with less ATTITUDE."""
import sys, os, subprocess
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


# 1. Ride and turn on an empty field, seen from the rider's right at a short
#    distance: the rider and its board stand in the middle of the picture,
#    the flame shows while thrusting, the trail behind it, the wrist
#    rocket's glow over it.
#    One living cell far behind the camera, with no generation for 10 s,
#    keeps the empty field's cells from twinkling white at random.
NOT_FIELD = "!(b > r + 0.15 && b > g + 0.15)"  # anything but the blue field
with journey() as game:
    game.write_options()
    game.start("kips_level_driver", args=["--park-bubbles", "--weapon", "3", "--map", "3", "--seed", "0",
                                          "--cell", "60", "70", "--period", "10",
                                          "--distance", "12", "--from", "0", "30", "6"],
               hold_at=0)
    game.wait_window()
    game.wait_console("level: ready")
    # Each picture is taken with the clock held; the keys go down and up
    # while it stands still, so each stretch lasts its exact number of frames:
    # 1 s at rest, 1 s of thrust, 0.5 s of thrust and turn, 0.5 s more
    # thrust, 1 s coasting.
    start = game.hold_at(62)
    still = game.screenshot("ride_still")
    game.key_down("Up")
    game.hold_at(start + 62)
    thrusting = game.screenshot("ride_thrust")
    # 62 frames of 16 ms at 20 units per second squared, nothing braking.
    speed = reports(game.console())[-1]["speed"]
    check(abs(speed - 20 * 62 * 0.016) < 0.05, f"after 62 frames of thrust the speed is {speed}")
    game.key_down("Left")
    game.hold_at(start + 93)
    turning = game.screenshot("ride_thrust_turn")
    game.key_up("Left")
    game.hold_at(start + 124)
    game.key_up("Up")
    game.hold_at(start + 186)
    coasting = game.screenshot("ride_coast")
    game.run()
    console = game.console()
    rides = reports(console)
    check(len(rides) > 8, "the driver reported too little:\n" + console)
    check(all(l.split()[6] == "1" for l in console.splitlines()
              if " mode 3 living " in l and l.split()[2] != "0"),
          "the far cell did not keep living")
    first, last = rides[0], rides[-1]
    moved = ((last["pos"][0] - first["pos"][0]) ** 2 + (last["pos"][1] - first["pos"][1]) ** 2) ** 0.5
    check(moved > 15, f"the rider moved only {moved:.1f} units")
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
    game.press(["Up"], frames=75, run_after=False)
    cells = game.screenshot("ride_over_cells")
    game.run()
    check(game.mean_brightness(cells) > 0.05, f"{cells} is nearly black")

# 2. A barrier of map 0 stands at x = -36.8 to -33.2: a rider starting at
#    x = -20 heading 90 (toward -x) rides into it and is bounced back.
with journey() as game:
    game.write_options()
    game.start("kips_level_driver", args=["--map", "0", "--at", "-20", "0", "--seed", "0"])
    game.wait_window()
    game.wait_console("level: ready")
    game.press(["Up"], frames=156, run_after=False)
    bounce = game.screenshot("barrier")
    game.run()
    game.wait_frames(31)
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
    game.press(["Up"], frames=125, run_after=False)
    ramp = game.screenshot("ramp")
    game.run()
    game.wait_frames(19)
    rides = reports(game.console())
    check(any(r["ramp"] for r in rides), "the rider never reached the ramp")
    check(max(r["draw"][2] for r in rides) > 1.0, "the ramp did not lift the rider")
    check(game.mean_brightness(ramp) > 0.05, "the ramp picture is nearly black")
