"""Level 1 won through the keys alone: the game starts from the menus as the
program itself starts it, the menus are clicked through to a one-player game
on easy, the rider rides into the first portal, and the level is played with
the arrow keys, the space bar and the cycle key only: nothing is placed,
parked or weakened. A watching driver reports what the game holds and runs
its frames in lock-step with the keys (see lockstep.py), on the fixed frame
step, so the run is the same on every machine. The level is won: the shield
is collected, the countdown runs out, the game is back in the hub with the
first portal closed, and save slot 0 holds the shield."""
import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import journey, check
from lockstep import Lockstep, cell_centre

STEP_MS = 33                     # the frame step (game seconds per frame x 1000)
DT = STEP_MS / 1000.0
GAME_SECONDS = 15 * 60           # the deadline in game time
SHOT_EVERY = 5.0                 # seconds of game time between screenshots
BATCH = 2                        # frames per decision

# Menu-space centres of the buttons clicked (the window is 640 x 480).
ANYWHERE = (20, 460)
PLAY = (320, 240)
ONE_PLAYER = (245, 190)
ON_TO_DIFFICULTY = (352, 350)
EASY = (320, 360)

MIN_X, MAX_X, MIN_Y, MAX_Y = -80.0, 80.0, -69.28, 69.28
HOSPITAL, PHARMACY, HOME = 1, 2, 3
SHIELD = 12  # the shield of boss type 0, the first portal's level

# The barriers of the first level entered on easy (map 0): two bent walls.
SETBACKS = []
for sign in (-1, 1):
    a = (sign * 36.842106, -13.333333)
    b = (sign * 33.157894, 0.0)
    c = (sign * 36.842106, 13.333333)
    SETBACKS += [(a, b), (b, c)]


def wrap(angle):
    return (angle + 180.0) % 360.0 - 180.0


def heading_of(dx, dy):
    """The heading whose forward axis (-sin h, cos h) points along (dx, dy)."""
    return math.degrees(math.atan2(-dx, dy))


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def segments_cross(p, q, a, b):
    return (cross(p, q, a) * cross(p, q, b) < 0) and (cross(a, b, p) * cross(a, b, q) < 0)


def around_setbacks(pos, goal):
    """A waypoint that keeps the straight ride clear of the barriers."""
    for side in (-1, 1):
        wall = [s for s in SETBACKS if s[0][0] * side > 0]
        if any(segments_cross(pos, goal, a, b) for a, b in wall):
            x = side * 35.0
            y = 19.0 if pos[1] + goal[1] >= 0 else -19.0
            return (x, y)
    return goal


class Rider:
    """Reads the rider's state out of a driver state."""

    def __init__(self, state):
        r = state["riders"][0]
        self.pos = (r["pos"][0], r["pos"][1])
        self.heading = r["heading"]
        self.vel = (r["vel"][0], r["vel"][1])
        self.speed = r["speed"]
        self.weapon = int(r["weapon"])
        self.ramp = int(r["ramp"])
        h = math.radians(self.heading)
        self.forward = (-math.sin(h), math.cos(h))


def steer(rider, goal, cruise=45.0, standoff=0.0, face=None):
    """Keys that take the rider toward goal and, within standoff of it, turn
    it to face the point face (default: the goal) and hold it still."""
    dx, dy = goal[0] - rider.pos[0], goal[1] - rider.pos[1]
    dist = math.hypot(dx, dy)
    keys = set()
    if dist > standoff + 1.0:
        want = min(cruise, 1.2 * (dist - standoff) + 4.0)
        vd = (dx / dist * want, dy / dist * want)
    else:
        vd = (0.0, 0.0)
    ex, ey = vd[0] - rider.vel[0], vd[1] - rider.vel[1]
    err = math.hypot(ex, ey)
    if err > 4.0 and (vd != (0.0, 0.0)):
        target_heading = heading_of(ex, ey)
    else:
        fx, fy = face if face else goal
        target_heading = heading_of(fx - rider.pos[0], fy - rider.pos[1])
    turn = wrap(target_heading - rider.heading)
    if turn > 4.0:
        keys.add("Left")
    elif turn < -4.0:
        keys.add("Right")
    if vd != (0.0, 0.0) and err > 4.0 and abs(turn) < 35.0:
        keys.add("Up")
    # The brake acts on the whole velocity: use it when most of the speed is
    # going the wrong way or too fast.
    along = (rider.vel[0] * vd[0] + rider.vel[1] * vd[1]) / max(1e-6, math.hypot(*vd)) \
        if vd != (0.0, 0.0) else 0.0
    if rider.speed > 6.0 and (vd == (0.0, 0.0) or along < 0.3 * rider.speed
                              or rider.speed > math.hypot(*vd) + 15.0):
        keys.discard("Up")
        keys.add("Down")
    return keys, abs(turn)


def shot_track(rider):
    """Velocity and life of the held weapon's shot."""
    f = rider.forward
    if rider.weapon == 1:  # missile: slow, without the rider's velocity
        return (15.0 * f[0], 15.0 * f[1]), 3.0
    life = 0.25 if rider.weapon == 4 else 1.0
    return (50.0 * f[0] + rider.vel[0], 50.0 * f[1] + rider.vel[1]), life


