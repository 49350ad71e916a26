"""Measures the web build against its budgets: what the page loads, gzipped, at most 1.5 MB,
and the title screen on screen within 2 s of opening the page, in headless chromium.

    /usr/bin/python3 tests/web/budget.py [--runs N] SITE SIM DATA
    e.g. tests/web/budget.py build-web/site build/brenol-sim build

The time runs from the start of the page's navigation (performance.timeOrigin) to the
first composited frame, taken from chromium's screencast, whose canvas is the simulator's
title screen pixel for pixel. Each run is a fresh browser with an empty cache. Exits with 1
when a budget is missed.
"""

import argparse
import base64
import gzip
import hashlib
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import urllib.parse

# No __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SIZE_BUDGET = 1_500_000
TIME_BUDGET_MS = 2000


def reference(sim, data):
    with tempfile.TemporaryDirectory() as folder:
        script = f"seed 1\nstart\nuntil waiting\nshot {folder}/intro.png\nquit\n"
        subprocess.run([sim, "--data", data, "--trace", os.devnull], input=script, text=True, check=True)
        with open(f"{folder}/intro.png", "rb") as f:
            return cdp.decode_png(f.read())


def region(image, x, y, width, height):
    n = image.channels
    out = bytearray()
    for row in range(y, y + height):
        line = image.data[(row * image.width + x) * n : (row * image.width + x + width) * n]
        out += line if n == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3)
    return bytes(out)


def time_to_title(site, intro, webgl):
    """Milliseconds from navigation start to the first frame showing the title, and the
    paths the page loaded."""
    frames = []
    lock = threading.Lock()
    with cdp.Browser(webgl=webgl) as browser:
        page = browser.page

        def on_frame(params):
            with lock:
                frames.append((params["metadata"]["timestamp"], base64.b64decode(params["data"])))
            page.post("Page.screencastFrameAck", {"sessionId": params["sessionId"]})

        page.on("Page.screencastFrame", on_frame)
        page.send("Page.startScreencast", {"format": "png"})
        page.navigate(site.url)
        page.wait_for("Module.calledRun === true", timeout=20)
        x, y, w, h = page.evaluate(
            "(() => { const r = canvas.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()"
        )
        if (w, h) != (intro.width, intro.height):
            raise RuntimeError(f"the canvas is shown at {w}x{h}, not 1:1")
        want = region(intro, 0, 0, intro.width, intro.height)

        # The title stays on screen once shown, so frames that look alike are decoded once.
        matches = {}

        def shows_title(data):
            key = hashlib.sha1(data).digest()
            if key not in matches:
                matches[key] = region(cdp.decode_png(data), int(x), int(y), int(w), int(h)) == want
            return matches[key]

        found = None
        for _ in range(100):
            with lock:
                seen = list(frames)
            found = next((stamp for stamp, data in seen if shows_title(data)), None)
            if found is not None:
                break
            page.evaluate("new Promise(done => setTimeout(() => done(1), 100))", await_promise=True)
        if found is None:
            raise RuntimeError("no frame showed the title screen")
        origin = page.evaluate("performance.timeOrigin")
        page.send("Page.stopScreencast")
        page.assert_no_errors()
    return found * 1000 - origin, site.requests


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("site")
    parser.add_argument("sim")
    parser.add_argument("data")
    args = parser.parse_args()

    intro = reference(args.sim, args.data)
    ok = True
    with cdp.serve(args.site) as site:
        times = {}
        requests = []
        for webgl in (True, False):
            name = "WebGL (SwiftShader)" if webgl else "2D canvas"
            times[name] = []
            for _ in range(args.runs):
                took, requests = time_to_title(site, intro, webgl)
                times[name].append(took)

        print("What the page loads, gzipped (level 6, as a server would):")
        loaded = sorted({urllib.parse.urlsplit(path).path for method, path, status in requests if status == 200})
        total = raw = 0
        for path in loaded:
            name = "index.html" if path == "/" else path.lstrip("/")
            with open(os.path.join(args.site, name), "rb") as f:
                data = f.read()
            packed = len(gzip.compress(data, 6))
            total += packed
            raw += len(data)
            print(f"  {name:<12} {len(data):>9} bytes  {packed:>9} gzipped")
        print(f"  {'all':<12} {raw:>9} bytes  {total:>9} gzipped  (budget {SIZE_BUDGET})")
        ok &= total <= SIZE_BUDGET

        print(f"\nTitle screen on screen after opening the page, {args.runs} fresh browsers each (budget {TIME_BUDGET_MS} ms):")
        for name, values in times.items():
            print(f"  {name:<20} median {statistics.median(values):6.0f} ms, worst {max(values):6.0f} ms")
            ok &= max(values) <= TIME_BUDGET_MS
    print("\nwithin budget" if ok else "\nOVER BUDGET")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
