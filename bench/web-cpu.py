#!/usr/bin/python3
"""The page's cost in play beside the native game's: all of headless chromium's processes
against `brenol --renderer software` with its X server (Xvfb), on the same cores, over the
same seconds, on screens of the same size. This is a measurement, not a test: it prints
both side by side with the goals (the page at most twice the native processor time, and
at most 200 MB for all of chromium) and exits 0 whatever the figures are, 1 only when
something could not be run.

    bench/web-cpu.py [--size 1920x1080] [--cores 0,1] [--seconds 10] [--settle 3]
                     [--canvas auto|webgl|2d] [--page play|title] [--floor] [--detail]
                     [SITE [BUILD]]

SITE is the web build's site (build-web/site, from tools/web --build-only), BUILD a native
build with ./brenol and its data (build/). --floor also measures the cheapest page that
could show the game at all (bench/web-floor.html), drawing and with its timer only, each in
a fresh chromium after the game's page, beside the same native game: whether the goals can
be met by any page in this browser, and the game's page against that floor (in play at
most 1.1 times its drawing figure, on a title 1.1 times its timer's). Memory is the proportional set size, so pages
that processes share are counted once in all.

Chromium runs as a player's would, headless, with the page in its one tab: no switch about
the GPU, WebGL, processes or frame rates (--canvas webgl or 2d force one of the page's
paths). The switches it has are tests/web/cdp.py's: a fresh profile, the DevTools port
that drives it, the window's size, and none of chromium's own background traffic (updates,
sync, extensions, first-run pages), which is no cost of the page; as root, --no-sandbox,
for chromium refuses its sandbox there.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import cdp  # noqa: E402
from phases import NAME, NOW, in_phase  # noqa: E402

CPU_GOAL = 2.0
MEMORY_GOAL_MB = 200
# Beside the cheapest page (--floor): in play at most this times its drawing figure, on a
# title at most this times its timer's.
FLOOR_GOAL = 1.1
# The game's phases waiting for space and in play, by the names the page gets.
WAITING, PLAY = NAME["Waiting"], NAME["Play"]
TICKS = os.sysconf("SC_CLK_TCK")


def fail(message):
    print(f"web-cpu: FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def session_processes(leader):
    """Every process in the session that `leader` leads: chromium and all it started."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # Fields after the name: state, ppid, pgrp, session, ...
        if int(fields[3]) == leader:
            found.append(int(name))
    return found


def cpu_ticks(pids):
    """User plus system time of each process, in clock ticks."""
    ticks = {}
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        ticks[pid] = int(fields[11]) + int(fields[12])
    return ticks


