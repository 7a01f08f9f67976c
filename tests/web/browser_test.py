#!/usr/bin/python3
"""The game in the browser, played in headless Chromium or Firefox ESR and compared with what the Linux headless
game shows for the same seed: the title, a game of each mode after each of several presses, the picture at twice
the size, the quit item, the page's requests and console, and the title's sleep; on phones, tablets and small
windows, the picture's fit and size and taps; the site kept for starts without the network, a new build's files
replacing the old, the back-forward cache, what a plain static host may do, and the manifest's icons.

Usage: browser_test.py --browser chromium|firefox --site build-web/site --reference rokumasu_web_reference
                       --fonts-conf FILE [unittest arguments]
"""
import argparse
import atexit
import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import serve_site  # noqa: E402
import pictures  # noqa: E402
from browsers import BROWSERS, Screen  # noqa: E402

ARGS = None
PREFIX = "/rokumasu/"  # the site lies under a sub-path, as on most hosts
HOOKS = "hooks.js"
LAYOUT = None  # where the game draws, from rokumasu_web_reference --layout
# What the page asks for: the page and its script, style, program, face and icon, and what its service worker
# keeps besides (the manifest and its icons) and is.
SITE_FILES = {"index.html", "page.css", "layout.js", "rokumasu.js", "rokumasu.wasm", "rokumasu.ico",
              "vlgothic-subset.ttf", "manifest.webmanifest", "icon-192.png", "icon-512.png", "sw.js"}
GAME_BACKGROUND = "#5fff9f"  # the background of every screen of the game, &H9FFF5F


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
    # Where the record-keeping script comes from: put into the page as the server serves it, or, for tests whose
    # pages outlive the server or must be served as built, given by the browser before the page's own scripts
    # (Chromium's DevTools protocol; Firefox then keeps no record).
    hooks_in_page = True

    def setUp(self):
        with open(os.path.join(HERE, HOOKS), "rb") as f:
            self.hooks = f.read()
        self.server = serve_site.SiteServer(ARGS.site, prefix=PREFIX, extra={HOOKS: ("text/javascript", self.hooks)},
                                            rewrite=with_hooks if self.hooks_in_page else None).start()
        self.browser = None
        self.checks_page = True  # whether the page's record and the browser's console are checked at the end

    def tearDown(self):
        try:
            if self.browser and self.checks_page and self.recorded():
                errors = self.browser.run("return window.rokumasuTest ? window.rokumasuTest.errors : ['no record']")
                self.assertEqual(errors, [], "the page met errors")
                self.assertEqual(self.browser.logged_errors(), [], "the browser logged errors")
        finally:
            if self.browser:
                self.browser.quit()
            self.server.stop()

    def recorded(self):
        """Whether the page keeps the tests' record."""
        return self.hooks_in_page or ARGS.browser == "chromium"

    def open_browser(self, ratio=None, screen=None, size=None):
        if self.browser:
            self.browser.quit()
        self.browser = BROWSERS[ARGS.browser](ratio or self.ratio, screen=screen, **({"size": size} if size else {}))
        if not self.hooks_in_page and ARGS.browser == "chromium":
            self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": self.hooks.decode()})

    def fresh_tab(self):
        """The page closed and a new tab open in its place, with the record-keeping script given again."""
        self.browser.fresh_tab()
        if not self.hooks_in_page and ARGS.browser == "chromium":
            self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": self.hooks.decode()})

    def open_page(self, query="", ratio=None, screen=None, size=None):
        self.open_browser(ratio, screen, size)
        self.browser.open(self.url(query))

    def url(self, query=""):
        return self.server.url + "index.html" + ("?" + query if query else "")

    def start(self, query="", ratio=None, screen=None, size=None):
        self.open_page(query, ratio, screen, size)
        self.wait_until_drawn()

    def wait_until_drawn(self):
        if self.recorded():
            self.wait_until(lambda: self.record()["presents"] and self.scale() > 0, "the page to draw on its canvas")
        self.wait_until(self.title_shown, "the title")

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
        return tuple(round(at) for at in self.on_viewport(x, y))

    def on_viewport(self, x, y):
        """Where in the viewport's CSS pixels game pixel (x, y) lies, as the player sees it: its top-left corner."""
        left, top, across, down = self.browser.run(
            "const c = document.getElementById('game'), box = c.getBoundingClientRect();"
            f"return [box.left, box.top, box.width / {pictures.WIDTH}, box.height / {pictures.HEIGHT}];")
        return left + x * across, top + y * down

    def tap(self, x, y):
        """A finger on the middle of game pixel (x, y), lifted at once."""
        self.browser.touch([self.on_viewport(x + 0.5, y + 0.5)])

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
        if self.scale() < 1:
            return None
        shot = self.picture()
        return shot if np.count_nonzero(np.any(shot != shot[0, 0], axis=2)) > 1000 else None

    def problem_said(self, what):
        """Waits until the page says a problem in place of the game (`what` it waits for); the line it says, and
        whether the canvas is hidden."""
        self.wait_until(lambda: self.browser.run("return !document.getElementById('problem').hidden"), what)
        return self.browser.run(
            "return [document.getElementById('problem').textContent, document.getElementById('game').hidden]")

    def kept(self):
        """Whether the page's service worker is active: every file of the site is kept."""
        return self.browser.run("return navigator.serviceWorker.getRegistration()"
                                ".then((r) => !!(r && r.active && r.active.state === 'activated'))")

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

    def play_a_move(self, press):
        """A game of seed 7 started from the title and a panel placed near a cell's corner, each by `press` on a
        game pixel: a press mapped a few game pixels wrong lands on the next cell or none."""
        reference = Reference(7, "endless", [(2, 2)])
        self.wait_until(self.title_shown, "the title")
        press(*menu_point(0))
        self.follow(reference, reference.steps()[0])
        x0, y0, _, _ = LAYOUT["board"]
        press(x0 + 2 * LAYOUT["cell"] + 2, y0 + 2 * LAYOUT["cell"] + 2)
        self.follow(reference, reference.steps()[1])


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
        self.assertIn("タップ", page["how"], "the line does not speak to touch players")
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
        # The device pixel ratio's scale in a window with room for the picture at its own size but not at twice
        # that, and the query's at a ratio of 1 in one with room for twice the size.
        for screen, query in [(Screen(700, 650, 2, False), "seed=3"), (Screen(1400, 1100, 1, False), "seed=3&scale=2")]:
            ratio = screen.ratio
            with self.subTest(ratio=ratio, query=query):
                reference = Reference(3, "endless", [(1, 3)])
                self.start(query, screen=screen)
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
        said, canvas_hidden = self.problem_said("the page to say why the game did not start")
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
        self.wait_until(self.kept, "the site's files to be kept")
        asked = {path.split("?")[0][len(PREFIX):] if path.startswith(PREFIX) else path
                 for path, status in self.server.requests}
        self.assertEqual(asked, SITE_FILES | {HOOKS})
        # Found, or found unchanged since the browser last fetched it.
        self.assertEqual({status for _, status in self.server.requests} - {200, 304}, set())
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
        self.browser.actions([("move",) + self.to_viewport(-10, y)])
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


