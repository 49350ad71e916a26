"""The web build's page at the game's own pace: frames 34 ms apart whatever the display's
rate, the bonus count's steps as long as the native game's, and a hidden page that loses
no time of the level.

    BRENOL_WEB_SITE=build-web/site BRENOL_SIM=build/brenol-sim BRENOL_DATA=build \\
        /usr/bin/python3 tests/web/pace_test.py [TestCase ...]

Every draw on the canvas is timed by a script the page runs before its own.
"""

import os
import shutil
import statistics
import sys
import time
import unittest

# No __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_test  # noqa: E402
from page_test import SITE, PageTest  # noqa: E402
from phases import in_phase  # noqa: E402

# The frame rule: a frame once 34 ms have passed since the last.
FRAME_MS = 34
# The native game's bonus step: the rule's wait of at least 21 ms and its drawing, a median
# 21 ms by its clock (brenol --trace under Xvfb).
NATIVE_BONUS_STEP_MS = 21

# Times every picture drawn on the canvas, through the 2D canvas or WebGL, in canvasDraws:
# the first draw of a task, since a picture may be put on it a rectangle at a time.
DRAW_CLOCK = "window.canvasDraws = [];\n" + cdp.before_canvas_draws("""(() => {
  let drawing = false;
  return () => {
    if (!drawing) {
      drawing = true;
      canvasDraws.push(performance.now());
      queueMicrotask(() => { drawing = false; });
    }
  };
})()""")

# Counts in pageTurns the page's tasks on timers and on messages it posts itself (emscripten's
# "at once"): the turns of the page's loop, and any other timer that fires.
TURN_COUNT = """
(() => {
  window.pageTurns = 0;
  const later = window.setTimeout;
  window.setTimeout = function (callback, ...rest) {
    const counted = typeof callback === "function"
      ? function (...args) { pageTurns++; return callback.apply(this, args); }
      : callback;
    return later.call(this, counted, ...rest);
  };
  addEventListener("message", (event) => { if (event.source === window) pageTurns++; }, true);
})();
"""

# A display of 144 Hz: chromium, told to draw frames as fast as it can, shows the page's
# animation frames only when a 144th of a second has passed.
FAST_DISPLAY = """
(() => {
  const period = 1000 / 144;
  const frame = window.requestAnimationFrame.bind(window);
  let due = 0;
  let waiting = [];
  const tick = (now) => {
    if (now >= due && waiting.length) {
      due = Math.max(due + period, now);
      const run = waiting;
      waiting = [];
      run.forEach(([, callback]) => callback(now));
    }
    frame(tick);
  };
  frame(tick);
  let next = 1;
  window.requestAnimationFrame = (callback) => {
    waiting.push([next, callback]);
    return next++;
  };
  window.cancelAnimationFrame = (id) => {
    waiting = waiting.filter(([n]) => n !== id);
  };
})();
"""


def intervals(times):
    return [b - a for a, b in zip(times, times[1:])]


class PacedPage(PageTest):
    """A page whose canvas draws are timed from its first script on."""

    scripts = (DRAW_CLOCK, TURN_COUNT)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for source in cls.scripts:
            cls.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def draws(self):
        return self.page.evaluate("canvasDraws")


