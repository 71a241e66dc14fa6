"""Drives the real Poltrax program under a private virtual X display (Xvfb + openbox).

Standard library only. Every wait is bounded; everything started is stopped on exit.

    from harness import Session, Shot, running_program

    with running_program("name") as s:   # a Session, the program started, its window settled;
        ...                              # on a failure, a screen shot and the program's log

    with Session() as s:                 # program and pictures folder from the environment
        s.start()                        # POLTRAX_PROGRAM, POLTRAX_PICTURES (set by CTest)
        s.wait_main_window()             # "Poltrax ver.1.0" mapped and painted
        x, y, w, h = s.outer_geometry()  # the whole window with its frame, screen pixels
        cx, cy, cw, ch = s.client_rect() # the client area (under the menu bar), screen pixels
        s.click(350, 250)                # client coordinates; button=3 for the right one
        s.move(400, 300); s.press(400, 300, button=3); s.release(400, 300, button=3)
        shot = s.screenshot()            # Shot of the whole screen
        s.screenshot(window=s.program_windows()[-1])  # an open menu popup (black in root shots)
        shot.client(50, 460)             # (r, g, b) at a client point of that shot
        s.client_pixel(50, 460)          # the same, from a fresh screenshot
        w, h, hot_x, hot_y, pixels = s.cursor()  # the pointer's shape on the X server
        s.wait_client_pixel(350, 200, (128, 128, 128))  # polls until it shows, or fails
        s.menu("o", "e")                 # alt+o, then the item's access letter
        s.menu("a", index=2)             # alt+a, then the third item (separators skipped)
        s.resize(900, 480)               # the main window's own size, frame not counted
        s.close_window()                 # the close box, via wmctrl -c
        box = s.wait_window(QUESTION)    # a message box by its caption (regular expression)
        s.answer("Return", box)          # activate the box and press its default button
        status = s.wait_exit()           # the program's exit status
        status = s.quit()                # all three: close box, "Tak", the exit status
        s.wait_until(lambda: not s.find_windows(QUESTION), 10, "box still open")
        s.save_failure_shot("name")      # PNG in POLTRAX_E2E_SHOTS (the build folder), path

    shot.save_png(path) writes it as a PNG; shot.pixel(x, y) reads screen pixels.

Keys are xdotool key names ("Return", "Escape", "alt+p", "lstroke" for the Polish letter).
Failures raise HarnessError with what was seen.
"""

import contextlib
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

MAIN_TITLE = "Poltrax ver.1.0"
QUESTION = "^Poltrax$"  # the caption of the program's message boxes
CLIENT_NAME = "poltrax-client"
SCREEN = (1280, 1024)


class HarnessError(AssertionError):
    pass


# ---------------------------------------------------------------------------------------------
# Pictures


class Shot:
    """An RGB picture: width, height and rows of bytes r, g, b."""

    def __init__(self, width, height, data, origin=(0, 0)):
        self.width = width
        self.height = height
        self.data = data  # bytes, 3 per pixel, row after row
        self.origin = origin  # screen position of the client area's (0, 0), when known

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError(f"pixel ({x}, {y}) outside the {self.width} x {self.height} shot")
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def client(self, x, y):
        return self.pixel(self.origin[0] + x, self.origin[1] + y)

    def save_png(self, path):
        raw = bytearray()
        row = 3 * self.width
        for y in range(self.height):
            raw.append(0)
            raw += self.data[y * row:(y + 1) * row]

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))
        return path