# A window too small for the picture at its own size (640 x 480 CSS pixels).
SMALL_WINDOW = (600, 460)


class RatioTwoTest(PageTest):
    SHAPE = """
    const canvas = document.getElementById('game'), box = canvas.getBoundingClientRect();
    return {crisp: Math.abs(canvas.width - box.width * devicePixelRatio) < 0.5, width: box.width,
            height: box.height, inside: box.left >= 0 && box.top >= 0 && box.right <= innerWidth + 0.01 &&
            box.bottom <= innerHeight + 0.01};
    """

    def test_at_a_ratio_of_exactly_two_the_picture_is_crisp_where_it_fits_and_shrunk_where_not(self):
        reference = Reference(3)
        for size, crisp in [(None, True), (SMALL_WINDOW, False)]:
            with self.subTest(size=size):
                self.start("seed=3", ratio=2, size=size)
                shape = self.browser.run(self.SHAPE)
                self.assertTrue(shape["inside"], f"the picture lies outside the window: {shape}")
                self.assertEqual(shape["crisp"], crisp, f"each game pixel a square of whole device pixels: {shape}")
                if crisp:
                    self.assertGreaterEqual(shape["width"], 640, "never smaller than its own size where it fits")
                self.assert_looks_like(self.wait_until(self.title_shown, "the title"), reference.title(), "the title")


