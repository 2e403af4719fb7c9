"""The menus as a player sees them: the charity splash with its curtain, the
title after the fade, the main menu with its buttons and language flags, the
players and difficulty screens and every overlay page, in English and in
Russian. Each screenshot must show art and text, not a blank window."""
import sys, os, time
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


def command(game, *lines):
    """Hands lines to the driver and waits until it has carried them out."""
    before = game.console().count("menu: done")
    path = game.file("menu_command.txt")
    with open(path + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.rename(path + ".tmp", path)
    deadline = time.time() + 10
    while time.time() < deadline:
        if game.console().count("menu: done") > before:
            return
        time.sleep(0.05)
    check(False, f"the driver never ran {lines}")


def state(game):
    lines = [l for l in game.console().splitlines() if l.startswith("menu: screen")]
    check(lines, "the driver reported no state:\n" + game.console())
    words = lines[-1].split()
    return {words[i]: float(words[i + 1]) for i in range(1, len(words) - 1, 2)}


def shot(game, name, settle=0.8, min_colours=40, min_bright=0.03):
    game.frames(settle)
    png = game.screenshot(name)
    colours = game.colour_count(png)
    bright = game.mean_brightness(png)
    check(colours >= min_colours, f"{name}: only {colours} colours, nothing drawn?")
    check(bright >= min_bright, f"{name}: a dark window (mean {bright:.3f})")
    return png


def region_colours(png, geometry):
    import subprocess
    out = subprocess.run(["convert", png, "-crop", geometry, "+repage", "-format", "%k", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return int(out)


with journey() as game:
    game.write_options(gOptionLanguage="English")
    game.start("kips_menu_driver")
    game.wait_window()
    game.wait_console("menu: ready")
    _, _, width, height = game.geometry()

    # The splash: the curtain still covers the middle, the swarm gathers.
    game.frames(2.0)
    check(state(game)["screen"] == 0, "the game did not start on the splash")
    png = shot(game, "splash", settle=0)
    # The sequence plays on its own: the curtain opens during stage 3.
    deadline = time.time() + 20
    while time.time() < deadline and state(game)["stage"] < 6:
        game.frames(0.25)
    check(state(game)["curtain"] >= 0.99, f"the curtain never opened: {state(game)}")
    shot(game, "splash_open", settle=0.3)
    # After the fade-out the title shows.
    deadline = time.time() + 15
    while time.time() < deadline and state(game)["screen"] != 1:
        game.frames(0.25)
    check(state(game)["screen"] == 1, f"the title never came: {state(game)}")
    game.frames(1.5)
    png = shot(game, "title")
    # The version line under the title picture.
    check(region_colours(png, f"{width // 2}x{height // 10}+{width // 4}+{int(height * 0.74)}") > 8,
          "no text on the title screen")

    for language in ("English", "Russian"):
        tag = language.lower()
        command(game, f"language {language}", "page 0", "screen 4")
        game.frames(0.3)
        command(game, f"hover 5 5")
        png = shot(game, f"main_menu_{tag}", settle=1.5)
        # The flags row near the bottom.
        check(region_colours(png, f"{width}x{height // 12}+0+{int(height * 0.86)}") > 20,
              "no language flags on the main menu")
        command(game, "players 1", "screen 6")
        shot(game, f"players_{tag}", settle=1.2)
        command(game, "screen 7")
        shot(game, f"customise_{tag}", settle=1.2)
        command(game, "players 2", "screen 8")
        shot(game, f"customise2_{tag}", settle=1.2)
        command(game, "screen 9")
        shot(game, f"difficulty_{tag}", settle=1.2)
        command(game, "players 1", "screen 4")
        game.frames(1.0)
        for help_index in range(7):
            command(game, "page 3", f"help {help_index}")
            shot(game, f"help{help_index}_{tag}", settle=0.6)
        for sub in range(4):
            command(game, "page 4", f"thanks {sub}")
            shot(game, f"thanks{sub}_{tag}", settle=0.6)
        command(game, "page 5")
        shot(game, f"options_{tag}", settle=0.8)
        command(game, "page 6", "type 1000")
        shot(game, f"fortune_{tag}", settle=0.8)
        command(game, "page 7")
        shot(game, f"quit_{tag}", settle=0.8)
        command(game, "page 2")
        shot(game, f"charity_{tag}", settle=0.8)
        command(game, "page 0")
        game.frames(0.5)
