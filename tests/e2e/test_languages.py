"""The window in English and Ukrainian (LANGUAGE) and in Polish from a Polish desktop (LANG):
a load failure's box, the About box, the open dialog (Qt's own title and buttons) and the
closing question, answered by the access letters of its translated buttons."""

import os
import re
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import QUESTION, Session  # noqa: E402

# name, environment, the File menu's and the About entry's keys, the About box's caption, the
# open dialog's title, the error box's caption, the closing question's No and Yes.
CASES = [
    ("en", {"LANGUAGE": "en"}, ("f", "a"), "About Poltrax", "Open", "Error", "alt+n", "alt+y"),
    ("uk", {"LANGUAGE": "uk"}, ("Cyrillic_ef", "Cyrillic_pe"), "Про програму", "Відкрити",
     "Помилка", "alt+Cyrillic_en", "alt+Cyrillic_te"),
    ("pl", {"LANG": "pl_PL.UTF-8"}, ("p", "o"), "O programie...", "Otwórz", "Błąd", "alt+n",
     "alt+t"),
]


def shots_folder():
    return os.environ.get("POLTRAX_E2E_SHOTS") or tempfile.gettempdir()


def exactly(title):
    return "^" + re.escape(title) + "$"


class Languages(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="poltrax-e2e-languages-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def shot(self, s, name, window):
        time.sleep(0.5)
        s.screenshot(window=window, with_origin=False).save_png(
            os.path.join(shots_folder(), f"poltrax-e2e-languages-{name}.png"))

    def about(self, s, menu, item, title):
        """The About box through the File menu's letters. A letter of another alphabet is typed
        by remapping a key, which a busy desktop may read late: then the menu is closed and
        the letters typed again."""
        for attempt in range(3):
            s.menu(menu, item)
            try:
                return s.wait_window(exactly(title), timeout=8)
            except Exception:
                if attempt == 2:
                    raise
                s.key("Escape", "Escape")
                time.sleep(1)

    def test_each_language(self):
        for name, env, (menu, about), about_title, open_title, error, no, yes in CASES:
            with self.subTest(name), Session(cwd=self.folder, env=env,
                                             args=[os.path.join(self.folder, "brak.ped")]) as s:
                s.start()
                try:
                    box = s.wait_window(exactly(error))
                    self.shot(s, f"{name}-error", box)
                    s.answer("Return", box)
                    s.wait_main_window()

                    box = self.about(s, menu, about, about_title)
                    self.shot(s, f"{name}-about", box)
                    s.answer("Return", box)
                    s.wait_until(lambda: box not in s.program_windows(), 20, "About stayed")

                    s.activate()
                    s.key("ctrl+o")
                    dialog = s.wait_window(exactly(open_title))
                    self.shot(s, f"{name}-open", dialog)
                    s.answer("Escape", dialog)
                    s.wait_until(lambda: dialog not in s.program_windows(), 20,
                                 "the dialog stayed open")

                    # No keeps the program, Yes ends it: both found by their letters.
                    s.activate()
                    s.key("ctrl+q")
                    box = s.wait_window(QUESTION)
                    self.shot(s, f"{name}-question", box)
                    time.sleep(0.5)
                    s.answer(no, box)
                    s.wait_until(lambda: box not in s.program_windows(), 20, "No did not answer")
                    s.activate()
                    s.key("ctrl+q")
                    box = s.wait_window(QUESTION)
                    time.sleep(0.5)
                    s.answer(yes, box)
                    self.assertEqual(s.wait_exit(), 0)
                except AssertionError:
                    print("screen:", s.save_failure_shot(f"languages-{name}"), file=sys.stderr)
                    print(s.program_log(), file=sys.stderr)
                    raise


if __name__ == "__main__":
    unittest.main()
