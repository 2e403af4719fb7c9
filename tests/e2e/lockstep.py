"""Lock-step play of the watching driver (tests/drivers/kips_watch_driver.cpp).

The driver holds between batches of frames. While it holds, the journey sends
keys and clicks with xdotool, waits until the driver echoes that the game's
callbacks recorded them, and then lets it run the next frames. So keys change
only between frames the journey chose, and a run is the same on every machine.
"""

import hashlib
import os
import queue
import subprocess
import threading
import time

from harness import Failure, check

CELL_COLUMNS = 80
CELL_ROWS = 80
ROW_PITCH = 2.0 * 0.866

# xdotool key names and the key codes the game records for them (with the
# shift partner the game keeps in step).
KEY_CODES = {
    "Left": {226}, "Right": {225}, "Up": {228}, "Down": {227},
    "space": {32}, "slash": {47, 63},
}


def cell_centre(index):
    column, row = index % CELL_COLUMNS, index // CELL_COLUMNS
    x = -80.0 + column * 2.0 + (1.0 if row % 2 else 0.0)
    y = -CELL_ROWS * ROW_PITCH / 2 + row * ROW_PITCH
    return x, y


def parse_state(lines):
    """The driver's state block as a dict."""
    state = {"riders": [], "bubbles": [], "cells": []}
    for line in lines:
        words = line.split()[1:]
        if not words:
            continue
        head = words[0]

        def fields(start=0):
            out = {}
            i = start
            while i < len(words):
                key = words[i]
                values = []
                i += 1
                while i < len(words):
                    try:
                        values.append(float(words[i]))
                    except ValueError:
                        break
                    i += 1
                out[key] = values[0] if len(values) == 1 else values
            return out

        if head in ("frame", "dt", "field"):
            state.update(fields())
        elif head == "player":
            state["riders"].append(fields())
        elif head == "boss":
            state["boss"] = fields(1)
        elif head == "bubble":
            state["bubbles"].append(fields())
        elif head == "cells":
            state["cells"] = [int(w, 16) for w in words[1:]]
        elif head == "shields":
            i = words.index("completed")
            state["shields"] = [tuple(int(v) for v in w.split(":")) for w in words[1:i]]
            j = words.index("slot0")
            state["completed"] = [int(w) for w in words[i + 1:j]]
            state["slot0"] = int(words[j + 1])
        elif head == "echo":
            state["echo"] = line
    return state


class Lockstep:
    def __init__(self, game, step_ms):
        self.game = game
        self.step_ms = step_ms
        self.lines = queue.Queue()
        self.held = set()       # xdotool key names held down
        self.presses = 0
        self.echo = None
        self.state = None
        self.digest = hashlib.sha1()  # of every state the frames left behind
        self.redraws = 0              # displays that put a drawn frame back (window exposed)

    def start(self, program="kips_watch_driver"):
        game = self.game
        if game.display is None:
            game.start_display()
        data = os.path.join(game.game_dir, "data.vrx")
        if os.path.exists(data):
            os.symlink(data, os.path.join(game.folder, "data.vrx"))
        env = dict(os.environ, DISPLAY=game.display, KIPS_FRAME_STEP_MS=str(self.step_ms))
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env["KIPS_NO_BROWSER"] = "1"
        game.log = open(game.log_path, "w")
        game.process = subprocess.Popen(
            [os.path.join(game.drivers_dir, program)], cwd=game.folder, env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        self.wait_line("watch: ready")
        self.echo = self.wait_line("watch: echo")

    def _read(self):
        for line in self.game.process.stdout:
            self.game.log.write(line)
            if line.startswith("watch:"):
                self.lines.put(line.rstrip("\n"))
        self.game.log.flush()
        self.lines.put(None)

    def wait_line(self, prefix, timeout=120):
        """The next driver line that starts with prefix (wall-clock limit only
        for a driver that stopped answering)."""
        deadline = time.time() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(0.01, deadline - time.time()))
            except queue.Empty:
                raise Failure(f"the driver never printed {prefix!r}:\n{self.game.console()}")
            if line is None:
                raise Failure(f"the driver ended with status {self.game.process.poll()}:\n"
                              f"{self.game.console()}")
            if line.startswith("watch: echo"):
                self.echo = line
            if line.startswith(prefix):
                return line

    def send(self, text):
        self.game.process.stdin.write(text + "\n")
        self.game.process.stdin.flush()

    def read_state(self):
        """Reads the driver's answer up to "watch: end"; only its last state
        block counts. Returns that block's lines."""
        block = []
        while True:
            line = self.wait_line("watch: ")
            if line == "watch: end":
                break
            block.append(line)
        start = max(i for i, l in enumerate(block) if l.startswith("watch: frame"))
        self.state = parse_state(block[start:])
        return block[start:]

    def run(self, frames):
        """Runs frames frames and returns the state after them."""
        self.send(f"go {frames}")
        for line in self.read_state():
            if not line.startswith("watch: echo"):
                self.digest.update(line.encode())
        # One display per frame, and one when the window first showed.
        self.redraws = int(self.state["displays"] - self.state["frame"] - 1)
        return self.state

    def query(self):
        self.send("state")
        self.read_state()
        return self.state

    def echoed_keys(self):
        words = self.echo.split()
        i = words.index("keys")
        j = words.index("presses")
        return {int(w) for w in words[i + 1:j]}, int(words[j + 1])

    def wait_echo(self, test, what, timeout=30):
        deadline = time.time() + timeout
        self.send("echo")
        while True:
            keys, presses = self.echoed_keys()
            if test(keys, presses):
                return
            try:
                line = self.lines.get(timeout=0.5)
            except queue.Empty:
                line = ""
                if time.time() > deadline:
                    raise Failure(f"the game never recorded {what}; last echo {self.echo}")
                self.send("echo")
            if line is None:
                raise Failure(f"the driver ended:\n{self.game.console()}")
            if line.startswith("watch: echo"):
                self.echo = line

    def set_keys(self, wanted):
        """Holds exactly the keys named in wanted (xdotool names) and waits
        until the game has recorded them."""
        wanted = set(wanted)
        down = sorted(wanted - self.held)
        up = sorted(self.held - wanted)
        if not down and not up:
            return
        command = ["xdotool"]
        if up:
            command += ["keyup", "--window", self.game.window, *up]
        if down:
            command += ["keydown", "--window", self.game.window, *down]
        self.game.x(*command)
        self.held = wanted
        codes = set()
        for name in wanted:
            codes |= KEY_CODES[name]
        self.wait_echo(lambda keys, presses: keys == codes, f"the keys {sorted(wanted)}")

    def click(self, x, y):
        """Clicks a window point while the game holds, and waits until the
        game's mouse callback has seen the press."""
        before = self.echoed_keys()[1]
        self.game.x("xdotool", "mousemove", "--window", self.game.window, str(x), str(y),
                    "click", "1")
        self.wait_echo(lambda keys, presses: presses > before, f"the click at {x}, {y}")

    def run_until(self, test, limit, what, batch=1):
        """Runs batches of frames until test(state) holds, at most limit frames."""
        ran = 0
        state = self.state
        while ran < limit:
            state = self.run(batch)
            ran += batch
            if test(state):
                return state
        check(False, f"{what} did not happen within {limit} frames; last state {state}")
