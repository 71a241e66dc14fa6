"""The pointer's shape on the real window: the arrow over the panel up to client x 100, the
current tool's own cursor from x 101 on, for each of the four tools."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import running_program  # noqa: E402

Y = 200

# How each tool is chosen from the menu, and its cursor's hot spot.
TOOLS = (
    ("charges, from the start", None, (10, 9)),
    ("equipotential lines", ("o", {"item_letter": "e"}), (0, 0)),
    ("field lines", ("o", {"item_letter": "s"}), (0, 0)),
    ("test charge", ("o", {"index": 4}), (15, 15)),
    ("+1 charge again", ("a", {"index": 4}), (10, 9)),
)


class Cursor(unittest.TestCase):
    def test_panel_edge_and_tool_cursors(self):
        with running_program("cursor") as s:
            arrow = previous = None
            seen = {}
            for name, menu, hot in TOOLS:
                if menu is not None:
                    s.menu(menu[0], **menu[1])
                # The shape follows the pointer's moves; wait for each to show.
                s.move(120, Y)
                tool = s.wait_until(
                    lambda: (lambda c: c if c[2:4] == hot and c != previous else None)(
                        s.cursor()), 5, f"{name}: no new cursor with hot spot {hot}")
                self.assertEqual(tool[:2], (32, 32), f"{name}: the program's own cursor")
                s.move(100, Y)
                edge = s.wait_until(lambda: (lambda c: c if c != tool else None)(s.cursor()),
                                    5, f"{name}: x 100 still shows the tool's cursor")
                if arrow is None:
                    arrow = edge
                self.assertEqual(edge, arrow, f"{name}: x 100 shows the arrow")
                s.move(101, Y)
                s.wait_until(lambda: s.cursor() == tool, 5,
                             f"{name}: x 101 does not show the tool's cursor")
                seen[name] = previous = tool
            pictures = {shape[4] for shape in seen.values()}
            self.assertEqual(len(pictures), 4, "four tools, four different cursors")

            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