def pss_mb(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total / 1024


def pin(pids, cores):
    """Pins every thread of the processes to the cores; what they start later inherits it."""
    for pid in pids:
        try:
            for thread in os.listdir(f"/proc/{pid}/task"):
                os.sched_setaffinity(int(thread), cores)
        except OSError:
            pass


def kinds(pids):
    """(pid, chromium's name for the process, its memory in MB) of each."""
    found = []
    for pid in pids:
        try:
            with open(f"/proc/{pid}/cmdline") as f:
                line = " ".join(f.read().split("\0"))
            kind = " ".join(re.findall(r"--(?:type|utility-sub-type)=(\S+)", line)) or "browser"
            if "--top-chrome-webui" in line:
                kind += " (chromium's own pages)"
        except OSError:
            kind = "?"
        found.append((pid, kind, pss_mb([pid])))
    return found


class Xvfb:
    """A private X server, on a display number claimed as tests/e2e/xvfb.sh claims it."""

    def __init__(self, size):
        self.process = None
        for n in range(90, 1000):
            claim = f"/tmp/.brenol-xvfb-{n}"
            try:
                os.mkdir(claim)
            except FileExistsError:
                try:
                    with open(f"{claim}/owner") as f:
                        os.kill(int(f.read()), 0)
                    continue
                except (OSError, ValueError):
                    shutil.rmtree(claim, ignore_errors=True)
                    continue
            with open(f"{claim}/owner", "w") as f:
                f.write(str(os.getpid()))
            if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
                shutil.rmtree(claim, ignore_errors=True)
                continue
            self.claim, self.display = claim, f":{n}"
            self.process = subprocess.Popen(
                ["Xvfb", self.display, "-screen", "0", f"{size}x24", "-nolisten", "tcp", "-noreset"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if subprocess.run(["xdpyinfo", "-display", self.display], capture_output=True).returncode == 0:
                    return
                time.sleep(0.1)
            self.close()
            break
        fail("no Xvfb would start")

    def close(self):
        if self.process:
            self.process.terminate()
            self.process.wait()
            self.process = None
        shutil.rmtree(self.claim, ignore_errors=True)


def start_native(build, display, cores):
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    game = subprocess.Popen(["./brenol", "--renderer", "software"], cwd=build, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pin([game.pid], cores)
    xdotool = ["xdotool"]
    deadline = time.monotonic() + 20
    while subprocess.run(xdotool + ["search", "--onlyvisible", "--pid", str(game.pid)],
                         env=env, capture_output=True).returncode != 0:
        if game.poll() is not None or time.monotonic() > deadline:
            fail("the native game shows no window")
        time.sleep(0.2)
    # The level's title, then space; a second space in play does nothing.
    for _ in range(2):
        time.sleep(2)
        subprocess.run(xdotool + ["key", "space"], env=env, check=True)
    return game


WEBGL = {"auto": None, "webgl": True, "2d": False}
FLOOR = "web-floor.html"


def open_browser(size, cores, canvas):
    width, height = (int(n) for n in size.split("x"))
    browser = cdp.Browser(window_size=(width, height), webgl=WEBGL[canvas])
    pin(session_processes(browser._process.pid), cores)
    return browser


def start_game_page(browser, site, cores, phase):
    page = browser.page
    page.navigate(site.url)
    pin(session_processes(browser._process.pid), cores)
    page.wait_for("Module.calledRun === true", timeout=30)
    page.wait_for(in_phase("Waiting"), timeout=30)
    time.sleep(1)
    if phase == PLAY:
        page.tap("Space")
        page.wait_for(in_phase("Play"), timeout=10)
    else:
        # A key that does nothing on the title, for the sound to start as in play (a modifier
        # key alone is no gesture to chromium, and would leave the sound never started).
        page.tap("ArrowLeft")
    return page.evaluate("[canvas.width, canvas.height, !!canvas.getContext('webgl') || !!canvas.getContext('webgl2')]")


def start_floor_page(browser, site, cores, still):
    page = browser.page
    page.navigate(site.url + FLOOR + ("#still" if still else ""))
    pin(session_processes(browser._process.pid), cores)
    page.wait_for("window.floorFrames > 10", timeout=30)


def measure(browser, game, xvfb, seconds, settle, still_there, failed):
    """The native game's and the browser's share of a core over the same seconds, the
    browser's memory and its processes; still_there() is false, and `failed` says so, if
    the page left what was to be measured."""
    time.sleep(settle)
    leader = browser._process.pid
    native = [game.pid, xvfb.process.pid]
    before_native, before_page = cpu_ticks(native), cpu_ticks(session_processes(leader))
    start = time.monotonic()
    time.sleep(seconds)
    page_pids = session_processes(leader)
    after_native, after_page = cpu_ticks(native), cpu_ticks(page_pids)
    elapsed = time.monotonic() - start
    if len(after_native) != 2:
        fail("the native game or its X server ended during the measurement")
    if not still_there():
        fail(f"{failed} during the measurement")

    def share(before, after, pid=None):
        return 100 * sum(after[p] - before.get(p, 0) for p in after if pid in (None, p)) / (TICKS * elapsed)

    detail = [(kind, share(before_page, after_page, pid), mb) for pid, kind, mb in kinds(page_pids)]
    return {
        "native_cpu": share(before_native, after_native),
        "native_mb": pss_mb(native),
        "cpu": share(before_page, after_page),
        "mb": pss_mb(page_pids),
        "processes": len(page_pids),
        "elapsed": elapsed,
        "detail": detail,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site", nargs="?", default=os.path.join(HERE, "..", "build-web", "site"))
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=3)
    parser.add_argument("--canvas", choices=tuple(WEBGL), default="auto",
                        help="auto: what chromium has here by itself; webgl: WebGL on its "
                        "software GL; 2d: no WebGL")
    parser.add_argument("--page", choices=("play", "title"), default="play",
                        help="where the page's game is measured: in play, or on level 1's "
                        "title, waiting for a key (the native game is in play)")
    parser.add_argument("--floor", action="store_true",
                        help="also the cheapest page that could show the game (bench/web-floor.html: "
                        "ten 16x16 rectangles put on a scaled 640x480 canvas every 34 ms), and "
                        "that page with its timer only, each after the game's page in a fresh "
                        "chromium, the native game still in play")
    parser.add_argument("--detail", action="store_true", help="also each of chromium's processes")
    args = parser.parse_args()
    cores = {int(c) for c in args.cores.split(",")}
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        fail(f"no site in {args.site}: build it with tools/web --build-only")
    if not os.access(os.path.join(args.build, "brenol"), os.X_OK):
        fail(f"no ./brenol in {args.build}: build it first")
    for tool in ("Xvfb", "xdotool", "xdpyinfo"):
        if not shutil.which(tool):
            fail(f"{tool} is not installed (tools/install-deps test)")

    xvfb = Xvfb(args.size)
    pin([xvfb.process.pid], cores)
    site = cdp.serve(args.site)
    floor_site = cdp.serve(HERE) if args.floor else None
    game = browser = None
    phase = PLAY if args.page == "play" else WAITING
    rows = []
    try:
        game = start_native(os.path.abspath(args.build), xvfb.display, cores)
        browser = open_browser(args.size, cores, args.canvas)
        drawn = start_game_page(browser, site, cores, phase)
        name = f"the game's page, {'in play' if phase == PLAY else 'on a title'}"
        figures = measure(browser, game, xvfb, args.seconds, args.settle,
                          lambda: browser.page.evaluate(NOW) == phase,
                          f"the page's game left {args.page}")
        rows.append((name, figures))
        browser.close()
        if args.floor:
            for still, name in ((False, "the cheapest page, drawing"), (True, "the cheapest page, its timer only")):
                browser = open_browser(args.size, cores, args.canvas)
                start_floor_page(browser, floor_site, cores, still)
                frames = browser.page.evaluate("window.floorFrames")
                figures = measure(browser, game, xvfb, args.seconds, args.settle,
                                  lambda: browser.page.evaluate("window.floorFrames") > frames,
                                  "the cheapest page's timer stopped")
                rows.append((name, figures))
                browser.close()
        browser = None
    finally:
        if browser:
            browser.close()
        if game:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(5)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
        site.close()
        if floor_site:
            floor_site.close()
        xvfb.close()

    if args.detail:
        for name, figures in rows:
            print(f"{name}: process, % of a core, memory")
            for kind, cpu, mb in figures["detail"]:
                print(f"  {kind:40} {cpu:6.1f} {mb:6.0f} MB")
    # What chromium itself holds, with nothing in its page.
    empty = open_browser(args.size, cores, args.canvas)
    try:
        empty.page.navigate("about:blank")
        time.sleep(args.settle)
        empty_pids = session_processes(empty._process.pid)
        empty_mb = pss_mb(empty_pids)
        empty_kinds = kinds(empty_pids)
    finally:
        empty.close()
    if args.detail:
        print("An empty page: process, memory")
        for _, kind, mb in empty_kinds:
            print(f"  {kind:40} {'':6} {mb:6.0f} MB")

    game_page = rows[0][1]
    print(f"At {args.size}, cores {args.cores}, {game_page['elapsed']:.1f} s each; the game's canvas "
          f"{drawn[0]}x{drawn[1]} through {'WebGL' if drawn[2] else 'the 2D canvas'}")
    print(f"{'':48} {'processor, % of a core':>24} {'memory, MB':>12} {'x native':>9}")
    natives = [figures["native_cpu"] for _, figures in rows]
    native_cpu = f"{min(natives):.1f}" + (f" to {max(natives):.1f}" if f"{max(natives):.1f}" != f"{min(natives):.1f}" else "")
    print(f"{'brenol --renderer software + Xvfb':48} {native_cpu:>24} {game_page['native_mb']:12.0f}")
    for name, figures in rows:
        ratio = figures["cpu"] / figures["native_cpu"] if figures["native_cpu"] > 0 else float("inf")
        label = f"chromium ({figures['processes']}), {name}"
        print(f"{label:48} {figures['cpu']:24.1f} {figures['mb']:12.0f} {ratio:8.1f}x")
    print(f"{'chromium with an empty page':48} {'':24} {empty_mb:12.0f}")
    for name, figures in rows:
        ratio = figures["cpu"] / figures["native_cpu"] if figures["native_cpu"] > 0 else float("inf")
        cpu_met = "met" if ratio <= CPU_GOAL else "missed"
        memory_met = "met" if figures["mb"] <= MEMORY_GOAL_MB else "missed"
        print(f"goals for {name}: processor at most {CPU_GOAL:g}x the native game's ({cpu_met}), "
              f"memory at most {MEMORY_GOAL_MB} MB ({memory_met})")
    if args.floor:
        floor_name, floor = rows[1] if phase == PLAY else rows[2]
        ratio = game_page["cpu"] / floor["cpu"] if floor["cpu"] > 0 else float("inf")
        print(f"goal beside {floor_name}: {rows[0][0]} at most {FLOOR_GOAL:g}x its processor time: "
              f"{ratio:.2f}x ({'met' if ratio <= FLOOR_GOAL else 'missed'})")


if __name__ == "__main__":
    main()
