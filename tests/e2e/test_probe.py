"""The test-charge arrow following the real pointer near a charge, and the right-button probe,
which goes on while the button is let go outside the window."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import running_program  # noqa: E402

RED = (255, 0, 0)

# A +1 charge at canvas (312, 288), seen at client (262, 138) with the view from (150, 150);
# the pointer 40 pixels right of it.
CHARGE = (262, 138)
POINTER = (302, 138)
# The V readout's digit row in the panel.
V_ROW = (10, 115, 90, 135)


def region(shot, box):
    left, top, right, bottom = box
    return tuple(shot.client(x, y) for y in range(top, bottom) for x in range(left, right))


def red_in_column(shot, x, y0, y1):
    return any(shot.client(x, y) == RED for y in range(y0, y1))


class Probe(unittest.TestCase):
    def test_arrow_away_from_a_positive_charge_and_a_probe_held_outside(self):
        with running_program("probe") as s:
            s.click(*CHARGE)
            s.wait_client_pixel(CHARGE[0], CHARGE[1] - 5, RED)
            s.menu("o", index=4)  # "Ładunek próbny"
            s.move(POINTER[0] - 30, POINTER[1] + 60)
            s.move(*POINTER)
            # The shaft runs from the pointer away from the charge, about 62 pixels long.
            x, y = POINTER
            s.wait_until(lambda: red_in_column(s.screenshot(), x + 30, y - 3, y + 4), 10,
                         "no red shaft right of the pointer")
            shot = s.screenshot()
            print("arrow:", s.save_failure_shot("probe-arrow"), file=sys.stderr)
            self.assertTrue(red_in_column(shot, x + 55, y - 8, y + 9), "the head's end")
            self.assertFalse(red_in_column(shot, x + 80, y - 10, y + 11), "too long")
            self.assertFalse(any(red_in_column(shot, c, y - 10, y + 11)
                                 for c in range(CHARGE[0] + 26, x)), "toward the charge")
            # The first arrow is gone: nothing red below the pointer where it was.
            self.assertFalse(any(red_in_column(shot, c, y + 40, y + 80)
                                 for c in range(x - 40, x + 40)), "an old arrow left behind")
            test_charge_cursor = s.cursor()
            self.assertEqual(test_charge_cursor[2:4], (15, 15))
            zero = region(shot, V_ROW)

            # Holding the right button: V and E in the panel, the probe cursor.
            s.press(*POINTER, button=3)
            s.wait_until(lambda: region(s.screenshot(), V_ROW) != zero, 10, "V stays 0")
            probe_cursor = s.wait_until(
                lambda: (lambda c: c if c[2:4] == (0, 0) else None)(s.cursor()), 5,
                "no probe cursor")
            self.assertEqual(probe_cursor[:2], (32, 32), "the program's own probe cursor")
            near = region(s.screenshot(), V_ROW)
            print("probing:", s.save_failure_shot("probe-held"), file=sys.stderr)

            # Let go outside the window: the program does not hear it and goes on probing.
            s.release(700, 300, button=3)
            s.move(POINTER[0] + 150, POINTER[1] + 200)
            s.wait_until(lambda: region(s.screenshot(), V_ROW) not in (near, zero), 10,
                         "the probe stopped when the button was let go outside")
            self.assertEqual(s.cursor(), probe_cursor)
            print("after:", s.save_failure_shot("probe-outside"), file=sys.stderr)

            # A release inside ends it: V back to 0, the test-charge cursor back.
            s.press(*POINTER, button=3)
            s.release(*POINTER, button=3)
            s.wait_until(lambda: region(s.screenshot(), V_ROW) == zero, 10, "V not back to 0")
            s.wait_until(lambda: s.cursor() == test_charge_cursor, 5, "cursor not back")

            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
