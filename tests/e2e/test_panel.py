"""The panel: seven framed readouts with their label pictures and a fresh 0 at the right of
each, and the tool picture that changes with the tool."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import running_program  # noqa: E402

WHITE = (255, 255, 255)
GREY = (128, 128, 128)
TOPS = (5, 50, 100, 145, 190, 235, 285)


def lit(shot, top, digit):
    """White (lit) pixels in one digit cell of the readout with that top."""
    return sum(shot.client(x, y) == WHITE
               for y in range(top + 20, top + 35) for x in range(12 + 10 * digit, 22 + 10 * digit))


def tool_picture(shot):
    return [shot.client(x, y) for y in range(340, 420) for x in range(10, 90)]


class Panel(unittest.TestCase):
    def test_readouts_labels_and_tool_pictures(self):
        with running_program("panel") as s:
            shot = s.screenshot()
            for k, top in enumerate(TOPS):
                last = 3 if k == 6 else 5
                self.assertEqual(shot.client(5, top + 10), WHITE, f"readout {k}: frame")
                self.assertEqual(shot.client(95, top + 10), GREY, f"readout {k}: frame")
                self.assertGreater(lit(shot, top, last), 10, f"readout {k}: the 0")
                for digit in range(last):
                    self.assertEqual(lit(shot, top, digit), 0, f"readout {k}: {digit}")
                label = {shot.client(x, y) for y in range(top + 3, top + 17)
                         for x in range(8, 92)}
                self.assertGreater(len(label), 1, f"readout {k}: no label picture")

            pictures = [tool_picture(shot)]
            for menu, kwargs in (("o", {"item_letter": "e"}), ("o", {"item_letter": "s"}),
                                 ("o", {"index": 4}), ("a", {"index": 4})):
                before = tool_picture(s.screenshot())
                s.menu(menu, **kwargs)
                s.wait_until(lambda: tool_picture(s.screenshot()) != before, 10,
                             f"the tool picture did not change for {menu} {kwargs}")
                pictures.append(tool_picture(s.screenshot()))
            for picture in pictures:
                self.assertGreater(len(set(picture)), 1, "an empty tool picture")
            self.assertEqual(pictures[4], pictures[0], "back to the charge picture")
            self.assertEqual(len({tuple(p) for p in pictures[:4]}), 4)
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
