"""The web build's page for players away from a desktop keyboard: a phone's touch screen, a
game pad, a start that cannot go on, and a second visit without a network.

    BRENOL_WEB_SITE=build-web/site BRENOL_SIM=build/brenol-sim BRENOL_DATA=build \\
        /usr/bin/python3 tests/web/players_test.py [TestCase ...]

Exits with 77 (skipped) when the site has not been built.
"""

import os
import shutil
import sys
import time
import unittest

# No __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_test  # noqa: E402
from page_test import HUD_ROWS, PageTest, centroid_x, rows  # noqa: E402
from phases import NAME, NOW, in_phase  # noqa: E402

# A record of the keyboard events the page's window receives, SDL's listener among them.
RECORD_KEYS = """
    window.keysSeen = [];
    for (const type of ['keydown', 'keyup']) {
        addEventListener(type, e => keysSeen.push([type, e.code, e.keyCode, e.ctrlKey]));
    }
    1"""


class Touch(PageTest):
    """A phone held upright: 390x844 CSS pixels, three device pixels each, a touch screen."""

    WIDTH, HEIGHT = 390, 844

    def setUp(self):
        self.page.send(
            "Emulation.setDeviceMetricsOverride",
            {"width": self.WIDTH, "height": self.HEIGHT, "deviceScaleFactor": 3, "mobile": True},
        )
        self.page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def centre(self, selector, dx=0.0, dy=0.0):
        """A point of an element, from its centre by shares of its width and height."""
        return self.page.evaluate(
            f"""(() => {{
                const r = document.querySelector({selector!r}).getBoundingClientRect();
                return {{x: r.x + r.width * ({0.5 + dx}), y: r.y + r.height * ({0.5 + dy})}};
            }})()"""
        )

    def touch(self, kind, *points):
        self.page.send(
            "Input.dispatchTouchEvent",
            {"type": kind, "touchPoints": [{"x": p["x"], "y": p["y"], "id": i} for i, p in points]},
        )

    def bird_x(self):
        """Where the bird is, as a share of the picture's width."""
        rect = self.page.evaluate(page_test.CANVAS_RECT)
        image = cdp.decode_png(self.page.screenshot(clip=rect))
        x = centroid_x(image, self.reference.bird_colours)
        self.assertIsNotNone(x, "no bird on the screen")
        return x / image.width

    def shown_controls(self):
        return self.page.evaluate(
            """[...document.querySelectorAll('.touch, .touch [aria-label]')]
                .filter(e => e.getClientRects().length > 0).map(e => e.getAttribute('aria-label'))"""
        )

    def test_a_replay_shows_no_controls(self):
        # They would steer nothing: a replay takes only Escape and, at its end, space.
        folder = page_test.copy_site()
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(folder, "game.sim"), "w") as f:
            f.write("recording a test\nseed 3\nstart\nstep 1500\ntap space\nstep 60000\nend\n")
        with cdp.serve(folder) as site:
            self.page.navigate(site.url + "#replay=game.sim")
            for phase in ("Waiting", "Play"):
                self.page.wait_for(in_phase(phase), timeout=20)
                # The page reads the phase on its timer.
                time.sleep(0.2)
                self.assertEqual(self.shown_controls(), [], f"touch controls in phase {phase} of a replay")

    def test_a_tap_starts_the_level_and_the_pad_steers(self):
        self.open()
        layout = self.page.evaluate(
            """(() => {
                const shown = [...document.querySelectorAll('[aria-label]')]
                    .filter(e => e.getClientRects().length > 0).map(e => e.getAttribute('aria-label'));
                const r = canvas.getBoundingClientRect();
                const root = document.documentElement;
                return {shown, canvas: [r.x, r.y, r.width, r.height], keys: !document.getElementById('keys').hidden,
                        scroll: [root.scrollWidth, root.scrollHeight],
                        touchAction: getComputedStyle(document.getElementById('pad')).touchAction};
            })()"""
        )
        for label in ("Up", "Down", "Left", "Right", "Catch"):
            self.assertIn(label, layout["shown"])
        # The picture as wide as the screen, in it, with nothing wider than it.
        x, y, w, h = layout["canvas"]
        self.assertAlmostEqual(w, self.WIDTH, delta=1)
        self.assertAlmostEqual(w / h, 640 / 480, places=2)
        self.assertTrue(x >= 0 and x + w <= self.WIDTH and y >= 0 and y + h <= self.HEIGHT, layout)
        self.assertEqual(layout["scroll"], [self.WIDTH, self.HEIGHT])
        self.assertFalse(layout["keys"], "a key line on a touch screen")
        self.assertEqual(layout["touchAction"], "none")

        self.page.wait_for(in_phase("Waiting"))
        self.page.wait_for("!document.getElementById('start').hidden", timeout=5)
        start = self.centre("#start")
        self.touch("touchStart", (0, start))
        self.touch("touchEnd")
        self.page.wait_for(in_phase("Play"), timeout=5)
        self.page.wait_for("document.getElementById('start').hidden", timeout=5)
        # The tap was a gesture: the sound is on.
        self.page.wait_for("Module.SDL2.audioContext.state === 'running'", timeout=5)

        time.sleep(0.3)
        before = self.bird_x()
        right = self.centre("#pad", dx=0.4)
        self.touch("touchStart", (0, right))
        # Half a second: the bird gains speed at every frame, 15 of them, and stays in view.
        time.sleep(0.5)
        self.touch("touchEnd")
        after = self.bird_x()
        self.assertGreater(after - before, 0.03, "a held touch on the pad's right did not move the bird right")
        self.assertEqual(self.page.evaluate("[scrollX, scrollY, visualViewport.scale]"), [0, 0, 1])
        self.assert_no_script_errors()

    def test_fingers_hold_keys_together_and_let_go_of_their_own(self):
        self.open()
        self.page.evaluate(RECORD_KEYS)
        upper_right = self.centre("#pad", dx=0.3, dy=-0.3)
        catch = self.centre("#catch")
        # A thumb on the pad's diagonal, then a second finger on Catch, then the thumb lifts.
        self.touch("touchStart", (0, upper_right))
        self.touch("touchStart", (0, upper_right), (1, catch))
        self.touch("touchEnd", (1, catch))
        self.touch("touchEnd")
        seen = self.page.evaluate("keysSeen")
        self.assertEqual(
            seen,
            [
                ["keydown", "ArrowUp", 38, False],
                ["keydown", "ArrowRight", 39, False],
                ["keydown", "ControlLeft", 17, True],
                ["keyup", "ControlLeft", 17, False],
                ["keyup", "ArrowUp", 38, False],
                ["keyup", "ArrowRight", 39, False],
            ],
        )

    def test_every_control_is_thumb_sized_and_clear_of_the_hud(self):
        # Upright and on its side; the start button shows on a level's title.
        for width, height, angle in ((self.WIDTH, self.HEIGHT, 0), (self.HEIGHT, self.WIDTH, 90)):
            with self.subTest(size=(width, height)):
                self.page.send(
                    "Emulation.setDeviceMetricsOverride",
                    {"width": width, "height": height, "deviceScaleFactor": 3, "mobile": True,
                     "screenOrientation": {"type": "landscapePrimary" if angle else "portraitPrimary",
                                           "angle": angle}},
                )
                self.open()
                self.page.wait_for(in_phase("Waiting"))
                self.page.wait_for("!document.getElementById('start').hidden", timeout=5)
                boxes = self.page.evaluate(
                    """[...document.querySelectorAll('button, [role=button]')]
                        .filter(e => e.getClientRects().length > 0).map(e => {
                            const r = e.getBoundingClientRect();
                            return [e.getAttribute('aria-label'), r.left, r.top, r.right, r.bottom];
                        })"""
                )
                self.assertEqual(
                    sorted(b[0] for b in boxes),
                    ["Catch", "Down", "Full screen", "Left", "Mute", "Right", "Start", "Up"],
                )
                x, y, w, h = self.page.evaluate(page_test.CANVAS_RECT)
                hud = (x, y, x + w, y + h * HUD_ROWS / 480)
                for label, left, top, right, bottom in boxes:
                    self.assertGreaterEqual(min(right - left, bottom - top), 44, label)
                    over = left < hud[2] and right > hud[0] and top < hud[3] and bottom > hud[1]
                    self.assertFalse(over, f"{label} over the HUD")

    def test_the_picture_fills_a_phone_on_its_side(self):
        self.page.send(
            "Emulation.setDeviceMetricsOverride",
            {"width": self.HEIGHT, "height": self.WIDTH, "deviceScaleFactor": 3, "mobile": True,
             "screenOrientation": {"type": "landscapePrimary", "angle": 90}},
        )
        self.open()
        x, y, w, h = self.page.evaluate(page_test.CANVAS_RECT)
        self.assertAlmostEqual(h, self.WIDTH, delta=1)
        self.assertTrue(x >= 0 and x + w <= self.HEIGHT, (x, w))
        # The pad and the catch button beside the picture, not over it.
        pad = self.page.evaluate("document.getElementById('pad').getBoundingClientRect().right")
        catch = self.page.evaluate("document.getElementById('catch').getBoundingClientRect().left")
        self.assertLessEqual(pad, x + 1)
        self.assertGreaterEqual(catch, x + w - 1)


