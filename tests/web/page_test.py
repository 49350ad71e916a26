"""The web build's page in headless chromium: the game on it, its keys, sound, errors, end
and layout.

    BRENOL_WEB_SITE=build-web/site BRENOL_SIM=build/brenol-sim BRENOL_DATA=build \\
        /usr/bin/python3 tests/web/page_test.py [TestCase ...]

BRENOL_DATA is the native build whose pictures the site carries; the simulator draws the
same screens from them, so the browser's picture must match its picture pixel for pixel.
Exits with 77 (skipped) when the site has not been built.
"""

import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

# No __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from phases import in_phase  # noqa: E402

SITE = os.environ.get("BRENOL_WEB_SITE", "")
SIM = os.environ.get("BRENOL_SIM", "")
DATA = os.environ.get("BRENOL_DATA", "")
WIDTH, HEIGHT = 640, 480
# Rows above the counters: the TIME and SCORE labels, which only play shows.
HUD_ROWS = 30

CANVAS_RECT = "(() => { const r = canvas.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()"
# The page's title picture has given way to the canvas: what a shot shows is the game's.
COVER_GONE = "document.getElementById('cover').classList.contains('gone')"


# ---------------------------------------------------------------------------------------
# Pictures


def read_bmp_colours(path):
    """The (r, g, b) of every pixel of an 8-bit BMP but the transparent index 0."""
    with open(path, "rb") as f:
        data = f.read()
    (offset,) = struct.unpack_from("<I", data, 10)
    header, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    if bits != 8:
        raise ValueError(f"{path}: {bits}-bit, not 8-bit")
    (used,) = struct.unpack_from("<I", data, 46)
    base = 14 + header
    palette = [(data[base + 4 * i + 2], data[base + 4 * i + 1], data[base + 4 * i]) for i in range(used or 256)]
    stride = (width + 3) & ~3
    found = set()
    for row in range(abs(height)):
        start = offset + row * stride
        found.update(palette[i] for i in data[start : start + width] if i != 0)
    return found


def rows(image, top, bottom):
    """The RGB bytes of rows top..bottom-1 of a decoded picture."""
    n = image.channels
    out = bytearray()
    for y in range(top, bottom):
        row = image.data[y * image.width * n : (y + 1) * image.width * n]
        out += row if n == 3 else bytes(b for i, b in enumerate(row) if i % 4 != 3)
    return bytes(out)


def differences(a, b):
    """How many pixels differ, and the first of them, between two pictures of one size."""
    count, first = 0, None
    for y in range(a.height):
        for x in range(a.width):
            if a.pixel(x, y)[:3] != b.pixel(x, y)[:3]:
                count += 1
                first = first or (x, y, a.pixel(x, y)[:3], b.pixel(x, y)[:3])
    return count, first


def centroid_x(image, colours):
    xs = [x for y in range(image.height) for x in range(image.width) if image.pixel(x, y)[:3] in colours]
    return sum(xs) / len(xs) if xs else None


def copy_site(without=()):
    """A folder with the site's files but those named, for a start that misses them or a
    page of its own; removed by the caller."""
    folder = tempfile.mkdtemp(prefix="brenol-web-site-")
    for name in os.listdir(SITE):
        if name not in without:
            os.symlink(os.path.abspath(os.path.join(SITE, name)), os.path.join(folder, name))
    return folder


def copy_site_running(html):
    """A copy of the site whose page runs html once its own scripts have run, before it
    loads the game's code; removed by the caller."""
    folder = copy_site(without={"index.html"})
    with open(os.path.join(SITE, "index.html")) as f:
        page = f.read()
    marker = "</body>"
    if marker not in page:
        raise AssertionError("the page has no </body> to run a script before")
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(page.replace(marker, html + marker, 1))
    return folder


