"""End-to-end harness: runs a game program on a private Xvfb display in a fresh
folder, drives it with xdotool and looks at it the way a player would.

The frame clock. Every program starts on the fixed-step frame clock of our
clock stand-in: the harness sets KIPS_FRAME_STEP_MS to FRAME_STEP_MS (16), so
each frame lasts 16 ms of game time however busy the machine is, and "after
60 frames" means the same on every machine (frame pacing still sleeps, so a
run stays watchable). A journey never waits for wall-clock time: every step
that depends on the game's progress waits for what the program reports (a
mode, a flag, a count, a frame number), with a generous deadline (DEADLINE)
that only catches hangs.

Holding the clock. The test drivers (tests/drivers, see common/driver_control.h)
read commands on standard input between frames: "hold N" makes the world
stand still once the clock has advanced N frames, "run" lets it go on. While
held no frame runs (no update and no new drawing: frame N stays on the screen,
and a redraw the window system asks for puts it back), so the world after a
hold, random sequence included, does not depend on how long the hold lasted.
A picture of something transient (a flash, a banner sliding in, a thrown
projectile) is taken while the clock is held at the frame the journey names,
so it does not depend on how fast the screenshot tool is. Keys and clicks sent
while held reach the game's callbacks at once, but the key edges are taken by
the first frame that runs: a key pressed and released within one hold gives
none. A frame named while the clock runs may pass before the command arrives on a
busy machine, so a journey names frames only while the clock stands still:
it goes from one hold straight to the next (hold_at while held lets the clock
run exactly to the new frame), and for frames counted from an event of the
driver it turns on hold_events(), so the event itself holds the clock.
start(hold_at=N) holds any program's clock from the start once it reaches
frame N (KIPS_FRAME_HOLD_AT): a journey that names frames counted from the
start starts its driver with hold_at=0, so the first frames cannot run away
while the window comes up; the game's own programs read no commands, and
wait_held() waits until their clock stands still.

Keys are judged by the state they cause: key_down() returns once the driver
reports the keys held ("keys: down ..."), press() holds keys for an exact
number of frames with the clock held around the press and the release, and
press_until() holds them until a state line shows what they were for.

A journey:

    import sys, os
    sys.path.insert(0, os.path.dirname(__file__))
    from harness import journey, check

    with journey() as game:
        game.write_options()
        game.start("kips_level_driver", args=["--map", "3"], hold_at=0)
        game.wait_window()
        game.wait_line("level: ready")
        game.hold_at(60)                   # the world stands still at frame 60
        still = game.screenshot("still")
        game.press(["Up"], frames=62)      # Up held for exactly 62 frames, then the clock runs
        state = game.wait_state("level: frame", lambda s: s["speed"] > 15, "the rider at speed")

The Game API:
  set-up        start_display(), write_options(**values),
                start(program, args, data=True, bundle=False, hold_at=None, fixed_clock=True),
                wait_window(title), stop(), wait_exit(), close()
  the console   lines(), console(), line_count(), count_lines(pattern),
                wait_line(pattern, after=0, accept=None) -> re.Match,
                wait_console(text), fields(line) -> {name: value or [values]},
                last_state(prefix), wait_state(prefix, test, what, after=None),
                wait_for(test, what)
  the clock     send(line), frame(), hold_at(frame, exact=True), hold(), run(),
                random_state(),
                wait_frames(count), hold_events(on=True), wait_event(pattern, after=0),
                wait_held(frame=None)  (the game's own programs)
  input         key_down(*keys), key_up(*keys), tap(*keys), press(keys, frames, run_after=True),
                press_until(keys, prefix, test, what), key(*keys) (no report to judge by),
                click(x, y, button=1), KEY_CODES
  looking       screenshot(name), mean_brightness(png), colour_count(png), geometry(),
                window_info(), x(*command)
  files         file(name), read_file(name)
"""

import argparse
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Kip's Game"

# Milliseconds of game time per frame on the fixed-step clock.
FRAME_STEP_MS = 16
# Frames per second of game time.
FRAMES_PER_SECOND = 1000 / FRAME_STEP_MS
# Seconds of wall time any single wait may take before the journey fails:
# only a hang takes this long, even on a busy machine in the sanitizer build.
DEADLINE = 180
# Seconds between two looks at the console or the window while waiting.
POLL = 0.05

# Key codes the game's key state uses for xdotool's key names (special keys
# as the frame update maps them; other keys their character codes).
KEY_CODES = {"Up": 228, "Down": 227, "Left": 226, "Right": 225, "space": 32, "Escape": 27,
             "Return": 13, "Tab": 9}