class Desktop(PageTest):
    """A window without a touch screen: no touch controls, and a key line that tells what
    the keys do where the game is."""

    def test_no_touch_controls_and_the_key_line_follows_the_game(self):
        self.open()
        hidden = self.page.evaluate(
            "['pad', 'catch', 'start'].every(id => document.getElementById(id).getClientRects().length === 0)"
        )
        self.assertTrue(hidden, "touch controls without a touch screen")
        keys = "document.getElementById('keys').textContent"
        self.page.wait_for(f"{keys} === 'Space starts the level · Alt+Enter full screen'", timeout=5)
        self.start_play()
        self.page.wait_for(f"{keys} === 'Arrows fly · Ctrl catches · Escape ends · Alt+Enter full screen'", timeout=5)
        self.page.tap("Escape")
        self.page.wait_for("!document.getElementById('ended').hidden", timeout=5)
        self.assertEqual(self.page.evaluate(f"{keys}.trim()"), "", "keys named on the end page")

    def test_escape_in_full_screen_leaves_it_and_the_game_plays_on(self):
        self.open()
        self.start_play()
        keys = "document.getElementById('keys').textContent"
        self.page.evaluate("document.getElementById('fullscreen').click()")
        self.page.wait_for("!!document.fullscreenElement", timeout=5)
        self.page.wait_for(f"{keys} === 'Arrows fly · Ctrl catches · Escape leaves full screen'", timeout=5)
        # Held, as a player may: its repeats after full screen has gone end nothing either.
        self.page.key_down("Escape")
        self.page.wait_for("!document.fullscreenElement", timeout=5)
        self.page.key_down("Escape", repeat=True)
        self.page.key_up("Escape")
        # Long enough for the game to have ended, had it seen the key.
        time.sleep(0.5)
        self.assertEqual(self.page.evaluate(NOW), NAME["Play"])
        self.assertTrue(self.page.evaluate("document.getElementById('ended').hidden"), "the game ended")
        self.page.wait_for(f"{keys} === 'Arrows fly · Ctrl catches · Escape ends · Alt+Enter full screen'", timeout=5)
        # In the window Escape ends the game again.
        self.page.tap("Escape")
        self.page.wait_for("!document.getElementById('ended').hidden", timeout=5)

    def test_the_page_is_an_app_a_browser_installs(self):
        self.open()
        self.page.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
        manifest = self.page.send("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [], manifest)
        self.assertEqual(self.page.send("Page.getInstallabilityErrors")["installabilityErrors"], [])
        icon = self.page.evaluate("fetch('icon-32.png').then(r => r.status)", await_promise=True)
        self.assertEqual(icon, 200)

    def test_mute_silences_the_game_and_is_kept(self):
        self.open()
        self.start_play()
        gain = "Module.SDL2.audio.outputNode && muteGain.gain.value"
        self.assertEqual(self.page.wait_for(f"({gain}) === 1 && 'on'"), "on")
        self.page.evaluate("document.getElementById('mute').click()")
        self.assertEqual(self.page.evaluate(gain), 0)
        self.assertEqual(self.page.evaluate("document.getElementById('mute').getAttribute('aria-pressed')"), "true")
        self.page.navigate(self.site.url)
        self.page.wait_for("Module.calledRun === true", timeout=20)
        self.start_play()
        self.page.wait_for(f"({gain}) === 0", timeout=5)
        self.page.evaluate("document.getElementById('mute').click()")
        self.assertEqual(self.page.evaluate(gain), 1)

    def test_the_page_says_paused_while_hidden(self):
        self.open()
        self.wait_for_title()
        paused = "!document.getElementById('paused').hidden"
        # As another tab in front would: the page's document says it is hidden.
        for hidden in (True, False):
            self.page.evaluate(
                f"Object.defineProperty(document, 'hidden', {{value: {str(hidden).lower()}, configurable: true}});"
                "document.dispatchEvent(new Event('visibilitychange')); 1"
            )
            self.assertEqual(self.page.evaluate(paused), hidden)


# A stand-in standard pad, set before the page loads: pressPad(i) and liftPad(i) press
# and lift its button i.
FAKE_PAD = """
(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {id: 'Stand-in pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                 axes: [0, 0, 0, 0], buttons, timestamp: 0};
    navigator.getGamepads = () => [pad, null, null, null];
    window.pressPad = (i) => { buttons[i] = {pressed: true, touched: true, value: 1}; pad.timestamp++; };
    window.liftPad = (i) => { buttons[i] = {pressed: false, touched: false, value: 0}; pad.timestamp++; };
})();
"""


class Pad(PageTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page.send("Page.enable")
        cls.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_PAD})

    def press(self, button):
        self.page.evaluate(f"pressPad({button})")
        time.sleep(0.2)
        self.page.evaluate(f"liftPad({button})")

    def test_a_pad_asks_for_a_key_for_the_sound_and_plays_again(self):
        self.open()
        self.wait_for_title()
        # Headless chromium takes no pad press for a gesture: the page says what does.
        self.press(0)
        hint = self.page.wait_for(
            "!document.getElementById('sound-hint').hidden && document.getElementById('sound-hint').innerText",
            timeout=5,
        )
        self.assertEqual(hint.lower(), "press a key or tap to turn the sound on.")
        self.page.tap("ArrowLeft")
        self.page.wait_for("document.getElementById('sound-hint').hidden", timeout=5)

        # The pad's own buttons named once it is played, the keys' once a key is.
        keys = "document.getElementById('keys').textContent"
        self.press(0)
        self.page.wait_for(f"{keys} === 'Start starts the level · Alt+Enter full screen'", timeout=5)
        self.start_play()
        self.page.wait_for(f"{keys}.startsWith('Arrows fly')", timeout=5)
        self.press(0)
        self.page.wait_for(f"{keys} === 'Stick or D-pad flies · A or B catches · Back ends · Alt+Enter full screen'",
                           timeout=5)
        self.press(8)  # Back
        self.page.wait_for("!document.getElementById('ended').hidden", timeout=5)
        self.page.evaluate("window.beforeReload = true")
        self.press(9)  # Start
        self.page.wait_for("typeof beforeReload === 'undefined' && Module.calledRun === true", timeout=20)
        self.wait_for_title()
        self.assert_no_script_errors()