class Reference:
    """The simulator's pictures of the screens the browser must show, made once."""

    _made = None

    @classmethod
    def get(cls):
        if cls._made is None:
            cls._made = cls()
        return cls._made

    def __init__(self):
        folder = tempfile.mkdtemp(prefix="brenol-web-ref-")
        try:
            script = "\n".join(
                [
                    "seed 1",
                    "start",
                    "until waiting",
                    f"shot {folder}/intro.png",
                    "tap space",
                    "until play",
                    "frames 1",
                    f"shot {folder}/play.png",
                    "quit",
                    "",
                ]
            )
            subprocess.run([SIM, "--data", DATA, "--trace", os.devnull], input=script, text=True, check=True)
            with open(f"{folder}/intro.png", "rb") as f:
                self.intro = cdp.decode_png(f.read())
            with open(f"{folder}/play.png", "rb") as f:
                self.play = cdp.decode_png(f.read())
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        images = os.path.join(DATA, "Images")
        bird = read_bmp_colours(f"{images}/Brenol1.bmp") | read_bmp_colours(f"{images}/Brenol2.bmp")
        others = set()
        for name in os.listdir(images):
            if name.startswith("Brenol") or name == "brenol-icon.bmp":
                continue
            others |= read_bmp_colours(os.path.join(images, name))
        # The bird's own colours: a pixel of one of them is the bird's.
        self.bird_colours = bird - others


# ---------------------------------------------------------------------------------------
# The page


class PageTest(unittest.TestCase):
    """One headless chromium for the class, a fresh load of the page for each test."""

    browser_options = {}

    @classmethod
    def setUpClass(cls):
        cls.reference = Reference.get()
        cls.site = cdp.serve(SITE)
        cls.browser = cdp.Browser(**cls.browser_options)
        cls.page = cls.browser.page

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def open(self, site=None):
        self.page.navigate((site or self.site).url)
        self.page.wait_for("Module.calledRun === true", timeout=20)

    def canvas_shot(self):
        image = cdp.decode_png(self.page.screenshot(clip=self.page.evaluate(CANVAS_RECT)))
        self.assertEqual((image.width, image.height), (WIDTH, HEIGHT), "the canvas is not shown at 1:1")
        return image

    def wait_for_picture(self, test, what, timeout=10):
        """The first canvas shot for which test(image) holds."""
        deadline = time.monotonic() + timeout
        self.page.wait_for(COVER_GONE, timeout=timeout)
        while True:
            image = self.canvas_shot()
            if test(image):
                return image
            if time.monotonic() > deadline:
                self.fail(f"the canvas did not show {what} within {timeout} s")
            time.sleep(0.1)

    def wait_for_title(self, timeout=10):
        intro = rows(self.reference.intro, 0, HEIGHT)
        try:
            return self.wait_for_picture(lambda image: rows(image, 0, HEIGHT) == intro, "the title", timeout)
        except AssertionError:
            count, first = differences(self.canvas_shot(), self.reference.intro)
            self.fail(f"the title screen differs from the simulator's in {count} pixels; first (x, y, page, sim): {first}")

    def start_play(self):
        self.wait_for_title()
        self.page.tap("Space")
        hud = rows(self.reference.play, 0, HUD_ROWS)
        return self.wait_for_picture(lambda image: rows(image, 0, HUD_ROWS) == hud, "the HUD of play")

    def assert_no_script_errors(self):
        self.page.assert_no_errors()


