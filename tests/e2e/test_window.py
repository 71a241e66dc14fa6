"""The main window on a real desktop: its size, its first picture, a scroll step and closing."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import QUESTION, running_program  # noqa: E402

LIGHT_GREY = (192, 192, 192)
MID_GREY = (128, 128, 128)
WHITE = (255, 255, 255)
BAR = 14  # the scroll bars' thickness in the desktop's style


class MainWindow(unittest.TestCase):
    def test_window_scrolls_and_closes_after_the_question(self):
        with running_program("window") as s:
            _, _, width, height = s.outer_geometry()
            _, cy, cw, ch = s.client_rect()
            # The window grows by the status line below the client area: without it, the
            # outer size is the one the program asks for.
            _, wy, _, wh = s.window_geometry()
            status = wy + wh - (cy + ch)
            self.assertGreater(status, 10, "the status line below the client area")
            self.assertEqual((width, height - status), (640, 480), "outer size with the frame")

            shot = s.screenshot()
            # Below the tool picture (which ends at client y 420) the panel is bare.
            self.assertEqual(shot.client(50, (420 + ch) // 2), LIGHT_GREY)
            # The view starts at canvas (150, 150): the axes cross at client (350, 250).
            self.assertEqual(shot.client(350, 250), MID_GREY)
            self.assertEqual(shot.client(303, 250), MID_GREY)  # horizontal axis
            self.assertEqual(shot.client(350, 203), MID_GREY)  # vertical axis
            self.assertEqual(shot.client(303, 200), WHITE)

            # The vertical bar's down arrow lies just above the horizontal bar.
            s.click(cw - BAR // 2, ch - BAR - 5)
            s.wait_client_pixel(303, 200, MID_GREY)
            self.assertEqual(s.client_pixel(303, 250), WHITE, "the axis left row 250")

            # Closing asks first; "Nie" (the escape button) keeps the program running.
            s.close_window()
            s.answer("Escape", s.wait_window(QUESTION))
            s.wait_until(lambda: not s.find_windows(QUESTION), 10, "the box stayed open")
            self.assertTrue(s.running())
            self.assertEqual(s.client_pixel(303, 200), MID_GREY)

            # Widening the client area to 900 leaves a view of 900 - t - 100 pixels, which
            # lowers the horizontal offset from 150 to 800 - that view: the vertical axis
            # (canvas x 400) moves from client x 350 to 400 + 100 - that offset, and the
            # whole window is painted anew, the old place of the vertical bar included.
            _, _, _, height = s.window_geometry()
            s.resize(900, height)
            s.wait_until(lambda: s.client_rect()[2] == 900, 10, "the window kept its width")
            axis = 400 + 100 - (800 - (900 - BAR - 100))
            s.wait_client_pixel(axis, 30, MID_GREY)
            shot = s.screenshot()
            self.assertEqual(shot.client(350, 30), WHITE, "the axis left client x 350")
            # Under the old bar now: the grid line at canvas x 550, dotted every 5 rows.
            old_bar = 550 + 100 - (800 - (900 - BAR - 100))
            self.assertGreaterEqual(old_bar, cw - BAR)
            self.assertEqual(shot.client(old_bar, 30), LIGHT_GREY, "the old bar's place")
            self.assertEqual(shot.client(old_bar, 31), WHITE, "between the grid's dots")
            self.assertEqual(shot.client(303, 200), MID_GREY, "the vertical offset stays")

            self.assertEqual(s.quit(), 0)  # "Tak", the default button


if __name__ == "__main__":
    unittest.main()
