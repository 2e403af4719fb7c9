"""Through the menus as a player: the splash, the title, the main menu, one
player, the customise and difficulty screens, and the start of the game; then,
in the program itself, an option, a web page and a language are changed from
the menus, and the quit page's yes button ends the game with status 0."""
import sys, os, re
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

# Menu-space centres of the buttons clicked (the window is 640 x 480).
PLAY = (320, 240)        # main menu: play
ONE_PLAYER = (245, 190)
ON_TO_DIFFICULTY = (352, 350)
EASY = (320, 360)
OPTIONS = (536, 240)
WAVES_BUBBLE = (205, 336)  # the fifth check bubble on the options page
PAGE_BACK = (320, 440)
CHARITY = (154, 140)
DONATION = (320, 320)
SECOND_FLAG = (320, 440)   # three languages: flags at x 64, 320, 576
QUIT = (486, 340)
QUIT_YES = (320, 240)


def shows_something(game, name):
    """Takes a screenshot and checks that it is a drawn screen, not a blank one."""
    png = game.screenshot(name)
    check(game.mean_brightness(png) > 0.03 and game.colour_count(png) > 50,
          f"{name} looks blank")


def state(game):
    """The last mode, screen and page the driver reported."""
    lines = re.findall(r"driver: mode (\d+) screen (\d+) page (\d+)", game.console())
    return tuple(int(v) for v in lines[-1]) if lines else None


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
    shows_something(game, "01_splash")

    game.click(20, 460)  # anywhere on the splash: on to its fade-out, then the title
    expect(game, (0, 1, 0), "a click on the splash")
    game.frames(0.5)
    shows_something(game, "02_title")

    game.click(20, 460)  # anywhere on the title
    expect(game, (0, 4, 0), "a click on the title")
    game.frames(1.0)
    shows_something(game, "03_main_menu")

    game.click(*PLAY)  # no saved game: straight to the player count
    expect(game, (0, 6, 0), "play")
    game.frames(1.0)
    shows_something(game, "04_players")

    game.click(*ONE_PLAYER)
    expect(game, (0, 7, 0), "one player")
    game.frames(1.0)
    shows_something(game, "05_customise")

    game.click(*ON_TO_DIFFICULTY)
    expect(game, (0, 9, 0), "on to the difficulty")
    game.frames(1.0)
    shows_something(game, "06_difficulty")

    game.click(*EASY)  # the game starts: the intro fly-in
    for _ in range(50):
        if state(game)[0] != 0:
            break
        game.frames(0.1)
    check(state(game)[0] in (1, 2), f"the game did not start: {state(game)}")
    check(state(game)[1] == 9, "the menu stays on the difficulty screen behind the game")
    game.frames(1.0)
    shows_something(game, "07_game_started")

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
    shows_something(game, "08_main_menu")

    game.click(*OPTIONS)
    game.frames(1.0)  # the page's bubbles grow into place
    shows_something(game, "09_options_page")
    game.click(*WAVES_BUBBLE)
    game.frames(0.5)
    game.click(*PAGE_BACK)
    game.frames(1.0)
    check(b"gOptionWaves = 0\n" in game.read_file("options.txt"),
          "closing the options page did not store the wavy-cells option")

    game.click(*CHARITY)
    game.frames(1.0)
    shows_something(game, "10_charity_page")
    game.click(*DONATION)
    game.wait_console("open web page: http://")
    game.click(*PAGE_BACK)
    game.frames(1.0)

    game.x("xdotool", "mousemove", "--window", game.window, "300", "430")  # the flags join the menu
    game.frames(1.5)  # they fly to their places
    before = game.read_file("options.txt")
    game.click(*SECOND_FLAG)
    game.frames(1.0)
    after = game.read_file("options.txt")
    check(b"gOptionLanguage = English" in before and b"gOptionLanguage = English" not in after,
          f"the second flag did not change the language:\n{after.decode()}")
    shows_something(game, "11_other_language")

    game.click(*QUIT)
    game.frames(1.0)  # the page's buttons grow into place
    shows_something(game, "12_quit_page")
    game.click(*QUIT_YES)
    status = game.wait_exit()
    check(status == 0, f"quit ended with status {status}:\n{game.console()}")
