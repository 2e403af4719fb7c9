"""A new one-player game: the intro flies down into the hub (game mode 1), the
hub shows its arena and seven portals (mode 2), the rider rides into portal 0
and flies along its tube into the level (mode 3); the level's shield is
taken, the game returns to the hub with that portal closed, and the save
file holds the game. A second run continues the saved game; a third, after
a shield digit was changed by hand, finds no game to continue."""
import sys, os, re, subprocess
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


PREFIX = "hub: frame"


def last_state(game):
    return game.last_state(PREFIX)


def wait_state(game, test, what):
    return game.wait_state(PREFIX, test, what)


def completed(state):
    """The completed flags of the seven levels as the driver prints them."""
    return f"{int(state['completed']):07d}"


def fraction(png, expression):
    out = subprocess.run(["convert", png, "-fx", f"({expression}) ? 1 : 0", "-colorspace", "gray",
                          "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return float(out)


def save_lines(game):
    text = game.read_file("savegames.txt").decode()
    lines = {}
    for line in text.splitlines():
        if " = " in line:
            key, _, value = line.partition(" = ")
            lines[key] = value.split(" ")
    return text, lines


def looks_alive(game, png, what, colours=500):
    check(game.mean_brightness(png) > 0.08, f"the {what} screenshot is nearly black")
    check(game.colour_count(png) > colours, f"the {what} screenshot has too few colours")


with journey() as game:
    game.write_options()
    # Held from the start, and at every event of the driver (the mode changes,
    # the portal chosen, the shield taken): every frame named below is counted
    # from the start or from an event while the clock stands still.
    game.start("kips_hub_driver", args=["--win-after", "2"], hold_at=0)
    game.wait_window()
    game.wait_console("hub: ready mode 1 players 1 difficulty 0")
    game.hold_events()

    # The new game is in save slot 0 at once.
    text, lines = save_lines(game)
    check(lines["sPlayers"] == ["1", "0", "0", "0"], f"slot 0 does not hold the new game:\n{text}")
    check(lines["sPName1"][0] == "player_Kip" and lines["sBName1"][0] == "board_Jet_1",
          f"slot 0 lacks the rider's pictures:\n{text}")
    check(lines["sShields"][0] == "0000000", f"a new game has shields:\n{text}")

    # 1. The fly-in, high above the arena and then down through the dome
    #    (the intro runs six seconds: 375 frames).
    game.hold_at(62)
    state = last_state(game)
    check(state["mode"] == 1 and state["eye"][2] > 300, f"not flying in high: {state}")
    high = game.screenshot("1_intro_high")
    looks_alive(game, high, "high intro")
    game.hold_at(330)
    state = last_state(game)
    check(state["mode"] == 1 and state["eye"][2] < 150, f"not down low: {state}")
    low = game.screenshot("2_intro_low")
    looks_alive(game, low, "low intro")

    # 2. The hub: the intro ends after six seconds.
    after = game.line_count()
    game.run()
    hub_from = game.wait_event(r"^hub: mode 2 from frame (\d+)$", after)
    state = last_state(game)
    check(state["mode"] == 2 and state["setbacks"] == 0, f"not in a hub without setbacks: {state}")
    game.hold_at(hub_from + 62)
    hub = game.screenshot("3_hub")
    looks_alive(game, hub, "hub")
    # Open portals are orange tubes; the ground is a green-blue grid.
    orange = fraction(hub, "r > 0.5 && g > 0.25 && b < 0.6 && r > b + 0.2")
    check(orange > 0.005, f"no orange portal tube in view ({orange:.4f})")

    # 3. Ride forward into portal 0, straight ahead of the rider, until it is chosen.
    game.key_down("Up")
    after = game.line_count()
    game.run()
    chosen = game.wait_event(r"^hub: portal (?:\d+) chosen at frame (\d+)$", after)
    game.key_up("Up")
    state = last_state(game)
    check(state["selected"] == 0, f"another portal was chosen: {state}")
    # 1.6 s into the flight.
    game.hold_at(chosen + 100)
    state = last_state(game)
    check(state["clock"] > 1.5, f"the flight has not gone 1.5 s: {state}")
    check(state["level"] == 0 and state["entry"] == 0, f"the first level entered is not entry 0: {state}")
    check(state["setbacks"] > 0, f"the level's setbacks were not loaded: {state}")
    flight = game.screenshot("4_flight")
    # Close to the tube: mostly its orange grid over dark cells.
    looks_alive(game, flight, "flight", colours=150)
    tube = fraction(flight, "r > 0.5 && g > 0.25 && b < 0.6 && r > b + 0.2")
    check(tube > 0.03, f"the flight shows no portal tube ({tube:.4f})")

    # 4. The level begins after four seconds of flight.
    after = game.line_count()
    game.run()
    level_from = game.wait_event(r"^hub: mode 3 from frame (\d+)$", after)
    game.hold_at(level_from + 62)
    check(last_state(game)["mode"] == 3, f"not in the level: {last_state(game)}")
    level = game.screenshot("5_level")
    looks_alive(game, level, "level")

    # 5. The level's shield is taken; the countdown brings the hub back.
    after = game.line_count()
    game.run()
    game.wait_event(r"^hub: shield of level 0 taken at frame (\d+)$", after)
    after = game.line_count()
    game.run()
    back_from = game.wait_event(r"^hub: mode 2 from frame (\d+)$", after)
    game.hold_at(back_from + 62)
    state = last_state(game)
    check(state["mode"] == 2, f"not back in the hub: {state}")
    check(completed(state) == "1000000", f"level 0 is not completed: {state}")
    back = game.screenshot("6_hub_after_level")
    looks_alive(game, back, "hub after the level")
    # The rider faces away from portal 0: orbit the camera ('j') until its
    # green, still tube comes into view.
    greens = []
    for turn in range(8):
        end = game.press(["j"], frames=31, run_after=False)
        game.hold_at(end + 19)
        shot = game.screenshot("7_hub_completed_portal")
        greens.append(fraction(shot, "g > 0.5 && g > r + 0.2 && g > b + 0.2 && r > 0.3"))
        if greens[-1] > 0.01:
            break
    check(greens[-1] > 0.01, f"the completed portal's green tube never came into view {greens}")

    text, lines = save_lines(game)
    check(lines["sPlayers"][0] == "1" and lines["sShields"][0] == "1000000",
          f"the completed level is not in slot 0:\n{text}")
    check(lines["version"] == ["333572"] and lines["numSaves"] == ["4"], f"bad header:\n{text}")
    saved = text

    # 6. A second run continues the saved game: level 0 stays completed.
    game.stop()
    game.start("kips_hub_driver", args=["--continue"], data=False, hold_at=0)
    game.wait_window()
    game.wait_console("hub: ready mode 1 players 1 difficulty 0")
    game.hold_events()
    state = last_state(game)
    check(completed(state) == "1000000", f"the continued game lost its level: {state}")
    check(game.read_file("savegames.txt").decode() == saved,
          "the start rewrote slot 0 differently:\n" + game.read_file("savegames.txt").decode())
    after = game.line_count()
    game.run()
    hub_from = game.wait_event(r"^hub: mode 2 from frame (\d+)$", after)
    game.hold_at(hub_from + 62)
    game.screenshot("8_continued_hub")

    # 7. A shield digit changed by hand fails the check: nothing to continue.
    game.stop()
    tampered = re.sub(r"sShields = 1000000", "sShields = 1100000", saved)
    with open(game.file("savegames.txt"), "w") as f:
        f.write(tampered)
    game.start("kips_hub_driver", args=["--continue"], data=False)
    game.wait_window()
    game.wait_console("save slot 0 holds no game to continue")
    game.wait_console("hub: ready mode 0")
    text, lines = save_lines(game)
    check(lines["sPlayers"] == ["0", "0", "0", "0"], f"the tampered slot survived:\n{text}")
