"""Drives Debian's headless chromium over the DevTools protocol, for the web build's tests.

Runs with /usr/bin/python3 and Debian's python3-websocket (`tools/install-deps browser`
installs both with chromium). Typical use:

    with cdp.serve("build-web") as site, cdp.Browser() as browser:
        page = browser.page
        page.navigate(site.url + "brenol.html")
        page.wait_for("Module.calledRun === true")
        page.tap("Space")
        image = cdp.decode_png(page.screenshot())
        page.assert_no_errors()

Chromium runs in its own process group with a fresh profile. It is killed and its
profile removed when the Browser is closed or the script exits; if the script itself is
killed, the parent-death signal ends chromium, and the next Browser removes the profile.
"""

import atexit
import base64
import functools
import http.server
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request
import zlib
from collections import Counter, namedtuple

import websocket

__all__ = ["Browser", "Page", "Message", "JsError", "serve", "decode_png", "Image", "KEYS"]


class JsError(Exception):
    """A script that the page ran threw, or a DevTools command failed."""


# kind: "console" (console.log and friends), "exception" (uncaught, or a rejected
# promise nobody handled) or "log" (the browser's own: failed loads, violations);
# level: "log", "info", "warning", "error", "debug", ...
Message = namedtuple("Message", "kind level text")


# ---------------------------------------------------------------------------------------
# Serving a folder


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".html": "text/html",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        # A rebuilt page must not be served from the browser's cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_request(self, code="-", size="-"):
        self.server.requests.append((self.command, self.path, int(code) if str(code).isdigit() else code))

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


class Site:
    """A folder served over HTTP on 127.0.0.1. `url` ends with a slash."""

    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        if not os.path.isdir(self.folder):
            raise FileNotFoundError(self.folder)
        handler = functools.partial(_Handler, directory=self.folder)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.daemon_threads = True
        self._server.requests = []
        self.port = self._server.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    @property
    def requests(self):
        """(method, path, status) of every request so far."""
        return list(self._server.requests)

    def close(self):
        if self._thread.is_alive():
            self._server.shutdown()
            self._thread.join()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def serve(folder):
    """Serves `folder` on a free port of 127.0.0.1 until the returned Site is closed."""
    return Site(folder)


# ---------------------------------------------------------------------------------------
# Keys

Key = namedtuple("Key", "code key vk text location modifier")

# `modifier` is the bit DevTools expects in `modifiers` while the key is held.
KEYS = {
    "ArrowLeft": Key("ArrowLeft", "ArrowLeft", 37, "", 0, 0),
    "ArrowUp": Key("ArrowUp", "ArrowUp", 38, "", 0, 0),
    "ArrowRight": Key("ArrowRight", "ArrowRight", 39, "", 0, 0),
    "ArrowDown": Key("ArrowDown", "ArrowDown", 40, "", 0, 0),
    "Space": Key("Space", " ", 32, " ", 0, 0),
    "Enter": Key("Enter", "Enter", 13, "\r", 0, 0),
    "Escape": Key("Escape", "Escape", 27, "", 0, 0),
    "Control": Key("ControlLeft", "Control", 17, "", 1, 2),
    "Alt": Key("AltLeft", "Alt", 18, "", 1, 1),
    "Shift": Key("ShiftLeft", "Shift", 16, "", 1, 8),
}


# ---------------------------------------------------------------------------------------
# The browser


# Chromium as a player's, headless, without its own background traffic (updates, sync,
# extensions, first-run pages), which is no cost or request of the page's.
QUIET_SWITCHES = [
    "--headless",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
]


def before_canvas_draws(hook):
    """JavaScript for a page's first script: the function `hook` (JavaScript, an expression)
    called before each draw on a canvas, through the 2D canvas or WebGL."""
    return """
(() => {
  const hook = %s;
  const wrap = (proto, name) => {
    const draw = proto && proto[name];
    if (draw) {
      proto[name] = function (...args) {
        hook();
        return draw.apply(this, args);
      };
    }
  };
  wrap(CanvasRenderingContext2D.prototype, "putImageData");
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (gl) {
      wrap(gl.prototype, "drawArrays");
      wrap(gl.prototype, "drawElements");
    }
  }
})();
""" % hook