class Game(PageTest):
    def test_title_screen_is_the_simulators(self):
        self.open()
        self.wait_for_title()
        self.assert_no_script_errors()

    def test_play_keys_and_sound(self):
        self.open()
        self.page.evaluate(
            "window.seenKeys = []; addEventListener('keydown', e => seenKeys.push([e.code, e.defaultPrevented])); 1"
        )
        play = self.start_play()
        # The HUD is new: the title has none of it.
        self.assertNotEqual(rows(self.reference.intro, 0, HUD_ROWS), rows(play, 0, HUD_ROWS))
        self.page.wait_for("Module.SDL2.audioContext.state === 'running'", timeout=5)

        colours = self.reference.bird_colours
        before = centroid_x(self.canvas_shot(), colours)
        self.assertIsNotNone(before, "no bird on the screen")
        # Half a second: the bird gains speed at every frame, 15 of them, and stays in view.
        self.page.key_down("ArrowRight")
        time.sleep(0.5)
        self.page.key_up("ArrowRight")
        after = centroid_x(self.canvas_shot(), colours)
        self.assertIsNotNone(after, "the bird left the screen")
        self.assertGreater(after - before, 20, "a held Right did not move the bird right")

        # Nothing scrolls: the page keeps every arrow and space from the browser.
        seen = self.page.evaluate("seenKeys")
        self.assertIn(["Space", True], seen)
        self.assertIn(["ArrowRight", True], seen)
        self.assertTrue(all(prevented for _, prevented in seen), seen)
        self.assertEqual(self.page.evaluate("[scrollX, scrollY]"), [0, 0])
        self.assert_no_script_errors()

    def test_escape_ends_the_game_and_a_key_plays_again(self):
        self.open()
        self.start_play()
        self.page.tap("Escape")
        text = self.page.wait_for("!document.getElementById('ended').hidden && document.body.innerText", timeout=5)
        self.assertIn("The game has ended", text)
        self.assertIn("play again", text)
        self.assertTrue(self.page.evaluate("document.getElementById('error').hidden"), "an end is no error")
        self.assert_no_script_errors()

        # A key loads the page again, and the game starts from its title.
        self.page.evaluate("window.beforeReload = true")
        self.page.tap("Space")
        self.page.wait_for("typeof beforeReload === 'undefined' && Module.calledRun === true", timeout=20)
        self.wait_for_title()
        self.assert_no_script_errors()


class SoftwareRenderer(PageTest):
    """Without WebGL SDL draws through a 2D canvas: the same picture."""

    browser_options = {"webgl": False}

    def test_title_screen_is_the_simulators(self):
        self.open()
        self.wait_for_title()
        # A canvas gives back the kind of context it has, and no other.
        self.assertTrue(self.page.evaluate("canvas.getContext('2d') !== null"), "SDL drew with WebGL")
        self.assert_no_script_errors()


class MissingFile(PageTest):
    def test_the_page_names_the_missing_picture(self):
        # A copy of the site whose game finds no Images/Muha1.bmp: the data package is in
        # place when the runtime is up, and the game has not yet started.
        hook = "<script>Module.onRuntimeInitialized = () => FS.unlink('/Images/Muha1.bmp');</script>\n"
        folder = copy_site_running(hook)
        self.addCleanup(shutil.rmtree, folder, True)

        with cdp.serve(folder) as site:
            self.open(site)
            text = self.page.wait_for(
                "!document.getElementById('error').hidden && document.getElementById('error').innerText", timeout=10
            )
            # The game breaks its lines as for a message box.
            words = " ".join(text.split())
            self.assertIn('Cannot open file "Images/Muha1.bmp" (looked in /Images): No such file or directory', words)
            # Shown on the page, over the picture, not only in the console.
            box = self.page.evaluate("document.getElementById('error').getBoundingClientRect().toJSON()")
            rect = self.page.evaluate(CANVAS_RECT)
            self.assertGreater(box["width"], 0)
            self.assertTrue(rect[0] <= box["left"] and box["right"] <= rect[0] + rect[2], (box, rect))
            self.assertTrue(rect[1] <= box["top"] and box["bottom"] <= rect[1] + rect[3], (box, rect))

            # The game goes on, and Escape still ends it.
            self.page.tap("Escape")
            self.page.wait_for("!document.getElementById('ended').hidden", timeout=5)
            self.assertEqual(self.page.evaluate("document.getElementById('error').hidden"), False)
        # The game's message goes to the console as well, as a warning; nothing else is wrong.
        self.assert_no_script_errors()