def key_code(name):
    if name in KEY_CODES:
        return KEY_CODES[name]
    if len(name) == 1:
        return ord(name)
    raise ValueError(f"no key code known for {name!r}")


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


def _number(token):
    try:
        return float(token)
    except ValueError:
        return None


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
        self.log = None
        self.log_path = os.path.join(self.out_dir, "console.txt")
        self._lines = []
        self._partial = b""
        self._offset = 0
        self._events_held = False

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
                deadline = time.time() + DEADLINE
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

    def start(self, program="KipsProject", args=(), data=True, bundle=False, hold_at=None,
              fixed_clock=True):
        """Starts a program of the game folder (or a test driver) in the fresh folder,
        on the fixed-step clock (held from the start once it reaches frame hold_at, when
        given). With bundle, copies KipsGame.app (data.vrx in its Resources) into the
        fresh folder and starts its program (or a test driver copied beside it) from a
        working folder of its own inside it. The console starts anew."""
        if self.display is None:
            self.start_display()
        cwd = self.folder
        if bundle:
            if not os.path.exists(os.path.join(self.folder, "KipsGame.app")):
                shutil.copytree(os.path.join(self.game_dir, "KipsGame.app"),
                                os.path.join(self.folder, "KipsGame.app"))
            path = os.path.join(self.folder, "KipsGame.app", "Contents", "MacOS", "KipsGame")
            if program not in ("KipsProject", "KipsGame"):
                path = os.path.join(os.path.dirname(path), program)
                shutil.copy2(os.path.join(self.drivers_dir, program), path)
            cwd = os.path.join(self.folder, "working")
            os.makedirs(cwd, exist_ok=True)
        else:
            link = os.path.join(self.folder, "data.vrx")
            if data and os.path.exists(os.path.join(self.game_dir, "data.vrx")) and \
                    not os.path.lexists(link):
                os.symlink(os.path.join(self.game_dir, "data.vrx"), link)
            path = os.path.join(self.game_dir, program)
            if not os.path.exists(path):
                path = os.path.join(self.drivers_dir, program)
        env = dict(os.environ, DISPLAY=self.display)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env["KIPS_NO_BROWSER"] = "1"  # web-page buttons only print their address
        env.pop("KIPS_FRAME_STEP_MS", None)
        env.pop("KIPS_FRAME_HOLD_AT", None)
        if fixed_clock:
            env["KIPS_FRAME_STEP_MS"] = str(FRAME_STEP_MS)
            if hold_at is not None:
                env["KIPS_FRAME_HOLD_AT"] = str(hold_at)
        if self.log:
            self.log.close()
        self.log = open(self.log_path, "wb")
        self._lines, self._partial, self._offset = [], b"", 0
        self._events_held = False
        self.window = None
        self.process = subprocess.Popen([path, *args], cwd=cwd, env=env, stdin=subprocess.PIPE,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def stop(self, timeout=DEADLINE):
        """Ends the program (SIGTERM) and waits for it."""
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    # -- the console --------------------------------------------------------
    def lines(self):
        """The whole lines the program has printed so far."""
        with open(self.log_path, "rb") as f:
            f.seek(self._offset)
            data = f.read()
        self._offset += len(data)
        data = self._partial + data
        *whole, self._partial = data.split(b"\n")
        self._lines.extend(line.decode("utf-8", errors="replace") for line in whole)
        return self._lines

    def console(self):
        """What the program has printed so far, in whole lines."""
        lines = self.lines()
        return "".join(line + "\n" for line in lines)

    def _alive(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with status {self.process.returncode}:\n"
                          f"{self.console()}")

    def count_lines(self, pattern):
        """How many lines so far match the regular expression (for a later wait's after)."""
        return sum(1 for line in self.lines() if re.search(pattern, line))

    def wait_for(self, test, what, timeout=DEADLINE):
        """Waits until test() gives a true value, and returns it."""
        deadline = time.time() + timeout
        while True:
            value = test()
            if value:
                return value
            self._alive()
            if time.time() > deadline:
                raise Failure(f"{what} never happened:\n{self.console()}")
            time.sleep(POLL)

    def wait_line(self, pattern, after=0, what=None, timeout=DEADLINE, accept=None):
        """Waits for a console line matching the regular expression (and passing
        accept(match), when given), looking only at lines from index after on
        (after counts lines of any kind; see line_count), and returns its match."""
        return self._wait_line_at(pattern, after, what, timeout, accept)[1]

    def _wait_line_at(self, pattern, after=0, what=None, timeout=DEADLINE, accept=None):
        """wait_line's match with the index of its line."""
        def find():
            lines = self.lines()
            for i in range(after, len(lines)):
                match = re.search(pattern, lines[i])
                if match and (accept is None or accept(match)):
                    return i, match
            return None
        return self.wait_for(find, what or f"a console line matching {pattern!r}", timeout)

    def line_count(self):
        """Lines printed so far: an after for wait_line that skips them all."""
        return len(self.lines())

    def wait_console(self, text, timeout=DEADLINE):
        """Waits until the console holds the text."""
        return self.wait_line(re.escape(text), what=f"the console line {text!r}", timeout=timeout)

    @staticmethod
    def fields(line, prefix=""):
        """A state line's "name value [value ...]" pairs after its prefix, as a dict:
        one number gives a float, several a list, none the name's next word."""
        words = line[len(prefix):].split() if line.startswith(prefix) else line.split()
        state, key = {}, None
        for word in words:
            value = _number(word)
            if value is None:
                key = word
                state[key] = []
            elif key is not None:
                state[key].append(value)
        return {k: (v[0] if len(v) == 1 else v) for k, v in state.items()}

    def last_state(self, prefix):
        """The fields of the newest line that starts with prefix."""
        lines = [line for line in self.lines() if line.startswith(prefix)]
        check(lines, f"the program reported no {prefix!r} line:\n{self.console()}")
        return self.fields(lines[-1], prefix)

    def wait_state(self, prefix, test, what, after=None, timeout=DEADLINE):
        """Waits for a line starting with prefix whose fields pass test (a field the
        line lacks counts as not passing) and returns the fields. Looks from the
        newest such line already printed on, or from line index after."""
        if after is None:
            lines = self.lines()
            starts = [i for i, line in enumerate(lines) if line.startswith(prefix)]
            after = starts[-1] if starts else len(lines)
        seen = [after]

        def find():
            lines = self.lines()
            for i in range(seen[0], len(lines)):
                if lines[i].startswith(prefix):
                    state = self.fields(lines[i], prefix)
                    try:
                        if test(state):
                            return state
                    except (KeyError, IndexError, TypeError):
                        pass
            seen[0] = len(lines)
            return None
        try:
            return self.wait_for(find, what, timeout)
        except Failure:
            last = [line for line in self.lines() if line.startswith(prefix)]
            raise Failure(f"{what} never happened; last state {last[-1] if last else None}:\n"
                          f"{self.console()}")

    # -- the frame clock (test drivers) -------------------------------------
    def send(self, line):
        """Hands one command line to the driver's standard input."""
        self._alive()
        try:
            self.process.stdin.write((line + "\n").encode())
            self.process.stdin.flush()
        except BrokenPipeError:
            self._alive()
            raise Failure(f"the program takes no commands:\n{self.console()}")

    def _frame_at(self):
        """The frame the clock has reached, with the index of the driver's answer."""
        after = self.line_count()
        self.send("frame")
        i, match = self._wait_line_at(r"^clock: frame (\d+)$", after)
        return int(match.group(1)), i

    def frame(self):
        """The frame the clock has reached."""
        return self._frame_at()[0]

    def _wait_holding(self, at_least, after, what):
        # A hold announced before this one (the start's, say) is at an earlier frame.
        match = self.wait_line(r"^clock: holding at frame (\d+)$", after, what,
                               accept=lambda m: int(m.group(1)) >= at_least)
        return int(match.group(1))

    def hold_at(self, frame, exact=True):
        """Holds the clock once it has advanced frame frames and waits until the
        world stands still there (the driver's state lines are printed by then).
        With exact, fails when the clock had passed that frame already; otherwise
        holds where it is. Returns the frame held at."""
        after = self.line_count()
        self.send(f"hold {frame}")
        held = self._wait_holding(frame, after, f"the hold at frame {frame}")
        check(not exact or held == frame,
              f"the clock had passed frame {frame} before the hold (held at {held})")
        return held

    def hold(self):
        """Holds the clock where it is; returns the frame held at."""
        now, i = self._frame_at()
        self.send("hold")
        return self._wait_holding(now, i + 1, "the hold")

    def run(self):
        """Lets the clock run again."""
        self.send("run")

    def random_state(self):
        """The random generator's state (hexadecimal text) and the frame it was read at."""
        after = self.line_count()
        self.send("random")
        match = self.wait_line(r"^clock: random state ([0-9a-f]+) at frame (\d+)$", after)
        return match.group(1), int(match.group(2))

    def hold_events(self, on=True):
        """From now on every event line of the driver (see its header) holds the
        clock at the frame of the event, or no longer does."""
        self.send("events hold" if on else "events run")
        self._events_held = on

    def wait_event(self, pattern, after=0):
        """Waits for an event line of the driver matching pattern, whose first
        group is the event's frame, and returns that frame. With hold_events on,
        returns once the clock stands still there, so frames named after the
        event can never have passed."""
        frame = int(self.wait_line(pattern, after, f"the event {pattern!r}").group(1))
        if self._events_held:
            self._wait_holding(frame, after, f"the hold at the event {pattern!r}")
        return frame

    def wait_frames(self, count):
        """Lets count frames of game time pass, then lets the clock run on."""
        self.hold_at(self.frame() + count, exact=False)
        self.run()

    def wait_held(self, frame=None):
        """For the game's own programs, started with hold_at: waits until the clock
        stands still (at frame, when given); returns the frame."""
        match = self.wait_line(r"^frame clock: held at frame (\d+)$", 0, "the clock's hold")
        held = int(match.group(1))
        check(frame is None or held == frame, f"the clock held at frame {held}, not {frame}")
        return held

    # -- input --------------------------------------------------------------
    def _wait_keys(self, codes, down, after):
        def seen():
            for line in self.lines()[after:]:
                if line.startswith("keys: down"):
                    held = {int(w) for w in line.split()[2:]}
                    if (codes <= held) if down else not (codes & held):
                        return True
            return False
        self.wait_for(seen, f"the driver seeing keys {sorted(codes)} {'down' if down else 'up'}")

    def key_down(self, *keys):
        """Presses keys (xdotool names) and waits until the driver reports them held."""
        after = self.line_count()
        self.x("xdotool", "keydown", "--window", self.window, *keys)
        self._wait_keys({key_code(k) for k in keys}, True, after)

    def key_up(self, *keys):
        """Releases keys and waits until the driver reports them up."""
        after = self.line_count()
        self.x("xdotool", "keyup", "--window", self.window, *keys)
        self._wait_keys({key_code(k) for k in keys}, False, after)

    def tap(self, *keys):
        """A press the game is sure to see: down until reported, then up until reported."""
        self.key_down(*keys)
        self.key_up(*keys)

    def press(self, keys, frames, run_after=True):
        """Holds keys for exactly frames frames of game time: the clock stands still
        while they go down and come up. With run_after false the clock stays held at
        the release (for a picture). Returns the frame of the release."""
        start = self.hold()
        self.key_down(*keys)
        end = self.hold_at(start + frames)
        self.key_up(*keys)
        if run_after:
            self.run()
        return end

    def press_until(self, keys, prefix, test, what):
        """Holds keys until a state line starting with prefix passes test; returns its fields."""
        self.key_down(*keys)
        try:
            return self.wait_state(prefix, test, what, after=self.line_count())
        finally:
            self.x("xdotool", "keyup", "--window", self.window, *keys)

    def key(self, *keys):
        """Taps keys with nothing to judge the press by: for programs that report no keys."""
        self.x("xdotool", "key", "--window", self.window, *keys)

    def click(self, x, y, button=1):
        """Clicks at a point of the window (window pixels)."""
        self.x("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", str(button))

    # -- looking ------------------------------------------------------------
    def x(self, *command, check_status=True):
        env = dict(os.environ, DISPLAY=self.display)
        result = subprocess.run(command, env=env, capture_output=True, text=True)
        if check_status and result.returncode != 0:
            raise Failure(f"{command[0]} failed: {result.stderr.strip()}")
        return result.stdout

    def wait_window(self, title=TITLE, timeout=DEADLINE):
        def viewable():
            ids = self.x("xdotool", "search", "--name", "^" + title + "$", check_status=False).split()
            for wid in ids:
                info = self.window_info(wid)
                if info.get("Map State") == "IsViewable":
                    self.window = wid
                    return info
            return None
        return self.wait_for(viewable, f"a window titled {title!r}", timeout)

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

    # -- files --------------------------------------------------------------
    def file(self, name):
        return os.path.join(self.folder, name)

    def read_file(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def wait_exit(self, timeout=DEADLINE):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    # -- tear-down ----------------------------------------------------------
    def close(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process and self.process.stdin:
            try:
                self.process.stdin.close()
            except BrokenPipeError:
                pass
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        if self.log:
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
