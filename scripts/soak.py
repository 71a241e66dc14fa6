#!/usr/bin/env python3
"""A soak of the real window: random use, for a given time, of everything a user can reach.

    scripts/soak.py SECONDS SEED     (scripts/soak.sh builds the program first)

The program runs under a private Xvfb with openbox, in a scratch folder that holds copies of
its pictures and a few charge files, good and bad. For SECONDS the soak clicks and drags with
both buttons over the view and the panel, clicks and drags the scroll bars, turns the wheel,
presses keys, resizes the window (down to 1 x 1 and up to 2000 x 2000), asks it to close, and
chooses menu items by mouse and by keyboard. The menu is found at run time: a mouse choice
clicks somewhere along the menu bar and somewhere in the list that opens; a keyboard choice
presses Alt, moves right and down a random number of times, and presses Return, so every item
there is, new ones too, is reached. Every box is answered (a close question always with "Nie");
every file dialog is cancelled, or given a file of the scratch folder by its full name.
Throughout, the window is pinged as the window manager pings it (_NET_WM_PING) and must answer
within the hang limit; its memory is sampled. At the end the close box and "Tak" end it.

It fails on a crash, a hang (a ping or a box left unanswered), a sanitizer report in the
program's output, or memory that keeps growing; it prints what it did and what it saw.
Environment: POLTRAX_PROGRAM (the program), POLTRAX_PICTURES (its pictures), POLTRAX_SOAK_HANG
(seconds a ping may take, default 10), POLTRAX_SOAK_KEEP (keep the scratch folder).
"""

import collections
import glob
import hashlib
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import HarnessError, Pinger, Session, parse_xwd  # noqa: E402

SCREEN = (2048, 2048)
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|"
                              r"SUMMARY: \w+Sanitizer")
MB = 1024.0


class Failure(Exception):
    """What ends the soak early: a crash, a hang, a box that will not go."""


class Stopped(Exception):
    """The soak was asked to stop (SIGINT, SIGTERM): it still cleans up and reports."""


