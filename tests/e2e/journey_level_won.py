"""A level played to its end: the rider shoots the living cells away, picks
up the missile bubble, kills the weak boss with a missile while the boss
throws its projectiles, rides into the shield bubble once no cell lives, and
the level-complete countdown returns the game to the hub (game mode 2).

Every key is held for an exact number of frames with the clock standing still
while it goes down and up, and every step waits for the state the driver
reports."""
import sys, os
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

PREFIX = "level: frame"


def state(game):
    """The newest line of the driver with the mode, cells, boss and bubbles."""
    lines = [l for l in game.lines() if l.startswith(PREFIX) and " mode " in l]
    check(lines, "the driver reported no state:\n" + game.console())
    return game.fields(lines[-1], PREFIX)


def rider(game):
    """Player 1's newest weapon and position lines."""
    weapon = [l for l in game.lines() if l.startswith(PREFIX) and " weapon " in l]
    place = [l for l in game.lines() if l.startswith(PREFIX) and " pos " in l]
    check(weapon and place, "the driver reported no rider:\n" + game.console())
    w, p = game.fields(weapon[-1], PREFIX), game.fields(place[-1], PREFIX)
    return {"weapon": int(w["weapon"]), "slots": [int(x) for x in w["slots"]], "pos": p["pos"]}


def wait_state(game, test, what):
    return game.wait_state(PREFIX, lambda s: "mode" in s and test(s), what)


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
    game.start("kips_level_driver", args=args, hold_at=0)
    game.wait_window()
    game.wait_console("level: ready")
    # The boss throws from half a second on; 1.5 s in its first projectile is out.
    game.hold_at(94)
    start = state(game)
    check(start["living"] == 3, f"the level should start with 3 living cells: {start}")
    check(start["dead"] == 0, f"the boss should be alive: {start}")
    check(any(s != 0 for s in start["launches"]), f"the boss threw nothing: {start}")
    shot = game.screenshot("1_start")
    game.run()
    check(game.mean_brightness(shot) > 0.05, "the start screenshot is nearly black")

    # Fire the crossbow at the cells until none lives: each trigger, then the
    # shots' flight (0.6 s).
    living = start["living"]
    fired = 0
    while living > 0 and fired < 10:
        game.press(["space"], frames=6, run_after=False)
        fired += 1
        if fired == 1:
            game.screenshot("2_firing")
        game.run()
        game.wait_frames(32)
        now = state(game)
        check(now["living"] <= living, f"living cells grew: {now}")
        living = now["living"]
    check(living == 0, f"{fired} triggers left {living} living cells")
    check(state(game)["dead"] == 0, "the crossbow killed the boss too early")
    game.hold()
    game.screenshot("3_cells_popped")
    game.run()

    # Ride forward through the missile bubble, then brake.
    game.press(["Up"], frames=56)
    game.press(["Down"], frames=50, run_after=False)
    player = rider(game)
    check(player["weapon"] == 1 and player["slots"][0] == 29,
          f"the missile bubble was not picked up: {player}")
    game.screenshot("4_picked_up")
    game.run()

    # A missile at the boss, pictured in flight.
    game.press(["space"], frames=38, run_after=False)
    game.screenshot("5_missile")
    game.run()
    dead = wait_state(game, lambda s: s["dead"] == 1, "the boss's death")
    check(dead["boss"] == 0, f"a dead boss keeps health: {dead}")
    game.wait_frames(19)
    game.hold()
    now = state(game)
    check(now["launches"] == [0, 0, 0], f"projectiles outlived the boss: {now}")
    game.screenshot("6_boss_dead")
    game.run()

    # Turn right toward the shield (a quarter turn) and ride into it.
    game.press(["Right"], frames=31)
    for attempt in range(6):
        game.press(["Up"], frames=19)
        game.wait_frames(25)
        if state(game)["countdown"] > 0:
            break
    now = state(game)
    check(now["countdown"] > 0, f"the shield was not collected: {now}")
    check(now["completed"] == 1 and now["shields"] == 1, f"no shield awarded: {now}")
    game.press(["Down"], frames=31, run_after=False)
    game.screenshot("7_countdown")
    game.run()

    # The countdown runs out and the game is back in the hub.
    back = wait_state(game, lambda s: s["mode"] == 2, "the return to the hub")
    # The hub deletes the bubbles at the end of its first frame.
    game.wait_frames(31)
    game.hold()
    now = state(game)
    check(now["mode"] == 2 and now["bubbles"] == 0, f"bubbles survived the level: {now}")
    game.screenshot("8_hub")
    game.run()