class RedrawTest(PageTest):
    def test_a_resize_while_the_title_sleeps_shows_the_title_again_at_the_new_scale(self):
        reference = Reference(4)
        self.start("seed=4", ratio=2)
        self.wait_until(self.title_shown, "the title")
        before = self.scale()
        fired = len(self.record()["fired"])
        self.wait_until(lambda: self.quiet_since(fired), "the title to stop its timers", timeout=10)
        # The canvas sized afresh is cleared: the sleeping title must be shown on it again.
        self.browser.resize(*SMALL_WINDOW)
        self.wait_until(lambda: self.scale() != before, "the scale to follow the window")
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


# The screens a player holds the game on, and what the picture must take of each: of one held upright its width, of
# one lying on its side its height (the line on how to play beside it), of a desktop's window too small for the
# picture at its own size one whole side, and of a desktop's window with room for it its own size (640 x 480 CSS
# pixels) or more, each game pixel a square of whole device pixels where the ratio allows.
FITS = [(Screen(360, 800, 3), "width"), (Screen(412, 915, 2.625), "width"), (Screen(375, 667, 2), "width"),
        (Screen(844, 390, 3), "height"), (Screen(768, 1024, 2), "width"), (Screen(600, 400, 1, False), "a side"),
        (Screen(1366, 768, 1, False), "its own size, crisp"), (Screen(1366, 768, 1.25, False), "its own size")]
FILLED = 0.95  # "the screen's width": at least this share of it
LOADS = 3
# Firefox's headless window is no narrower than it allows (500 CSS pixels): a phone's size as near as it comes.
FIREFOX_FITS = [(Screen(360, 800, 3), "width")]
MEASURE_PAGE = """
const canvas = document.getElementById('game'), box = canvas.getBoundingClientRect();
const how = document.getElementById('how'), line = how.getBoundingClientRect(), page = document.documentElement;
return {left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height,
        canvasWidth: canvas.width, innerWidth, innerHeight, layoutWidth: page.clientWidth, zoom: visualViewport.scale,
        ratio: devicePixelRatio, scrolls: page.scrollWidth > innerWidth || page.scrollHeight > innerHeight,
        line: !how.hidden && getComputedStyle(how).visibility === 'visible'
            ? [line.left, line.top, line.right, line.bottom] : null};
"""


def fits(browser):
    return FITS if browser == "chromium" else FIREFOX_FITS


class FitTest(PageTest):
    def check_fit(self, screen, takes, page):
        width, height = page["innerWidth"], page["innerHeight"]
        if ARGS.browser == "chromium":
            self.assertEqual((width, height), (screen.width, screen.height), "the viewport is not the screen's")
        self.assertEqual(page["layoutWidth"], width, "the page is laid out wider or narrower than the screen")
        self.assertEqual(page["zoom"], 1, "the page is zoomed")
        self.assertFalse(page["scrolls"], "the page scrolls")
        slack = 0.01
        self.assertTrue(page["left"] >= -slack and page["top"] >= -slack and page["right"] <= width + slack and
                        page["bottom"] <= height + slack, f"the picture is not wholly in view: {page}")
        self.assertAlmostEqual(page["width"] * 3, page["height"] * 4, delta=0.1, msg="the picture is not 4:3")
        if takes == "width":
            self.assertGreaterEqual(page["width"], FILLED * width, "the picture does not span the screen's width")
        elif takes == "height":
            self.assertGreaterEqual(page["height"], FILLED * height, "the picture does not fill the screen's height")
        elif takes == "a side":
            self.assertGreaterEqual(max(page["width"] / width, page["height"] / height), FILLED,
                                    "the picture fills neither side of the window")
        else:
            self.assertGreaterEqual((page["width"], page["height"]), (640 - slack, 480 - slack),
                                    "the picture is smaller than its own size")
        if takes.endswith("crisp"):
            self.assertEqual(page["canvasWidth"], page["width"] * page["ratio"],
                             "a canvas pixel is not one device pixel")
            self.assertEqual(page["left"] * page["ratio"] % 1, 0, "the picture does not lie on whole device pixels")
        if screen.mobile:
            self.assertIsNotNone(page["line"], "the line on how to play is not shown")
        if page["line"]:
            left, top, right, bottom = page["line"]
            self.assertTrue(left >= -slack and top >= -slack and right <= width + slack and bottom <= height + slack,
                            f"the line is not wholly in view: {page}")
            apart = (right <= page["left"] + slack or left >= page["right"] - slack or bottom <= page["top"] + slack
                     or top >= page["bottom"] - slack)
            self.assertTrue(apart, f"the line lies over the picture: {page}")

    def test_the_whole_picture_is_in_view_and_as_large_as_its_room_allows_on_every_load(self):
        reference = Reference(1)
        for screen, takes in fits(ARGS.browser):
            with self.subTest(screen=str(screen)):
                self.start("seed=1", screen=screen)
                for load in range(LOADS):
                    if load:
                        self.browser.open(self.url("seed=1"))
                        self.wait_until_drawn()
                    self.check_fit(screen, takes, self.browser.run(MEASURE_PAGE))
                self.assert_looks_like(self.wait_until(self.title_shown, "the title"), reference.title(), "the title")

    def test_a_phone_turned_fits_again_and_its_taps_land_where_they_are_seen(self):
        if ARGS.browser != "chromium":
            self.skipTest("only Chromium emulates a phone turning")
        for held, turned, takes in [(Screen(844, 390, 3), Screen(390, 844, 3), "width"),
                                    (Screen(390, 844, 3), Screen(844, 390, 3), "height"),
                                    (Screen(568, 320, 2), Screen(320, 568, 2), "width")]:
            with self.subTest(turned=f"{held} to {turned}"):
                self.start("seed=7", screen=held)
                self.browser.emulate(turned)
                self.wait_until(lambda: self.browser.run(MEASURE_PAGE)["innerHeight"] == turned.height,
                                "the page to be laid out for the turned screen")
                self.check_fit(turned, takes, self.browser.run(MEASURE_PAGE))
                self.play_a_move(self.tap)