class BrokenStart(PageTest):
    """A start that cannot go on says why and what to do, and never just "Loading…"."""

    def assert_says(self, *words, retry, settle=True):
        """settle: look again 5 s on, when nothing may be loading any more."""
        self.page.wait_for("!document.getElementById('failure').hidden", timeout=10)
        if settle:
            time.sleep(5)
        text = self.page.evaluate("document.body.innerText")
        for word in words:
            self.assertIn(word, text.lower())
        for wrong in ("loading", "ended", "emscripten", "assertions", "aborted"):
            self.assertNotIn(wrong, text.lower())
        self.assertEqual(self.page.evaluate("!document.getElementById('retry').hidden"), retry)

    def test_opened_as_a_file(self):
        self.page.navigate("file://" + os.path.abspath(os.path.join(page_test.SITE, "index.html")))
        self.assert_says("open it through a web server", "tools/web serves it", retry=False)

    def test_a_missing_file_is_named_and_can_be_fetched_again(self):
        for name in ("brenol.data", "brenol.wasm", "brenol.js"):
            with self.subTest(missing=name):
                folder = page_test.copy_site(without={name})
                self.addCleanup(shutil.rmtree, folder, True)
                with cdp.serve(folder) as site:
                    self.page.navigate(site.url)
                    self.assert_says(name, "not on the server", "try again", retry=True,
                                     settle=name == "brenol.data")
                    # Back in place, the button starts the game.
                    os.symlink(os.path.join(page_test.SITE, name), os.path.join(folder, name))
                    self.page.evaluate("document.getElementById('retry').click()")
                    self.page.wait_for("Module.calledRun === true", timeout=20)
                    self.wait_for_title()


