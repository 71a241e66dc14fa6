"""The enlarged view for a projector on a 1920 x 1080 screen: asked for 3x, the window starts at
the largest zoom whose first window fits (2x); every client pixel shows as 2 x 2 screen pixels,
a click lands on the client point it covers, and the choice is kept for the next start."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402

RED = (255, 0, 0)
MID_GREY = (128, 128, 128)


class Zoom(unittest.TestCase):
    def test_zoom_two_on_a_full_hd_screen(self):
        with Session(screen=(1920, 1080)) as s:
            settings = os.path.join(s.tmp, "config", "poltrax", "settings")
            os.makedirs(os.path.dirname(settings))
            with open(settings, "w") as f:
                f.write("zoom=3\n")
            s.start()
            try:
                s.wait_main_window()
                x0, y0, width, height = s.client_rect()
                # The client area at 1x is what the 640 x 480 window leaves inside itself.
                self.assertEqual(width % 2, 0)
                self.assertEqual(height % 2, 0)
                self.assertGreater(width, 1200)
                shot = s.screenshot()
                # The axes cross at client (350, 250), shown at screen pixels 700..701.
                for dx in (0, 1):
                    for dy in (0, 1):
                        self.assertEqual(shot.client(700 + dx, 500 + dy), MID_GREY)
                self.assertNotEqual(shot.client(702, 502), MID_GREY)
                # A click on the lower right screen pixel of client (350, 250) places the
                # charge there: its disc covers the crossing.
                s.click(701, 501)
                s.wait_client_pixel(700 + 2 * 5, 500, RED)
                # Back to 1x from the menu: the window shrinks to its first size.
                s.menu("w", "1")
                s.wait_until(lambda: s.client_rect()[2] == width // 2, 10,
                             "the window did not shrink")
                with open(settings) as f:
                    self.assertEqual(f.read(), "zoom=1\n")
            except AssertionError:
                print("screen:", s.save_failure_shot("zoom"), file=sys.stderr)
                print(s.program_log(), file=sys.stderr)
                raise


if __name__ == "__main__":
    unittest.main()