class FramePace(PacedPage):
    """Frames in play come 34 ms apart on the browser's timers, not at its animation frames
    (at 60 Hz, a frame due at 34 ms waited for the one at 50 ms)."""

    def test_frames_in_play_come_every_34_ms_one_turn_each(self):
        self.open()
        self.start_play()
        # The bird flies, so that every frame draws.
        self.page.key_down("ArrowUp")
        time.sleep(0.5)
        start = len(self.draws())
        turns = self.page.evaluate("pageTurns")
        time.sleep(3)
        gaps = intervals(self.draws()[start:])
        turns = self.page.evaluate("pageTurns") - turns
        self.page.key_up("ArrowUp")
        self.assertGreater(len(gaps), 60, gaps)
        # Nothing else wakes the page in play: not a second turn after each frame, nor the
        # sound's own timer but when a turn is late (as a loaded machine may make a few).
        self.assertLessEqual(turns, len(gaps) + len(gaps) // 10 + 2, f"{turns} turns for {len(gaps) + 1} frames")
        self.assertAlmostEqual(statistics.median(gaps), FRAME_MS, delta=1, msg=gaps)
        # A loaded machine may be late now and then; an idle one is never this late.
        late = [gap for gap in gaps if gap > 40]
        self.assertLessEqual(len(late), len(gaps) // 10, gaps)
        self.assert_no_script_errors()


class ReplayPace(PacedPage):
    """A replay (index.html#replay=URL) shows its frames at the pace they were played: a
    recording of play, one step a millisecond as the journal writes them."""

    def test_replayed_frames_come_every_34_ms(self):
        folder = page_test.copy_site()
        self.addCleanup(shutil.rmtree, folder, True)
        steering = "key up\nstep 1000\nrelease up\nkey down\nstep 1000\nrelease down\n"
        with open(os.path.join(folder, "game.sim"), "w") as f:
            f.write(f"recording a test\nstart\nstep 300\ntap space\nstep 200\n{steering * 2}end\n")
        with cdp.serve(folder) as site:
            self.page.navigate(site.url + "#replay=game.sim")
            self.page.wait_for("Module.calledRun === true", timeout=20)
            self.page.wait_for(in_phase("Play"), timeout=5)
            time.sleep(0.3)
            start = len(self.draws())
            self.page.wait_for_message("the recording has ended", timeout=10)
            gaps = intervals(self.draws()[start:])[:-1]
        self.assertGreater(len(gaps), 80, gaps)
        self.assertAlmostEqual(statistics.median(gaps), FRAME_MS, delta=1, msg=gaps)
        late = [gap for gap in gaps if gap > 40]
        self.assertLessEqual(len(late), len(gaps) // 10, gaps)
        self.assert_no_script_errors()


class FramePaceFastDisplay(FramePace):
    """Animation frames at 144 Hz."""

    browser_options = {
        "args": ("--disable-gpu-vsync", "--disable-frame-rate-limit", "--run-all-compositor-stages-before-draw")
    }
    scripts = (FAST_DISPLAY, DRAW_CLOCK, TURN_COUNT)


class HiddenPage(PacedPage):
    """While another tab is in front the level's clock stands still and the sound is off."""

    def time_shown(self):
        """The level clock's digits: hours, minutes and seconds, 16 pixels a digit from
        x = 20, 22 rows from y = 30, above where flies fly and the bird starts."""
        image = self.canvas_shot()
        return [image.pixel(x, y) for y in range(30, 52) for x in range(20, 20 + 8 * 16)]

    def wait_for_next_second(self, timeout=3):
        first = self.time_shown()
        deadline = time.monotonic() + timeout
        while (shown := self.time_shown()) == first:
            if time.monotonic() > deadline:
                self.fail(f"the level clock did not move within {timeout} s")
        return shown

    def test_a_hidden_page_keeps_the_level_time(self):
        self.open()
        self.start_play()
        self.page.wait_for("Module.SDL2.audioContext.state === 'running'", timeout=5)
        # Just after a second has changed, most of the next is still to come.
        shown = self.wait_for_next_second()
        other = self.page.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        try:
            self.page.wait_for("document.hidden", timeout=5)
            time.sleep(0.5)
            self.assertEqual(self.page.evaluate("Module.SDL2.audioContext.state"), "suspended")
            time.sleep(4.5)
        finally:
            self.page.send("Target.closeTarget", {"targetId": other})
        self.page.wait_for("!document.hidden", timeout=5)
        self.assertEqual(self.time_shown(), shown, "the level clock ran on while the page was hidden")
        self.page.wait_for("Module.SDL2.audioContext.state === 'running'", timeout=5)
        # And the game goes on from there.
        self.wait_for_next_second(timeout=2)
        self.assert_no_script_errors()


class CanvasSize(PageTest):
    """The canvas stays 640x480 in a large window, scaled by the browser: a canvas made for
    the screen would cost every frame four times the pixels."""

    browser_options = {"window_size": (1920, 1080)}

    def test_the_canvas_keeps_the_games_size(self):
        self.open()
        # Once the game has set its mode, the page shows the canvas twice as large.
        self.page.wait_for(in_phase("Waiting", "Play", "GameOver"), timeout=10)
        self.assertEqual(self.page.evaluate("[canvas.width, canvas.height]"), [640, 480])
        self.assertEqual(self.page.evaluate(page_test.CANVAS_RECT)[2:], [1280, 960])
        self.assertEqual(self.page.evaluate("getComputedStyle(canvas).imageRendering"), "pixelated")
        self.assert_no_script_errors()


# Flies and a mouth as large as the screen: every peck catches a fly, and a held Ctrl wins
# level 1 in a few seconds, with nearly all of its 300 s left for the bonus count.
HUGE_PICTURES = """
<script>
Module.onRuntimeInitialized = () => {
  for (const name of ["Muha1", "Muha2", "Usta"]) {
    const path = `/Images/${name}.bmp`;
    const old = FS.readFile(path);
    const offset = new DataView(old.buffer, old.byteOffset).getUint32(10, true);
    const width = 640, height = 480;
    const bytes = new Uint8Array(offset + width * height).fill(1);
    bytes.set(old.subarray(0, offset));
    const header = new DataView(bytes.buffer);
    header.setUint32(2, bytes.length, true);
    header.setInt32(18, width, true);
    header.setInt32(22, height, true);
    header.setUint32(34, width * height, true);
    FS.writeFile(path, bytes);
  }
};
</script>
"""


class BonusCount(PacedPage):
    """Each step of the bonus count takes as long as the native game's, not 1.5 times that."""

    def test_bonus_steps_take_the_native_time(self):
        folder = page_test.copy_site_running(HUGE_PICTURES)
        self.addCleanup(shutil.rmtree, folder, True)

        with cdp.serve(folder) as site:
            self.open(site)
            time.sleep(1)
            self.page.tap("Space")
            self.page.key_down("Control")
            try:
                steps = self.wait_for_bonus_count()
            finally:
                self.page.key_up("Control")
        self.assertGreater(len(steps), 100, steps)
        self.assertAlmostEqual(statistics.median(steps), NATIVE_BONUS_STEP_MS, delta=2, msg=steps)
        self.assert_no_script_errors()

    def wait_for_bonus_count(self, timeout=40):
        """The intervals between the bonus count's draws, once the level's intro is up."""
        deadline = time.monotonic() + timeout
        while True:
            time.sleep(0.5)
            draws = self.draws()
            # The count draws faster than play; after it the intro waits for Space, and
            # nothing is drawn.
            run, longest = [], []
            for gap in intervals(draws):
                run = run + [gap] if gap < FRAME_MS - 4 else []
                longest = max(longest, run, key=len)
            idle = draws and self.page.evaluate("performance.now()") - draws[-1] > 1000
            if idle and len(longest) > 100:
                return longest
            if time.monotonic() > deadline:
                self.fail(f"no bonus count within {timeout} s: {len(draws)} draws")


def main():
    page_test.main()


if __name__ == "__main__":
    main()