class Replay(PageTest):
    """index.html#replay=URL plays a recording served beside the page, at its pace; its last
    picture stays until space, and is the simulator's picture of the same frame."""

    def test_the_recordings_frames_are_the_simulators(self):
        # The title for a second and a half, then play with the bird steered. The second
        # frame comes with 299.01 s left, where the seconds shown round a half one way in
        # the game's arithmetic and the other in a browser's long double.
        played = "start\nstep 1500\ntap space\nstep 1\nclock 2490\nstep 300\nkey right\nstep 400\n" \
                 "release right\nkey up\nstep 200\nrelease up\nstep 100\n"
        folder = copy_site()
        self.addCleanup(shutil.rmtree, folder, True)
        recording = os.path.join(folder, "game.sim")
        with open(recording, "w") as f:
            f.write(f"recording a test\nseed 3\n{played}end\n")
        subprocess.run([SIM, "--data", DATA, "--trace", os.devnull], check=True, text=True,
                       input=f"seed 3\n{played}shot {folder}/last.png\n")
        expected = os.path.join(folder, "sim.jsonl")
        subprocess.run([SIM, "--data", DATA, "--trace", expected, recording], check=True)
        with open(expected) as f:
            expected = f.read()
        self.assertIn('"frame":2,"level":1,"score":0,"catches":0,"flies":5,"bird":[320,240],"speed":[0,0],'
                      '"pecking":false,"dropping":null,"marks":0,"time":[0,4,59]}', expected)
        with open(os.path.join(folder, "last.png"), "rb") as f:
            last = cdp.decode_png(f.read())

        with cdp.serve(folder) as site:
            began = time.monotonic()
            self.page.navigate(site.url + "#replay=game.sim&trace")
            self.page.wait_for("Module.calledRun === true", timeout=20)
            # The player's keys but Escape do nothing to a replay (and let the page's sound
            # start, as a browser wants a key first).
            for key in ("ArrowLeft", "Control", "Space"):
                self.page.tap(key)
            self.page.wait_for_message("the recording has ended", timeout=20)
            self.assertGreater(time.monotonic() - began, 2.4, "the replay went faster than it was played")
            self.assertIn("Escape ends the replay", self.page.evaluate("document.getElementById('keys').textContent"))
            count, first = differences(self.canvas_shot(), last)
            self.assertEqual(count, 0, f"the replay's last frame differs from the simulator's; first (x, y, page, sim): {first}")
            time.sleep(0.3)
            self.assertTrue(self.page.evaluate("document.getElementById('ended').hidden"), "the last picture did not stay")
            self.page.tap("Space")
            self.page.wait_for("!document.getElementById('ended').hidden", timeout=5)
            self.assertEqual(self.page.evaluate("Module.brenolTrace"), expected,
                             "the page's trace of the replay is not the simulator's")
        self.assert_no_script_errors()

    def test_escape_as_the_first_key_ends_it_cleanly(self):
        # The first key also starts the page's sound, which the end then closes again.
        folder = copy_site()
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(folder, "game.sim"), "w") as f:
            f.write("recording a test\nseed 3\nstart\nstep 60000\nend\n")
        with cdp.serve(folder) as site:
            self.page.navigate(site.url + "#replay=game.sim")
            self.page.wait_for(in_phase("Intro", "Waiting", "Play", "GameOver"), timeout=20)
            self.page.tap("Escape")
            self.page.wait_for("!document.getElementById('ended').hidden", timeout=5)
            # A promise the sound left behind is reported a moment later.
            time.sleep(0.5)
        self.assert_no_script_errors()