def passes_near(rider, point, point_vel, radius):
    """Whether the shot fired now passes within radius of a point moving at
    point_vel, within its life."""
    (vx, vy), life = shot_track(rider)
    start = (rider.pos[0] + rider.forward[0], rider.pos[1] + rider.forward[1])
    rx, ry = point[0] - start[0], point[1] - start[1]
    wx, wy = vx - point_vel[0], vy - point_vel[1]
    w2 = wx * wx + wy * wy
    if w2 < 1e-6:
        return False
    t = (rx * wx + ry * wy) / w2
    if t < 0.0 or t > 0.9 * life:
        return False
    return math.hypot(rx - t * wx, ry - t * wy) < radius


def bubble(state, kind):
    for b in state["bubbles"]:
        if int(b["bubble"]) == kind and b["active"] == 1:
            return b
    return None


def landed(b):
    return b is not None and b["drop"] <= 0.0


class Policy:
    def __init__(self):
        self.fire_cooldown = 0.0
        self.fired = False
        self.aims = 0
        self.triggers = 0
        self.plan = ""

    def decide(self, state):
        rider = Rider(state)
        health, ammo, attitude = state["meters"]
        boss = state["boss"]
        keys = set()
        self.fire_cooldown -= BATCH * DT

        if state["countdown"] > 0:
            self.plan = "countdown"
            return {"Down"} if rider.speed > 1 else set()

        living = [cell_centre(i) for i in state["cells"]]
        refill = None
        if boss["dead"] == 0:
            for kind, meter, low in ((HOSPITAL, health, 0.35), (PHARMACY, ammo, 0.15),
                                     (HOME, attitude, 0.35)):
                b = bubble(state, kind)
                if meter < low and landed(b):
                    refill = b
                    break
        if refill is not None:
            self.plan = f"refill {int(refill['bubble'])}"
            goal = (refill["pos"][0], refill["pos"][1])
            keys, _ = steer(rider, around_setbacks(rider.pos, goal), cruise=60.0)
            return keys

        if boss["dead"] == 0:
            # Ride at the boss and fire whenever a shot would pass through its reach.
            bpos = tuple(boss["pos"])
            to_target = (boss["target"][0] - bpos[0], boss["target"][1] - bpos[1])
            d = math.hypot(*to_target)
            speed = min(25.0, d)
            bvel = (to_target[0] / d * speed, to_target[1] / d * speed) if d > 1e-3 else (0, 0)
            lead = 0.3
            aim = (bpos[0] + bvel[0] * lead, bpos[1] + bvel[1] * lead)
            reach = 6.0 * boss["health"]
            radius = max(1.2, 1.7 * reach)
            self.plan = "boss"
            keys, turn = steer(rider, around_setbacks(rider.pos, aim), cruise=40.0,
                               standoff=14.0, face=aim)
            if self.fire_cooldown <= 0 and passes_near(rider, bpos, bvel, radius):
                keys.add("space")
                self.fire_cooldown = 0.25
                self.triggers += 1
            return keys

        if not living:
            self.plan = "shield"
            shield = bubble(state, SHIELD)
            goal = (shield["pos"][0], shield["pos"][1]) if shield else (MAX_X, MAX_Y)
            keys, _ = steer(rider, around_setbacks(rider.pos, goal), cruise=50.0)
            return keys

        # The boss is dead: shoot the living cells that are left, nearest first.
        def cost(c):
            dx, dy = c[0] - rider.pos[0], c[1] - rider.pos[1]
            turn = abs(wrap(heading_of(dx, dy) - rider.heading))
            return math.hypot(dx, dy) + 0.15 * turn
        cell = min(living, key=cost)
        self.plan = f"cell {cell[0]:.1f} {cell[1]:.1f}"
        keys, turn = steer(rider, around_setbacks(rider.pos, cell), cruise=35.0, standoff=10.0,
                           face=cell)
        if self.fire_cooldown <= 0 and any(passes_near(rider, c, (0, 0), 1.0) for c in living):
            keys.add("space")
            self.fire_cooldown = 0.2
            self.triggers += 1
        return keys


def looks_drawn(game, png, what):
    check(game.mean_brightness(png) > 0.03 and game.colour_count(png) > 100,
          f"the {what} screenshot looks blank")