def _find_chromium():
    named = os.environ.get("BRENOL_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise FileNotFoundError("chromium is not on PATH (tools/install-deps browser installs it)")


_open_browsers = set()
_PROFILE_PREFIX = "brenol-chromium-"


def _remove_stale_profiles():
    """Removes the profiles of test processes that were killed before they could."""
    folder = tempfile.gettempdir()
    for name in os.listdir(folder):
        match = re.fullmatch(re.escape(_PROFILE_PREFIX) + r"(\d+)-\w+", name)
        if not match:
            continue
        try:
            os.kill(int(match.group(1)), 0)
        except ProcessLookupError:
            shutil.rmtree(os.path.join(folder, name), ignore_errors=True)
        except PermissionError:
            pass  # someone else's, and alive


@atexit.register
def _close_all():
    for browser in list(_open_browsers):
        browser.close()


class Browser:
    """A headless chromium with a fresh profile.

    autoplay: let pages start audio without a user gesture (off by default, so that the
    gesture path is what a test sees). webgl: True for WebGL on chromium's software GL
    (SwiftShader, which chromium no longer wants to fall back to unasked), False for no
    WebGL at all, so that SDL takes its software renderer, None for what chromium chooses
    on this machine by itself, as a player's browser does (no switch about the GPU or
    WebGL). args: more switches.
    """

    def __init__(self, autoplay=False, webgl=True, window_size=(800, 600), args=(), timeout=30):
        _remove_stale_profiles()
        self._profile = tempfile.mkdtemp(prefix=f"{_PROFILE_PREFIX}{os.getpid()}-")
        self._process = None
        self._page = None
        self.log_path = os.path.join(self._profile, "chromium.log")
        _open_browsers.add(self)
        try:
            self._start(autoplay, webgl, window_size, args, timeout)
        except BaseException:
            self.close()
            raise

    def _start(self, autoplay, webgl, window_size, args, timeout):
        profile = os.path.join(self._profile, "profile")
        command = [
            _find_chromium(),
            *QUIET_SWITCHES,
            f"--user-data-dir={profile}",
            "--remote-debugging-port=0",
            f"--window-size={window_size[0]},{window_size[1]}",
        ]
        if os.geteuid() == 0:
            command.append("--no-sandbox")  # chromium refuses to run its sandbox as root
        if autoplay:
            command.append("--autoplay-policy=no-user-gesture-required")
        if webgl is not None:
            command += ["--disable-gpu", "--enable-unsafe-swiftshader" if webgl else "--disable-3d-apis"]
        command += list(args)
        command.append("about:blank")
        # setpriv makes the kernel kill chromium if this process dies without closing it.
        setpriv = shutil.which("setpriv")
        if setpriv:
            command = [setpriv, "--pdeathsig", "KILL", "--"] + command

        with open(self.log_path, "wb") as log:
            self._process = subprocess.Popen(
                command, stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True
            )

        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        port = None
        while port is None:
            if self._process.poll() is not None:
                raise RuntimeError(f"chromium exited with {self._process.returncode}:\n{self.log()}")
            if time.monotonic() > deadline:
                raise TimeoutError(f"chromium did not open its DevTools port:\n{self.log()}")
            # The port, then the browser's path; with both lines it is written whole.
            try:
                with open(port_file) as f:
                    lines = f.read().splitlines()
                if len(lines) >= 2:
                    port = int(lines[0])
            except (FileNotFoundError, ValueError):
                pass
            if port is None:
                time.sleep(0.05)
        self.port = port

        while True:
            targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=timeout))
            pages = [t for t in targets if t.get("type") == "page"]
            if pages:
                break
            if time.monotonic() > deadline:
                raise TimeoutError("chromium has no page")
            time.sleep(0.05)
        self._page = Page(pages[0]["webSocketDebuggerUrl"], timeout)
        # Headless chromium takes room for a frame that it does not draw off the window,
        # so the viewport is set to the whole size, which screenshots then have.
        width, height = window_size
        self._page.send(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
        )

    @property
    def page(self):
        """The browser's page (its first tab)."""
        return self._page

    def log(self):
        """What chromium wrote to its standard output and error."""
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def close(self):
        if self._page is not None:
            try:
                self._page.send("Browser.close", timeout=5)
            except Exception:
                pass
            self._page.close()
            self._page = None
        if self._process is not None:
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
            # The renderers and helpers are in the same group, and may outlive the browser.
            try:
                os.killpg(self._process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self._process.wait()
            self._process = None
        if self._profile is not None:
            shutil.rmtree(self._profile, ignore_errors=True)
            self._profile = None
        _open_browsers.discard(self)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# ---------------------------------------------------------------------------------------
# A page


def _remote_text(obj):
    """A console argument as console.log would print it."""
    if "value" in obj:
        value = obj["value"]
        return value if isinstance(value, str) else json.dumps(value)
    if obj.get("type") == "undefined":
        return "undefined"
    return obj.get("description") or obj.get("unserializableValue") or obj.get("type", "?")


class Page:
    """One DevTools session on a page target."""

    def __init__(self, ws_url, timeout=30):
        self.timeout = timeout
        self._ws = websocket.create_connection(ws_url, timeout=timeout, suppress_origin=True)
        self._ws.settimeout(None)
        self._lock = threading.Condition()
        self._next_id = 0
        self._replies = {}
        self._events = []  # (method, params), for waiting on events
        self._messages = []
        self._closed = False
        self._modifiers = 0
        self._handlers = {}  # method -> callbacks, run on the reader thread
        self._posted = set()  # ids of commands whose replies nobody waits for
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")

    # --- the protocol ---

    def _read(self):
        try:
            while True:
                data = self._ws.recv()
                if not data:
                    break
                message = json.loads(data)
                with self._lock:
                    if "id" in message:
                        if message["id"] in self._posted:
                            self._posted.discard(message["id"])
                        else:
                            self._replies[message["id"]] = message
                    else:
                        self._on_event(message["method"], message.get("params", {}))
                    self._lock.notify_all()
                    handlers = list(self._handlers.get(message.get("method"), ()))
                for handler in handlers:
                    handler(message.get("params", {}))
        except (websocket.WebSocketException, OSError, ValueError):
            pass
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def _on_event(self, method, params):
        self._events.append((method, params))
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_remote_text(a) for a in params.get("args", []))
            level = {"warning": "warning", "assert": "error"}.get(params["type"], params["type"])
            self._messages.append(Message("console", level, text))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            description = details.get("exception", {}).get("description") or details.get("text", "")
            self._messages.append(Message("exception", "error", description))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            text = entry.get("text", "")
            if entry.get("url"):
                text += f" ({entry['url']})"
            self._messages.append(Message("log", entry.get("level", "info"), text))

    def send(self, method, params=None, timeout=None):
        """Sends one DevTools command and returns its result."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        self._ws.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        deadline = time.monotonic() + (timeout or self.timeout)
        with self._lock:
            while ident not in self._replies:
                if self._closed:
                    raise ConnectionError(f"DevTools connection closed during {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"no reply to {method}")
                self._lock.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise JsError(f"{method}: {reply['error'].get('message')} {reply['error'].get('data', '')}".strip())
        return reply.get("result", {})

    def post(self, method, params=None):
        """Sends a command without waiting for its reply: the one way to answer an event
        from its handler, which runs on the thread that reads the replies."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
            self._posted.add(ident)
        self._ws.send(json.dumps({"id": ident, "method": method, "params": params or {}}))

    def on(self, method, handler):
        """Calls handler(params) for every later event `method`, on the reader thread."""
        with self._lock:
            self._handlers.setdefault(method, []).append(handler)

    def _wait_event(self, method, after, timeout):
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for name, params in self._events[after:]:
                    if name == method:
                        return params
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise TimeoutError(f"no {method} within {timeout} s")
                self._lock.wait(left)

    def close(self):
        try:
            self._ws.close()
        except Exception:
            pass

    # --- pages and scripts ---

    def navigate(self, url, timeout=None):
        """Loads `url` and waits for its load event. Clears the messages first."""
        timeout = timeout or self.timeout
        with self._lock:
            after = len(self._events)
            self._messages.clear()
        result = self.send("Page.navigate", {"url": url}, timeout)
        if result.get("errorText"):
            raise RuntimeError(f"cannot load {url}: {result['errorText']}")
        self._wait_event("Page.loadEventFired", after, timeout)

    def evaluate(self, expression, await_promise=False, timeout=None):
        """The value of a JavaScript expression (JSON-like values only); JsError if it threw."""
        result = self.send(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": await_promise},
            timeout,
        )
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise JsError(details.get("exception", {}).get("description") or details.get("text"))
        return result["result"].get("value")

    def wait_for(self, condition, timeout=10, interval=0.05):
        """Waits until the expression is truthy and returns its value.

        An expression that throws counts as false (the page may not have made its objects
        yet); on time-out the last error and the console so far are in the message.
        """
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            try:
                value = self.evaluate(condition)
                if value:
                    return value
            except JsError as error:
                last_error = error
            if time.monotonic() > deadline:
                console = "\n".join(f"  [{m.kind} {m.level}] {m.text}" for m in self.messages[-20:])
                why = f" (last error: {last_error})" if last_error else ""
                raise TimeoutError(f"not true within {timeout} s: {condition}{why}\n{console}")
            time.sleep(interval)

    # --- what the page said ---

    @property
    def messages(self):
        """Every console message, uncaught exception and browser log entry since navigate."""
        with self._lock:
            return list(self._messages)

    def console(self):
        """The text of the console messages, in order."""
        return [m.text for m in self.messages if m.kind == "console"]

    def errors(self):
        """Uncaught exceptions, console errors and the browser's error entries."""
        return [m for m in self.messages if m.kind == "exception" or m.level == "error"]

    def assert_no_errors(self):
        errors = self.errors()
        if errors:
            raise AssertionError("the page reported errors:\n" + "\n".join(f"  [{m.kind}] {m.text}" for m in errors))

    def wait_for_message(self, pattern, timeout=10):
        """Waits for a console message matching the regular expression and returns it."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._lock:
            seen = 0
            while True:
                for message in self._messages[seen:]:
                    if message.kind == "console" and regex.search(message.text):
                        return message.text
                seen = len(self._messages)
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    console = "\n".join(f"  {m.text}" for m in self._messages[-20:])
                    raise TimeoutError(f"no console message like {pattern!r} within {timeout} s\n{console}")
                self._lock.wait(left)

    def clear_messages(self):
        with self._lock:
            self._messages.clear()

    # --- pictures ---

    def screenshot(self, clip=None):
        """The page as PNG bytes, in device pixels; `clip` is (x, y, width, height) in CSS
        pixels."""
        params = {"format": "png"}
        if clip is not None:
            x, y, width, height = clip
            params["clip"] = {"x": x, "y": y, "width": width, "height": height, "scale": 1}
        return base64.b64decode(self.send("Page.captureScreenshot", params)["data"])

    # --- keys ---

    def key_down(self, name, repeat=False):
        """repeat: as a held key's repeats come."""
        key = KEYS[name]
        self._modifiers |= key.modifier
        self._key_event("keyDown" if key.text else "rawKeyDown", key, repeat)

    def key_up(self, name):
        key = KEYS[name]
        self._modifiers &= ~key.modifier
        self._key_event("keyUp", key)

    def tap(self, name, hold=0.0):
        """Presses and releases a key; `hold` seconds between, for programs that poll."""
        self.key_down(name)
        if hold:
            time.sleep(hold)
        self.key_up(name)

    def _key_event(self, kind, key, repeat=False):
        params = {
            "type": kind,
            "code": key.code,
            "key": key.key,
            "windowsVirtualKeyCode": key.vk,
            "nativeVirtualKeyCode": key.vk,
            "location": key.location,
            "modifiers": self._modifiers,
            "autoRepeat": repeat,
        }
        if kind == "keyDown" and key.text:
            params["text"] = params["unmodifiedText"] = key.text
        self.send("Input.dispatchKeyEvent", params)


