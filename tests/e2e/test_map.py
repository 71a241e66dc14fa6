"""The potential map of a dipole from the real menu: black around the negative charge, magenta
around the positive one, the shades between falling from one to the other."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import running_program  # noqa: E402

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)

# With the view from (150, 150): +1 at canvas (300, 300), -1 at canvas (500, 300). Client row
# 163 is canvas row 313: below the charges' digits and between the grid's dotted rows.
PLUS = (250, 150)
MINUS = (450, 150)
ROW = 163


class PotentialMap(unittest.TestCase):
    def test_dipole_from_black_to_magenta(self):
        with running_program("map") as s:
            s.click(*PLUS)  # tool 1 with +1 from the start
            s.wait_client_pixel(PLUS[0], PLUS[1] - 5, (255, 0, 0))
            s.menu("a", index=5)  # "-1 ładunek elementarny"
            s.click(*MINUS)
            s.wait_client_pixel(MINUS[0], MINUS[1] - 5, (0, 0, 255))
            picture = [s.client_pixel(x, 380) for x in range(12, 88, 8)]

            s.menu("o", "p")  # "Poziomice ekwipotencjalne"
            s.wait_client_pixel(PLUS[0], ROW, MAGENTA)
            s.wait_client_pixel(MINUS[0], ROW, BLACK)
            shot = s.screenshot()
            # Falling all the way across, and about the middle shade half way.
            shades = [shot.client(x, ROW) for x in range(PLUS[0], MINUS[0] + 1)
                      if x - 100 + 150 != 400]
            for shade in shades:
                self.assertEqual(shade[1], 0)
                self.assertEqual(shade[0], shade[2])
            reds = [shade[0] for shade in shades]
            self.assertEqual(reds, sorted(reds, reverse=True))
            self.assertTrue(100 < shot.client(351, ROW)[0] < 155, shot.client(351, ROW))
            # Charges and axes over the map, the tool picture back in its place.
            self.assertEqual(shot.client(PLUS[0] + 4, PLUS[1] + 4), (255, 0, 0))
            self.assertEqual(shot.client(MINUS[0] + 4, MINUS[1] + 4), (0, 0, 255))
            self.assertEqual(shot.client(300, 250), (128, 128, 128))
            self.assertEqual([shot.client(x, 380) for x in range(12, 88, 8)], picture)
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