with journey() as game:
    started = time.time()
    game.write_options()  # a 640 x 480 window: window pixels are menu units
    play = Lockstep(game, STEP_MS)
    play.start()
    game.wait_window()

    # 1. The menus, clicked as a player clicks them.
    state = play.run(60)
    check(state["mode"] == 0 and state["screen"] == 0, f"not on the splash: {state}")
    looks_drawn(game, game.screenshot("01_splash"), "splash")
    play.click(*ANYWHERE)
    play.run_until(lambda s: s["screen"] == 1, 900, "the title", batch=5)
    play.run(30)
    looks_drawn(game, game.screenshot("02_title"), "title")
    play.click(*ANYWHERE)
    for name, button, screen in (("03_main_menu", PLAY, 6), ("04_players", ONE_PLAYER, 7),
                                 ("05_customise", ON_TO_DIFFICULTY, 9)):
        play.run_until(lambda s: s["mode"] == 0 and s["screen"] in (4, 6, 7, 9), 900,
                       "the next screen", batch=5)
        play.run(45)  # the buttons grow into place
        looks_drawn(game, game.screenshot(name), name)
        play.click(*button)
        play.run_until(lambda s, screen=screen: s["screen"] == screen, 300, f"screen {screen}")
    play.run(45)
    looks_drawn(game, game.screenshot("06_difficulty"), "difficulty")
    play.click(*EASY)
    state = play.run_until(lambda s: s["mode"] == 1, 300, "the game start")
    check(state["difficulty"] == 0 and state["players"] == 1, f"not one player on easy: {state}")

    # 2. The fly-in, then the hub: ride into the first portal (its entrance is
    # at (0, 30)).
    state = play.run_until(lambda s: s["mode"] == 2, 900, "the hub", batch=10)
    looks_drawn(game, game.screenshot("07_hub"), "hub")
    frames = 0
    while state["selected"] < 0 and state["mode"] == 2:
        keys, _ = steer(Rider(state), (0.0, 30.0), cruise=20.0)
        play.set_keys(keys)
        state = play.run(BATCH)
        frames += BATCH
        check(frames < 30 / DT, f"the rider never reached the portal: {state}")
    check(state["selected"] == 0, f"not the first portal: {state}")
    play.set_keys(set())
    play.run(30)
    looks_drawn(game, game.screenshot("08_flight"), "flight")
    state = play.run_until(lambda s: s["mode"] == 3, 300, "the level start", batch=5)
    check(state["level"] == 0 and state["meters"] == [1.0, 1.0, 1.0],
          f"the level did not start with full meters: {state}")
    check(state["boss"]["dead"] == 0, f"the level has no boss: {state}")
    print("level start: living", state["living"], "boss at", state["boss"]["pos"],
          "setbacks", state["setbacks"], flush=True)

    # 3. The level, by the keys alone.
    policy = Policy()
    level_frames = 0
    next_shot = 0.0
    shot_number = 0
    low_health = 1.0
    boss_death = None
    countdown_seen = None
    log = open(os.path.join(game.out_dir, "play.txt"), "w")
    while state["mode"] == 3:
        seconds = level_frames * DT
        check(seconds < GAME_SECONDS, f"level not won in {GAME_SECONDS} s of game time: {state}")
        keys = policy.decide(state)
        play.set_keys(keys)
        if seconds >= next_shot:
            shot_number += 1
            game.screenshot(f"level_{shot_number:03d}")
            next_shot += SHOT_EVERY
            r = Rider(state)
            print(f"t {seconds:6.1f} plan {policy.plan:20s} pos {r.pos[0]:7.2f} {r.pos[1]:7.2f} "
                  f"speed {r.speed:5.1f} meters {state['meters']} living {state['living']} "
                  f"boss {state['boss']['health']:.2f} dead {state['boss']['dead']:.0f} "
                  f"weapon {r.weapon} triggers {policy.triggers}", file=log, flush=True)
        state = play.run(BATCH)
        level_frames += BATCH
        low_health = min(low_health, state["meters"][0])
        if boss_death is None and state["boss"]["dead"] == 1:
            boss_death = level_frames * DT
            game.screenshot("09_boss_dead")
        if state["countdown"] > 0 and countdown_seen is None:
            countdown_seen = level_frames * DT
            game.screenshot("10_shield_collected")
            check(state["shields"][0] == (11, 1) and state["completed"][0] == 1,
                  f"the shield was not awarded: {state}")
    play.set_keys(set())
    won_at = level_frames * DT
    check(countdown_seen is not None, f"the level ended without its countdown: {state}")
    check(state["mode"] == 2, f"not back in the hub: {state}")
    play.run(30)
    looks_drawn(game, game.screenshot("11_back_in_hub"), "hub after the level")
    check(state["completed"] == [1, 0, 0, 0, 0, 0, 0], f"the first portal is not closed: {state}")
    check(state["slot0"] == 1, f"save slot 0 holds no game: {state}")
    saved = game.read_file("savegames.txt").decode()
    check("sShields = 1000000 " in saved, f"save slot 0 does not show the shield:\n{saved}")
    print(f"won: boss dead at {boss_death:.1f} s, shield at {countdown_seen:.1f} s, "
          f"hub at {won_at:.1f} s of game time; lowest HEALTH {low_health:.2f}; "
          f"{policy.triggers} triggers; {time.time() - started:.0f} s of wall time")
    print(f"won: boss dead at {boss_death:.1f} s, shield at {countdown_seen:.1f} s, "
          f"hub at {won_at:.1f} s; {time.time() - started:.0f} s wall", file=log)
    # The same digest on every run shows the run is deterministic; extra
    # redraws (the window exposed again) put the last frame back and draw nothing.
    print(f"states digest {play.digest.hexdigest()} extra redraws {play.redraws}")
    print(f"states digest {play.digest.hexdigest()} extra redraws {play.redraws}", file=log)
    log.close()
