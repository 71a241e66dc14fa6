"""A click with the equipotential tool around a placed charge shows a closed blue curve."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import running_program  # noqa: E402

BLUE = (0, 0, 255)

# A +1 charge at canvas (412, 288), seen at client (362, 138); the line starts 50 pixels right.
CX, CY = 362, 138
START = (CX + 50, CY)
BOX = 80  # the curve must keep a flood fill from its inside within this distance


def enclosed(shot, inside):
    """Whether the non-blue pixels reachable from inside stay within BOX of the charge."""
    seen = {inside}
    todo = [inside]
    while todo:
        x, y = todo.pop()
        if abs(x - CX) >= BOX or abs(y - CY) >= BOX:
            return False
        for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if n not in seen and shot.client(*n) != BLUE:
                seen.add(n)
                todo.append(n)
    return True


class Equipotential(unittest.TestCase):
    def test_closed_curve_around_a_charge(self):
        with running_program("equipotential") as s:
            s.click(CX, CY)  # tool 1 with +1 from the start
            s.wait_client_pixel(CX, CY - 5, (255, 0, 0))
            s.menu("o", "e")  # "Linie ekwipotencjalne"
            s.click(*START)
            s.wait_client_pixel(*START, BLUE)
            shot = s.screenshot()
            blue = sum(shot.client(x, y) == BLUE
                       for y in range(CY - BOX, CY + BOX) for x in range(CX - BOX, CX + BOX))
            self.assertGreater(blue, 300)
            for point in ((CX - 50, CY), (CX, CY - 50), (CX, CY + 50)):
                self.assertTrue(any(shot.client(point[0] + d, point[1]) == BLUE or
                                    shot.client(point[0], point[1] + d) == BLUE
                                    for d in (-1, 0, 1)), point)
            self.assertTrue(enclosed(shot, (CX, CY + 30)), "the curve is not closed")
            self.assertFalse(enclosed(shot, (CX, CY + 60)), "outside the curve")
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