def parse_xwd(blob):
    """A TrueColor ZPixmap dump of 24 or 32 bits a pixel, as xwd writes it for Xvfb."""
    fields = struct.unpack(">25I", blob[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask,
     _bits_rgb, _entries, ncolors) = fields[:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise HarnessError(f"xwd: format {pixmap_format}, {bits_per_pixel} bits not read")
    pos = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        s = 0
        while mask and not (mask >> s) & 1:
            s += 1
        return s

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    out = bytearray(3 * width * height)
    fast = (step == 4 and order == "little" and (red_mask, green_mask, blue_mask) ==
            (0xFF0000, 0xFF00, 0xFF))
    for y in range(height):
        line = blob[pos + y * bytes_per_line:pos + y * bytes_per_line + width * step]
        o = 3 * width * y
        if fast:
            out[o:o + 3 * width:3] = line[2::4]
            out[o + 1:o + 3 * width:3] = line[1::4]
            out[o + 2:o + 3 * width:3] = line[0::4]
            continue
        for x in range(width):
            v = int.from_bytes(line[x * step:(x + 1) * step], order)
            out[o + 3 * x] = (v & red_mask) >> rs
            out[o + 3 * x + 1] = (v & green_mask) >> gs
            out[o + 3 * x + 2] = (v & blue_mask) >> bs
    return Shot(width, height, bytes(out))


# Pinging the window as the window manager does


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class Pinger:
    """Sends _NET_WM_PING to a window and waits for the answer it sends to the root window."""

    CLIENT_MESSAGE = 33
    # Answers go to the root window with the structure-notify mask (Qt's) or the
    # substructure-notify mask (the desktop conventions'); either reaches a client selecting it.
    ROOT_MASK = (1 << 17) | (1 << 19)

    def __init__(self, display):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(_Event)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(display.encode())
        if not self.display:
            raise HarnessError(f"cannot open {display} to ping the window")
        self.root = x.XDefaultRootWindow(self.display)
        x.XSelectInput(self.display, self.root, self.ROOT_MASK)
        self.protocols = x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.ping_atom = x.XInternAtom(self.display, b"_NET_WM_PING", 0)
        self.stamp = 1000

    def ping(self, window, timeout):
        """Seconds until the window answered, or None when it did not within timeout."""
        self.stamp += 1
        event = _Event()
        event.xclient.type = self.CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.protocols
        event.xclient.format = 32
        event.xclient.l[0] = self.ping_atom
        event.xclient.l[1] = self.stamp
        event.xclient.l[2] = window
        start = time.monotonic()
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)
        seen = _Event()
        while time.monotonic() - start < timeout:
            while self.x.XPending(self.display):
                self.x.XNextEvent(self.display, ctypes.byref(seen))
                c = seen.xclient
                if (seen.type == self.CLIENT_MESSAGE and c.message_type == self.protocols and
                        c.l[0] == self.ping_atom and c.l[1] == self.stamp):
                    return time.monotonic() - start
            time.sleep(0.005)
        return None

    def close(self):
        self.x.XCloseDisplay(self.display)


class _CursorImage(ctypes.Structure):
    # XFixesCursorImage
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


# ---------------------------------------------------------------------------------------------
# The session


class Session:
    def __init__(self, program=None, cwd=None, args=(), env=None, screen=SCREEN):
        self.program = program or os.environ.get("POLTRAX_PROGRAM")
        here = os.path.dirname(os.path.abspath(__file__))
        self.cwd = (cwd or os.environ.get("POLTRAX_PICTURES") or
                    os.path.normpath(os.path.join(here, "..", "..", "pictures")))
        self.args = list(args)
        self.extra_env = dict(env or {})
        self.screen = screen
        self.tmp = None
        self.xvfb = None
        self.wm = None
        self.proc = None
        self.display = None
        self.main_id = None
        self._client_id = None
        self._started = []

    # -- lifetime ------------------------------------------------------------------------------

    def __enter__(self):
        self.start_display()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start_display(self):
        for tool in ("Xvfb", "openbox", "xdotool", "wmctrl", "xwd", "xwininfo", "xprop"):
            if shutil.which(tool) is None:
                raise HarnessError(f"{tool} is not installed")
        self.tmp = tempfile.mkdtemp(prefix="poltrax-e2e-")  # 0700: also the runtime folder
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{self.screen[0]}x{self.screen[1]}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 15
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or self.xvfb.poll() is not None:
                    raise HarnessError("Xvfb did not start")
                ready, _, _ = select.select([read_end], [], [], left)
                if ready:
                    piece = os.read(read_end, 16)
                    if not piece:
                        raise HarnessError("Xvfb closed its display pipe")
                    number += piece
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self._env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._poll(lambda: "window id" in self._x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                  check=False),
                   10, "openbox did not start")

    def start(self, program=None, args=None):
        """Starts the program in the pictures folder; returns its Popen."""
        program = program or self.program
        if not program:
            raise HarnessError("no program: set POLTRAX_PROGRAM")
        if self.display is None:
            self.start_display()
        self.log_path = os.path.join(self.tmp, "program.log")
        log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([program] + list(self.args if args is None else args),
                                     cwd=self.cwd, env=self._env(program=True), stdout=log,
                                     stderr=subprocess.STDOUT)
        log.close()
        return self.proc

    def stop(self):
        for proc in (self.proc, self.wm, self.xvfb):
            if proc is None or proc.poll() is not None:
                continue
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(timeout=5)
        if self.tmp and os.environ.get("POLTRAX_E2E_KEEP") is None:
            shutil.rmtree(self.tmp, ignore_errors=True)

    def _env(self, program=False):
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self.display
        env["XDG_RUNTIME_DIR"] = self.tmp
        if program:
            env["QT_QPA_PLATFORM"] = "xcb"
            # Settings of the session's own (the zoom), never the user's.
            env["XDG_CONFIG_HOME"] = os.path.join(self.tmp, "config")
            # The program's own texts, whatever the developer's language: a test of another
            # language says so in its env.
            for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
                env.pop(name, None)
            env["LANG"] = "C.UTF-8"
            env.update(self.extra_env)
            for name in [k for k, v in env.items() if v is None]:
                del env[name]
        return env

    # -- small helpers -------------------------------------------------------------------------

    def _x(self, argv, check=True, timeout=10):
        try:
            done = subprocess.run(argv, env=self._env(), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"timed out: {' '.join(argv)}")
        if check and done.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed: {done.stderr.decode(errors='replace')}")
        return done.stdout.decode(errors="replace")

    def _poll(self, predicate, timeout, what, interval=0.05):
        deadline = time.monotonic() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                raise HarnessError(what)
            time.sleep(interval)

    def wait_until(self, predicate, timeout=10, what="the condition did not come true"):
        """Polls predicate until it returns something true, which is returned."""
        return self._poll(predicate, timeout, what)

    def program_log(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode(errors="replace")
        except (OSError, AttributeError):
            return ""

    def _check_running(self):
        if self.proc is not None and self.proc.poll() is not None:
            raise HarnessError(f"the program ended with status {self.proc.returncode}:\n"
                               + self.program_log())

    # -- windows -------------------------------------------------------------------------------

    def find_windows(self, name_regex):
        out = self._x(["xdotool", "search", "--onlyvisible", "--name", name_regex], check=False)
        return [int(w) for w in out.split()]

    def program_windows(self):
        """Visible windows of the program other than the main one (menu popups, dialogs)."""
        out = self._x(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                      check=False)
        return [int(w) for w in out.split() if int(w) not in (self.main_id, self._client_id)]

    def wait_window(self, name_regex, timeout=20):
        """Waits until a visible window whose title matches is mapped; returns its id."""
        def found():
            self._check_running()
            ids = self.find_windows(name_regex)
            return ids[-1] if ids else None
        return self._poll(found, timeout, f"no window matching {name_regex!r}")

    def wait_main_window(self, timeout=30):
        self.main_id = self.wait_window("^" + re.escape(MAIN_TITLE) + "$", timeout)
        # Settled: the window manager has framed it, its size holds, and the program has
        # painted its client area (the panel's black outline in the client's top-left pixel;
        # the area shows white until the first paint).
        last = [None]

        def settled():
            self._check_running()
            geometry = (self.outer_geometry(), self.window_geometry(), self.client_rect())
            same = geometry == last[0]
            last[0] = geometry
            return same and self.client_pixel(0, 0) == (0, 0, 0)
        self._poll(settled, timeout, "the main window did not settle", interval=0.3)
        return self.main_id

    def window_geometry(self, window=None):
        """x, y, width, height of the window itself (inside its frame), screen pixels."""
        out = self._x(["xwininfo", "-id", str(window or self.main_id)])
        get = lambda key: int(re.search(key + r":\s*(-?\d+)", out).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"),
                get("Height"))

    def frame_extents(self, window=None):
        out = self._x(["xprop", "-id", str(window or self.main_id), "_NET_FRAME_EXTENTS"],
                      check=False)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)

    def outer_geometry(self, window=None):
        """x, y, width, height of the whole window with the manager's frame."""
        x, y, w, h = self.window_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, w + left + right, h + top + bottom)

    def client_window(self):
        """The X window of the client area: the program gives it a window of its own, named
        CLIENT_NAME, inside the main window (under the menu bar)."""
        if self._client_id is None:
            tree = self._x(["xwininfo", "-tree", "-id", str(self.main_id)])
            m = re.search(r"^\s*(0x[0-9a-fA-F]+) \"" + re.escape(CLIENT_NAME) + "\"", tree,
                          re.MULTILINE)
            if not m:
                raise HarnessError("the main window has no client window:\n" + tree)
            self._client_id = int(m.group(1), 16)
        return self._client_id

    def client_rect(self):
        """Screen x, y, width, height of the client area."""
        return self.window_geometry(self.client_window())

    def to_screen(self, cx, cy):
        x, y, _, _ = self.client_rect()
        return (x + cx, y + cy)

    # -- input ---------------------------------------------------------------------------------

    def move(self, cx, cy):
        self._check_running()
        sx, sy = self.to_screen(cx, cy)
        self._x(["xdotool", "mousemove", str(sx), str(sy)])

    def click(self, cx, cy, button=1):
        self.move(cx, cy)
        self._x(["xdotool", "click", str(button)])

    def press(self, cx, cy, button=1):
        self.move(cx, cy)
        self._x(["xdotool", "mousedown", str(button)])

    def release(self, cx, cy, button=1):
        self.move(cx, cy)
        self._x(["xdotool", "mouseup", str(button)])

    def activate(self, window=None):
        self._x(["xdotool", "windowactivate", "--sync", str(window or self.main_id)],
                check=False)

    def key(self, *keys, window=None):
        if window is not None:
            self.activate(window)
        self._x(["xdotool", "key", "--delay", "60"] + list(keys))

    def menu(self, title_letter, item_letter=None, index=None):
        """Opens a menu by its title's access letter, then chooses an item by its letter or
        by its place among the menu's items (0 the first, separators not counted)."""
        self.activate()
        self.key("alt+" + title_letter)
        time.sleep(0.3)
        if item_letter is not None:
            self.key(item_letter)
        elif index is not None:
            self.key(*(["Down"] * index + ["Return"]))
        else:
            raise HarnessError("menu: give item_letter or index")

    def answer(self, key="Return", window=None):
        """Presses a key in a dialog, after activating it."""
        self.key(key, window=window)

    def close_window(self):
        self._x(["wmctrl", "-c", MAIN_TITLE])

    def resize(self, width, height):
        self._x(["xdotool", "windowsize", str(self.main_id), str(width), str(height)])

    # -- screen --------------------------------------------------------------------------------

    def screenshot(self, window=None, with_origin=True):
        """The whole screen (or one window's own pixels, for open menu popups)."""
        argv = ["xwd", "-silent"] + (["-id", str(window)] if window else ["-root"])
        try:
            done = subprocess.run(argv, env=self._env(), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=20)
        except subprocess.TimeoutExpired:
            raise HarnessError("xwd timed out")
        if done.returncode != 0:
            raise HarnessError("xwd failed: " + done.stderr.decode(errors="replace"))
        shot = parse_xwd(done.stdout)
        if with_origin and window is None and self.main_id is not None:
            x, y, _, _ = self.client_rect()
            shot.origin = (x, y)
        return shot

    def cursor(self):
        """The pointer's shape as the X server shows it now: (width, height, hot x, hot y,
        pixels as bytes), read through the XFixes extension."""
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XFree.argtypes = [ctypes.c_void_p]
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.display.encode())
        if not display:
            raise HarnessError(f"cannot open {self.display} to read the cursor")
        try:
            image = xfixes.XFixesGetCursorImage(display)
            if not image:
                raise HarnessError("no cursor image")
            c = image.contents
            pixels = bytes(memoryview(
                (ctypes.c_ulong * (c.width * c.height)).from_address(
                    ctypes.addressof(c.pixels.contents))).cast("B"))
            shape = (c.width, c.height, c.xhot, c.yhot, pixels)
            x11.XFree(image)
            return shape
        finally:
            x11.XCloseDisplay(display)

    def client_pixel(self, cx, cy):
        return self.screenshot().client(cx, cy)

    def wait_client_pixel(self, cx, cy, colour, timeout=10):
        seen = [None]

        def shows():
            self._check_running()
            seen[0] = self.client_pixel(cx, cy)
            return seen[0] == tuple(colour)
        try:
            return self._poll(shows, timeout, "", interval=0.1)
        except HarnessError:
            raise HarnessError(f"client ({cx}, {cy}) shows {seen[0]}, not {tuple(colour)}")

    def save_failure_shot(self, name):
        folder = os.environ.get("POLTRAX_E2E_SHOTS") or tempfile.gettempdir()
        path = os.path.join(folder, f"poltrax-e2e-{name}.png")
        try:
            self.screenshot(with_origin=False).save_png(path)
        except HarnessError:
            return None
        return path

    # -- the end -------------------------------------------------------------------------------

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=15):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"the program did not end within {timeout} s")

    def quit(self):
        """Closes the main window, answers the question with its default button ("Tak") and
        returns the program's exit status."""
        self.close_window()
        self.answer("Return", self.wait_window(QUESTION))
        return self.wait_exit()


@contextlib.contextmanager
def running_program(name):
    """A Session with the program started and its main window settled. A failure inside saves
    the screen as poltrax-e2e-NAME.png and prints the program's log before it goes on."""
    with Session() as s:
        s.start()
        try:
            s.wait_main_window()
            yield s
        except AssertionError:  # failed checks, and every HarnessError
            print("screen:", s.save_failure_shot(name), file=sys.stderr)
            print(s.program_log(), file=sys.stderr)
            raise