# ---------------------------------------------------------------------------------------------
# The soak


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def growth_verdict(samples):
    """Whether a run's memory kept growing. After a warm-up the samples are cut into equal spans
    (six, or four for a short run) and the smallest of each is taken; minima, because a large
    window holds memory only while it is large. Memory taken once (the first 2000 x 2000 window,
    the first file dialog) is one step and then flat, and memory a large window took falls back
    when the window is small again; memory that keeps growing rises from span to span, by 3 MB
    in all, each step (all but one of six) a tenth of that at least, and never falls back."""
    if len(samples) < 12:
        return False, "too few samples to judge"
    values = [kb for _, kb in samples[len(samples) // 5:]]
    spans = 6 if len(values) >= 24 else 4
    size = len(values) // spans
    minima = [min(values[i * size:(i + 1) * size]) for i in range(spans)]
    steps = [b - a for a, b in zip(minima, minima[1:])]
    total = minima[-1] - minima[0]
    step_size = max(MB / 4, total / 10)
    rising = sum(step >= step_size for step in steps)
    falling = any(step <= -step_size for step in steps)
    keeps_growing = (total >= 3 * MB and not falling and
                     rising >= len(steps) - (1 if spans == 6 else 0))
    text = "lowest per span " + " -> ".join(f"{m / MB:.1f}" for m in minima) + " MB"
    return keeps_growing, text


def uses_address_checker(program):
    """Whether the program was built with AddressSanitizer, whose allocator keeps memory in ways
    of its own: then LeakSanitizer judges leaks at the end, and the memory is only reported."""
    try:
        with open(program, "rb") as f:
            return b"__asan_init" in f.read()
    except (OSError, TypeError):
        return False


class Soak:
    def __init__(self, seconds, seed):
        self.seconds = seconds
        self.seed = seed
        self.rng = random.Random(seed)
        self.hang_limit = float(os.environ.get("POLTRAX_SOAK_HANG", "10"))
        self.counts = collections.Counter()
        self.runs = []  # per program run: {"pid", "samples", "status", "ended"}
        self.failures = []
        self.sanitizer_lines = []
        self.logs = []
        self.ping_times = []
        self.saved = 0
        self.sizes_seen = []
        self.tool_errors = []
        self.work = tempfile.mkdtemp(prefix="poltrax-soak-")
        self.scratch = os.path.join(self.work, "scratch")
        self.home = os.path.join(self.work, "home")
        os.makedirs(self.scratch)
        os.makedirs(self.home, mode=0o700)
        self.prepare_scratch()
        env = {"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
               "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
               "XDG_DATA_HOME": os.path.join(self.home, ".local", "share")}
        supp = os.path.join(ROOT, "tests", "sanitizers", "lsan.supp")
        if os.path.exists(supp) and "LSAN_OPTIONS" not in os.environ:
            env["LSAN_OPTIONS"] = f"suppressions={supp}:print_suppressions=0"
        # Under the address checker, a small quarantine, so that the freed memory it holds back
        # does not pass for growth.
        asan = os.environ.get("ASAN_OPTIONS", "")
        if "quarantine_size_mb" not in asan:
            env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "quarantine_size_mb=16"
        self.session = Session(cwd=self.scratch, env=env, screen=SCREEN)
        self.checked_for_leaks = uses_address_checker(self.session.program)
        self.pinger = None
        self.last_ping = 0.0
        self.last_box_cause = None
        self.close_question = set()

    # -- setting up ----------------------------------------------------------------------------

    def prepare_scratch(self):
        pictures = os.environ.get("POLTRAX_PICTURES") or os.path.join(ROOT, "pictures")
        for gif in glob.glob(os.path.join(pictures, "g0*.gif")):
            shutil.copy(gif, self.scratch)
        # Charge files to load: sound ones, and ones a careless hand or another program made.
        samples = {
            "dwa.ped": "2\r\n300 400 2\r\n500 400 -1\r\n",
            "jeden.ped": "1\r\n400 400 -3\r\n",
            "pusty.ped": "",
            "smieci.ped": "\x00\xff garbage \n 12 x 7\n",
            "duzo.ped": "60\r\n" + "".join(f"{10 * k} {10 * k} 1\r\n" for k in range(60)),
            "skrajne.ped": "3\r\n99999 -99999 5\r\n-32768 32767 -5\r\n0 0 40000\r\n",
            "ujemne.ped": "-5\r\n1 2 3\r\n",
        }
        for name, text in samples.items():
            with open(os.path.join(self.scratch, name), "w", encoding="latin-1") as f:
                f.write(text)

    def start_program(self):
        s = self.session
        s._client_id = None
        s.main_id = None
        proc = s.start()
        s.wait_main_window(timeout=60)
        self.runs.append({"pid": proc.pid, "samples": [], "status": None, "ended": None})
        self.sample_memory(force=True)

    # -- looking -------------------------------------------------------------------------------

    def running(self):
        return self.session.running()

    def run_ended(self, how):
        """The program has ended: records its status; a crash fails the soak."""
        s = self.session
        status = s.proc.wait(timeout=10)
        run = self.runs[-1]
        run["status"], run["ended"] = status, how
        self.collect_log()
        if how != "quit" or status != 0:
            cause = (f"killed by signal {-status}" if status < 0 else f"exit status {status}")
            raise Failure(f"the program ended ({cause}) {how}")

    def collect_log(self):
        text = self.session.program_log()
        self.logs.append(text)
        for line in text.splitlines():
            if SANITIZER_REPORT.search(line):
                self.sanitizer_lines.append(line.strip())

    def check_alive(self, doing):
        if not self.running():
            self.run_ended(f"while {doing}")

    def sample_memory(self, force=False):
        now = time.monotonic()
        if not force and now - self.last_ping < 2.0:
            return
        self.last_ping = now
        if self.pinger is not None and self.session.main_id is not None:
            latency = self.pinger.ping(self.session.main_id, self.hang_limit)
            if latency is None:
                self.check_alive("being pinged")
                raise Failure(f"hang: the window did not answer a ping within "
                              f"{self.hang_limit:.0f} s")
            self.ping_times.append(latency)
            self.counts["pings answered"] += 1
        kb = rss_kb(self.session.proc.pid)
        if kb is not None:
            self.runs[-1]["samples"].append((now, kb))

    def is_popup(self, window):
        """Menus (and tooltips) bypass the window manager; boxes and dialogs do not."""
        out = self.session._x(["xwininfo", "-id", str(window)], check=False)
        return re.search(r"Override Redirect State:\s*yes", out) is not None

    def others(self):
        """The program's visible windows besides the main one, as (id, is a popup)."""
        if not self.running():
            return []
        return [(w, self.is_popup(w)) for w in self.session.program_windows()]

    def popups(self):
        return [w for w, popup in self.others() if popup]

    def dialogs(self):
        return [w for w, popup in self.others() if not popup]

    # -- answering -----------------------------------------------------------------------------

    def attend(self):
        """Answers whatever the program has opened, until only its window is left."""
        time.sleep(0.1)  # a menu or box may take a moment to show
        for _ in range(20):
            self.check_alive("answering its windows")
            popups = self.popups()
            if popups:
                self.key("Escape")
                self.counts["menus closed unchosen"] += 1
                time.sleep(0.1)
                continue
            dialogs = self.dialogs()
            if not dialogs:
                return
            self.answer(dialogs[-1])
        raise Failure("a box or dialog would not go away:\n" + self.describe_windows())

    def describe_windows(self):
        lines = []
        for w, popup in self.others():
            try:
                kind = "menu" if popup else "dialog"
                lines.append(f"  {kind} {self.session.window_geometry(w)}")
            except HarnessError:
                pass
        return "\n".join(lines)

    def answer(self, window):
        s = self.session
        try:
            _, _, width, height = s.window_geometry(window)
        except HarnessError:
            return  # gone meanwhile
        cause = self.last_box_cause
        if width >= 400 and height >= 280:
            self.answer_file_dialog(window)
        else:
            # A close question is answered "Nie" (Escape presses it): the one a close request
            # brings is learnt by its look, and the same box after a menu command gets "Nie"
            # too. Other boxes may get their default button, so "Tak" and "OK" are pressed too.
            looks = self.box_looks(window)
            if cause == "close" and looks is not None:
                self.close_question.add(looks)
            if looks is not None and looks in self.close_question and cause != "close":
                self.counts["close questions known by their look"] += 1
                cause = "close"
            press_default = {"close": 0.0, "menu": 0.25}.get(cause, 0.5)
            if self.rng.random() < press_default:
                key, answer = "Return", "default button"
            else:
                key, answer = "Escape", "escape button"
            self.activate(window)
            self.key(key)
            self.counts[f"boxes answered with the {answer}"] += 1
            if key == "Return":
                self.wait_gone(window)
                if self.wait_maybe_quit():
                    return
        self.wait_gone(window)

    def box_looks(self, window):
        """A box's size and pixels, as its own window shows them (a root capture may show a
        box black), or None when they cannot be had."""
        try:
            time.sleep(0.1)  # painted
            done = subprocess.run(["xwd", "-silent", "-id", str(window)],
                                  env=self.session._env(), stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, timeout=10)
            if done.returncode != 0:
                return None
            shot = parse_xwd(done.stdout)
        except (subprocess.TimeoutExpired, HarnessError, struct.error):
            return None
        return (shot.width, shot.height, hashlib.sha1(shot.data).hexdigest())

    def wait_gone(self, window, timeout=5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.running():
                return
            if window not in self.session.program_windows():
                return
            time.sleep(0.05)

    def wait_maybe_quit(self):
        """After "Tak" to a question that may have been the closing one: a program that ends well
        has done as asked; it is started again."""
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            if not self.running():
                self.run_ended("quit")
                self.counts["ended by the user's Tak"] += 1
                self.start_program()
                return True
            time.sleep(0.05)
        return False

    def answer_file_dialog(self, window):
        s = self.session
        self.activate(window)
        roll = self.rng.random()
        if roll < 0.55:
            s.key("Escape")
            self.counts["file dialogs cancelled"] += 1
            return
        existing = sorted(f for f in os.listdir(self.scratch) if not f.startswith("."))
        if roll < 0.8 and existing:
            name = self.rng.choice(existing)
        elif roll < 0.9:
            name = f"nowy-{self.saved}" + self.rng.choice([".ped", ".png", "", ".txt"])
            self.saved += 1
        else:
            name = os.path.join("brak", "plik.ped")  # a folder that is not there
        path = os.path.join(self.scratch, name)
        s.key("ctrl+a")
        s._x(["xdotool", "type", "--delay", "8", path])
        s.key("Return")
        self.counts["file dialogs given a file"] += 1

    # -- acting --------------------------------------------------------------------------------

    def key(self, *keys):
        self.session._x(["xdotool", "key", "--delay", "30"] + list(keys))

    def activate(self, window=None):
        """Gives a window the focus. Not waited for: with a menu or a box open the window
        manager may keep the focus where it is, and that is no fault of the program."""
        s = self.session
        s._x(["xdotool", "windowactivate", str(window or s.main_id)], check=False)
        time.sleep(0.05)

    def geometry(self):
        s = self.session
        cx, cy, cw, ch = s.client_rect()
        wx, wy, ww, wh = s.window_geometry()
        return (cx, cy, cw, ch), (wx, wy, ww, wh)

    def point(self, client, where):
        """A screen point in the client area: in the panel, the view or a scroll-bar strip."""
        cx, cy, cw, ch = client
        if where == "panel":
            x = self.rng.randrange(0, max(1, min(cw, 100)))
            y = self.rng.randrange(0, max(1, ch))
        elif where == "vertical bar":
            x = self.rng.randrange(max(0, cw - 18), max(1, cw))
            y = self.rng.randrange(0, max(1, ch))
        elif where == "horizontal bar":
            x = self.rng.randrange(min(cw - 1, 100) if cw > 1 else 0, max(1, cw))
            y = self.rng.randrange(max(0, ch - 18), max(1, ch))
        else:
            x = self.rng.randrange(min(cw - 1, 100) if cw > 1 else 0, max(1, cw))
            y = self.rng.randrange(0, max(1, ch))
        return self.on_screen(cx + x, cy + y)

    def xdo(self, *args):
        self.session._x(["xdotool"] + [str(a) for a in args])

    def on_screen(self, x, y):
        """A point of a window partly off the screen, brought onto it (where a hand can go)."""
        return max(0, min(SCREEN[0] - 1, x)), max(0, min(SCREEN[1] - 1, y))

    def act_click(self, client):
        where = self.rng.choice(["view", "view", "view", "panel"])
        button = self.rng.choice([1, 1, 3])
        x, y = self.point(client, where)
        self.xdo("mousemove", x, y, "click", button)
        self.last_box_cause = "click"
        self.counts[f"clicks ({'left' if button == 1 else 'right'} button)"] += 1

    def act_drag(self, client, where=None):
        where = where or self.rng.choice(["view", "view", "panel"])
        button = self.rng.choice([1, 3]) if where in ("view", "panel") else 1
        x0, y0 = self.point(client, where)
        x1, y1 = self.point(client, self.rng.choice([where, "view"]))
        self.xdo("mousemove", x0, y0, "mousedown", button)
        steps = self.rng.randrange(2, 8)
        for k in range(1, steps + 1):
            self.xdo("mousemove", x0 + (x1 - x0) * k // steps, y0 + (y1 - y0) * k // steps)
            time.sleep(0.01)
        self.xdo("mouseup", button)
        self.last_box_cause = "click"
        self.counts["drags" if where in ("view", "panel") else "scroll-bar drags"] += 1

    def act_scroll_bar(self, client):
        where = self.rng.choice(["vertical bar", "horizontal bar"])
        if self.rng.random() < 0.3:
            self.act_drag(client, where)
            return
        x, y = self.point(client, where)
        repeat = self.rng.choice([1, 1, 2, 5])
        self.xdo("mousemove", x, y, "click", "--repeat", repeat, "--delay", 40, 1)
        self.counts["scroll-bar clicks"] += 1

    def act_wheel(self, client):
        where = self.rng.choice(["view", "view", "panel", "vertical bar", "horizontal bar"])
        x, y = self.point(client, where)
        button = self.rng.choice([4, 5, 4, 5, 6, 7])
        self.xdo("mousemove", x, y, "click", "--repeat", self.rng.randrange(1, 6), "--delay",
                 30, button)
        self.last_box_cause = "click"
        self.counts["wheel turns"] += 1

    def act_menu_mouse(self, client, frame):
        wx, wy, ww, wh = frame
        bar_height = client[1] - wy
        if bar_height < 4 or ww < 20:
            return self.act_resize()
        # Mostly where the titles are, sometimes beyond them.
        reach = 150 if self.rng.random() < 0.85 else 300
        x = wx + self.rng.randrange(1, max(2, min(ww - 1, reach)))
        y = wy + self.rng.randrange(1, bar_height - 1)
        self.xdo("mousemove", *self.on_screen(x, y), "click", 1)
        popup = None
        deadline = time.monotonic() + 1.0
        while popup is None and time.monotonic() < deadline:
            popups = self.popups()
            popup = popups[-1] if popups else None
            if popup is None:
                time.sleep(0.05)
        if popup is None:
            self.counts["menu-bar clicks between titles"] += 1
            return
        px, py, pw, ph = self.session.window_geometry(popup)
        self.xdo("mousemove", *self.on_screen(px + self.rng.randrange(4, max(5, pw - 4)),
                                              py + self.rng.randrange(2, max(3, ph - 2))))
        time.sleep(0.05)
        self.xdo("click", 1)
        self.last_box_cause = "menu"
        self.counts["menu choices by mouse"] += 1

    def act_menu_keyboard(self, client, frame):
        self.activate()
        rights = self.rng.randrange(0, 5)
        downs = self.rng.randrange(0, 14)
        self.key("alt")
        time.sleep(0.1)
        self.key(*(["Right"] * rights + ["Down"] + ["Down"] * downs + ["Return"]))
        self.last_box_cause = "menu"
        self.counts["menu choices by keyboard"] += 1

    def act_key(self, client, frame):
        self.activate()
        key = self.rng.choice(["Left", "Right", "Up", "Down", "Prior", "Next", "Home", "End",
                               "space", "Return", "Escape", "Tab", "a", "q", "Delete",
                               "shift+Insert", "ctrl+c", "ctrl+v", "F1", "F10"])
        self.key(key)
        self.last_box_cause = "menu"  # an access key may choose a command
        self.counts["keys pressed"] += 1

    def act_resize(self, *_):
        roll = self.rng.random()
        if roll < 0.1:
            size = (1, 1)
        elif roll < 0.18:
            size = (2000, 2000)
        elif roll < 0.28:
            size = self.rng.choice([(1, 600), (900, 1), (2, 2), (120, 60), (1999, 40)])
        elif roll < 0.45:
            size = (640, 480)
        else:
            size = (self.rng.randrange(100, 1400), self.rng.randrange(80, 1100))
        self.session.resize(*size)
        self.sizes_seen.append(size)
        self.counts["resizes"] += 1
        # A large window may have gone partly off the screen; it is moved back now and then.
        if self.rng.random() < 0.3:
            self.xdo("windowmove", self.session.main_id, self.rng.randrange(0, 400),
                     self.rng.randrange(0, 300))
            self.counts["window moves"] += 1
        time.sleep(0.15)

    def act_close(self, *_):
        s = self.session
        if self.rng.random() < 0.7:
            s.close_window()
        else:
            self.activate()
            self.key("alt+F4")
        self.last_box_cause = "close"
        self.counts["close requests answered Nie"] += 1
        # The question comes; attend() answers it with "Nie".
        deadline = time.monotonic() + 5
        while not self.dialogs() and time.monotonic() < deadline:
            self.check_alive("asking it to close")
            time.sleep(0.05)

    def act_pause(self, *_):
        time.sleep(self.rng.uniform(0.1, 1.0))
        self.counts["pauses"] += 1

    def small(self, client):
        return client[2] < 120 or client[3] < 40

    def step(self):
        client, frame = self.geometry()
        if self.small(client) and self.rng.random() < 0.6:
            self.act_resize()
            return
        actions = [(self.act_click, 24), (self.act_drag, 12), (self.act_scroll_bar, 10),
                   (self.act_wheel, 8), (self.act_menu_mouse, 12), (self.act_menu_keyboard, 12),
                   (self.act_key, 4), (self.act_resize, 6), (self.act_close, 2),
                   (self.act_pause, 3)]
        act = self.rng.choices([a for a, _ in actions], [w for _, w in actions])[0]
        if act in (self.act_menu_mouse, self.act_menu_keyboard, self.act_key):
            act(client, frame)
        elif act in (self.act_resize, self.act_close, self.act_pause):
            act()
        else:
            act(client)
        self.counts["actions"] += 1

    # -- the whole run -------------------------------------------------------------------------

    def run(self):
        s = self.session
        started = time.monotonic()
        try:
            s.start_display()
            self.pinger = Pinger(s.display)
            self.start_program()
            # A close request first, so the close question is known by its look from the start.
            self.act_close()
            self.attend()
            deadline = started + self.seconds
            failing = 0
            while time.monotonic() < deadline:
                self.last_box_cause = None
                try:
                    self.step()
                    time.sleep(self.rng.uniform(0.02, 0.15))
                    self.attend()
                    failing = 0
                except HarnessError as e:
                    # A tool could not reach the window (resized away, say): fine if the window
                    # is still there and it does not go on.
                    self.check_alive("being used")
                    self.counts["desktop tool errors"] += 1
                    if len(self.tool_errors) < 5:
                        self.tool_errors.append(str(e).splitlines()[0][:160])
                    failing += 1
                    if failing >= 20:
                        raise Failure(f"the desktop tools keep failing: {e}")
                self.sample_memory()
                self.progress(started)
            self.finish()
        except Failure as e:
            self.failures.append(str(e))
            self.post_mortem()
        except Stopped as e:
            self.failures.append(str(e))
        except HarnessError as e:
            self.failures.append(f"the soak could not go on: {e}")
            self.post_mortem()
        finally:
            self.elapsed = time.monotonic() - started
            if self.pinger is not None:
                self.pinger.close()
            s.stop()
        return self.report()

    def progress(self, started):
        """A line on standard error every five minutes, for a long run watched from afar."""
        now = time.monotonic()
        if now - getattr(self, "last_progress", started) < 300:
            return
        self.last_progress = now
        samples = self.runs[-1]["samples"] if self.runs else []
        memory = f", memory {samples[-1][1] / MB:.1f} MB" if samples else ""
        print(f"soak: {now - started:.0f} s, {self.counts['actions']} actions, "
              f"{len(self.runs)} run(s){memory}", file=sys.stderr, flush=True)

    def finish(self):
        """The close box and "Tak": the program must end with status 0."""
        s = self.session
        self.attend()
        s.resize(640, 480)
        time.sleep(0.3)
        self.sample_memory(force=True)
        s.close_window()
        box = s.wait_window("^Poltrax$", timeout=self.hang_limit + 10)
        self.activate(box)
        self.key("Return")
        try:
            s.wait_exit(timeout=30)
        except HarnessError:
            raise Failure("hang: the program did not end after the close box and Tak")
        self.run_ended("quit")
        self.counts["ended by the close box and Tak"] += 1

    def post_mortem(self):
        s = self.session
        if s.proc is not None and s.running():
            gdb = shutil.which("gdb")
            if gdb:
                try:
                    out = subprocess.run(
                        [gdb, "-batch", "-p", str(s.proc.pid), "-ex", "thread apply all bt 30"],
                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
                    print("stacks of the program:\n" + out.stdout.decode(errors="replace")[-6000:],
                          file=sys.stderr)
                except subprocess.TimeoutExpired:
                    pass
            shot = s.save_failure_shot(f"soak-{self.seed}")
            if shot:
                print("screen:", shot, file=sys.stderr)
            s.proc.send_signal(signal.SIGKILL)
            s.proc.wait(timeout=10)
            self.collect_log()
        elif s.proc is not None and (not self.runs or self.runs[-1]["status"] is None):
            self.collect_log()
        tail = "\n".join(self.logs[-1].splitlines()[-40:]) if self.logs else ""
        if tail:
            print("the program's last output:\n" + tail, file=sys.stderr)

    def report(self):
        memory_fail = []
        lines = [f"soak: {self.elapsed:.0f} s of {self.seconds} s, seed {self.seed}, "
                 f"program {self.session.program}"]
        acts = {k: v for k, v in self.counts.items()}
        total = acts.pop("actions", 0)
        lines.append(f"actions: {total}")
        for k in sorted(acts):
            lines.append(f"  {k}: {acts[k]}")
        if self.sizes_seen:
            smallest = min(self.sizes_seen, key=lambda s: s[0] * s[1])
            largest = max(self.sizes_seen, key=lambda s: s[0] * s[1])
            lines.append(f"  sizes asked: {smallest[0]} x {smallest[1]} .. "
                         f"{largest[0]} x {largest[1]}")
        for e in self.tool_errors:
            lines.append(f"  desktop tool error: {e}")
        if self.ping_times:
            lines.append(f"pings: {len(self.ping_times)} answered, slowest "
                         f"{max(self.ping_times) * 1000:.0f} ms")
        for k, run in enumerate(self.runs, 1):
            samples = run["samples"]
            if samples:
                first, last = samples[0][1], samples[-1][1]
                peak = max(kb for _, kb in samples)
                grows, how = growth_verdict(samples)
                lines.append(f"run {k} (pid {run['pid']}): memory at start {first / MB:.1f} MB, "
                             f"at end {last / MB:.1f} MB, peak {peak / MB:.1f} MB; {how}; "
                             f"ended {run['ended'] or 'not'} with status {run['status']}")
                if grows and not self.checked_for_leaks:
                    memory_fail.append(f"run {k}: memory keeps growing ({how})")
        if self.checked_for_leaks:
            lines.append("memory: judged by LeakSanitizer at each end (an address-checked build)")
        crashes = [f for f in self.failures if "ended" in f]
        hangs = [f for f in self.failures if f.startswith("hang")]
        lines.append(f"crashes: {len(crashes)}, hangs: {len(hangs)}, sanitizer reports: "
                     f"{len(self.sanitizer_lines)}")
        problems = self.failures + memory_fail + [
            f"sanitizer: {line}" for line in self.sanitizer_lines[:10]]
        for p in problems:
            lines.append("FAILED: " + p)
        lines.append("result: " + ("FAIL" if problems else "PASS"))
        print("\n".join(lines))
        if os.environ.get("POLTRAX_SOAK_KEEP"):
            print("scratch folder kept:", self.work)
        else:
            shutil.rmtree(self.work, ignore_errors=True)
        return 1 if problems else 0


def main(argv):
    if len(argv) not in (2, 3) or not argv[1].isdigit() or (len(argv) == 3 and
                                                              not argv[2].isdigit()):
        print("usage: soak.py SECONDS [SEED]", file=sys.stderr)
        return 2
    seconds = int(argv[1])
    seed = int(argv[2]) if len(argv) == 3 else random.SystemRandom().randrange(1, 10 ** 6)
    def stop(signum, _frame):
        raise Stopped(f"stopped by signal {signum} before its time")
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    return Soak(seconds, seed).run()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
