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


# 1. Ride and turn: the rider moves and turns, the flame shows while
#    thrusting, the trail behind it, the wrist rocket's glow over it.
with journey() as game:
    game.write_options()
    game.start("kips_level_driver", args=["--weapon", "3", "--map", "3", "--seed", "1"])
    game.wait_window()
    game.wait_console("level: ready")
    game.frames(1.0)
    still = game.screenshot("ride_still")
    hold(game, ["Up"])
    game.frames(1.5)
    hold(game, ["Left"])
    game.frames(0.6)
    thrusting = game.screenshot("ride_thrust_turn")
    release(game, ["Left"])
    game.frames(0.8)
    straight = game.screenshot("ride_thrust")
    release(game, ["Up"])
    game.frames(1.0)
    coasting = game.screenshot("ride_coast")
    console = game.console()
    rides = reports(console)
    check(len(rides) > 8, "the driver reported too little:\n" + console)
    first, last = rides[0], rides[-1]
    moved = ((last["pos"][0] - first["pos"][0]) ** 2 + (last["pos"][1] - first["pos"][1]) ** 2) ** 0.5
    check(moved > 20, f"the rider moved only {moved:.1f} units")
    check(max(r["speed"] for r in rides) > 30, "the rider never got fast")
    # Heading 90 looks along -x: without the turn it would keep y at 0.
    check(abs(last["pos"][1]) > 3, f"the left key did not turn the rider: {last}")
    for shot in (still, thrusting, straight, coasting):
        check(game.mean_brightness(shot) > 0.05, f"{shot} is nearly black")
    # The rider (white picture, board) stands in the middle of the picture,
    # where the camera looks; the glow and flame add bright pixels there.
    for shot in (still, thrusting, straight):
        check(colour_fraction(shot, "r > 0.85 && g > 0.85 && b > 0.85", "200x200+220+140") > 0.01,
              f"{shot} shows no white rider in the middle")
    # The trail: faint white over the field behind the rider while it moves.
    trail_pixels = colour_fraction(straight, "r > 0.6 && g > 0.6 && b > 0.6")
    still_pixels = colour_fraction(still, "r > 0.6 && g > 0.6 && b > 0.6")
    check(trail_pixels > still_pixels, "riding leaves no brighter trail behind the rider")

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
