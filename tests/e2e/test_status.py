"""The status line, the reference cross and placing a charge at a typed point, on a real
desktop."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import running_program  # noqa: E402

RED = (255, 0, 0)
MID_GREY = (128, 128, 128)
ORANGE = (255, 140, 0)
PLACING = "Wstaw ładunek w punkcie"

# With the view from (150, 150), canvas (x, y) is at client (x - 50, y - 150).
def client(x, y):
    return x - 50, y - 150


class StatusLine(unittest.TestCase):
    def dark_pixels_below_the_client(self, s):
        _, cy, cw, ch = s.client_rect()
        _, wy, _, wh = s.window_geometry()
        shot = s.screenshot()
        top, bottom = ch + 3, wh - (cy - wy) - 3
        return sum(sum(shot.client(x, y)) < 200
                   for y in range(top, bottom) for x in range(5, min(cw, 400)))

    def test_dialog_places_a_charge_the_cross_comes_and_goes_and_the_line_reads(self):
        with running_program("status") as s:
            # Ładunek -> Wstaw ładunek w punkcie...: x 1.5, y -2 grid cells is canvas (475, 500).
            s.menu("a", "p")
            dialog = s.wait_window(PLACING)
            s.activate(dialog)
            s.key("ctrl+a")
            s._x(["xdotool", "type", "1.5"])
            s.key("Tab", "ctrl+a")
            s._x(["xdotool", "type", "--", "-2"])
            s.key("Tab", "ctrl+a")
            s._x(["xdotool", "type", "3"])
            s.key("Return")
            s.wait_until(lambda: not s.find_windows(PLACING), 10, "the dialog stayed open")
            s.wait_client_pixel(*client(475, 495), RED)

            # Shift+click sets the reference point: a cross over the axes' crossing.
            cx, cy = client(400, 400)
            s.move(cx, cy)
            s._x(["xdotool", "keydown", "shift", "click", "1", "keyup", "shift"])
            s.wait_client_pixel(cx, cy, ORANGE)
            # The pointer over the view: the status line has its figures.
            s.move(*client(450, 450))
            s.wait_until(lambda: self.dark_pixels_below_the_client(s) > 50, 10,
                         "no text in the status line")
            # Escape takes the cross away and shows the axes there again.
            s.key("Escape")
            s.wait_client_pixel(cx, cy, MID_GREY)
            # The pointer off the window: the line is empty.
            s._x(["xdotool", "mousemove", "1200", "1000"])
            s.wait_until(lambda: self.dark_pixels_below_the_client(s) == 0, 10,
                         "the status line kept its text")
            time.sleep(0.1)
            self.assertTrue(s.running())


if __name__ == "__main__":
    unittest.main()