class Offline(PageTest):
    def test_a_second_visit_plays_without_the_network(self):
        self.open()
        self.page.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
        caches = self.page.evaluate("caches.keys()", await_promise=True)
        self.assertEqual(len([c for c in caches if c.startswith("brenol-")]), 1, caches)
        self.page.send("Network.enable")
        self.page.send(
            "Network.emulateNetworkConditions",
            {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1},
        )
        try:
            asked = len(self.site.requests)
            self.page.navigate(self.site.url)
            self.page.wait_for("Module.calledRun === true", timeout=20)
            play = self.start_play()
            self.assertEqual(rows(play, 0, HUD_ROWS), rows(self.reference.play, 0, HUD_ROWS))
            self.assertEqual(self.site.requests[asked:], [], "the second visit went to the server")
        finally:
            self.page.send("Network.emulateNetworkConditions",
                           {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.assert_no_script_errors()

    def test_a_new_build_replaces_the_kept_one(self):
        folder = page_test.copy_site(without={"sw.js"})
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(page_test.SITE, "sw.js")) as f:
            worker = f.read()
        kept = worker.split('const CACHE = "', 1)[1].split('"', 1)[0]
        with open(os.path.join(folder, "sw.js"), "w") as f:
            f.write(worker)
        keys = "caches.keys().then(names => names.filter(n => n.startsWith('brenol-')))"
        with cdp.serve(folder) as site:
            self.page.navigate(site.url)
            self.page.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
            self.assertEqual(self.page.evaluate(keys, await_promise=True), [kept])
            # Another build: any file changed makes another name.
            with open(os.path.join(folder, "sw.js"), "w") as f:
                f.write(worker.replace(kept, kept + "-next"))
            self.page.navigate(site.url)
            deadline = time.monotonic() + 20
            while self.page.evaluate(keys, await_promise=True) != [kept + "-next"]:
                self.assertLess(time.monotonic(), deadline, "the new build's cache did not replace the old one")
                time.sleep(0.2)


if __name__ == "__main__":
    page_test.main()
