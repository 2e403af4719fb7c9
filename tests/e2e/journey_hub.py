"""A new one-player game: the intro flies down into the hub (game mode 1), the
hub shows its arena and seven portals (mode 2), the rider rides into portal 0
and flies along its tube into the level (mode 3); the level's shield is
taken, the game returns to the hub with that portal closed, and the save
file holds the game. A second run continues the saved game; a third, after
a shield digit was changed by hand, finds no game to continue."""
import sys, os, re, subprocess, time
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


def last_state(game):
    lines = [l for l in game.console().splitlines() if l.startswith("hub: frame")]
    check(lines, "the driver reported no state:\n" + game.console())
    words = lines[-1].split()
    state = {}
    for key in ("mode", "selected", "clock", "level", "entry", "setbacks"):
        state[key] = float(words[words.index(key) + 1])
    state["completed"] = words[words.index("completed") + 1]
    i = words.index("eye")
    state["eye"] = tuple(float(w) for w in words[i + 1:i + 4])
    return state


def wait_state(game, test, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        game.frames(0.1)
        state = last_state(game)
        if test(state):
            return state
    check(False, f"{what} never happened; last state {last_state(game)}")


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
    game.start("kips_hub_driver", args=["--win-after", "2"])
    game.wait_window()
    game.wait_console("hub: ready mode 1 players 1 difficulty 0")

    # The new game is in save slot 0 at once.
    text, lines = save_lines(game)
    check(lines["sPlayers"] == ["1", "0", "0", "0"], f"slot 0 does not hold the new game:\n{text}")
    check(lines["sPName1"][0] == "player_Kip" and lines["sBName1"][0] == "board_Jet_1",
          f"slot 0 lacks the rider's pictures:\n{text}")
    check(lines["sShields"][0] == "0000000", f"a new game has shields:\n{text}")

    # 1. The fly-in, high above the arena and then down through the dome.
    game.frames(1.0)
    state = last_state(game)
    check(state["mode"] == 1 and state["eye"][2] > 300, f"not flying in high: {state}")
    high = game.screenshot("1_intro_high")
    looks_alive(game, high, "high intro")
    wait_state(game, lambda s: s["eye"][2] < 150, 8, "the descent")
    low = game.screenshot("2_intro_low")
    looks_alive(game, low, "low intro")

    # 2. The hub: the intro ends after six seconds.
    state = wait_state(game, lambda s: s["mode"] == 2, 8, "the hub")
    check(state["setbacks"] == 0, f"the hub has setbacks: {state}")
    game.frames(1.0)
    hub = game.screenshot("3_hub")
    looks_alive(game, hub, "hub")
    # Open portals are orange tubes; the ground is a green-blue grid.
    orange = fraction(hub, "r > 0.5 && g > 0.25 && b < 0.6 && r > b + 0.2")
    check(orange > 0.005, f"no orange portal tube in view ({orange:.4f})")

    # 3. Ride forward into portal 0, straight ahead of the rider.
    game.x("xdotool", "keydown", "--window", game.window, "Up")
    try:
        state = wait_state(game, lambda s: s["selected"] >= 0, 6, "the choice of a portal")
    finally:
        game.x("xdotool", "keyup", "--window", game.window, "Up")
    check(state["selected"] == 0, f"another portal was chosen: {state}")
    state = wait_state(game, lambda s: s["clock"] > 1.5, 4, "the flight")
    check(state["level"] == 0 and state["entry"] == 0, f"the first level entered is not entry 0: {state}")
    check(state["setbacks"] > 0, f"the level's setbacks were not loaded: {state}")
    flight = game.screenshot("4_flight")
    # Close to the tube: mostly its orange grid over dark cells.
    looks_alive(game, flight, "flight", colours=150)
    tube = fraction(flight, "r > 0.5 && g > 0.25 && b < 0.6 && r > b + 0.2")
    check(tube > 0.03, f"the flight shows no portal tube ({tube:.4f})")

    # 4. The level begins after four seconds of flight.
    state = wait_state(game, lambda s: s["mode"] == 3, 5, "the level start")
    game.frames(0.5)
    level = game.screenshot("5_level")
    looks_alive(game, level, "level")

    # 5. The level's shield is taken; the countdown brings the hub back.
    game.wait_console("hub: shield of level 0 taken", timeout=10)
    state = wait_state(game, lambda s: s["mode"] == 2, 10, "the return to the hub")
    check(state["completed"] == "1000000", f"level 0 is not completed: {state}")
    game.frames(1.0)
    back = game.screenshot("6_hub_after_level")
    looks_alive(game, back, "hub after the level")
    # The rider faces away from portal 0: orbit the camera ('j') until its
    # green, still tube comes into view.
    greens = []
    for turn in range(8):
        game.key("j", hold=0.5)
        game.frames(0.3)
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
    game.process.terminate()
    game.process.wait(10)
    game.start("kips_hub_driver", args=["--continue"], data=False)
    game.wait_window()
    game.wait_console("hub: ready mode 1 players 1 difficulty 0")
    state = last_state(game)
    check(state["completed"] == "1000000", f"the continued game lost its level: {state}")
    check(game.read_file("savegames.txt").decode() == saved,
          "the start rewrote slot 0 differently:\n" + game.read_file("savegames.txt").decode())
    wait_state(game, lambda s: s["mode"] == 2, 9, "the hub of the continued game")
    game.frames(0.5)
    game.screenshot("8_continued_hub")

    # 7. A shield digit changed by hand fails the check: nothing to continue.
    game.process.terminate()
    game.process.wait(10)
    tampered = re.sub(r"sShields = 1000000", "sShields = 1100000", saved)
    with open(game.file("savegames.txt"), "w") as f:
        f.write(tampered)
    game.start("kips_hub_driver", args=["--continue"], data=False)
    game.wait_window()
    game.wait_console("save slot 0 holds no game to continue")
    game.wait_console("hub: ready mode 0")
    text, lines = save_lines(game)
    check(lines["sPlayers"] == ["0", "0", "0", "0"], f"the tampered slot survived:\n{text}")