class Recording(PageTest):
    """Every game on the page is recorded, and the end page saves it: a script that replays
    frame for frame in the simulator, in the desktop game's --replay and in the page's
    #replay=, each trace the page's own (#trace keeps it) record for record."""

    def test_the_saved_game_replays_frame_for_frame_everywhere(self):
        self.page.navigate(self.site.url + "#trace")
        self.page.wait_for("Module.calledRun === true", timeout=20)
        # The download's name and text, as the browser would save them.
        self.page.evaluate(
            "window.saved = null; HTMLAnchorElement.prototype.click = function () {"
            " const name = this.download;"
            " fetch(this.href).then(r => r.text()).then(text => { saved = [name, text]; }); };"
            # The game's last picture, taken as the recording is handed over, before the game
            # lets go of the canvas.
            " let kept; Object.defineProperty(Module, 'brenolRecording', { get: () => kept,"
            " set: (text) => { kept = text; window.lastPicture = canvas.toDataURL('image/png'); } }); 1"
        )
        self.start_play()
        for key, hold in (("ArrowRight", 0.4), ("ArrowUp", 0.3), ("Control", 0.1), ("ArrowLeft", 0.5)):
            self.page.tap(key, hold)
        time.sleep(0.3)
        self.page.tap("Escape")
        self.page.wait_for("!document.getElementById('ended').hidden", timeout=5)
        last = cdp.decode_png(base64.b64decode(self.page.evaluate("lastPicture").split(",", 1)[1]))
        played = self.page.evaluate("Module.brenolTrace")

        # A key on the button saves, and does not play again.
        self.page.evaluate("document.getElementById('save').focus(); 1")
        self.page.tap("Enter")
        name, text = self.page.wait_for("saved", timeout=5)
        self.assertRegex(name, r"^brenol-\d{8}-\d{4}\.sim$")
        self.assertTrue(text.startswith("recording brenol "), text[:80])
        self.assertTrue(text.endswith("\nend\n"), text[-80:])
        self.assertFalse(self.page.evaluate("document.getElementById('ended').hidden"))
        for command in ("seed ", "\nclock ", "\nkey right\n", "\nkey escape\n"):
            self.assertIn(command, text)
        self.assert_no_script_errors()

        folder = copy_site()
        self.addCleanup(shutil.rmtree, folder, True)
        script = os.path.join(folder, name)
        with open(script, "w") as f:
            f.write(text)
        frames = [line for line in played.splitlines() if '"type":"frame"' in line]
        self.assertGreater(len(frames), 20, "the page's trace has too few frames")

        # The simulator's trace of the recording is the page's, record for record.
        replayed = os.path.join(folder, "sim.jsonl")
        subprocess.run([SIM, "--data", DATA, "--trace", replayed, script], check=True, timeout=60)
        self.assert_same_trace(played, replayed, "the simulator")

        # Played to its end without the Escape, which the last step took once its frame was
        # drawn, the simulator shows the page's last picture (as a plain script, for a
        # recording that stops short is refused).
        lines = text.splitlines()[1:-1]
        kept = [line for line in lines if line not in ("key escape", "release escape")]
        self.assertEqual(len(lines) - len(kept), 2, "the Escape is not recorded once")
        upto = "\n".join(kept) + f"\nshot {folder}/last.png\n"
        subprocess.run([SIM, "--data", DATA, "--trace", os.devnull], check=True, text=True, input=upto, timeout=60)
        with open(os.path.join(folder, "last.png"), "rb") as f:
            count, first = differences(last, cdp.decode_png(f.read()))
        self.assertEqual(count, 0, f"the page's last frame differs from the replay's; first (x, y, page, sim): {first}")

        # The desktop game's replay, with no screen to show it on: it keeps its last picture
        # until a key, and a signal then ends it with its trace written whole.
        replayed = os.path.join(folder, "game.jsonl")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        game = subprocess.Popen([os.path.join(os.path.abspath(DATA), "brenol"), "--replay", script, "--trace", replayed],
                                cwd=DATA, env=env, stderr=subprocess.PIPE, text=True)
        try:
            said = ""
            while "the recording has ended" not in said:
                line = game.stderr.readline()
                self.assertTrue(line, f"brenol --replay stopped before the recording's end: {said}")
                said += line
        finally:
            game.terminate()
            game.communicate(timeout=10)
        self.assert_same_trace(played, replayed, "brenol --replay")

        # The page's own replay of it.
        with cdp.serve(folder) as site:
            self.page.navigate(site.url + f"#replay={name}&trace")
            self.page.wait_for("Module.calledRun === true", timeout=20)
            self.page.wait_for_message("the recording has ended", timeout=30)
            self.page.tap("Space")
            self.page.wait_for("Module.brenolTrace", timeout=5)
            again = self.page.evaluate("Module.brenolTrace")
        with open(replayed, "w") as f:
            f.write(again)
        self.assert_same_trace(played, replayed, "the page's #replay=")
        self.assert_no_script_errors()

    def assert_same_trace(self, played, path, where):
        with open(path) as f:
            replayed = f.read()
        if replayed != played:
            pairs = zip(played.splitlines(), replayed.splitlines())
            first = next(((n, a, b) for n, (a, b) in enumerate(pairs, 1) if a != b), None)
            self.fail(f"the trace of the replay in {where} differs from the page's: "
                      f"{len(played.splitlines())} and {len(replayed.splitlines())} records; first "
                      f"differing (line, page, replay): {first}")


