"""A family's own rider pictures on the customise screen, in both programs: a
photo from textures/ shows on the rider's card, and a picture the game refuses
(CMYK colours) chosen right after it shows no picture, a plain white card, not
the photo before it. The driver is the game started as usual; it reports the
menus' state and the first player's picture on the console."""
import sys, os, re, subprocess
sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check

# Menu-space points clicked (the window is 640 x 480).
PLAY = (320, 240)
ONE_PLAYER = (245, 190)
NEXT_PICTURE = (400, 140)
AWAY = (5, 5)            # hovers no button
# The rider's card on the customise screen, between the picture arrows.
CARD = "100x190+270+60"
RED = "r > 0.8 && g < 0.3 && b < 0.3"   # the photo's colour
WHITE = "r > 0.9 && g > 0.9 && b > 0.9"  # a card without picture


def state(game):
    lines = re.findall(r"driver: mode (\d+) screen (\d+) page (\d+) paused \d+ players \d+ "
                       r"picture (-?\d+)", game.console())
    return tuple(int(v) for v in lines[-1]) if lines else None


def expect(game, wanted, what):
    """Waits until the driver reports the wanted mode, screen and page, and
    the first player's picture when one is given."""
    game.wait_for(lambda: state(game) and state(game)[:len(wanted)] == wanted,
                  f"{what}: mode/screen/page/picture {wanted} (the driver reports {state(game)})")


def count(png, test):
    out = subprocess.run(["convert", png, "-crop", CARD, "+repage", "-fx", test,
                          "-format", "%[fx:round(mean*w*h)]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return int(out)


def card(game, name):
    """The card's red and white pixels at its widest of two screenshots a
    quarter turn apart (the preview turns at 90 degrees a second once the
    arrow's spin has died down), taken with the clock held."""
    game.x("xdotool", "mousemove", "--window", game.window, *map(str, AWAY))
    reds, whites = [], []
    for i, frames in enumerate((75, 62)):
        game.hold_at(game.frame() + frames, exact=False)
        png = game.screenshot(f"{name}_{i}")
        reds.append(count(png, RED))
        whites.append(count(png, WHITE))
    game.run()
    return max(reds), max(whites)


for program, bundle in (("kips_menu_click_driver", False), ("kips_menu_click_driver_mac", True)):
    with journey() as game:
        side = "mac" if bundle else "windows"
        game.out_dir = os.path.join(game.out_dir, side)
        os.makedirs(game.out_dir, exist_ok=True)
        game.log_path = os.path.join(game.out_dir, "console.txt")
        # Beside the game's files: the working folder, or the folder holding KipsGame.app.
        textures = game.file("textures")
        os.makedirs(textures)
        subprocess.run(["convert", "-size", "64x64", "xc:rgb(250,30,30)",
                        os.path.join(textures, "player_Good.jpg")], check=True)
        subprocess.run(["convert", "-size", "64x64", "xc:rgb(30,250,30)", "-colorspace", "CMYK",
                        os.path.join(textures, "player_Inks.jpg")], check=True)
        game.write_options()
        game.start(program, bundle=bundle)
        game.wait_window()
        expect(game, (0, 0, 0), "at start")
        game.click(20, 460)
        expect(game, (0, 1, 0), "a click on the splash")
        game.click(20, 460)
        expect(game, (0, 4, 0), "a click on the title")
        game.click(*PLAY)
        expect(game, (0, 6, 0), "play")
        game.click(*ONE_PLAYER)
        # The catalogue: Kip, Lorivanne, then the folder's pictures in name order.
        expect(game, (0, 7, 0, 0), "one player")
        game.click(*NEXT_PICTURE)
        expect(game, (0, 7, 0, 1), "the next picture")
        game.click(*NEXT_PICTURE)
        expect(game, (0, 7, 0, 2), "the family's photo")
        red, white = card(game, "good")
        check(red > 2000, f"{side}: the photo is not on the card ({red} red pixels)")

        game.click(*NEXT_PICTURE)
        expect(game, (0, 7, 0, 3), "the CMYK picture")
        game.wait_console("textures/player_Inks.jpg: picture in YCCK (CMYK) colours, "
                          "which the game does not load")
        red, white = card(game, "refused")
        check(red == 0, f"{side}: the refused picture shows the photo before it ({red} red pixels)")
        check(white > 2000, f"{side}: no card where the refused picture would be ({white} white pixels)")