class TapTest(PageTest):
    def test_taps_start_a_game_and_place_on_the_tapped_cell(self):
        for screen in [screen for screen, _ in fits(ARGS.browser) if screen.mobile]:
            with self.subTest(screen=str(screen)):
                self.start("seed=7", screen=screen)
                self.play_a_move(self.tap)
                self.assertEqual(self.record()["mouse"], [], "a tap made up mouse presses beside its own")

    def test_presses_land_on_their_cells_in_a_window_the_picture_is_shrunk_or_enlarged_in(self):
        if ARGS.browser != "chromium":
            self.skipTest("only Chromium emulates a window of any size and ratio")
        for screen in [Screen(600, 400, 1, False), Screen(1366, 768, 1.25, False)]:
            with self.subTest(screen=str(screen)):
                self.start("seed=7", screen=screen)
                self.play_a_move(lambda x, y: self.choose(0) if (x, y) == menu_point(0) else self.press(x, y))


class GestureTest(PageTest):
    def test_the_browser_takes_no_finger_for_a_gesture_of_its_own_and_selects_nothing(self):
        if ARGS.browser != "chromium":
            self.skipTest("only Chromium's DevTools protocol sends touches of any length and path")
        screen = Screen(360, 800, 3)
        self.start("seed=2", screen=screen)
        line = self.browser.run("const r = document.getElementById('how').getBoundingClientRect();"
                                "return [r.left + r.width / 2, r.top + r.height / 2];")
        # On the canvas, on the line and on the margin at the top (where a drag down is a pull to refresh): a drag
        # down (the browser's pan), a double tap (its zoom) and a long press (its selection and menu).
        for name, (x, y) in {"canvas": self.on_viewport(320, 100), "line": tuple(line),
                             "margin": (screen.width / 2, 10)}.items():
            with self.subTest(on=name):
                self.browser.touch([(x, y)] + [(x, y + 12 * step) for step in range(1, 10)])
                self.browser.touch([(x, y)])
                self.browser.touch([(x, y)])
                self.browser.touch([(x, y)], hold_ms=800)
                record = self.record()
                self.assertEqual(record["cancelled"], [], "the browser took a finger for a gesture of its own")
                self.assertEqual(record["selected"], [], "a touch started a selection")
                self.assertEqual(self.browser.run("return [scrollX, scrollY, visualViewport.scale]"), [0, 0, 1])


class OfflineTest(PageTest):
    hooks_in_page = False

    def test_after_one_visit_the_game_starts_with_the_network_off(self):
        reference = Reference(9, "endless")
        self.start("seed=9")
        self.wait_until(self.kept, "the site's files to be kept")
        self.server.stop()
        self.browser.open(self.url("seed=9"))
        self.wait_until_drawn()
        self.assert_looks_like(self.wait_until(self.title_shown, "the title"), reference.title(), "the title")
        self.choose(0)
        self.follow(reference, reference.steps()[0])
        # Without the network the browser cannot ask whether its worker has changed, and says so.
        self.checks_page = False
        if self.recorded():
            self.assertEqual(self.record()["errors"], [], "the page met errors")


