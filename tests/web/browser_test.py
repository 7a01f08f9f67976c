#!/usr/bin/python3
"""The game in the browser, played in headless Chromium or Firefox ESR and compared with what the Linux headless
game shows for the same seed: the title, a game of each mode after each of several presses, the picture at twice
the size, the quit item, the page's requests and console, and the title's sleep.

Usage: browser_test.py --browser chromium|firefox --site build-web/site --reference rokumasu_web_reference
                       --fonts-conf FILE [unittest arguments]
"""
import argparse
import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import serve_site  # noqa: E402
import pictures  # noqa: E402
from browsers import BROWSERS  # noqa: E402

ARGS = None
PREFIX = "/rokumasu/"
HOOKS = "hooks.js"
LAYOUT = None  # where the game draws, from rokumasu_web_reference --layout
SITE_FILES = {"index.html", "page.css", "rokumasu.js", "rokumasu.wasm", "rokumasu.ico",
              "vlgothic-subset.ttf"}


def menu_point(item):
    """The middle of the menu item's band."""
    return tuple(LAYOUT["menu"][item])


def cell_middle(col, row):
    x0, y0, _, _ = LAYOUT["board"]
    cell = LAYOUT["cell"]
    return x0 + cell * col + cell // 2, y0 + cell * row + cell // 2


def with_hooks(name, body):
    """index.html with the tests' record-keeping script first among its scripts."""
    if name != "index.html":
        return body
    return body.replace(b"<link rel=\"icon\"", b"<script src=\"" + HOOKS.encode() + b"\"></script>\n<link rel=\"icon\"", 1)


class Reference:
    """What the Linux headless game shows for a seed, from rokumasu_web_reference."""

    def __init__(self, seed, mode=None, cells=()):
        self.dir = tempfile.mkdtemp(prefix="rokumasu-reference-")
        atexit.register(shutil.rmtree, self.dir, True)
        command = [ARGS.reference, str(seed), self.dir]
        if mode:
            command += [mode] + [f"{c},{r}" for c, r in cells]
        env = dict(os.environ, FONTCONFIG_FILE=ARGS.fonts_conf)
        subprocess.run(command, env=env, check=True)
        with open(os.path.join(self.dir, "manifest.json")) as f:
            self.manifest = json.load(f)

    def picture(self, name, width=None, height=None):
        return pictures.read_raw(os.path.join(self.dir, name), width, height)

    def title(self):
        return self.picture(self.manifest["title"])

    def steps(self):
        return self.manifest["steps"]