# ---------------------------------------------------------------------------------------
# PNG pictures


class Image:
    """Decoded pixels: `pixel(x, y)` is (r, g, b) or (r, g, b, a)."""

    def __init__(self, width, height, channels, data):
        self.width, self.height, self.channels, self.data = width, height, channels, data

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError((x, y))
        i = (y * self.width + x) * self.channels
        return tuple(self.data[i : i + self.channels])

    def colours(self, box=None):
        """How many pixels of each (r, g, b) there are, in `box` (x, y, width, height) or all."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        n, counts = self.channels, Counter()
        for y in range(y0, y0 + h):
            row = self.data[(y * self.width + x0) * n : (y * self.width + x0 + w) * n]
            counts.update(zip(row[0::n], row[1::n], row[2::n]))
        return counts


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """Decodes an 8-bit RGB or RGBA PNG without interlacing, as chromium writes them, or an
    8-bit palette one, as the simulator does, into RGB."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header, palette = 8, [], None, None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if len(body) != length:
            raise ValueError("truncated PNG")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body) - 2, 3)]
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("PNG without IHDR")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4, 3: 1}.get(colour)
    if depth != 8 or channels is None or interlace or (colour == 3 and palette is None):
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")

    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError("PNG data has the wrong size")
    out = bytearray(height * stride)
    prev = bytearray(stride)
    n = channels
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1 : start + 1 + stride])
        if kind == 1:  # Sub
            for i in range(n, stride):
                row[i] = (row[i] + row[i - n]) & 255
        elif kind == 2:  # Up
            row = bytearray((a + b) & 255 for a, b in zip(row, prev))
        elif kind == 3:  # Average
            for i in range(stride):
                left = row[i - n] if i >= n else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:  # Paeth
            for i in range(stride):
                left = row[i - n] if i >= n else 0
                up_left = prev[i - n] if i >= n else 0
                row[i] = (row[i] + _paeth(left, prev[i], up_left)) & 255
        elif kind != 0:
            raise ValueError(f"bad PNG filter {kind}")
        out[y * stride : (y + 1) * stride] = row
        prev = row
    if colour == 3:
        if max(out, default=0) >= len(palette):
            raise ValueError("PNG pixel outside its palette")
        return Image(width, height, 3, bytes(b for i in out for b in palette[i]))
    return Image(width, height, channels, out)
