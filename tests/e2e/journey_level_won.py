"""A level played to its end: the rider shoots the living cells away, picks
up the missile bubble, kills the weak boss with a missile while the boss
throws its projectiles, rides into the shield bubble once no cell lives, and
the level-complete countdown returns the game to the hub (game mode 2)."""
import sys, os, time, re
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


def last_state(game):
    """The newest state line of the driver as a dict of its fields."""
    lines = [l for l in game.console().splitlines() if " mode " in l and l.startswith("level:")]
    check(lines, "the driver reported no state:\n" + game.console())
    words = lines[-1].split()
    state = {}
    for i, w in enumerate(words):
        if w in ("mode", "living", "boss", "dead", "shots", "bubbles", "flash", "countdown",
                 "shields", "completed"):
            state[w] = float(words[i + 1])
        if w == "launches":
            state[w] = [int(x) for x in words[i + 1:i + 4]]
    return state


def last_player(game):
    lines = [l for l in game.console().splitlines() if " weapon " in l and l.startswith("level:")]
    check(lines, "the driver reported no weapon line")
    words = lines[-1].split()
    i = words.index("weapon")
    j = words.index("slots")
    pos = [l for l in game.console().splitlines() if " pos " in l][-1].split()
    k = pos.index("pos")
    return {"weapon": int(words[i + 1]), "slots": [int(x) for x in words[j + 1:j + 4]],
            "pos": (float(pos[k + 1]), float(pos[k + 2]))}


def wait_state(game, test, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        game.frames(0.25)
        state = last_state(game)
        if test(state):
            return state
    check(False, f"{what} never happened; last state {last_state(game)}")


def coloured(game, png, expression):
    import subprocess
    out = subprocess.run(["convert", png, "-fx", f"({expression}) ? 1 : 0", "-colorspace", "gray",
                          "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return float(out)


args = [
    "--seed", "0", "--period", "10", "--map", "14", "--no-seeding",
    "--at", "-20", "0", "--heading", "-90",
    "--cell", "-10", "0", "--cell", "-6", "0", "--cell", "-2", "0",
    "--boss", "0", "25", "0", "--boss-health", "0.29", "--boss-fire", "0.5",
    "--place", "5", "-13", "0",     # the missile bubble, just ahead of the rider
    "--place", "12", "-14", "-15",  # the level's shield, off to the right
    "--place", "7", "30", "25", "--place", "10", "30", "-25", "--place", "6", "0", "28",
]

with journey() as game:
    game.write_options(gOptionWaves=1)
    game.start("kips_level_driver", args=args)
    game.wait_window()
    game.wait_console("level: ready")
    game.frames(1.5)
    start = last_state(game)
    check(start["living"] == 3, f"the level should start with 3 living cells: {start}")
    check(start["dead"] == 0, f"the boss should be alive: {start}")
    check(any(s != 0 for s in start["launches"]), f"the boss threw nothing: {start}")
    shot = game.screenshot("1_start")
    check(game.mean_brightness(shot) > 0.05, "the start screenshot is nearly black")

    # Fire the crossbow at the cells until none lives.
    living = start["living"]
    fired = 0
    while living > 0 and fired < 10:
        game.key("space", hold=0.1)  # held over a frame: a tap can fall between two
        fired += 1
        if fired == 1:
            time.sleep(0.1)
            game.screenshot("2_firing")
        game.frames(0.6)
        state = last_state(game)
        check(state["living"] <= living, f"living cells grew: {state}")
        living = state["living"]
    check(living == 0, f"{fired} triggers left {living} living cells")
    check(last_state(game)["dead"] == 0, "the crossbow killed the boss too early")
    game.screenshot("3_cells_popped")

    # Ride forward through the missile bubble.
    game.key("Up", hold=0.9)
    game.key("Down", hold=0.8)
    player = last_player(game)
    check(player["weapon"] == 1 and player["slots"][0] == 29,
          f"the missile bubble was not picked up: {player}")
    game.screenshot("4_picked_up")

    # A missile at the boss.
    game.key("space", hold=0.1)
    game.frames(0.6)
    game.screenshot("5_missile")
    dead = wait_state(game, lambda s: s["dead"] == 1, 8, "the boss's death")
    check(dead["boss"] == 0, f"a dead boss keeps health: {dead}")
    game.frames(0.3)
    state = last_state(game)
    check(state["launches"] == [0, 0, 0], f"projectiles outlived the boss: {state}")
    game.screenshot("6_boss_dead")

    # Turn right toward the shield and ride into it.
    game.key("Right", hold=0.5)
    for attempt in range(6):
        game.key("Up", hold=0.3)
        game.frames(0.4)
        if last_state(game)["countdown"] > 0:
            break
    state = last_state(game)
    check(state["countdown"] > 0, f"the shield was not collected: {state}")
    check(state["completed"] == 1 and state["shields"] == 1, f"no shield awarded: {state}")
    game.key("Down", hold=0.5)
    game.screenshot("7_countdown")

    # The countdown runs out and the game is back in the hub.
    wait_state(game, lambda s: s["mode"] == 2, 8, "the return to the hub")
    # The hub deletes the bubbles at the end of its first frame.
    game.frames(0.5)
    state = last_state(game)
    check(state["mode"] == 2 and state["bubbles"] == 0, f"bubbles survived the level: {state}")
    game.screenshot("8_hub")