class PageTest(unittest.TestCase):
    ratio = 1

    def setUp(self):
        with open(os.path.join(HERE, HOOKS), "rb") as f:
            hooks = f.read()
        self.server = serve_site.SiteServer(ARGS.site, prefix=PREFIX, extra={HOOKS: ("text/javascript", hooks)},
                                            rewrite=with_hooks).start()
        self.browser = None

    def tearDown(self):
        try:
            if self.browser:
                errors = self.browser.run("return window.rokumasuTest ? window.rokumasuTest.errors : ['no record']")
                self.assertEqual(errors, [], "the page met errors")
                self.assertEqual(self.browser.logged_errors(), [], "the browser logged errors")
        finally:
            if self.browser:
                self.browser.quit()
            self.server.stop()

    def open_page(self, query="", ratio=None, size=None):
        if self.browser:
            self.browser.quit()
        self.browser = BROWSERS[ARGS.browser](ratio or self.ratio, **({"size": size} if size else {}))
        self.browser.open(self.server.url + "index.html" + ("?" + query if query else ""))

    def start(self, query="", ratio=None, size=None):
        self.open_page(query, ratio, size)
        self.wait_until(lambda: self.record()["presents"] and self.scale() > 0, "the page to draw on its canvas")

    def record(self):
        return self.browser.run("return window.rokumasuTest")

    def wait_until(self, condition, what, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            result = condition()
            if isinstance(result, np.ndarray) or result:
                return result
            if time.monotonic() > deadline:
                self.fail(f"waited {timeout} s for {what}")
            time.sleep(0.05)

    def scale(self):
        """Canvas pixels per game pixel."""
        return self.browser.run(f"const c = document.getElementById('game'); return c.width / {pictures.WIDTH};")

    def to_viewport(self, x, y):
        """The viewport's CSS pixel at game pixel (x, y)."""
        left, top, per_pixel = self.browser.run(
            "const c = document.getElementById('game'), box = c.getBoundingClientRect();"
            f"return [box.left, box.top, box.width / {pictures.WIDTH}];")
        return round(left + x * per_pixel), round(top + y * per_pixel)

    def move_to(self, x, y):
        self.browser.actions([("move",) + self.to_viewport(x, y)])

    def press(self, x, y, button=0):
        self.browser.actions([("move",) + self.to_viewport(x, y), ("down", button), ("up", button)])

    def picture(self):
        """The canvas read back to one pixel per game pixel; every game pixel must be a square of one colour."""
        scale = int(self.scale())
        shot, mixed = pictures.whole_pixels(pictures.read_canvas(self.browser), scale)
        self.assertEqual(mixed, 0, f"game pixels at scale {scale} that are not squares of one colour")
        return shot

    def title_shown(self):
        shot = self.picture()
        return shot if np.count_nonzero(np.any(shot != shot[0, 0], axis=2)) > 1000 else None

    def assert_looks_like(self, shot, expected, what):
        wrong = pictures.misplaced(shot, expected)
        self.assertEqual(wrong, 0, f"{what}: {wrong} pixels differ from the Linux game's by more than a glyph edge "
                                   f"({pictures.differing(shot, expected)} differ in all)")

    def highlighted(self, item):
        """Whether the title shows menu item `item` highlighted: blue in its own band."""
        blue = np.array([0, 0, 255], dtype=np.uint8)
        band = tuple(LAYOUT["menu_bands"][item])
        return bool(np.any(np.all(pictures.crop(self.picture(), band) == blue, axis=2)))

    def choose(self, item):
        """The pointer onto a menu item, the title's highlight of it, the press."""
        x, y = menu_point(item)
        self.move_to(x, y)
        self.wait_until(lambda: self.highlighted(item), f"menu item {item} to be highlighted")
        self.press(x, y)

    def follow(self, reference, step):
        """Waits until the board and the panels to come are the Linux game's after `step`, then compares the rest."""
        expected = reference.picture(step["screen"])
        areas = [pictures.BOARD] + pictures.PREVIEWS

        def settled():
            shot = self.picture()
            same = all(pictures.differing(pictures.crop(shot, a), pictures.crop(expected, a)) == 0 for a in areas)
            return shot if same else None

        shot = self.wait_until(settled, f"the board of {step['screen']}", timeout=15)
        # The values: the score and level as the Linux game shows them, the time as it shows it at some moment of
        # its wait.
        rest = shot.copy()
        x0, y0, x1, y1 = pictures.TIME_AREA
        rest[y0:y1, x0:x1] = expected[y0:y1, x0:x1]
        self.assert_looks_like(rest, expected, step["screen"])
        self.assertTrue(self.times_shown(shot, reference, step),
                        f"{step['screen']}: the time shown is none the Linux game shows while it waits")

    def times_shown(self, shot, reference, step):
        """The times of the Linux game's wait after `step` that look like the time `shot` shows."""
        x0, y0, x1, y1 = pictures.TIME_AREA
        time_area = pictures.crop(shot, pictures.TIME_AREA)
        return [value for value, file in step["times"]
                if pictures.misplaced(time_area, reference.picture(file, x1 - x0, y1 - y0)) == 0]

    def play(self, seed, mode, cells):
        reference = Reference(seed, mode, cells)
        self.start(f"seed={seed}")
        self.wait_until(self.title_shown, "the title")
        self.choose(1 if mode == "puzzle" else 0)
        steps = reference.steps()
        self.follow(reference, steps[0])
        for (col, row), step in zip(cells, steps[1:]):
            self.press(*cell_middle(col, row), button=2 if col % 2 else 0)
            self.follow(reference, step)
        return reference


class TitleTest(PageTest):
    def test_the_title_is_the_linux_games_to_a_glyph_edge(self):
        reference = Reference(1)
        self.start("seed=1")
        shot = self.wait_until(self.title_shown, "the title")
        self.assert_looks_like(shot, reference.title(), "the title")

    def test_the_titles_texts_lie_where_the_linux_games_do_to_a_fraction_of_a_pixel(self):
        """Each text's ink, weighed by its coverage, lies where the Linux game's does: two renderers' glyphs differ
        by up to 0.4 px one text from another (0.1 px on the whole), while texts drawn a quarter pixel off lie some
        0.3 px off on the whole, which the comparison to a glyph edge above lets through."""
        reference = Reference(1)
        self.start("seed=1")
        shot = self.wait_until(self.title_shown, "the title")
        background = shot[0, 0]
        # Rows of texts: the best scores, the title and its shadow, each menu item's band, the credit line.
        strips = [(0, 0, pictures.WIDTH, 30), (0, 30, pictures.WIDTH, 140)]
        strips += [(0, y0, pictures.WIDTH, y1) for _, y0, _, y1 in LAYOUT["menu_bands"]]
        strips += [(0, 430, pictures.WIDTH, pictures.HEIGHT)]
        offsets = [pictures.ink_offset(shot, reference.title(), strip, background) for strip in strips]
        self.assertNotIn(None, offsets, "a row of texts with no ink")
        for axis, name in [(0, "right"), (1, "down")]:
            mean = sum(offset[axis] for offset in offsets) / len(offsets)
            self.assertLessEqual(abs(mean), 0.15, f"the texts lie {mean:.2f} px {name} of the Linux game's on the "
                                                  f"whole ({', '.join(f'{o[axis]:.2f}' for o in offsets)})")

    def test_the_page_is_japanese_titled_iconed_and_shows_the_canvas_in_its_middle_with_no_scroll_bars(self):
        self.start("seed=1")
        page = self.browser.run(
            "const c = document.getElementById('game').getBoundingClientRect(), e = document.documentElement;"
            "return {lang: e.lang, title: document.title, icon: document.querySelector('link[rel=icon]').href,"
            " left: c.left, right: innerWidth - c.right, scrolls: e.scrollWidth > innerWidth || e.scrollHeight > innerHeight,"
            " how: document.getElementById('how').textContent, howTop: document.getElementById('how').getBoundingClientRect().top,"
            " bottom: c.bottom};")
        self.assertEqual((page["lang"], page["title"]), ("ja", "ロクマス"))
        self.assertEqual(page["icon"], self.server.url + "rokumasu.ico")
        self.assertLessEqual(abs(page["left"] - page["right"]), 1, "the canvas is not in the middle")
        self.assertFalse(page["scrolls"], "the page scrolls")
        self.assertIn("クリック", page["how"])
        self.assertGreaterEqual(page["howTop"], page["bottom"], "the line on how to play is not under the canvas")


class PlayTest(PageTest):
    def test_an_endless_game_shows_what_the_linux_game_shows_after_each_press(self):
        reference = self.play(7, "endless", [(2, 2), (1, 1), (0, 0), (1, 0), (2, 1), (3, 2)])
        self.assertTrue(all(step["placed"] for step in reference.steps()[1:]), "a press the reference did not place")
        self.assertGreater(reference.steps()[-1]["score"], 0, "the presses made no merge to compare the score of")

    def test_a_puzzle_games_first_stage_shows_what_the_linux_game_shows(self):
        reference = self.play(11, "puzzle", [(2, 2), (1, 1), (0, 0), (1, 0)])
        self.assertTrue(all(step["placed"] for step in reference.steps()[1:]), "a press the reference did not place")


class ScaleTest(PageTest):
    def test_twice_the_size_shows_every_game_pixel_as_a_square_and_maps_presses_back(self):
        # The device pixel ratio's scale, and the query's at a ratio of 1.
        for ratio, query in [(2, "seed=3"), (1, "seed=3&scale=2")]:
            with self.subTest(ratio=ratio, query=query):
                reference = Reference(3, "endless", [(1, 3)])
                self.start(query, ratio)
                self.assertEqual(self.scale(), 2)
                width = self.browser.run("return document.getElementById('game').getBoundingClientRect().width")
                self.assertAlmostEqual(width, 1280 / ratio, places=3)
                self.assert_looks_like(self.wait_until(self.title_shown, "the title"), reference.title(), "the title")
                self.choose(0)
                self.follow(reference, reference.steps()[0])
                self.press(*cell_middle(1, 3))
                self.follow(reference, reference.steps()[1])


class QuitTest(PageTest):
    def test_the_quit_item_ends_the_game_and_the_page_says_how_to_play_again(self):
        self.start("seed=5")
        self.wait_until(self.title_shown, "the title")
        self.choose(2)
        self.wait_until(lambda: self.browser.run("return !document.getElementById('ended').hidden"),
                        "the page to say the game has ended")
        shown = self.browser.run(
            "const e = document.getElementById('ended');"
            "return [e.textContent, document.getElementById('again').href, document.getElementById('game').hidden,"
            "        location.href];")
        self.assertIn("ゲームを終了しました", shown[0])
        self.assertEqual(shown[1], shown[3], "the link to play again reloads the page")
        self.assertTrue(shown[2], "the canvas is still shown")
        fired = len(self.record()["fired"])
        time.sleep(1)
        self.assertEqual(len(self.record()["fired"]), fired, "timers fire after the game has ended")


class RefusalTest(PageTest):
    def test_a_scale_the_game_cannot_take_is_refused_on_the_page(self):
        self.open_page("scale=9")
        self.wait_until(lambda: self.browser.run("return !document.getElementById('problem').hidden"),
                        "the page to say why the game did not start")
        said, canvas_hidden = self.browser.run(
            "return [document.getElementById('problem').textContent, document.getElementById('game').hidden]")
        self.assertIn("--scale wants a whole number from 1 to 8, not '9'", said)
        self.assertTrue(canvas_hidden, "the canvas is still shown")
        self.assertEqual(self.record()["presents"], [], "the game drew on its canvas")


class RequestTest(PageTest):
    def test_the_page_asks_for_its_own_files_alone(self):
        self.start("seed=2")
        self.wait_until(self.title_shown, "the title")
        self.choose(0)
        time.sleep(1)
        self.press(*cell_middle(2, 2))
        time.sleep(0.5)
        asked = {(path.split("?")[0][len(PREFIX):] if path.startswith(PREFIX) else path, status)
                 for path, status in self.server.requests}
        self.assertEqual(asked, {(name, 200) for name in SITE_FILES | {HOOKS}})
        outside = self.browser.run(
            "return performance.getEntriesByType('resource').map(e => e.name)"
            ".filter(name => !name.startsWith(location.href.replace(/[^/]*$/, '')));")
        self.assertEqual(outside, [])


class PointerTest(PageTest):
    def test_a_button_held_from_the_canvas_keeps_moves_coming_off_it(self):
        self.start("seed=6")
        self.wait_until(self.title_shown, "the title")
        x, y = menu_point(1)
        # Pressed off the menu, which does nothing, and held onto an item.
        self.browser.actions([("move",) + self.to_viewport(20, 20), ("down", 0), ("move",) + self.to_viewport(x, y)])
        self.wait_until(lambda: self.highlighted(1), "the item under the held pointer to be highlighted")
        # Off the canvas, still held: the title hears of it and highlights nothing.
        self.browser.actions([("move",) + self.to_viewport(-60, y)])
        self.wait_until(lambda: not self.highlighted(1), "the highlight to go as the held pointer left the canvas")
        self.browser.actions([("up", 0)])


class SleepTest(PageTest):
    def fired_within(self, seconds):
        before = len(self.record()["fired"])
        time.sleep(seconds)
        return len(self.record()["fired"]) - before

    def settle(self):
        """Waits for half a second with no timer fired: the title, once it has drawn what it has to, sleeps."""
        def quiet():
            return self.fired_within(0.5) == 0
        self.wait_until(quiet, "the title to stop its timers", timeout=10)

    def test_the_title_waits_with_no_timer_and_a_game_ticks(self):
        self.start("seed=4")
        self.wait_until(self.title_shown, "the title")
        self.settle()
        self.assertEqual(self.fired_within(1.5), 0, "timers fired while the title waited")
        # The pointer onto an item: the title ticks to highlight it, then sleeps again.
        presents = len(self.record()["presents"])
        self.move_to(*menu_point(1))
        self.wait_until(lambda: len(self.record()["presents"]) > presents, "the title to draw the highlight")
        self.settle()
        self.assertEqual(self.fired_within(1.5), 0, "timers fired while the title waited after a move")
        fired = len(self.record()["fired"])
        self.press(*menu_point(1))
        # A game ticks every 60 ms (later on a loaded machine): the record
        # sees the timers the title did without.
        self.wait_until(lambda: len(self.record()["fired"]) >= fired + 10, "a game's timers to fire")


class FreezeTest(PageTest):
    def shown_time(self, reference):
        """The time the canvas shows, read against the Linux game's pictures of each time."""
        shown = self.times_shown(self.picture(), reference, reference.steps()[0])
        if not shown:
            self.fail("the time shown is none the Linux game shows")
        return shown[0]

    def test_a_page_the_browser_froze_drops_the_ticks_it_missed_and_ticks_on(self):
        if ARGS.browser != "chromium":
            self.skipTest("only Chromium lets a test freeze a page (its DevTools protocol)")
        reference = Reference(8, "endless")
        self.start("seed=8")
        self.wait_until(self.title_shown, "the title")
        self.choose(0)
        self.follow(reference, reference.steps()[0])
        timers_before = len(self.record()["fired"])
        before = self.shown_time(reference)
        # As a hidden tab is frozen: no timer runs for four seconds, 66 ticks.
        self.browser.cdp("Page.setWebLifecycleState", {"state": "frozen"})
        time.sleep(4)
        self.browser.cdp("Page.setWebLifecycleState", {"state": "active"})
        resumed_with = len(self.record()["fired"])
        self.wait_until(lambda: len(self.record()["fired"]) >= resumed_with + 10, "the game to tick on after the freeze")
        after = self.shown_time(reference)
        ticked = len(self.record()["fired"]) - timers_before
        # The ticks missed are dropped, not made up: the time runs down by a
        # tenth for every ten ticks the timers delivered around the freeze
        # (a tenth more for where the two reads fell), not by the freeze's
        # 66 ticks more.
        self.assertLessEqual(before - after, ticked // 10 + 1,
                             f"the time went from {before} to {after} over the freeze, in {ticked} timers")
        fired = [at for kind, at in self.record()["fired"] if kind == "setTimeout"]
        gaps = [b - a for a, b in zip(fired, fired[1:])]
        resumed = max(range(len(gaps)), key=lambda i: gaps[i])
        self.assertGreater(gaps[resumed], 3500, "the page was not frozen")


# A window in which the canvas at twice the size does not fit, with room for it at once the size.
SMALL_WINDOW = (600, 460)


class RatioTwoTest(PageTest):
    def test_at_a_ratio_of_exactly_two_the_picture_is_doubled_only_where_it_fits(self):
        reference = Reference(3)
        for size, scale in [(None, 2), (SMALL_WINDOW, 1)]:
            with self.subTest(size=size):
                self.start("seed=3", ratio=2, size=size)
                self.assertEqual(self.scale(), scale)
                self.assert_looks_like(self.wait_until(self.title_shown, "the title"), reference.title(), "the title")


class RedrawTest(PageTest):
    def test_a_resize_while_the_title_sleeps_shows_the_title_again_at_the_new_scale(self):
        reference = Reference(4)
        self.start("seed=4", ratio=2)
        self.wait_until(self.title_shown, "the title")
        self.assertEqual(self.scale(), 2)
        fired = len(self.record()["fired"])
        self.wait_until(lambda: self.quiet_since(fired), "the title to stop its timers", timeout=10)
        # The canvas sized afresh is cleared: the sleeping title must be shown on it again.
        self.browser.resize(*SMALL_WINDOW)
        self.wait_until(lambda: self.scale() == 1, "the scale to follow the window")
        self.assert_looks_like(self.wait_until(self.title_shown, "the title at the new scale"), reference.title(),
                               "the title after the resize")

    def quiet_since(self, fired):
        """Half a second with no timer fired, counted from the record's `fired` timers."""
        before = len(self.record()["fired"])
        time.sleep(0.5)
        return len(self.record()["fired"]) == before


class TimerTest(PageTest):
    def test_pointer_moves_during_a_game_add_no_timers_to_the_ticks(self):
        self.start("seed=2")
        self.wait_until(self.title_shown, "the title")
        self.choose(0)
        x, y = cell_middle(2, 2)
        steps = []
        for i in range(100):  # a second of moves over the board
            steps += [("move",) + self.to_viewport(x + i % 40, y), ("pause", 10)]
        started = self.browser.run("return performance.now()")
        self.browser.actions(steps)
        ended = self.browser.run("return performance.now()")
        fired = [at for kind, at in self.record()["fired"] if kind == "setTimeout" and started <= at <= ended]
        # One timer a tick of 60 ms, whatever the moves: a move moves the next
        # timer, it adds none (a loaded machine fires fewer, never more).
        self.assertLessEqual(len(fired), (ended - started) / 60 + 2,
                             f"{len(fired)} timers fired in {ended - started:.0f} ms of pointer moves")
        self.assertGreater(len(fired), 0, "the game did not tick during the moves")


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--browser", choices=sorted(BROWSERS), required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--fonts-conf", required=True)
    ARGS, rest = parser.parse_known_args()
    global LAYOUT
    LAYOUT = json.loads(subprocess.run([ARGS.reference, "--layout"], check=True, capture_output=True, text=True).stdout)
    pictures.use_layout(LAYOUT)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
