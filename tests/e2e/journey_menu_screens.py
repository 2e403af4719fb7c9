"""The menus as a player sees them: the charity splash with its curtain, the
title after the fade, the main menu with its buttons and language flags, the
players and difficulty screens and every overlay page, in English and in
Russian. Each screenshot must show art and text, not a blank window."""
import sys, os
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check


def command(game, *lines):
    """Hands lines to the driver and waits until it has carried them out."""
    after = game.line_count()
    for line in lines:
        game.send(line)
    game.send("done")
    game.wait_line(r"^menu: done \d+ frame \d+$", after, f"the driver running {lines}")


def state(game):
    lines = [l for l in game.lines() if l.startswith("menu: screen")]
    check(lines, "the driver reported no state:\n" + game.console())
    return game.fields(lines[-1], "menu: ")


def wait_state(game, test, what):
    """Waits until the driver's newest state passes test."""
    return game.wait_for(lambda: state(game) if test(state(game)) else None, what)


def shot(game, name, settle=0.8, min_colours=40, min_bright=0.03):
    """Lets the screen's animations run settle seconds of game time, then takes
    a screenshot with the clock held and checks that it shows something."""
    game.hold_at(game.frame() + round(settle * 1000 / 16), exact=False)
    png = game.screenshot(name)
    game.run()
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
    game.start("kips_menu_driver", hold_at=0)
    game.wait_window()
    game.wait_console("menu: ready")
    _, _, width, height = game.geometry()

    # The splash at 2 s: the curtain still covers the middle, the swarm gathers.
    game.hold_at(125)
    check(state(game)["screen"] == 0, "the game did not start on the splash")
    png = shot(game, "splash", settle=0)
    # The sequence plays on its own: the curtain opens during stage 3.
    now = wait_state(game, lambda s: s["stage"] >= 7, "the splash reaching stage 7")
    check(now["curtain"] >= 0.99, f"the curtain never opened: {now}")
    shot(game, "splash_open", settle=0.3)
    # After the fade-out the title shows.
    wait_state(game, lambda s: s["screen"] == 1, "the title")
    png = shot(game, "title", settle=1.5)
    # The version line under the title picture.
    check(region_colours(png, f"{width // 2}x{height // 10}+{width // 4}+{int(height * 0.74)}") > 8,
          "no text on the title screen")

    for language in ("English", "Russian"):
        tag = language.lower()
        command(game, f"language {language}", "page 0", "screen 4")
        game.wait_frames(19)
        command(game, f"hover 5 5")
        png = shot(game, f"main_menu_{tag}", settle=1.5)
        # The flags row near the bottom.
        check(region_colours(png, f"{width}x{height // 12}+0+{int(height * 0.86)}") > 20,
              "no language flags on the main menu")
        # Hovering the help button shows its caption under the play picture.
        hx, hy = int(486 * width / 640), int(140 * height / 480)
        command(game, f"hover {hx} {hy}")
        png = shot(game, f"main_menu_hover_{tag}", settle=0.4)
        check(region_colours(png, f"{width // 3}x{height // 12}+{width // 3}+{int(height * 0.62)}") > 8,
              "no caption under the play picture while hovering a button")
        command(game, "hover 5 5")
        command(game, "players 1", "screen 6")
        shot(game, f"players_{tag}", settle=1.2)
        command(game, "screen 7")
        shot(game, f"customise_{tag}", settle=1.2)
        command(game, "players 2", "screen 8")
        shot(game, f"customise2_{tag}", settle=1.2)
        command(game, "screen 9")
        shot(game, f"difficulty_{tag}", settle=1.2)
        command(game, "players 1", "screen 4")
        game.wait_frames(62)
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
        game.wait_frames(31)
        command(game, "screen 10")
        shot(game, f"pause_{tag}", settle=1.0, min_bright=0.005)
        command(game, "screen 11")
        shot(game, f"you_win_{tag}", settle=1.5)
        command(game, "screen 4")
