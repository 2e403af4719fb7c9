"""The pause screen of a one-player game: a click in the hub pauses it, the
pause screen brings in the second player and takes them out again, resumes,
and leaves the game for the main menu."""
import sys, os, re
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

PLAY = (320, 240)
ONE_PLAYER = (245, 190)
ON_TO_DIFFICULTY = (352, 350)
MEDIUM = (320, 240)
# The pause screen offers the other player count at (320, 310); the hidden
# button of the current count sits at size 0 on that very centre and, earlier
# in the list, takes a click exactly there. A player clicks a little aside.
OTHER_PLAYER_COUNT = (324, 314)
RESUME = (320, 190)
LEAVE = (410, 290)


def state(game):
    """(mode, screen, page, paused, players) as the driver last reported them."""
    lines = re.findall(r"driver: mode (\d+) screen (\d+) page (\d+) paused (\d+) players (\d+)",
                       game.console())
    return tuple(int(v) for v in lines[-1]) if lines else None


def expect(game, test, what):
    return game.wait_for(lambda: state(game) if state(game) and test(state(game)) else None,
                         f"{what} (the driver reports {state(game)})")


def shows_something(game, name, frames):
    """Lets the screen's animations run frames frames, then takes a screenshot
    with the clock held and checks that it is a drawn screen."""
    game.hold_at(game.frame() + frames, exact=False)
    png = game.screenshot(name)
    game.run()
    check(game.mean_brightness(png) > 0.03 and game.colour_count(png) > 50, f"{name} looks blank")


with journey() as game:
    game.write_options()
    game.start("kips_menu_click_driver")
    game.wait_window()
    expect(game, lambda s: s[1] == 0, "at start")
    game.click(20, 460)
    expect(game, lambda s: s[1] == 1, "the splash")
    game.click(20, 460)
    expect(game, lambda s: s[1] == 4, "the title")
    game.wait_frames(31)
    for point, screen in ((PLAY, 6), (ONE_PLAYER, 7), (ON_TO_DIFFICULTY, 9)):
        game.click(*point)
        expect(game, lambda s, screen=screen: s[1] == screen, f"on to screen {screen}")
        game.wait_frames(31)
    game.click(*MEDIUM)
    # The fly-in of the first game of a run takes six seconds.
    expect(game, lambda s: s[0] == 2 and s[4] == 1, "into the hub with one player")
    game.wait_frames(31)

    game.click(320, 400)  # a click in the hub only pauses
    expect(game, lambda s: s[3] == 1 and s[1] == 10, "the pause")
    shows_something(game, "01_pause_screen", 62)  # the buttons grow out of the middle

    game.click(*OTHER_PLAYER_COUNT)
    expect(game, lambda s: s[4] == 2 and s[3] == 1, "two players")
    shows_something(game, "02_pause_two_players", 62)
    game.click(*OTHER_PLAYER_COUNT)
    expect(game, lambda s: s[4] == 1, "back to one player")
    game.wait_frames(31)

    game.click(*RESUME)
    expect(game, lambda s: s[0] == 2 and s[3] == 0, "resumed in the hub")
    shows_something(game, "03_resumed", 31)

    game.click(320, 400)
    expect(game, lambda s: s[3] == 1, "paused again")
    game.wait_frames(62)
    game.click(*LEAVE)
    expect(game, lambda s: s[0] == 0 and s[1] == 4 and s[3] == 0, "left for the main menu")
    shows_something(game, "04_main_menu_again", 62)
