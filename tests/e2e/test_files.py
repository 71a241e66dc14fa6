"""Saving a layout through the real save dialog under a new name, loading it back through the
open dialog, and loading a broken file, which is told in a box and changes nothing."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import QUESTION, Session  # noqa: E402

RED = (255, 0, 0)
BLUE = (0, 0, 255)
WHITE = (255, 255, 255)
MID_GREY = (128, 128, 128)

# With the view from (150, 150): a +1 at canvas (312, 288) and a -3 at canvas (462, 288).
PLUS = (262, 138)
MINUS = (412, 138)
# The equipotential line starts at the clicked pixel, canvas (350, 400) on the axis.
LINE = (300, 250)


def shots_folder():
    return os.environ.get("POLTRAX_E2E_SHOTS") or tempfile.gettempdir()


class Files(unittest.TestCase):
    def setUp(self):
        # The program starts in a folder of its own, which its dialogs start in.
        self.folder = tempfile.mkdtemp(prefix="poltrax-e2e-files-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def dialog(self, s, known):
        """The file dialog that has just opened: a window of the program not there before."""
        return s.wait_until(lambda: next((w for w in s.program_windows() if w not in known), None),
                            20, "no file dialog opened")

    def choose(self, s, menu_letter, name):
        known = set(s.program_windows())
        s.menu("p", menu_letter)
        box = self.dialog(s, known)
        s.activate(box)
        time.sleep(0.5)
        s.screenshot(window=box, with_origin=False).save_png(
            os.path.join(shots_folder(), f"poltrax-e2e-files-dialog-{menu_letter}.png"))
        s._x(["xdotool", "type", "--delay", "30", name])
        s.key("Return")
        s.wait_until(lambda: box not in s.program_windows(), 20, "the dialog stayed open")

    def save_shot(self, s, name):
        path = os.path.join(shots_folder(), f"poltrax-e2e-files-{name}.png")
        s.screenshot(with_origin=False).save_png(path)
        return path

    def test_a_file_named_at_start_opens_with_the_window_and_keys_reach_the_menu(self):
        """poltrax FILE.ped, as a file manager starts it: the charges are there when the window
        shows; then Ctrl+O opens the load dialog and Ctrl+Q asks the closing question."""
        layout = os.path.join(self.folder, "dipol.ped")
        with open(layout, "w") as f:
            f.write("2\r\n312 288 1\r\n462 288 -3\r\n")
        with Session(cwd=self.folder, args=[layout]) as s:
            s.start()
            try:
                s.wait_main_window()
                s.wait_client_pixel(PLUS[0], PLUS[1] - 5, RED)
                self.assertEqual(s.client_pixel(MINUS[0], MINUS[1] - 5), BLUE)
                known = set(s.program_windows())
                s.activate()
                s.key("ctrl+o")
                box = self.dialog(s, known)
                s.answer("Escape", box)
                s.wait_until(lambda: box not in s.program_windows(), 20, "the dialog stayed open")
                s.activate()
                s.key("ctrl+q")
                s.answer("alt+t", s.wait_window(QUESTION))
                self.assertEqual(s.wait_exit(), 0)
            except AssertionError:
                print("screen:", s.save_failure_shot("files-start"), file=sys.stderr)
                print(s.program_log(), file=sys.stderr)
                raise

    def test_an_unreadable_file_named_at_start_opens_the_window_empty_with_its_box(self):
        with Session(cwd=self.folder, args=[os.path.join(self.folder, "brak.ped")]) as s:
            s.start()
            try:
                box = s.wait_window("^Błąd$")
                s.screenshot(window=box, with_origin=False).save_png(
                    os.path.join(shots_folder(), "poltrax-e2e-files-start-missing.png"))
                s.answer("Return", box)
                s.wait_main_window()
                s.wait_client_pixel(PLUS[0], PLUS[1] - 5, WHITE)
                s.quit()
            except AssertionError:
                print("screen:", s.save_failure_shot("files-start-missing"), file=sys.stderr)
                print(s.program_log(), file=sys.stderr)
                raise

    def test_save_load_and_a_broken_file(self):
        with Session(cwd=self.folder) as s:
            s.start()
            try:
                self.run_steps(s)
            except AssertionError:
                print("screen:", s.save_failure_shot("files"), file=sys.stderr)
                print(s.program_log(), file=sys.stderr)
                raise

    def run_steps(self, s):
        s.wait_main_window()
        s.click(*PLUS)  # tool 1 with +1 from the start
        s.wait_client_pixel(PLUS[0], PLUS[1] - 5, RED)
        s.menu("a", index=7)  # "-3 ładunki elementarne"
        s.click(*MINUS)
        s.wait_client_pixel(MINUS[0], MINUS[1] - 5, BLUE)
        s.menu("o", "e")  # "Linie ekwipotencjalne"
        s.click(*LINE)
        s.wait_client_pixel(*LINE, BLUE)

        # "Zapisz położenia ładunków" under a name that is not there yet.
        self.choose(s, "z", "uklad.ped")
        path = os.path.join(self.folder, "uklad.ped")
        s.wait_until(lambda: os.path.exists(path), 10, "nothing saved")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"2\r\n312 288 1\r\n462 288 -3\r\n")
        self.assertEqual(s.client_pixel(*LINE), BLUE, "saving leaves the line")
        self.save_shot(s, "1-saved")

        # A name typed without an extension gets ".ped"; one typed with another is kept.
        for typed, made, not_made in (("uklad1", "uklad1.ped", "uklad1"),
                                      ("uklad2.txt", "uklad2.txt", "uklad2.txt.ped")):
            self.choose(s, "z", typed)
            made_path = os.path.join(self.folder, made)
            s.wait_until(lambda: os.path.exists(made_path), 10, f"{typed} not saved as {made}")
            self.assertFalse(os.path.exists(os.path.join(self.folder, not_made)))

        s.menu("a", "w")  # "Usuń wszystkie ładunki"
        s.wait_client_pixel(PLUS[0], PLUS[1] - 5, WHITE)

        # "Wczytaj położenia ładunków": the layout comes back, the line does not.
        self.choose(s, "w", "uklad.ped")
        s.wait_client_pixel(PLUS[0], PLUS[1] - 5, RED)
        shot = s.screenshot()
        self.assertEqual(shot.client(MINUS[0], MINUS[1] - 5), BLUE)
        self.assertEqual(shot.client(*LINE), MID_GREY, "the drawn line is gone, the axis shows")
        self.save_shot(s, "2-loaded")

        # A broken file: the box names it, the layout stays as it is, with its new line.
        s.click(*LINE)
        s.wait_client_pixel(*LINE, BLUE)
        before = s.screenshot()
        with open(os.path.join(self.folder, "zepsuty.ped"), "wb") as f:
            f.write(b"trzy ladunki\r\n1 2 3\r\n")
        known = set(s.program_windows())
        s.menu("p", "w")
        dialog = self.dialog(s, known)
        s.activate(dialog)
        s._x(["xdotool", "type", "--delay", "30", "zepsuty.ped"])
        s.key("Return")
        box = s.wait_window("^Błąd$")
        path = os.path.join(shots_folder(), "poltrax-e2e-files-3-box.png")
        s.screenshot(window=box, with_origin=False).save_png(path)
        self.save_shot(s, "3-screen-with-box")
        s.answer("Return", box)
        s.wait_until(lambda: not s.find_windows("^Błąd$"), 10, "the box stayed open")
        after = s.screenshot()
        cx, cy, cw, ch = s.client_rect()
        differing = sum(before.pixel(cx + x, cy + y) != after.pixel(cx + x, cy + y)
                        for y in range(0, ch, 2) for x in range(0, cw, 2))
        self.assertEqual(differing, 0, "the window changed after the broken file")
        self.save_shot(s, "4-after-box")
        self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
