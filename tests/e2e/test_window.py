"""The main window on a real desktop: its size, its first picture, a scroll step and closing."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import HarnessError, Session  # noqa: E402

LIGHT_GREY = (192, 192, 192)
MID_GREY = (128, 128, 128)
WHITE = (255, 255, 255)


class MainWindow(unittest.TestCase):
    def test_window_scrolls_and_closes_after_the_question(self):
        with Session() as s:
            s.start()
            try:
                s.wait_main_window()
                _, _, width, height = s.outer_geometry()
                self.assertEqual((width, height), (640, 480), "outer size with the frame")

                _, _, cw, ch = s.client_rect()
                shot = s.screenshot()
                # Below the tool picture (which ends at client y 420) the panel is bare.
                self.assertEqual(shot.client(50, (420 + ch) // 2), LIGHT_GREY)
                # The view starts at canvas (150, 150): the axes cross at client (350, 250).
                self.assertEqual(shot.client(350, 250), MID_GREY)
                self.assertEqual(shot.client(303, 250), MID_GREY)  # horizontal axis
                self.assertEqual(shot.client(350, 203), MID_GREY)  # vertical axis
                self.assertEqual(shot.client(303, 200), WHITE)

                # The vertical bar's down arrow lies just above the horizontal bar.
                s.click(cw - 7, ch - 14 - 5)
                s.wait_client_pixel(303, 200, MID_GREY)
                self.assertEqual(s.client_pixel(303, 250), WHITE, "the axis left row 250")

                # Closing asks first; "Nie" (the escape button) keeps the program running.
                s.close_window()
                box = s.wait_window("^Poltrax$")
                s.answer("Escape", box)
                s.wait_until(lambda: not s.find_windows("^Poltrax$"), 10, "the box stayed open")
                self.assertTrue(s.running())
                self.assertEqual(s.client_pixel(303, 200), MID_GREY)

                s.close_window()
                box = s.wait_window("^Poltrax$")
                s.answer("Return", box)  # "Tak", the default button
                self.assertEqual(s.wait_exit(), 0)
            except (HarnessError, AssertionError):
                print("screen:", s.save_failure_shot("window"), file=sys.stderr)
                print(s.program_log(), file=sys.stderr)
                raise


if __name__ == "__main__":
    unittest.main()
