"""The picture on the screen leaves the program: copied to the desktop's clipboard, where another
program reads it as image/png, and saved through the real save dialog; both equal the canvas
that the command line writes for the same clicks."""

import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import HarnessError, Session  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.environ.get("POLTRAX_PICTURES") or os.path.join(HERE, "..", "..", "pictures")
RED = (255, 0, 0)
BLUE = (0, 0, 255)


def decode_png(blob):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA PNG without interlacing."""
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        raise HarnessError(f"not a PNG: {blob[:16]!r}")
    pos, idat, header = 8, b"", None
    while pos < len(blob):
        length, kind = struct.unpack(">I4s", blob[pos:pos + 8])
        body = blob[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise HarnessError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(step, stride):
                line[i] = (line[i] + line[i - step]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - step] if i >= step else 0
                b = previous[i]
                c = previous[i - step] if i >= step else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                near = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + near) & 0xFF
        elif kind != 0:
            raise HarnessError(f"PNG row {y} has filter {kind}")
        previous = line
        if step == 3:
            out += line
        else:
            out += bytes(b for i, b in enumerate(line) if i % 4 != 3)
    return width, height, bytes(out)


def differences(have, want):
    """None when the pictures are equal, else what differs."""
    if have[:2] != want[:2]:
        return f"size {have[0]} x {have[1]}, want {want[0]} x {want[1]}"
    width = want[0]
    wrong = [i // 3 for i in range(0, len(want[2]), 3) if have[2][i:i + 3] != want[2][i:i + 3]]
    if not wrong:
        return None
    x, y = wrong[0] % width, wrong[0] // width
    return f"{len(wrong)} pixels differ, first at ({x}, {y})"


class Picture(unittest.TestCase):
    def setUp(self):
        # The program runs in a folder of its own, so that the proposed "pole.png" lands there;
        # it finds its panel pictures in it.
        self.folder = tempfile.mkdtemp(prefix="poltrax-picture-")
        for picture in glob.glob(os.path.join(PICTURES, "g0*.gif")):
            shutil.copy(picture, self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def reference(self, program, actions):
        """The canvas the command line writes for the same actions."""
        path = os.path.join(self.folder, "reference.png")
        subprocess.run([program, "--render"] + actions + ["-o", path], check=True, timeout=60,
                       cwd=self.folder)
        with open(path, "rb") as f:
            picture = decode_png(f.read())
        os.remove(path)
        return picture

    def read_clipboard(self, s):
        """The clipboard's image/png as another program on the desktop reads it."""
        def read():
            done = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                                  env=s._env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=10)
            return done.stdout if done.returncode == 0 and done.stdout else None
        return s.wait_until(read, 10, "the clipboard holds no image/png")

    def test_copy_and_save_give_the_canvas(self):
        if shutil.which("xclip") is None:
            raise HarnessError("xclip is not installed")
        with Session(cwd=self.folder) as s:
            s.start()
            try:
                s.wait_main_window()
                self.play(s)
            except AssertionError:
                print("screen:", s.save_failure_shot("picture"), file=sys.stderr)
                print(s.program_log(), file=sys.stderr)
                raise

    def play(self, s):
        # The view starts at canvas (150, 150): client (x, y) is canvas (x + 50, y + 150).
        s.click(300, 200)                # +1 at canvas (350, 350)
        s.wait_client_pixel(300, 195, RED)
        s.menu("a", index=6)             # "-2 ładunki elementarne"
        s.click(420, 260)                # at canvas (470, 410)
        s.wait_client_pixel(420, 255, BLUE)
        s.menu("o", "e")                 # equipotential lines
        s.click(360, 200)                # through canvas (410, 350)
        s.wait_client_pixel(360, 200, BLUE)
        want = self.reference(s.program, ["--charge", "350,350,1", "--charge", "470,410,-2",
                                          "--equipotential", "410,350"])
        before = s.screenshot()

        # Alt+P, S: "Kopiuj rysunek do schowka".
        s.menu("p", "s")
        copied = decode_png(self.read_clipboard(s))
        self.assertIsNone(differences(copied, want), "the clipboard's picture")

        # Alt+P, R: "Zapisz rysunek...", the proposed name taken with Return.
        saved_path = os.path.join(self.folder, "pole.png")
        s.menu("p", "r")
        dialog = s.wait_until(lambda: s.program_windows(), 20, "no save dialog")[-1]
        s.answer("Return", dialog)
        s.wait_until(lambda: os.path.exists(saved_path), 10, "pole.png was not written")
        s.wait_until(lambda: not s.program_windows(), 10, "the dialog stayed open")
        with open(saved_path, "rb") as f:
            saved = decode_png(f.read())
        self.assertIsNone(differences(saved, want), "the saved picture")
        leftovers = sorted(n for n in os.listdir(self.folder) if not n.endswith(".gif"))
        self.assertEqual(leftovers, ["pole.png"])

        # Neither changed the window: the view shows what it showed before.
        after = s.screenshot()
        for x, y in ((300, 195), (420, 255), (360, 200), (350, 250), (50, 380)):
            self.assertEqual(after.client(x, y), before.client(x, y), (x, y))
        self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
