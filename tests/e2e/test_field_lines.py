"""Field lines on a real desktop: a clicked line of a dipole runs from charge to charge, the
automatic picture looks like a dipole's field, and while a long automatic picture is made the
window stays alive: the busy picture and the progress show, the window manager's pings are
answered, and a click and a close request wait until the command is done."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import QUESTION, Pinger, running_program  # noqa: E402

GREEN = (0, 128, 0)
RED = (255, 0, 0)
WHITE = (255, 255, 255)
BAR = 14  # the scroll bars' thickness in the desktop's style
SHOTS = os.environ.get("POLTRAX_E2E_SHOTS") or "/tmp"

# The progress readout: four seven-segment cells of 10 pixels from client x 12, the sign first;
# where the middle of each bar lies in a cell (left-upper, left-lower, right-upper, right-lower,
# top, middle, bottom), and which bars each digit lights.
PROGRESS_CELLS = (22, 32, 42)
BAR_POINTS = ((2, 310), (2, 315), (6, 310), (6, 315), (4, 307), (4, 312), (4, 317))
DIGIT_BARS = {0b1011111: 0, 0b0001100: 1, 0b1110110: 2, 0b1111100: 3, 0b0101101: 4,
              0b1111001: 5, 0b1111011: 6, 0b0011100: 7, 0b1111111: 8, 0b1111101: 9}


def progress(shot):
    """The whole number on the progress readout, or None when it shows something else."""
    value, any_digit = 0, False
    for left in PROGRESS_CELLS:
        bars = sum(1 << b for b, (dx, y) in enumerate(BAR_POINTS)
                   if shot.client(left + dx, y) == WHITE)
        if bars == 0 and not any_digit:
            continue
        if bars not in DIGIT_BARS:
            return None
        value, any_digit = value * 10 + DIGIT_BARS[bars], True
    return value if any_digit else None


def picture_place(shot):
    return [shot.client(x, y) for y in range(340, 420) for x in range(10, 90)]


def visible_name(s):
    return s._x(["xprop", "-id", str(s.main_id), "_NET_WM_VISIBLE_NAME", "WM_NAME"], check=False)


def greens_near(shot, cx, cy, radius):
    return sum(shot.client(x, y) == GREEN
               for y in range(cy - radius, cy + radius + 1)
               for x in range(cx - radius, cx + radius + 1))


class FieldLines(unittest.TestCase):
    def test_dipole_line_and_picture(self):
        with running_program("field-lines-dipole") as s:
            # +1 at canvas (300, 400) and -1 at (500, 400): client (250, 250) and (450, 250).
            s.click(250, 250)
            s.wait_client_pixel(250, 245, RED)
            s.menu("a", index=5)  # "-1 ładunek elementarny"
            s.click(450, 250)
            s.wait_client_pixel(450, 245, (0, 0, 255))
            s.menu("o", "s")  # "Linie sił pola"
            s.click(350, 200)  # canvas (400, 350), above the axis
            s.wait_until(lambda: greens_near(s.screenshot(), 350, 200, 3) > 0, 10,
                         "no line through the clicked point")
            shot = s.screenshot()
            shot.save_png(os.path.join(SHOTS, "poltrax-e2e-field-line.png"))
            # It arcs over the axis from one charge to the other and ends beside each.
            self.assertGreater(greens_near(shot, 250, 250, 12), 3)
            self.assertGreater(greens_near(shot, 450, 250, 12), 3)
            self.assertEqual(greens_near(shot, 350, 300, 40), 0, "below the axis")
            self.assertEqual(greens_near(shot, 150, 250, 40), 0, "left of the + charge")

            s.menu("o", "u")  # "Usuń linie"
            s.wait_until(lambda: greens_near(s.screenshot(), 350, 200, 3) == 0, 10,
                         "the line stayed")
            s.menu("o", "l")  # "Linie sił pola (automatycznie)"
            s.wait_until(lambda: greens_near(s.screenshot(), 350, 250, 100) > 200, 20,
                         "no automatic lines")
            time.sleep(1.0)
            shot = s.screenshot()
            shot.save_png(os.path.join(SHOTS, "poltrax-e2e-field-lines-dipole.png"))
            self.assertEqual(progress(shot), 0)
            # Nine lines leave each charge every 40 degrees from the +x direction: on every
            # side, the one straight to the left excepted, above and below the axis alike.
            for cx in (250, 450):
                for dx, dy, near in ((0, -25, 5), (0, 25, 5), (-25, 0, 10), (25, 0, 2)):
                    self.assertGreater(greens_near(shot, cx + dx, 250 + dy, near), 0,
                                       (cx, dx, dy))
            above = greens_near(shot, 350, 150, 45)
            below = greens_near(shot, 350, 350, 45)
            self.assertGreater(above, 30)
            self.assertLess(abs(above - below), above // 4 + 10)
            self.assertEqual(s.quit(), 0)

    def test_window_stays_alive_during_a_long_picture(self):
        # With the plain forms of the computations: the fast ones draw even this picture in
        # about a second, too short to watch.
        os.environ["POLTRAX_FIELD"] = "plain"
        self.addCleanup(os.environ.pop, "POLTRAX_FIELD", None)
        with running_program("field-lines-busy") as s:
            # A view larger than the canvas starts left of and above it, so that charges placed
            # over the panel lie far outside the canvas: most of their lines run on outside it
            # to the step limit, which takes seconds.
            _, _, _, height = s.window_geometry()
            s.resize(1270, 960)
            s.wait_until(lambda: s.client_rect()[2] == 1270, 10, "the window kept its width")
            _, _, cw, ch = s.client_rect()
            s.menu("a", index=0)  # "+5 ładunków elementarnych"
            for i in range(50):
                s.click(5 + 20 * (i // 10), 20 + (ch - 40) * (i % 10) // 9)
            tool_picture = picture_place(s.screenshot())

            s.menu("o", "l")  # "Linie sił pola (automatycznie)"
            started = time.monotonic()
            mid = None
            while mid is None and time.monotonic() - started < 20:
                shot = s.screenshot()
                value = progress(shot)
                if value is not None and 1 <= value <= 99 and picture_place(shot) != tool_picture:
                    mid = shot
            self.assertIsNotNone(mid, "no progress between 1 and 99 with the busy picture")
            # At once, while the command runs: a click (the 51st charge) and a close request.
            s.click(700, 400)
            s.close_window()
            mid.save_png(os.path.join(SHOTS, "poltrax-e2e-field-lines-busy.png"))
            seen = [progress(mid)]
            # The busy picture is a picture of its own, not the bare panel.
            self.assertGreater(len(set(picture_place(mid))), 4)

            # The window manager's ping is answered at once, in the middle of the command.
            pinger = Pinger(s.display)
            try:
                delay = pinger.ping(s.main_id, 10)
            finally:
                pinger.close()
            self.assertIsNotNone(delay, "the ping was never answered")
            after_ping = progress(s.screenshot())
            self.assertIn(after_ping, range(1, 100), "the ping was answered only after the end")
            seen.append(after_ping)

            # Until the command ends: no box, the progress counting, never "not responding".
            while True:
                self.assertFalse(s.find_windows(QUESTION), "a box during the command")
                self.assertNotIn("Not Responding", visible_name(s))
                value = progress(s.screenshot())
                if value == 0:
                    break
                seen.append(value)
            print(f"busy for {time.monotonic() - started:.1f} s; ping answered after "
                  f"{delay:.3f} s; progress seen {seen}", file=sys.stderr)
            self.assertGreaterEqual(len(set(seen)), 2, "the progress did not count on the screen")

            # After the command: first the click, refused as the 51st charge, then the question.
            warning = s.wait_window("^Ostrzeżenie$")
            self.assertEqual(picture_place(s.screenshot()), tool_picture)
            s.answer("Return", warning)
            box = s.wait_window(QUESTION)
            s.answer("Escape", box)
            s.wait_until(lambda: not s.find_windows(QUESTION), 10, "the box stayed open")
            self.assertTrue(s.running())
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
