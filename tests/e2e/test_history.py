"""The picture as a history on a real desktop: a charge of a dipole dragged with the move tool
while its field line follows it, let go outside the window to be removed, and Ctrl+Z taking
the steps back one by one."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import running_program  # noqa: E402

GREEN = (0, 128, 0)
RED = (255, 0, 0)
BLUE = (0, 0, 255)
WHITE = (255, 255, 255)
SHOTS = os.environ.get("POLTRAX_E2E_SHOTS") or "/tmp"


def greens_near(shot, cx, cy, radius):
    return sum(shot.client(x, y) == GREEN
               for y in range(cy - radius, cy + radius + 1)
               for x in range(cx - radius, cx + radius + 1))


class History(unittest.TestCase):
    def test_drag_follows_and_undo_steps_back(self):
        with running_program("history-drag") as s:
            # +1 at canvas (300, 400) and -1 at (500, 400): client (250, 250) and (450, 250).
            s.click(250, 250)
            s.wait_client_pixel(250, 245, RED)
            s.menu("a", index=5)  # "-1 ładunek elementarny"
            s.click(450, 250)
            s.wait_client_pixel(450, 245, BLUE)
            s.menu("o", "s")  # "Linie sił pola"
            s.click(350, 200)
            s.wait_until(lambda: greens_near(s.screenshot(), 350, 200, 3) > 0, 10,
                         "no field line")
            before = s.screenshot()

            # The move tool takes the - charge and drags it 100 pixels down and 40 right.
            s.menu("a", "s")  # "Przesuń ładunek"
            s.press(450, 250)
            for k in range(1, 11):
                s.move(450 + 2 * k, 250 + 5 * k)
                time.sleep(0.03)
            s.wait_client_pixel(470, 296, BLUE)
            mid = s.screenshot()
            mid.save_png(os.path.join(SHOTS, "poltrax-e2e-history-mid-drag.png"))
            self.assertNotEqual(mid.client(450, 245), BLUE, "the charge stayed where it was")
            # The field line was drawn again with the charge at its new place: it now ends
            # beside it.
            self.assertGreater(greens_near(mid, 470, 300, 12), 3)
            for k in range(11, 21):
                s.move(450 + 2 * k, 250 + 5 * k)
                time.sleep(0.03)
            s.release(490, 350)
            s.wait_client_pixel(490, 346, BLUE)
            after = s.screenshot()
            after.save_png(os.path.join(SHOTS, "poltrax-e2e-history-after-drag.png"))
            self.assertGreater(greens_near(after, 490, 350, 12), 3)
            self.assertEqual(greens_near(after, 450, 250, 4), 0)

            # Ctrl+Z: the drag, then the field line, then the charge.
            s.key("ctrl+z")
            s.wait_client_pixel(450, 245, BLUE)
            self.assertEqual(s.screenshot().client(490, 346), WHITE)
            s.key("ctrl+z")
            s.wait_until(lambda: greens_near(s.screenshot(), 350, 200, 3) == 0, 10,
                         "the line stayed")
            s.key("ctrl+z")
            s.wait_until(lambda: s.screenshot().client(450, 245) != BLUE, 10,
                         "the charge stayed")
            # And Ctrl+Y brings them back.
            for _ in range(3):
                s.key("ctrl+y")
            s.wait_client_pixel(490, 346, BLUE)
            # Let go outside the window, off the canvas: the charge goes.
            s.press(490, 350)
            s.release(820, 350)  # canvas x 870, beyond the window and the canvas
            s.wait_until(lambda: s.screenshot().client(490, 346) != BLUE, 10,
                         "the charge was not removed")
            self.assertEqual(before.client(250, 245), RED)
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