class Layout(PageTest):
    """The page at window sizes from smaller than the game to twice its size, on one load:
    each size is a resize, so the page must follow it."""

    browser_options = {"window_size": (800, 600)}

    # (width, height), the whole factor expected (None: smaller than the game), key line
    SIZES = [
        ((800, 600), 1, True),
        ((640, 480), 1, False),
        ((1400, 1100), 2, True),
        ((1300, 990), 2, True),
        ((1920, 1080), 2, True),
        ((2000, 1500), 3, True),
        ((500, 400), None, False),
        ((800, 600), 1, True),
    ]

    def resize(self, width, height, ratio=1):
        self.page.send(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False},
        )
        self.page.wait_for(f"innerWidth === {width} && innerHeight === {height}", timeout=5)
        # The resize event comes with the next frame; the layout is done by the one after.
        self.page.evaluate(
            "new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))",
            await_promise=True,
        )

    def layout(self):
        return self.page.evaluate(
            """(() => {
                const r = canvas.getBoundingClientRect();
                const k = document.getElementById('keys');
                const kr = k.getBoundingClientRect();
                const root = document.documentElement;
                return {canvas: [r.x, r.y, r.width, r.height], keys: k.hidden ? null : [kr.top, kr.bottom],
                        scroll: [root.scrollWidth, root.scrollHeight, document.body.scrollWidth,
                                 document.body.scrollHeight],
                        rendering: getComputedStyle(canvas).imageRendering,
                        focused: document.activeElement === canvas};
            })()"""
        )

    def test_sizes(self):
        self.open()
        self.assertTrue(self.layout()["focused"], "the canvas does not have the keyboard focus")
        self.assertEqual(self.layout()["rendering"], "pixelated")
        for (width, height), factor, keys in self.SIZES:
            with self.subTest(size=(width, height)):
                self.resize(width, height)
                got = self.layout()
                x, y, w, h = got["canvas"]
                # No scroll bars, and the whole picture in view.
                self.assertTrue(all(s <= width for s in got["scroll"][0::2]), got)
                self.assertTrue(all(s <= height for s in got["scroll"][1::2]), got)
                self.assertTrue(0 <= x and x + w <= width and 0 <= y and y + h <= height, got)
                if factor is None:
                    self.assertAlmostEqual(w / h, WIDTH / HEIGHT, places=2)
                else:
                    self.assertEqual((w, h), (WIDTH * factor, HEIGHT * factor), got)
                    self.assertEqual((x, y), (int(x), int(y)), "the picture is not on whole pixels")
                    self.assertLess(abs((width - w) / 2 - x), 1, "not centred")
                if keys:
                    self.assertIsNotNone(got["keys"], "no key line")
                    self.assertTrue(y + h <= got["keys"][0] and got["keys"][1] <= height, got)
                else:
                    self.assertIsNone(got["keys"], got)
        self.assert_no_script_errors()

    def test_scaled_pixels_are_sharp(self):
        # Every game pixel is a square of screen pixels of its colour: twice the size on a
        # plain screen, and whole device pixels on screens of 2 and 1.5 device pixels a CSS
        # pixel (in a 1000x800 window, 3 and 2 of them a game pixel).
        for (width, height), ratio, factor in (((1400, 1100), 1, 2), ((1000, 800), 2, 3), ((1000, 800), 1.5, 2)):
            with self.subTest(size=(width, height), ratio=ratio):
                # The canvas takes the screen's ratio when the game opens its window.
                self.resize(width, height, ratio)
                self.open()
                self.assertEqual(self.page.evaluate("[canvas.width, canvas.height]"), [WIDTH, HEIGHT])
                self.wait_for_title_scaled(factor, ratio)
        self.resize(800, 600)
        self.assert_no_script_errors()

    def test_alt_enter_is_full_screen_of_the_same_picture(self):
        self.open()
        self.wait_for_title()
        for fullscreen in (True, False):
            with self.subTest(fullscreen=fullscreen):
                self.page.key_down("Alt")
                self.page.tap("Enter")
                self.page.key_up("Alt")
                self.page.wait_for(f"!!document.fullscreenElement === {str(fullscreen).lower()}", timeout=5)
                # SDL's own full screen would resize the canvas and scale the picture itself.
                self.assertEqual(self.page.evaluate("[canvas.width, canvas.height]"), [WIDTH, HEIGHT])
                self.wait_for_title()
        self.assert_no_script_errors()

    def wait_for_title_scaled(self, factor, ratio=1):
        """factor: device pixels a game pixel; ratio: device pixels a CSS pixel."""
        intro = self.reference.intro
        self.page.wait_for(COVER_GONE, timeout=10)
        x, y, w, _ = self.page.evaluate(CANVAS_RECT)
        # CSS lengths are kept in 64ths of a pixel: 853.33 px is as near as 1280 / 1.5 gets.
        self.assertAlmostEqual(w * ratio, WIDTH * factor, delta=0.05)
        # A strip across the level's words and the clouds, where neighbours differ most,
        # taken with a margin: chromium may place the canvas a device pixel off its box.
        top, size, margin = 200, 120, 2

        def wrong(shot, ox, oy, columns=WIDTH, lines=size):
            return [
                (gx, gy)
                for gy in range(lines)
                for gx in range(columns)
                for dy in range(factor)
                for dx in range(factor)
                if shot.pixel(ox + gx * factor + dx, oy + gy * factor + dy)[:3] != intro.pixel(gx, top + gy)
            ]

        deadline = time.monotonic() + 10
        while True:
            clip = (x - margin / ratio, y + (top * factor - margin) / ratio,
                    (WIDTH * factor + 2 * margin) / ratio, (size * factor + 2 * margin) / ratio)
            shot = cdp.decode_png(self.page.screenshot(clip=clip))
            offsets = [(ox, oy) for oy in range(2 * margin + 1) for ox in range(2 * margin + 1)
                       if shot.width >= ox + WIDTH * factor and shot.height >= oy + size * factor]
            # Where the first rows' first pixels fit, the whole strip must.
            fits = [o for o in offsets if not wrong(shot, *o, columns=40, lines=2)]
            errors = wrong(shot, *fits[0]) if fits else None
            if errors == []:
                return
            if time.monotonic() > deadline:
                if errors is None:
                    self.fail("the scaled title's first pixels are not at the canvas's place, a device pixel either way")
                self.fail(f"{len(errors)} screen pixels of the scaled title are not their game pixel's; first {errors[0]}")
            time.sleep(0.2)


