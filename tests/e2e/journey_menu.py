"""Through the menus as a player: the splash, the title, the main menu, one
player, the customise and difficulty screens, and the start of the game; then,
in a second run, an option, a web page and a language are changed from the
menus, and the quit page's yes button ends the game with status 0. The driver
is the game started as usual; it reports the menus' state on the console."""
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


def shows_something(game, name, frames=62):
    """Lets the screen's animations run frames frames (a second), then takes a
    screenshot with the clock held and checks that it is a drawn screen."""
    game.hold_at(game.frame() + frames, exact=False)
    png = game.screenshot(name)
    game.run()
    check(game.mean_brightness(png) > 0.03 and game.colour_count(png) > 50,
          f"{name} looks blank")


def state(game):
    """The last mode, screen and page the driver reported."""
    lines = re.findall(r"driver: mode (\d+) screen (\d+) page (\d+)", game.console())
    return tuple(int(v) for v in lines[-1]) if lines else None


def expect(game, wanted, what):
    """Waits until the driver reports the wanted mode, screen and page."""
    game.wait_for(lambda: state(game) == wanted,
                  f"{what}: mode/screen/page {wanted} (the driver reports {state(game)})")


with journey() as game:
    game.write_options()  # in a 640 x 480 window: window pixels are menu units
    game.start("kips_menu_click_driver")
    game.wait_window()
    expect(game, (0, 0, 0), "at start")
    shows_something(game, "01_splash")

    game.click(20, 460)  # anywhere on the splash: on to its fade-out, then the title
    expect(game, (0, 1, 0), "a click on the splash")
    shows_something(game, "02_title", frames=31)

    game.click(20, 460)  # anywhere on the title
    expect(game, (0, 4, 0), "a click on the title")
    shows_something(game, "03_main_menu")

    game.click(*PLAY)  # no saved game: straight to the player count
    expect(game, (0, 6, 0), "play")
    shows_something(game, "04_players")

    game.click(*ONE_PLAYER)
    expect(game, (0, 7, 0), "one player")
    shows_something(game, "05_customise")

    game.click(*ON_TO_DIFFICULTY)
    expect(game, (0, 9, 0), "on to the difficulty")
    shows_something(game, "06_difficulty")

    game.click(*EASY)  # the game starts: the intro fly-in
    game.wait_for(lambda: state(game)[0] != 0, "the start of the game")
    check(state(game)[0] in (1, 2), f"the game did not start: {state(game)}")
    check(state(game)[1] == 9, "the menu stays on the difficulty screen behind the game")
    saved = game.read_file("savegames.txt").decode()
    check("sPlayers = 1 0 0 0\n" in saved and "sDiff = 0 " in saved and "sShields = 0000000 " in saved,
          f"the new game is not in save slot 0:\n{saved}")
    shows_something(game, "07_game_started")

with journey() as game:
    game.log_path = os.path.join(game.out_dir, "console_quit.txt")
    game.write_options()
    game.start("kips_menu_click_driver")
    game.wait_window()
    expect(game, (0, 0, 0), "at start")
    game.click(20, 460)
    expect(game, (0, 1, 0), "the splash's fade-out to the title")
    game.click(20, 460)
    expect(game, (0, 4, 0), "the main menu")
    shows_something(game, "08_main_menu")

    game.click(*OPTIONS)
    expect(game, (0, 4, 5), "the options page")
    shows_something(game, "09_options_page")  # the page's bubbles grow into place
    game.click(*WAVES_BUBBLE)
    game.wait_frames(31)
    game.click(*PAGE_BACK)
    expect(game, (0, 4, 0), "the options page closed")
    game.wait_for(lambda: b"gOptionWaves = 0\n" in game.read_file("options.txt"),
                  "the wavy-cells option stored on closing the options page")

    game.click(*CHARITY)
    expect(game, (0, 4, 2), "the charity page")
    shows_something(game, "10_charity_page")
    game.click(*DONATION)
    game.wait_console("open web page: http://")
    game.click(*PAGE_BACK)
    expect(game, (0, 4, 0), "the charity page closed")

    before = game.read_file("options.txt")
    game.x("xdotool", "mousemove", "--window", game.window, "300", "430")  # the flags join the menu
    game.wait_frames(94)  # they fly to their places
    game.click(*SECOND_FLAG)
    game.wait_for(lambda: b"gOptionLanguage = English" not in game.read_file("options.txt"),
                  "the second flag changing the language")
    check(b"gOptionLanguage = English" in before, f"the language was not English:\n{before.decode()}")
    shows_something(game, "11_other_language")

    game.click(*QUIT)
    expect(game, (0, 4, 7), "the quit page")
    shows_something(game, "12_quit_page")  # the page's buttons grow into place
    game.click(*QUIT_YES)
    status = game.wait_exit()
    check(status == 0, f"quit ended with status {status}:\n{game.console()}")
