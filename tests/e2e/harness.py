"""End-to-end harness: runs a game program on a private Xvfb display in a fresh
folder, drives it with xdotool and looks at it the way a player would.

A journey is a small script:

    from harness import journey
    with journey() as game:
        game.start()
        game.wait_window()
        game.screenshot("title")
"""

import argparse
import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Kip's Game"


def _args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--drivers-dir", required=True)
    parser.add_argument("--out-dir", required=True)
    return parser.parse_args()


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Game:
    def __init__(self, args):
        self.game_dir = os.path.abspath(args.game_dir)
        self.drivers_dir = os.path.abspath(args.drivers_dir)
        self.out_dir = os.path.abspath(args.out_dir)
        os.makedirs(self.out_dir, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="kips-e2e-")
        self.xvfb = None
        self.display = None
        self.process = None
        self.window = None
        self.log_path = os.path.join(self.out_dir, "console.txt")

    # -- set-up -------------------------------------------------------------
    def start_display(self, width=1024, height=768):
        """Starts a private Xvfb and waits until it takes connections."""
        for attempt in range(5):
            read_end, write_end = os.pipe()
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as pipe:
                number = pipe.readline().strip()
            if number:
                self.display = ":" + number
                deadline = time.time() + 10
                while time.time() < deadline and self.xvfb.poll() is None:
                    probe = subprocess.run(["xdpyinfo", "-display", self.display],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    if probe.returncode == 0:
                        return
                    time.sleep(0.1)
            # This server never came up (another one took its number): try again.
            if self.xvfb.poll() is None:
                self.xvfb.terminate()
            self.xvfb.wait()
            self.display = None
        raise Failure("Xvfb did not start")

    def write_options(self, **values):
        """Writes options.txt; the window option defaults to on."""
        options = {"gOptionLaunchInWindow": 1}
        options.update(values)
        with open(os.path.join(self.folder, "options.txt"), "w") as f:
            for key, value in options.items():
                f.write(f"{key} = {value}\n")

    def start(self, program="KipsProject", args=(), data=True):
        """Starts a program of the game folder (or a test driver) in the fresh folder."""
        if self.display is None:
            self.start_display()
        if data and os.path.exists(os.path.join(self.game_dir, "data.vrx")):
            os.symlink(os.path.join(self.game_dir, "data.vrx"), os.path.join(self.folder, "data.vrx"))
        path = os.path.join(self.game_dir, program)
        if not os.path.exists(path):
            path = os.path.join(self.drivers_dir, program)
        env = dict(os.environ, DISPLAY=self.display)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env["KIPS_NO_BROWSER"] = "1"  # web-page buttons only print their address
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([path, *args], cwd=self.folder, env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    # -- looking ------------------------------------------------------------
    def x(self, *command, check_status=True):
        env = dict(os.environ, DISPLAY=self.display)
        result = subprocess.run(command, env=env, capture_output=True, text=True)
        if check_status and result.returncode != 0:
            raise Failure(f"{command[0]} failed: {result.stderr.strip()}")
        return result.stdout

    def wait_window(self, title=TITLE, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            check(self.process.poll() is None,
                  f"the program ended with status {self.process.returncode}:\n{self.console()}")
            ids = self.x("xdotool", "search", "--name", "^" + title + "$", check_status=False).split()
            for wid in ids:
                info = self.window_info(wid)
                if info.get("Map State") == "IsViewable":
                    self.window = wid
                    return info
            time.sleep(0.2)
        raise Failure(f"no window titled {title!r} within {timeout} s")

    def window_info(self, wid=None):
        text = self.x("xwininfo", "-id", wid or self.window, check_status=False)
        info = {}
        for line in text.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                info[key.strip()] = value.strip()
            if "xwininfo: Window id:" in line:
                info["title"] = line.split('"', 1)[1].rsplit('"', 1)[0] if '"' in line else ""
        return info

    def geometry(self):
        info = self.window_info()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def console(self):
        """What the program has printed so far, in whole lines."""
        self.log.flush()
        with open(self.log_path, errors="replace") as f:
            text = f.read()
        return text[:text.rfind("\n") + 1]

    def wait_console(self, text, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.console():
                return
            time.sleep(0.1)
        raise Failure(f"console never showed {text!r}:\n{self.console()}")

    def screenshot(self, name):
        """Saves the game window as out-dir/name.png and returns the path."""
        path = os.path.join(self.out_dir, name + ".png")
        self.x("import", "-window", self.window or "root", path)
        return path

    def mean_brightness(self, png):
        out = subprocess.run(["convert", png, "-colorspace", "gray", "-format", "%[fx:mean]", "info:"],
                             capture_output=True, text=True, check=True).stdout
        return float(out)

    def colour_count(self, png):
        out = subprocess.run(["identify", "-format", "%k", png], capture_output=True, text=True,
                             check=True).stdout
        return int(out)

    # -- acting -------------------------------------------------------------
    def key(self, *keys, hold=None):
        """Taps keys (xdotool names); with hold, presses, waits hold seconds, releases."""
        if hold is None:
            self.x("xdotool", "key", "--window", self.window, *keys)
        else:
            self.x("xdotool", "keydown", "--window", self.window, *keys)
            time.sleep(hold)
            self.x("xdotool", "keyup", "--window", self.window, *keys)

    def click(self, x, y, button=1):
        """Clicks at a point of the window (window pixels)."""
        self.x("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", str(button))

    def frames(self, seconds):
        time.sleep(seconds)
        check(self.process.poll() is None,
              f"the program ended with status {self.process.returncode}:\n{self.console()}")

    def file(self, name):
        return os.path.join(self.folder, name)

    def read_file(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def wait_exit(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    # -- tear-down ----------------------------------------------------------
    def close(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        if getattr(self, "log", None):
            self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


@contextlib.contextmanager
def journey():
    game = Game(_args())
    try:
        yield game
    except Failure as failure:
        print("FAILED:", failure)
        if game.process is not None:
            print("console:\n" + game.console())
        game.close()
        sys.exit(1)
    game.close()
    print("journey passed; output in", game.out_dir)