class LoadingPicture(PageTest):
    """While the game's code and data load, the page shows the game's first title as a
    picture it has at once, in the canvas's box: nothing moves when the game comes in."""

    def test_the_title_comes_first_and_nothing_moves(self):
        self.open()
        self.wait_for_title()
        got = self.page.evaluate(
            """new Promise(done => {
                const seen = {};
                for (const type of ['layout-shift', 'largest-contentful-paint']) {
                    seen[type] = [];
                    new PerformanceObserver(list => seen[type].push(...list.getEntries()))
                        .observe({type, buffered: true});
                }
                setTimeout(() => {
                    const cover = document.getElementById('cover');
                    const box = (e) => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; };
                    const largest = seen['largest-contentful-paint'].at(-1);
                    const wasm = performance.getEntriesByType('resource').find(e => e.name.endsWith('/brenol.wasm'));
                    done({shift: seen['layout-shift'].reduce((sum, e) => sum + e.value, 0),
                          largest: largest && largest.element ? largest.element.id : null,
                          painted: largest ? largest.renderTime || largest.startTime : null,
                          wasm: wasm ? wasm.startTime : null,
                          cover: box(cover), canvas: box(canvas)});
                }, 200);
            })""",
            await_promise=True,
        )
        self.assertEqual(got["shift"], 0, "the layout moved as the page loaded")
        self.assertEqual(got["cover"], got["canvas"], "the title picture is not in the canvas's box")
        self.assertEqual(got["largest"], "cover", "the title picture is not the page's largest paint")
        # The game's files would share a slow line with the picture: they come after it.
        self.assertGreaterEqual(got["wasm"], got["painted"], got)
        with open(os.path.join(SITE, "title.png"), "rb") as f:
            cover = cdp.decode_png(f.read())
        self.assertEqual((cover.width, cover.height), (WIDTH, HEIGHT))
        count, first = differences(cover, self.reference.intro)
        self.assertEqual(count, 0, f"title.png is not the simulator's first title; first (x, y, page, sim): {first}")
        self.assert_no_script_errors()


