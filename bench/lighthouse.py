#!/usr/bin/python3
"""Lighthouse's scores for the page, on its mobile and desktop presets: performance,
accessibility, best practices and SEO for each, and what costs points. This is a
measurement, not a test: it exits 0 whatever the scores are, 1 only when Lighthouse could
not be run.

    bench/lighthouse.py [--preset mobile|desktop|both] [--keep FOLDER] [SITE]

SITE is the web build's site (build-web/site, from tools/web --build-only); nothing is
built here. The site is served on 127.0.0.1 by Python's http.server, as tools/web serves
it, so what a real server adds (compression, caching headers) is not there to be scored.
Lighthouse 12 is installed with the machine's npm into a cache folder of its own,
${XDG_CACHE_HOME:-~/.cache}/brenol-bench/lighthouse, the first time; it drives Debian's
chromium with tests/web/cdp.py's switches (headless, none of chromium's own background
traffic; --no-sandbox as root, where chromium refuses its sandbox). --keep writes each
preset's full report there as JSON and HTML.
"""

import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import cdp  # noqa: E402

MAJOR = "12"
CATEGORIES = ["performance", "accessibility", "best-practices", "seo"]


def fail(message):
    print(f"lighthouse: FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache")
    return os.path.join(base, "brenol-bench", "lighthouse")


def lighthouse_program():
    """The cached Lighthouse's command line, installed with npm first if it is not there."""
    folder = cache_folder()
    script = os.path.join(folder, "node_modules", "lighthouse", "cli", "index.js")
    manifest = os.path.join(folder, "node_modules", "lighthouse", "package.json")

    def major():
        try:
            with open(manifest) as f:
                return json.load(f)["version"].split(".")[0]
        except (OSError, ValueError, KeyError):
            return None

    if major() != MAJOR:
        npm = shutil.which("npm")
        node = shutil.which("node")
        if npm is None or node is None:
            fail("Lighthouse is installed with the machine's npm: this machine has no npm or node")
        os.makedirs(folder, exist_ok=True)
        print(f"lighthouse: installing Lighthouse {MAJOR} into {folder}", file=sys.stderr)
        result = subprocess.run([npm, "install", "--prefix", folder, "--no-audit", "--no-fund",
                                 f"lighthouse@{MAJOR}"], stdout=sys.stderr)
        if result.returncode != 0 or major() != MAJOR:
            fail(f"npm could not install Lighthouse {MAJOR} into {folder}")
    return [shutil.which("node") or "node", script]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """python3 -m http.server on the site, as tools/web serves it, until the end."""

    def __init__(self, site):
        self.port = free_port()
        self.process = subprocess.Popen(
            [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", site,
             str(self.port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.url = f"http://127.0.0.1:{self.port}/"
        deadline = time.monotonic() + 10
        while True:
            try:
                urllib.request.urlopen(self.url, timeout=1).close()
                return
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.stop()
                    fail(f"the server on {self.url} did not answer")
                time.sleep(0.1)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()


def run(program, url, preset, chromium, keep):
    """Lighthouse's report of one preset, as the parsed JSON. A chromium that went away
    under Lighthouse, as one now and then does at its start, is given a second try."""
    flags = list(cdp.QUIET_SWITCHES)
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    for attempt in (1, 2):
        with tempfile.TemporaryDirectory(prefix="brenol-lighthouse-") as scratch:
            base = os.path.join(keep or scratch, f"lighthouse-{preset}")
            command = program + [
                url, "--quiet", "--output=json", "--output=html", f"--output-path={base}",
                f"--chrome-flags={' '.join(flags)}",
                f"--only-categories={','.join(CATEGORIES)}",
            ]
            if preset == "desktop":
                command.append("--preset=desktop")
            # A kept report of an earlier run is not this run's.
            if os.path.exists(base + ".report.json"):
                os.remove(base + ".report.json")
            # Lighthouse keeps its own profile for chromium in the temporary folder.
            env = dict(os.environ, CHROME_PATH=chromium, TMPDIR=scratch)
            try:
                result = subprocess.run(command, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, timeout=300)
                why = f"exit {result.returncode}: {result.stderr.strip()[-2000:]}"
            except subprocess.TimeoutExpired:
                why = "it took more than 300 s"
            try:
                with open(base + ".report.json") as f:
                    report = json.load(f)
                break
            except (OSError, ValueError):
                if attempt == 2:
                    fail(f"Lighthouse gave no report on the {preset} preset ({why})")
    if report.get("runtimeError"):
        fail(f"Lighthouse on the {preset} preset: {report['runtimeError'].get('message')}")
    return report


def score(value):
    return "-" if value is None else str(round(value * 100))


def findings(report):
    """The audits that cost points, and the performance advice that names a saving (which
    is not in the score: only the metrics are), as lines."""
    costs, advice = [], []
    for name in CATEGORIES:
        category = report["categories"][name]
        for ref in category["auditRefs"]:
            audit = report["audits"][ref["id"]]
            value = audit.get("score")
            mode = audit.get("scoreDisplayMode")
            if mode in ("notApplicable", "manual", "informative") or value is None or value >= 1:
                continue
            shown = audit.get("displayValue") or ""
            line = f"  {category['title']}: {audit['title']} ({score(value)}) {shown}".rstrip()
            if ref["weight"] > 0:
                costs.append(line)
            elif name == "performance" and any((audit.get("metricSavings") or {}).values()):
                advice.append(line)
    return costs, advice


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--preset", choices=["mobile", "desktop", "both"], default="both")
    parser.add_argument("--keep", metavar="FOLDER", help="write the full reports there")
    parser.add_argument("site", nargs="?", default=os.path.join(HERE, "..", "build-web", "site"))
    args = parser.parse_args()

    site = os.path.abspath(args.site)
    if not os.path.isfile(os.path.join(site, "index.html")):
        fail(f"{site} has no index.html: build the site with tools/web --build-only")
    chromium = os.environ.get("CHROME_PATH") or shutil.which("chromium")
    if chromium is None:
        fail("no chromium (apt-get install chromium), nor CHROME_PATH")
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    program = lighthouse_program()
    presets = ["mobile", "desktop"] if args.preset == "both" else [args.preset]

    server = Server(site)
    try:
        reports = {p: run(program, server.url, p, chromium, args.keep) for p in presets}
    finally:
        server.stop()

    print(f"Lighthouse {next(iter(reports.values()))['lighthouseVersion']}, {site}")
    print(f"{'preset':<8} " + " ".join(f"{name:>15}" for name in CATEGORIES))
    for preset, report in reports.items():
        scores = [score(report["categories"][name]["score"]) for name in CATEGORIES]
        print(f"{preset:<8} " + " ".join(f"{value:>15}" for value in scores))
    for preset, report in reports.items():
        audits = report["audits"]
        metrics = ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                   "cumulative-layout-shift", "speed-index"]
        print(f"\n{preset}: " + ", ".join(
            f"{audits[m]['title']} {audits[m].get('displayValue', '-')}" for m in metrics))
        costs, advice = findings(report)
        print(" costs points:")
        print("\n".join(costs) if costs else "  nothing")
        if advice:
            print(" advice, not in the score:")
            print("\n".join(advice))


if __name__ == "__main__":
    main()