def file_digests(site, files):
    digests = {}
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            digests[name] = hashlib.sha256(f.read()).hexdigest()
    return digests


def kept_files(site):
    """The files the site's service worker keeps, the page first."""
    with open(os.path.join(site, "sw.js")) as f:
        return re.search(r"const FILES = \[(.*)\];", f.read()).group(1).replace("'", "").split(", ")


def rebuild(site, out, change):
    """A copy of `site` as another build would leave it: `change(out)` changes its files, and the service worker is
    written again for them by the build's own tool."""
    shutil.copytree(site, out)
    change(out)
    files = kept_files(out)
    subprocess.run([sys.executable, os.path.join(HERE, "..", "..", "tools", "web_site.py"), "worker",
                    os.path.join(HERE, "..", "..", "src", "platform", "web", "site", "sw.js"), out,
                    os.path.join(out, "sw.js")] + files, check=True)


def build_digest(site):
    """The digest the site's worker names its build by."""
    with open(os.path.join(site, "sw.js")) as f:
        return re.search(r"const BUILD = '([0-9a-f]+)'", f.read()).group(1)


def mark_new_build(site):
    """The script sets a mark the test can read, and the program carries a section of its own at its end."""
    with open(os.path.join(site, "rokumasu.js"), "a") as f:
        f.write("\nself.rokumasuBuild = 'new';\n")
    with open(os.path.join(site, "rokumasu.wasm"), "ab") as f:
        f.write(b"\x00\x09\x05buildnew")  # a custom section "build" holding "new"


SERVED = """
const files = arguments[0];
return Promise.all(files.map((file) => fetch(file).then((r) => r.arrayBuffer()).then((b) => crypto.subtle.digest(
    'SHA-256', b)).then((d) => Array.from(new Uint8Array(d), (x) => x.toString(16).padStart(2, '0')).join(''))))
    .then((digests) => [self.rokumasuBuild || 'old', Object.fromEntries(files.map((f, i) => [f, digests[i]]))]);
"""


class NewBuildTest(PageTest):
    hooks_in_page = False

    def setUp(self):
        super().setUp()
        self.builds = tempfile.mkdtemp(prefix="rokumasu-builds-")
        self.old = os.path.join(self.builds, "old")
        shutil.copytree(ARGS.site, self.old)
        self.new = os.path.join(self.builds, "new")
        rebuild(self.old, self.new, mark_new_build)
        self.files = kept_files(self.old)
        self.server.site = self.old

    def tearDown(self):
        try:
            super().tearDown()
        finally:
            shutil.rmtree(self.builds, ignore_errors=True)

    def served(self):
        """The build whose script runs, and the digests of the files the page is served."""
        build, digests = self.browser.run(SERVED, self.files)
        return build, digests

    def builds_kept(self):
        """The digests of the builds the site's caches keep, each cache named by its build's."""
        return [name.rsplit(" ", 1)[1] for name in self.browser.run("return caches.keys()")
                if not name.endswith(" pages")]

    def worker_states(self):
        return self.browser.run("return navigator.serviceWorker.getRegistration().then((r) => r ? "
                                "[r.active && r.active.state, r.waiting && r.waiting.state, "
                                " r.installing && r.installing.state] : null)")

    def looked_for_a_new_build(self):
        """Has the browser look for a new worker now, and waits until it has kept it or given it up."""
        self.browser.run("return navigator.serviceWorker.getRegistration().then((r) => r.update())"
                         ".catch(() => null).then(() => true)")
        self.wait_until(lambda: self.worker_states()[2] is None, "the new worker to be kept or given up")

    def test_a_new_build_is_kept_whole_beside_the_old_and_serves_from_the_next_start(self):
        self.start("seed=3")
        self.wait_until(self.kept, "the site's files to be kept")
        self.server.site = self.new
        # The next visit: the old build still serves every file, while the new one is fetched beside it.
        self.browser.open(self.url("seed=3"))
        self.wait_until_drawn()
        self.assertEqual(self.served(), ("old", file_digests(self.old, self.files)))
        self.wait_until(lambda: self.worker_states() == ["activated", "installed", None], "the new build to be kept")
        # Once no page of the old build is open (its tab closed), the new one serves every file, and the old is
        # dropped. (Firefox may still start a page of the old build, whole, as the new one takes over.)
        builds = {"old": file_digests(self.old, self.files), "new": file_digests(self.new, self.files)}
        for _ in range(3):
            self.fresh_tab()
            self.browser.open(self.url("seed=3"))
            self.wait_until_drawn()
            build, digests = self.served()
            self.assertEqual(digests, builds[build], "a page was served files of two builds")
            if build == "new":
                break
        self.assertEqual(build, "new", "the new build does not serve")
        self.wait_until(lambda: self.builds_kept() == [build_digest(self.new)], "the old build to be dropped")

    def test_a_site_serving_files_of_two_builds_has_neither_kept_nor_mixed(self):
        mixed = os.path.join(self.builds, "mixed")
        rebuild(self.old, mixed, mark_new_build)
        shutil.copy(os.path.join(self.old, "rokumasu.wasm"), mixed)  # a host halfway through its upload
        self.start("seed=3")
        self.wait_until(self.kept, "the site's files to be kept")
        self.server.site = mixed
        self.browser.open(self.url("seed=3"))
        self.wait_until_drawn()
        # The worker written for the new build finds the old program beside the new script, and is dropped.
        self.looked_for_a_new_build()
        self.assertEqual(self.worker_states(), ["activated", None, None], "a worker kept files of two builds")
        self.fresh_tab()
        self.browser.open(self.url("seed=3"))
        self.wait_until_drawn()
        self.assertEqual(self.served(), ("old", file_digests(self.old, self.files)))
        self.assertEqual(self.builds_kept(), [build_digest(self.old)])
        self.checks_page = False  # the browser logs the worker's failed install
        if self.recorded():
            self.assertEqual(self.record()["errors"], [], "the page met errors")


