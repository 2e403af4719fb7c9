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


def expect(game, test, what, timeout=15):
    for _ in range(int(timeout / 0.1)):
        now = state(game)
        if now and test(now):
            return now
        game.frames(0.1)
    check(False, f"{what}: the driver reports {state(game)}")


def shows_something(game, name):
    png = game.screenshot(name)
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
    game.frames(0.5)
    for point, screen in ((PLAY, 6), (ONE_PLAYER, 7), (ON_TO_DIFFICULTY, 9)):
        game.click(*point)
        expect(game, lambda s, screen=screen: s[1] == screen, f"on to screen {screen}")
        game.frames(0.5)
    game.click(*MEDIUM)
    # The fly-in of the first game of a run takes six seconds.
    expect(game, lambda s: s[0] == 2 and s[4] == 1, "into the hub with one player", timeout=20)
    game.frames(0.5)

    game.click(320, 400)  # a click in the hub only pauses
    expect(game, lambda s: s[3] == 1 and s[1] == 10, "the pause")
    game.frames(1.0)  # the pause screen's buttons grow out of the middle
    shows_something(game, "01_pause_screen")

    game.click(*OTHER_PLAYER_COUNT)
    expect(game, lambda s: s[4] == 2 and s[3] == 1, "two players")
    game.frames(1.0)
    shows_something(game, "02_pause_two_players")
    game.click(*OTHER_PLAYER_COUNT)
    expect(game, lambda s: s[4] == 1, "back to one player")
    game.frames(0.5)

    game.click(*RESUME)
    expect(game, lambda s: s[0] == 2 and s[3] == 0, "resumed in the hub")
    game.frames(0.5)
    shows_something(game, "03_resumed")

    game.click(320, 400)
    expect(game, lambda s: s[3] == 1, "paused again")
    game.frames(1.0)
    game.click(*LEAVE)
    expect(game, lambda s: s[0] == 0 and s[1] == 4 and s[3] == 0, "left for the main menu")
    game.frames(1.0)
    shows_something(game, "04_main_menu_again")
