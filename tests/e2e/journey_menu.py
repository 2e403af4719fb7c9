"""Through the menus as a player: the splash, the title, the main menu, one
player, the customise and difficulty screens, and the start of the game; then
the quit page's yes button ends the game with status 0."""
import sys, os, re
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

# Menu-space centres of the buttons clicked (the window is 640 x 480).
PLAY = (320, 240)        # main menu: play
ONE_PLAYER = (245, 190)
ON_TO_DIFFICULTY = (352, 350)
EASY = (320, 360)
QUIT = (486, 340)
QUIT_YES = (320, 240)


def state(game):
    """The last mode, screen and page the driver reported."""
    lines = re.findall(r"driver: mode (\d+) screen (\d+) page (\d+)", game.console())
    check(lines, "the driver reported nothing:\n" + game.console())
    return tuple(int(v) for v in lines[-1])


def expect(game, wanted, what, timeout=10):
    """Waits until the driver reports the wanted mode, screen and page."""
    for _ in range(int(timeout / 0.1)):
        if state(game) == wanted:
            return
        game.frames(0.1)
    check(False, f"{what}: expected mode/screen/page {wanted}, got {state(game)}")


with journey() as game:
    game.write_options()  # in a 640 x 480 window: window pixels are menu units
    game.start("kips_menu_click_driver")
    game.wait_window()
    expect(game, (0, 0, 0), "at start")
    game.frames(1.0)
    game.screenshot("01_splash")

    game.click(20, 460)  # anywhere on the splash: on to its fade-out, then the title
    expect(game, (0, 1, 0), "a click on the splash")
    game.frames(0.5)
    game.screenshot("02_title")

    game.click(20, 460)  # anywhere on the title
    expect(game, (0, 4, 0), "a click on the title")
    game.frames(1.0)
    game.screenshot("03_main_menu")

    game.click(*PLAY)  # no saved game: straight to the player count
    expect(game, (0, 6, 0), "play")
    game.frames(1.0)
    game.screenshot("04_players")

    game.click(*ONE_PLAYER)
    expect(game, (0, 7, 0), "one player")
    game.frames(1.0)
    game.screenshot("05_customise")

    game.click(*ON_TO_DIFFICULTY)
    expect(game, (0, 9, 0), "on to the difficulty")
    game.frames(1.0)
    game.screenshot("06_difficulty")

    game.click(*EASY)  # the game starts: the intro fly-in
    for _ in range(50):
        if state(game)[0] != 0:
            break
        game.frames(0.1)
    check(state(game)[0] in (1, 2), f"the game did not start: {state(game)}")
    check(state(game)[1] == 9, "the menu stays on the difficulty screen behind the game")
    game.frames(1.0)
    game.screenshot("07_game_started")

with journey() as game:
    game.log_path = os.path.join(game.out_dir, "console_quit.txt")
    game.write_options()
    game.start()  # the program itself
    game.wait_window()
    game.frames(1.0)
    game.click(20, 460)
    game.frames(2.0)  # the splash fades out, the title shows
    game.click(20, 460)
    game.frames(1.0)
    game.click(*QUIT)
    game.frames(1.0)  # the page's buttons grow into place
    game.screenshot("08_quit_page")
    game.click(*QUIT_YES)
    status = game.wait_exit()
    check(status == 0, f"quit ended with status {status}:\n{game.console()}")