class SiteFiles(PageTest):
    """What browsers fetch besides the game: the favicon, the manifest and its icons."""

    def test_a_play_fetches_nothing_missing(self):
        responses = []
        self.page.on("Network.responseReceived", lambda p: responses.append((p["response"]["url"], p["response"]["status"])))
        self.page.send("Network.enable")
        try:
            served_before = len(self.site.requests)
            self.open()
            self.start_play()
            self.page.key_down("ArrowLeft")
            time.sleep(1.5)
            self.page.key_up("ArrowLeft")
            time.sleep(1.5)
            self.page.tap("Escape")
            self.page.wait_for("!document.getElementById('ended').hidden", timeout=5)
            # What a browser asks for though this headless one need not: the favicon at the
            # site's root and every icon the manifest names.
            fetched = self.page.evaluate(
                """Promise.all(['favicon.ico', 'brenol.webmanifest'].map(name => fetch(name)))
                   .then(async ([favicon, manifest]) => {
                       const names = (await manifest.json()).icons.map(icon => icon.src);
                       await Promise.all(names.map(name => fetch(name)));
                       return [favicon.status, new Uint8Array(await favicon.arrayBuffer()).slice(0, 4)];
                   }).then(([status, head]) => [status, Array.from(head)])""",
                await_promise=True,
            )
        finally:
            self.page.send("Network.disable")
        self.assertEqual(fetched, [200, [0, 0, 1, 0]], "favicon.ico is not an icon file")
        self.assertTrue(any(url.endswith("/favicon.ico") for url, _ in responses), responses)
        # The server's own log has what the service worker and the browser fetched as well.
        served = [(path, status) for _, path, status in self.site.requests[served_before:]]
        failed = [(url, status) for url, status in responses + served if not isinstance(status, int) or status >= 400]
        self.assertEqual(failed, [], "requests that failed")
        self.assert_no_script_errors()

    def test_manifest_has_an_id_and_a_maskable_icon(self):
        with open(os.path.join(SITE, "brenol.webmanifest")) as f:
            manifest = json.load(f)
        self.assertIsInstance(manifest.get("id"), str)
        self.assertTrue(manifest["id"], "an empty id")
        maskable = [icon for icon in manifest["icons"] if "maskable" in icon.get("purpose", "").split()]
        self.assertEqual(len(maskable), 1, manifest["icons"])
        with open(os.path.join(SITE, maskable[0]["src"]), "rb") as f:
            picture = cdp.decode_png(f.read())
        with open(os.path.join(SITE, "icon-512.png"), "rb") as f:
            icon = cdp.decode_png(f.read())
        size = picture.width
        self.assertEqual(picture.height, size, "the maskable icon is not square")
        self.assertEqual(maskable[0]["sizes"], f"{size}x{size}")
        self.assertEqual(picture.channels, 4)
        self.assertTrue(all(picture.data[3::4]), "the maskable icon has holes in its background")
        # The middle 80%, the part every mask keeps, is the icon itself: one sample a pixel
        # of the 64x64 icon, but for its edge, where the icon outlines the tail it cuts off.
        wrong = []
        for y in range(1, 63):
            for x in range(1, 63):
                at = lambda i: int(size * 0.1 + (i + 0.5) * size * 0.8 / 64)  # noqa: E731
                if picture.pixel(at(x), at(y)) != icon.pixel(8 * x + 4, 8 * y + 4):
                    wrong.append((x, y))
        self.assertEqual(wrong[:5], [], f"{len(wrong)} of the icon's pixels differ in the maskable icon's middle")


def main():
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        print(f"no web site in {SITE or '(BRENOL_WEB_SITE is not set)'}: build it with tools/web --build-only")
        sys.exit(77)
    for name, value in (("BRENOL_SIM", SIM), ("BRENOL_DATA", DATA)):
        if not value:
            sys.exit(f"{name} is not set")
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