class BackForwardTest(PageTest):
    def test_back_to_the_page_finds_the_game_as_it_was_left(self):
        reference = Reference(4, "endless")
        self.start("seed=4")
        self.choose(0)
        self.follow(reference, reference.steps()[0])
        self.browser.run("window.stayed = true;")
        self.browser.open(self.url("seed=5"))
        self.browser.back()
        self.wait_until(lambda: self.browser.run("return document.readyState === 'complete' && "
                                                 "!!document.getElementById('game')"), "the page to come back")
        self.assertTrue(self.browser.run("return window.stayed === true"),
                        "the page was loaded afresh, not kept in the back-forward cache")
        fired = len(self.record()["fired"])
        self.wait_until(lambda: len(self.record()["fired"]) >= fired + 10, "the game to tick on")


class StaticHostTest(PageTest):
    def test_from_a_file_the_page_says_in_a_line_how_to_play_it(self):
        self.open_browser()
        self.browser.open("file://" + os.path.join(ARGS.site, "index.html"))
        said, canvas_hidden = self.problem_said("the page to say what to do")
        self.assertIn("ウェブサーバー", said)
        self.assertTrue(canvas_hidden, "the canvas is still shown")
        self.checks_page = False  # no record from a file, and the browser refuses the page's fetches

    def test_a_program_served_without_its_type_still_plays(self):
        self.server.stop()
        self.server = serve_site.SiteServer(ARGS.site, prefix=PREFIX, extra={HOOKS: ("text/javascript", self.hooks)},
                                            rewrite=with_hooks, types={".wasm": "application/octet-stream"}).start()
        reference = Reference(5, "endless")
        self.start("seed=5")
        self.choose(0)
        self.follow(reference, reference.steps()[0])
        # The runtime says on the console that it compiles the program from its bytes instead.
        self.browser.run("const r = window.rokumasuTest; r.errors = r.errors.filter("
                         "(line) => !/wasm streaming compile failed|falling back to ArrayBuffer/.test(line));")

    def test_a_host_that_sends_the_page_to_its_folder_starts_it_again_from_the_kept_files(self):
        self.server.stop()
        self.server = serve_site.SiteServer(ARGS.site, prefix=PREFIX, extra={HOOKS: ("text/javascript", self.hooks)},
                                            rewrite=with_hooks, moved={"index.html": ""}).start()
        reference = Reference(5, "endless")
        self.start("seed=5")
        self.wait_until(self.kept, "the site's files to be kept")
        self.browser.open(self.url("seed=5"))
        self.wait_until_drawn()
        self.assert_looks_like(self.wait_until(self.title_shown, "the title"), reference.title(), "the title")

    def test_the_server_answers_head_and_lets_the_browser_keep_its_pages(self):
        for name in ["index.html", "rokumasu.wasm"]:
            with self.subTest(file=name):
                request = urllib.request.Request(self.server.url + name, method="HEAD")
                with urllib.request.urlopen(request) as answer:
                    head = (answer.status, answer.headers["Content-Length"], answer.headers["Cache-Control"],
                            answer.read())
                with urllib.request.urlopen(self.server.url + name) as answer:
                    body = answer.read()
                self.assertEqual(head, (200, str(len(body)), "no-cache", b""))
        # The page again, as the browser asks for it once it holds it: unchanged, it is not sent again.
        for encoding, packed in [("gzip", True), ("gzip;q=0", False), ("br, *", True), ("identity", False)]:
            with self.subTest(encoding=encoding):
                asked = urllib.request.Request(self.server.url + "index.html", headers={"Accept-Encoding": encoding})
                with urllib.request.urlopen(asked) as answer:
                    tag, vary, sent = answer.headers["ETag"], answer.headers["Vary"], answer.headers["Content-Encoding"]
                self.assertEqual((vary, sent == "gzip"), ("Accept-Encoding", packed))
                for holding in [tag, "*"]:
                    again = urllib.request.Request(self.server.url + "index.html",
                                                   headers={"Accept-Encoding": encoding, "If-None-Match": holding})
                    with self.assertRaises(urllib.error.HTTPError) as answer:
                        urllib.request.urlopen(again)
                    self.assertEqual((answer.exception.code, answer.exception.headers["ETag"]), (304, tag))


