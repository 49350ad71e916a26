"""The page's sound: played through an AudioWorklet with nothing in the console over a won
level, its audio context made at the first sound, suspended while nothing sounds and
running again within a frame of the next sound; and through a ScriptProcessorNode where the
browser has no worklet.

    BRENOL_WEB_SITE=build-web/site BRENOL_SIM=build/brenol-sim BRENOL_DATA=build \\
        /usr/bin/python3 tests/web/sound_test.py [TestCase ...]
"""

import os
import shutil
import sys
import time

# No __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_test  # noqa: E402
from page_test import PageTest, copy_site  # noqa: E402
from phases import NAME, NOW, in_phase  # noqa: E402

FRAME_MS = 34
# brenol-sim's autopilot winning level 1 (seed 5) after 3 s on its title, as keys: the
# bonus count, then level 2's title until the recording ends at 15.5 s.
WON_LEVEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "won-level.sim")

# In audioLog, from the page's first script on: [time, state] at each change of the audio
# context, [time, "play"] at the first picture of a level's play (drawn in the turn that
# starts its sound), and [time, "heard"] at each chunk of samples that is not silence
# posted to the worklet.
AUDIO_LOG = """
(() => {
  window.audioLog = [];
  const note = (what) => audioLog.push([performance.now(), what]);
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      note(this.state);
      this.addEventListener("statechange", () => note(this.state));
    }
  };
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (data, ...rest) {
    if (data instanceof Float32Array && data.some((v) => v !== 0)) {
      note("heard");
    }
    return post.call(this, data, ...rest);
  };
})();
""" + cdp.before_canvas_draws("""(() => {
  let playing = false;
  return () => {
    const now = window.Module && Module._BrenolPhase ? %(now)s : "";
    if (now === %(play)r && !playing) {
      audioLog.push([performance.now(), "play"]);
    }
    playing = now === %(play)r;
  };
})()""" % {"now": NOW, "play": NAME["Play"]})

STATE = "Module.SDL2.audioContext.state"


class QuietSound(PageTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": AUDIO_LOG})

    def test_a_won_level_sounds_only_when_heard_and_says_nothing(self):
        folder = copy_site()
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy(WON_LEVEL, os.path.join(folder, "game.sim"))
        with cdp.serve(folder) as site:
            self.page.navigate(site.url + "#replay=game.sim")
            self.page.wait_for("Module.calledRun === true", timeout=20)
            # A key lets the browser start sound; on the title nothing sounds, so the game
            # makes no audio for it.
            self.page.tap("ArrowLeft")
            self.page.wait_for(in_phase("Waiting"), timeout=5)
            time.sleep(1.5)
            self.assertTrue(self.page.evaluate(in_phase("Waiting")), "the title was over too soon")
            self.assertEqual(self.page.evaluate(f"Module.SDL2 && Module.SDL2.audioContext && {STATE}"), None,
                             "the game made its audio on a title")
            self.page.wait_for_message("the recording has ended", timeout=30)
            # Level 2's title: silent again.
            self.page.wait_for(f"{STATE} === 'suspended'", timeout=5)
            log = self.page.evaluate("audioLog")

        starts = [t for t, what in log if what == "play"]
        self.assertEqual(len(starts), 1, log)
        # Made and started in the turn that draws the level's first picture and asks for its
        # sound: not on the title before it, nor more than a frame after.
        running = [t for t, what in log if what == "running"]
        self.assertTrue(running, "the level's sound did not start the audio context")
        self.assertLessEqual(abs(running[0] - starts[0]), FRAME_MS,
                             f"the context first ran {running[0] - starts[0]:.1f} ms from the level's first picture")
        self.assertTrue([t for t, what in log if t >= starts[0] and what == "heard"], "nothing was heard in play")

        # The game's own word that the replay is over is the one line, on its standard error.
        ended = "brenol: the recording has ended; space or Escape closes the window"
        noise = [m for m in self.page.messages
                 if (m.kind == "exception" or m.level in ("warning", "error")) and m.text != ended]
        self.assertEqual(noise, [], "the console is not quiet")


# A browser with an audio context but no AudioWorklet.
NO_WORKLET = """
Object.defineProperty(BaseAudioContext.prototype, "audioWorklet", {get: () => undefined});
"""


class ScriptProcessorSound(PageTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": NO_WORKLET})

    def test_the_game_is_heard_and_muted_without_a_worklet(self):
        self.open()
        self.start_play()
        self.page.wait_for(f"{STATE} === 'running'", timeout=5)
        self.assertTrue(self.page.evaluate("Module.SDL2.audio.outputNode instanceof ScriptProcessorNode"))
        heard = "(b => b && b.getChannelData(0).some(v => v !== 0))(Module.SDL2.audio.currentOutputBuffer)"
        self.page.wait_for(heard, timeout=5)
        self.page.wait_for("muteGain && muteGain.gain.value === 1", timeout=5)
        self.page.evaluate("document.getElementById('mute').click()")
        self.assertEqual(self.page.evaluate("muteGain.gain.value"), 0)
        self.assert_no_script_errors()


if __name__ == "__main__":
    page_test.main()
