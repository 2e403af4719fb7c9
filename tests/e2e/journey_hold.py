"""A held clock runs no frame. The field driver, popping cells at random, is
held for a moment in one run and for seconds in another, and asked to redraw
while held as an exposed window is: the held frame stays on the screen
unchanged, and both runs go on to the same random state and the same field."""
import sys, os, subprocess, time
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

HOLD_AT = 40
AFTER = 100


def differing_pixels(a, b):
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"],
                            capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


def run(game, name, pause, redisplays):
    """Holds at HOLD_AT for pause seconds of wall time with that many redraws,
    then runs to AFTER; returns the random state and the field's report there."""
    game.start("kips_field_driver", args=["--pop"], hold_at=0)
    game.wait_window()
    game.wait_line(r"^field: ready")
    game.hold_at(HOLD_AT)
    before = game.screenshot(f"{name}_held")
    time.sleep(pause)  # the hold's length: what follows must not depend on it
    for _ in range(redisplays):
        game.send("redisplay")
        game.frame()  # the redraw asked for has been carried out by the next answer
    game.frame()
    redrawn = game.screenshot(f"{name}_redrawn")
    check(differing_pixels(before, redrawn) == 0,
          f"{name}: the held frame changed on the screen when it was redrawn")
    game.hold_at(AFTER)
    state, frame = game.random_state()
    check(frame == AFTER, f"{name}: the random state was read at frame {frame}")
    field = game.last_state("field:")  # the report at the hold
    check(field["frame"] == AFTER, f"{name}: the field was reported at {field}")
    game.stop()
    return state, field


with journey() as game:
    game.write_options()
    short = run(game, "short", 0.0, 1)
    long = run(game, "long", 3.0, 12)
    check(short[1]["pops"] > 0, f"no cell was popped, so no random number was drawn: {short[1]}")
    check(short == long, f"the world after the hold depends on its length: {short} against {long}")