class LayoutShiftTest(PageTest):
    def test_nothing_moves_once_shown_while_the_program_is_slow_to_come(self):
        if ARGS.browser != "chromium":
            self.skipTest("only Chromium tells of layout shifts")

        # Every script and the program come a second late, as over a slow network: the page must not be shown
        # before its layout is done, nor move once the game draws.
        def slowly(name, body):
            if name.endswith((".js", ".wasm")):
                time.sleep(1)
            return with_hooks(name, body)

        self.server.rewrite = slowly
        for screen in [Screen(360, 800, 3), Screen(844, 390, 3), Screen(1366, 768, 1, False)]:
            with self.subTest(screen=str(screen)):
                self.start("seed=1", screen=screen)
                self.assertEqual(self.record()["shifts"], [], "the page's layout moved once shown")


class InstallTest(PageTest):
    def icon(self, name):
        """The icon's pixels as the page decodes them, RGBA."""
        width, height, data = self.browser.run("""
            return fetch(arguments[0]).then((r) => r.blob())
                .then((b) => createImageBitmap(b, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}))
                .then((image) => {
                  const canvas = new OffscreenCanvas(image.width, image.height);
                  const c = canvas.getContext('2d');
                  c.drawImage(image, 0, 0);
                  const pixels = c.getImageData(0, 0, image.width, image.height).data;
                  let text = '';
                  for (let i = 0; i < pixels.length; i += 0x8000) {
                    text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
                  }
                  return [image.width, image.height, btoa(text)];
                });""", name)
        return width, height, base64.b64decode(data)

    def test_the_manifest_names_the_game_in_japanese_on_its_background_with_the_games_own_icon(self):
        if ARGS.browser != "chromium":
            self.skipTest("only Chromium hands out the manifest as it read it")
        self.start("seed=1")
        manifest = self.browser.cdp("Page.getAppManifest", {})
        self.assertEqual(manifest["errors"], [])
        data = json.loads(manifest["data"])
        self.assertEqual((data["name"], data["lang"], data["display"], data["background_color"].lower()),
                         ("ロクマス", "ja", "standalone", GAME_BACKGROUND))
        self.assertEqual(sorted(icon["sizes"] for icon in data["icons"]), ["192x192", "512x512"])
        for icon in data["icons"]:
            size = int(icon["sizes"].split("x")[0])
            with self.subTest(icon=icon["src"]):
                expected = os.path.join(tempfile.mkdtemp(prefix="rokumasu-icon-"), "icon.rgba")
                atexit.register(shutil.rmtree, os.path.dirname(expected), True)
                subprocess.run([ARGS.reference, "--icon", str(size), expected], check=True)
                with open(expected, "rb") as f:
                    self.assertEqual(self.icon(icon["src"]), (size, size, f.read()),
                                     "the icon is not the game's own, pixel for pixel")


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
