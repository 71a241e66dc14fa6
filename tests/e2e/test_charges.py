"""Placing a charge from the real menu, removing all charges, and quitting from the menu."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import QUESTION, running_program  # noqa: E402

WHITE = (255, 255, 255)
BLUE = (0, 0, 255)

# An off-grid canvas point, (312, 288), seen at client (262, 138) with the view from (150, 150).
X, Y = 262, 138


def digit_pixels(shot, colour):
    """Pixels of a colour in the cell of the charge's digit, top-left (x + 11, y - 10)."""
    return sum(shot.client(x, y) == colour
               for y in range(Y - 10, Y + 11) for x in range(X + 11, X + 24))


class Charges(unittest.TestCase):
    def test_minus_three_from_the_menu_then_remove_all_then_quit(self):
        with running_program("charges") as s:
            s.menu("a", index=7)  # "-3 ładunki elementarne"
            s.click(X, Y)
            s.wait_client_pixel(X, Y - 5, BLUE)
            shot = s.screenshot()
            self.assertEqual(shot.client(X, Y), WHITE, "the minus bar")
            self.assertEqual(shot.client(X, Y - 3), BLUE, "no upright: a minus")
            self.assertEqual(shot.client(X - 5, Y), BLUE)
            self.assertGreater(digit_pixels(shot, BLUE), 15, "a blue 3 beside the disc")

            s.menu("a", "w")  # "Usuń wszystkie ładunki"
            s.wait_client_pixel(X, Y - 5, WHITE)
            self.assertEqual(digit_pixels(s.screenshot(), BLUE), 0)

            s.menu("p", "k")  # "Koniec pracy" asks first
            s.answer("Escape", s.wait_window(QUESTION))
            s.wait_until(lambda: not s.find_windows(QUESTION), 10, "the box stayed open")
            self.assertTrue(s.running())
            s.menu("p", "k")
            s.answer("Return", s.wait_window(QUESTION))
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
