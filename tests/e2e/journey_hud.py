"""The HUD over a level and the hub: the shields row, the meters with an empty
AMMO meter, the compass, the living-cell graph and the weapon carousel; the
level-start flash fading; the level-complete banner sliding in; the hub with
the shields row alone; Escape pausing the world to a hundredth."""
import sys, os, subprocess
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


def fraction(png, expression, crop):
    """The fraction of the crop's pixels (WxH+X+Y) for which an fx expression holds."""
    out = subprocess.run(["convert", png, "-crop", crop, "+repage", "-fx",
                          f"({expression}) ? 1 : 0", "-colorspace", "gray", "-format",
                          "%[fx:mean]", "info:"], capture_output=True, text=True, check=True).stdout
    return float(out)


def brightness(png, crop):
    out = subprocess.run(["convert", png, "-crop", crop, "+repage", "-colorspace", "gray",
                          "-format", "%[fx:mean]", "info:"], capture_output=True, text=True,
                         check=True).stdout
    return float(out)


# Regions of the 640 x 480 window (WxH+X+Y).
SHIELDS = "128x64+30+30"
METERS = "100x180+22+280"
GRAPH_BARS = "180x20+450+80"
CAROUSEL = "90x90+275+20"
COMPASS = "200x120+420+320"
BANNER = "400x100+120+100"
RED = "r > 0.3 && r > 2 * g && r > 2 * b"
STATE = "hud: frame"
# The level-complete countdown starts at the end of this frame; it runs 5 s,
# 312.5 frames of 16 ms.
COMPLETE_AT = 300

with journey() as game:
    game.write_options()
    game.start("kips_hud_driver", args=[
        "--shields", "3", "--items", "29", "29", "27", "--meters", "0.8", "0", "0.45",
        "--flash", "--complete-at", str(COMPLETE_AT)], hold_at=0)
    game.wait_window()
    game.wait_console("hud: ready")

    # The level start's flash fades at twice a second: at frame 6 it is still
    # bright, by frame 120 it is gone and the graph holds its 60 samples.
    game.hold_at(6)
    early = game.screenshot("0_flash")
    check(game.last_state(STATE)["flash"] > 0.5, f"the flash faded early: {game.last_state(STATE)}")
    game.hold_at(120)  # from one hold straight to the next: the clock never runs away
    state = game.last_state(STATE)
    check(state["mode"] == 3, f"not in the level: {state}")
    check(state["flash"] <= 0.0, f"the flash has not faded: {state}")
    check(state["living"] > 20, f"the field should be seeded: {state}")
    check(state["samples"] >= 60, f"the graph should hold 60 samples by now: {state}")
    check(state["meters"][1] == 0.0, f"AMMO should stay empty while cells live: {state}")
    level = game.screenshot("1_level")
    check(brightness(early, "640x480+0+0") > brightness(level, "640x480+0+0") + 0.05,
          "the level start's flash was not brighter than the level")

    # Each part of the HUD where it belongs.
    check(brightness(level, SHIELDS) > 0.2, "the shields row is dark")
    check(fraction(level, RED, GRAPH_BARS) > 0.15, "the graph shows no red bars")
    check(brightness(level, METERS) > 0.25, "the meters are dark")
    check(brightness(level, CAROUSEL) > 0.15, "the carousel is dark")
    check(fraction(level, "abs(r - g) > 0.25 || abs(g - b) > 0.25", COMPASS) > 0.02,
          "no coloured compass in the lower right")

    # The level-complete banner: 2.2 s into the countdown two copies still
    # slide in, one from the right past the banner's own place; 3.2 s in, at
    # a countdown below 2, all three stand together.
    game.hold_at(COMPLETE_AT + 138)
    state = game.last_state(STATE)
    check(2.7 < state["countdown"] < 2.9, f"the countdown is not 2.2 s on: {state}")
    sliding = game.screenshot("2_banner_sliding")
    check(brightness(sliding, "100x100+540+100") > brightness(level, "100x100+540+100") + 0.05,
          "no banner copy sliding in from the right")
    game.hold_at(COMPLETE_AT + 200)
    state = game.last_state(STATE)
    check(0.0 < state["countdown"] < 2.0, f"the countdown is not 3.2 s on: {state}")
    banner = game.screenshot("3_banner")
    check(brightness(banner, BANNER) > brightness(level, BANNER) + 0.1,
          "the level-complete banner did not brighten its band")

    # The countdown ends the level in the hub: only the shields row is left.
    game.hold_at(COMPLETE_AT + 350)
    state = game.last_state(STATE)
    check(state["mode"] == 2, f"the countdown did not end in the hub: {state}")
    hub = game.screenshot("4_hub")
    game.run()
    check(fraction(hub, "r + g + b > 0.3", SHIELDS) > 0.3, "the hub shows no shields row")
    # The arena fills the rest; the graph's red bars are gone with the rest
    # of the level's HUD (the window test checks each piece over black).
    check(fraction(hub, RED, GRAPH_BARS) < 0.02, "the hub shows the graph")
    check(fraction(level, RED, GRAPH_BARS) > 0.15, "the level showed no graph")
    check(state["shields"] == 3, f"the shields row changed: {state}")

    # Escape pauses: the world runs at a hundredth, the pause fade rises.
    game.tap("Escape")
    state = game.wait_state(STATE, lambda s: s["fade"] >= 1.0, "the pause fade reaching 1")
    check(abs(state["timescale"] - 0.01) < 1e-6, f"paused, the time scale is not 0.01: {state}")
    # Half a second on, the pause screen's buttons have grown out of the middle.
    game.wait_frames(31)
    game.hold()
    paused = game.screenshot("5_paused")
    game.run()
    # The pause screen's white round buttons stand round the middle.
    white = "r > 0.85 && g > 0.85 && b > 0.85"
    middle = "260x220+190+140"
    check(fraction(paused, white, middle) > fraction(hub, white, middle) + 0.03,
          "the pause screen shows no buttons")
    game.tap("Escape")
    state = game.wait_state(STATE, lambda s: s["timescale"] == 1.0, "the end of the pause")
    check(state["fade"] == 0.0, f"the pause fade did not drop: {state}")

# Two riders: the second carousel stands left of the first one.
with journey() as game:
    game.write_options()
    game.start("kips_hud_driver", args=["--players", "2", "--items", "28", "31", "28"], hold_at=0)
    game.wait_window()
    game.wait_console("hud: ready")
    game.hold_at(94)
    two = game.screenshot("6_two_players")
    check(brightness(two, "90x90+175+20") > 0.15, "the second rider's carousel is dark")
    check(brightness(two, CAROUSEL) > 0.15, "the first rider's carousel is dark")
