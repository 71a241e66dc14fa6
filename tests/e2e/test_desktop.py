"""The window among the desktop's ways: the wheel, maximising and restoring, the question box's
access letters, and where the program finds its pictures (and says so when it does not)."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import MAIN_TITLE, QUESTION, Session, running_program  # noqa: E402

LIGHT_GREY = (192, 192, 192)
MID_GREY = (128, 128, 128)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
DARK_GREY = (64, 64, 64)  # where the view lies beyond the canvas
BAR = 14  # the scroll bars' thickness in the desktop's style


def wheel(s, cx, cy, button, shift=False):
    """One notch of the wheel over a client point: button 5 toward the user, 4 away."""
    s.move(cx, cy)
    keys = ["keydown", "shift"] if shift else []
    ends = ["keyup", "shift"] if shift else []
    s._x(["xdotool"] + keys + ["click", str(button)] + ends)


def tool_picture(shot):
    return {shot.client(x, y) for y in range(340, 420) for x in range(10, 90)}


class Desktop(unittest.TestCase):
    def test_wheel_scrolls_as_the_arrows_do_and_restoring_keeps_view_and_bars_together(self):
        with running_program("desktop") as s:
            # The view starts at canvas (150, 150): the axes cross at client (350, 250).
            self.assertEqual(s.client_pixel(303, 250), MID_GREY)
            # A notch toward the user is the down arrow: the horizontal axis goes up 50.
            wheel(s, 350, 150, 5)
            s.wait_client_pixel(303, 200, MID_GREY)
            self.assertEqual(s.client_pixel(303, 250), WHITE)
            # Away from the user, back up; with Shift, sideways: the vertical axis moves left.
            wheel(s, 350, 150, 4)
            s.wait_client_pixel(303, 250, MID_GREY)
            self.assertEqual(s.client_pixel(350, 203), MID_GREY)
            wheel(s, 350, 150, 5, shift=True)
            s.wait_client_pixel(300, 203, MID_GREY)
            self.assertEqual(s.client_pixel(350, 203), WHITE)
            self.assertEqual(s.client_pixel(303, 250), MID_GREY, "the vertical offset stays")

            # Maximised, the view is wider and taller than the canvas; restored, it starts at
            # the canvas's top-left corner, where the bars are too, and one arrow click moves on
            # by 50 from there. Canvas (1, 0) is on its black edge, (1, 50) white between the
            # dots of a grid line.
            s._x(["wmctrl", "-r", MAIN_TITLE, "-b", "add,maximized_vert,maximized_horz"])
            s.wait_until(lambda: s.client_rect()[2] > 900, 10, "the window was not maximised")
            s._x(["wmctrl", "-r", MAIN_TITLE, "-b", "remove,maximized_vert,maximized_horz"])
            s.wait_until(lambda: s.client_rect()[2] < 700, 10, "the window was not restored")
            s.wait_client_pixel(101, 0, BLACK)
            shot = s.screenshot()
            self.assertEqual(shot.client(102, 2), WHITE, "inside the canvas's edge")
            self.assertEqual(shot.client(500, 10), MID_GREY, "the vertical axis at client x 500")
            _, _, cw, ch = s.client_rect()
            s.click(cw - BAR // 2, ch - BAR - 5)  # the vertical bar's down arrow
            s.wait_client_pixel(101, 0, WHITE)
            shot = s.screenshot()
            self.assertEqual(shot.client(100, 350), MID_GREY, "the axis at client row 350")
            self.assertEqual(shot.client(500, 10), MID_GREY, "the horizontal offset stays 0")

            # The question box's access letters: alt+n keeps the program, alt+t ends it.
            s.close_window()
            s.answer("alt+n", s.wait_window(QUESTION))
            s.wait_until(lambda: not s.find_windows(QUESTION), 10, "the box stayed open")
            self.assertTrue(s.running())
            s.close_window()
            s.answer("alt+t", s.wait_window(QUESTION))
            self.assertEqual(s.wait_exit(), 0)

    def test_maximising_and_restoring_keeps_the_whole_canvas_in_reach(self):
        """From a window larger than the canvas, and from one smaller, maximise and restore:
        the canvas is whole against the bars, or the view starts at its corner."""
        with running_program("layout") as s:
            for width, height, larger in ((1000, 900, True), (715, 660, False)):
                s.resize(width, height)
                s.wait_until(lambda: abs(s.window_geometry()[2] - width) < 3, 10,
                             "the window was not resized")
                s._x(["wmctrl", "-r", MAIN_TITLE, "-b", "add,maximized_vert,maximized_horz"])
                s.wait_until(lambda: s.client_rect()[2] > 1200, 10, "the window was not maximised")
                s._x(["wmctrl", "-r", MAIN_TITLE, "-b", "remove,maximized_vert,maximized_horz"])
                s.wait_until(lambda: s.client_rect()[2] < 1100, 10, "the window was not restored")
                _, _, cw, ch = s.client_rect()
                view_w, view_h = cw - BAR - 100, ch - BAR
                if larger:
                    # Canvas (0, 0) at client (100 + view_w - 800, view_h - 800): its black
                    # edge (between the grid's dots) runs all round, right against the bars,
                    # dark grey outside it.
                    left, top = 100 + view_w - 800, view_h - 800
                    s.wait_client_pixel(left, top + 12, BLACK)
                    shot = s.screenshot()
                    for x, y in ((left + 12, top), (left + 799, top + 12), (left + 12, top + 799),
                                 (left + 799, top + 799)):
                        self.assertEqual(shot.client(x, y), BLACK, (x, y))
                    self.assertEqual(shot.client(left - 1, top + 12), DARK_GREY)
                    self.assertEqual(shot.client(left + 12, top - 1), DARK_GREY)
                    self.assertEqual(shot.client(left + 400, top + 12), MID_GREY, "the axis")
                else:
                    # The view from canvas (0, 0), and the bars reach the rest: the down arrow
                    # moves the view by 50.
                    s.wait_client_pixel(101, 0, BLACK)
                    self.assertEqual(s.client_pixel(500, 10), MID_GREY, "the axis at x 500")
                    s.click(cw - BAR // 2, ch - BAR - 5)
                    s.wait_client_pixel(101, 0, WHITE)
                    self.assertEqual(s.client_pixel(100, 350), MID_GREY, "the axis at row 350")
                    s.click(cw - BAR // 2, 5)  # and back up
                    s.wait_client_pixel(101, 0, BLACK)

    def test_pictures_beside_the_built_program_and_one_line_when_there_are_none(self):
        program = os.environ.get("POLTRAX_PROGRAM")
        empty = tempfile.mkdtemp(prefix="poltrax-e2e-empty-")
        try:
            # Started from a folder without pictures, the built program finds its own.
            with Session(cwd=empty) as s:
                s.start()
                s.wait_main_window()
                self.assertGreater(len(tool_picture(s.screenshot())), 1, "no tool picture")
                self.assertNotIn("cannot read", s.program_log())
                self.assertEqual(s.quit(), 0)
            # A copy of the program with no pictures anywhere: the window works without them,
            # and its terminal is told once.
            alone = os.path.join(empty, "alone")
            os.mkdir(alone)
            shutil.copy(program, alone)
            with Session(program=os.path.join(alone, os.path.basename(program)), cwd=empty) as s:
                s.start()
                s.wait_main_window()
                self.assertEqual(tool_picture(s.screenshot()), {LIGHT_GREY})
                self.assertEqual(s.quit(), 0)
                said = [line for line in s.program_log().splitlines() if "poltrax:" in line]
                self.assertEqual(len(said), 1, s.program_log())
                self.assertTrue(said[0].startswith(
                    "poltrax: cannot read the panel pictures g001.gif to g014.gif (looked in "),
                    said[0])
        finally:
            shutil.rmtree(empty, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
