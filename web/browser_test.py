#!/usr/bin/env python3
"""The browser test of the web build: headless Chromium loads build-web's page
from a local server on 127.0.0.1, plays a level with an input script, and the
run must match the native build: the --trace lines exactly, the screenshot
within a small tolerance. Then, in a fresh browser profile, a run through the
game's flow banks the level's coins, the page is loaded again, and the game
must find them: its settings store persists across page reloads.

Drives Chromium over its DevTools protocol on a pipe (--remote-debugging-pipe),
so nothing but Debian's chromium and python3 is needed.

usage: browser_test.py BUILD_WEB NATIVE_CORVELLE LEVEL.json INPUT.txt FRAMES
"""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

TIMEOUT = 180  # seconds for one page run


def fail(message):
    print("browser test: FAILED: " + message, file=sys.stderr)
    sys.exit(1)


class Chromium:
    """One headless Chromium with a DevTools session on one page."""

    def __init__(self, profile):
        browser = shutil.which("chromium")
        if not browser:
            fail("chromium is not on PATH: run scripts/setup web")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
                 "--remote-debugging-pipe", "--window-size=540,960",
                 "--autoplay-policy=no-user-gesture-required", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # Chromium refuses to run its sandbox as root
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        def pipe_fds():
            # The protocol's pipe is the browser's fds 3 (in) and 4 (out); copy
            # high first so that neither end is overwritten by the other.
            read_end, write_end = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        self.proc = subprocess.Popen([browser] + flags, pass_fds=(3, 4), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=pipe_fds)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buffer = b""
        self.next_id = 0
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        # A phone-shaped viewport of the native run's window size, one pixel per pixel.
        self.page("Emulation.setDeviceMetricsOverride", width=540, height=960, deviceScaleFactor=1, mobile=False)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.buffer:
                chunk = os.read(self.from_child, 1 << 20)
                if not chunk:
                    fail("chromium closed its DevTools pipe")
                self.buffer += chunk
            raw, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(raw)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    fail(method + ": " + reply["error"].get("message", "error"))
                return reply["result"]

    def page(self, method, **params):
        return self.call(method, session=self.session, **params)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")

    def close(self):
        self.proc.kill()
        self.proc.wait()


def serve(folder):
    class QuietHandler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def run_page(chromium, url, read=None):
    """Loads the page, waits for the program's exit and for the page's last copy of the data
    folder to IndexedDB; returns (exit code, output lines, bytes of the file `read` from the
    page's file system, first frame s). The first frame is of windowed runs: headless ones draw
    nothing on the page."""
    start = time.monotonic()
    chromium.page("Page.navigate", url=url)
    first_frame = None
    while time.monotonic() - start < TIMEOUT:
        state = chromium.evaluate("window.Module ? [Module.corvelleExitCode, Module.corvelleFrames || 0] : null")
        if state:
            if first_frame is None and state[1] > 0:
                first_frame = time.monotonic() - start
            if state[0] is not None:
                break
        time.sleep(0.05)
    else:
        fail("the page did not finish within %d s: %s" % (TIMEOUT, url))
    # The program saves the store as it exits; the copy to IndexedDB completes after that,
    # and a reload before then would lose the run's last values.
    while chromium.evaluate("Module.corvelleSyncing()"):
        if time.monotonic() - start > TIMEOUT:
            fail("the page's copy of its data to IndexedDB did not complete: " + url)
        time.sleep(0.05)
    code, output = chromium.evaluate("[Module.corvelleExitCode, Module.corvelleOutput]")
    data = None
    if read:
        text = chromium.evaluate("btoa(Array.from(FS.readFile(%s), c => String.fromCharCode(c)).join(''))" % json.dumps(read))
        data = base64.b64decode(text) if text else None
    return code, output, data, first_frame


def hud_coins(dump):
    """The number on the in-game window's coin counter in a --dump (bytes), or None."""
    try:
        todo = [("", node) for node in json.loads(dump)["objects"]]
        while todo:
            parent, node = todo.pop()
            path = parent + "/" + node["name"]
            if path.endswith("/GameUI/Top/money/Text"):
                text = next((c.get("text") for c in node["components"] if c["type"] == "Text"), "")
                return int(text) if text.isdigit() else None
            todo += [(path, child) for child in node["children"]]
    except (TypeError, ValueError, KeyError, AttributeError):
        pass
    return None


def store_in_indexeddb(chromium):
    """Whether the page's IndexedDB holds the settings store (the file's SQLite header)."""
    return chromium.evaluate("""new Promise((done) => {
        const open = indexedDB.open('/libsdl');
        open.onerror = () => done(false);
        open.onsuccess = () => {
            const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
                .get('/libsdl/Corvelle/Corvelle/settings.db');
            get.onsuccess = () => done(!!(get.result && get.result.contents &&
                String.fromCharCode(...get.result.contents.slice(0, 15)) === 'SQLite format 3'));
            get.onerror = () => done(false);
        };
    })""") is True


def png_pixels(data):
    """RGBA rows of a PNG as written by the game (8-bit RGB or RGBA, no interlace)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def compare_pictures(native, web):
    """Share of pixels whose channels differ by more than 16 (nothing when the sizes differ)."""
    wn, hn, cn, rn = png_pixels(native)
    ww, hw, cw, rw = png_pixels(web)
    if (wn, hn) != (ww, hw):
        return None
    differing = 0
    for a, b in zip(rn, rw):
        for x in range(wn):
            if any(abs(a[x * cn + k] - b[x * cw + k]) > 16 for k in range(3)):
                differing += 1
    return differing / (wn * hn)


def check_coins(chromium, base, frames, native_coins, failures):
    """The settings store persists across page reloads: the scripted play through the game's flow
    banks the level's coins into the player's progress, as natively; then the page is loaded
    again in the same profile, where only IndexedDB carries the store over, and the game's coin
    counter must show them."""
    if not native_coins:
        failures.append("the native run through the game banked no coins (its counter shows %r): "
                        "with this input script the ball does not touch the level's coins" % native_coins)
        return
    flow = base + "?headless&play-doc=test-files/level.json&flow"
    code, output, dump, _ = run_page(chromium, flow + "&input=test-files/input.txt&frames=%s&dump=/banked.json" % frames,
                                     "/banked.json")
    banked = hud_coins(dump) if code == 0 else None
    if banked != native_coins:
        failures.append("the run through the game exited with %s and banked %s coins, natively %d: %s" % (
            code, banked, native_coins, "\n".join(output[-10:])))
        return
    # A few frames are enough: the counter shows the stored coins from the in-game window's start.
    code, output, dump, _ = run_page(chromium, flow + "&frames=10&dump=/found.json", "/found.json")
    found = hud_coins(dump) if code == 0 else None
    print("coins: %d banked, %s found after a reload" % (banked, found))
    if code != 0:
        failures.append("the run after the reload exited with %s: %s" % (code, "\n".join(output[-10:])))
    elif found != banked:
        failures.append("the settings store did not persist across a reload: the game found %s coins, %d were banked "
                        "(the store is %sin the page's IndexedDB)" % (
                            found, banked, "" if store_in_indexeddb(chromium) else "not "))


def main():
    if len(sys.argv) != 6:
        fail(__doc__.strip().splitlines()[-1])
    build, native, level, script, frames = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="corvelle-web-test-")
    served = os.path.join(build, "test-files")
    os.makedirs(served, exist_ok=True)
    shutil.copy(level, os.path.join(served, "level.json"))
    shutil.copy(script, os.path.join(served, "input.txt"))

    # The native runs to match: the scripted play, the level's first second as a picture, and
    # the scripted play through the game's flow (on a data folder of its own) for its coins.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")

    def native_run(*args, data="native-data"):
        run = subprocess.run([native, "--headless", "--data-dir", os.path.join(work, data), "--play-doc", level]
                             + list(args), capture_output=True, text=True, env=env, timeout=TIMEOUT)
        if run.returncode != 0:
            fail("the native run failed: " + run.stderr)
        return run.stdout

    native_png = os.path.join(work, "native.png")
    native_trace = [l for l in native_run("--input", script, "--frames", frames, "--trace", "--window", "540x960",
                                          "--screenshot", native_png).splitlines()
                    if l.startswith(("trace", "state"))]
    native_dump = os.path.join(work, "native-coins.json")
    native_run("--flow", "--input", script, "--frames", frames, "--dump", native_dump, data="native-coins")
    with open(native_dump, "rb") as f:
        native_coins = hud_coins(f.read())

    server = serve(build)
    base = "http://127.0.0.1:%d/corvelle.html" % server.server_address[1]
    chromium = Chromium(os.path.join(work, "profile"))
    failures = []
    try:
        # The scripted play at the headless loop's fixed 1/60 s frames, as natively.
        query = ("?headless&play-doc=test-files/level.json&input=test-files/input.txt&frames=%s&trace"
                 "&window=540x960&screenshot=/shot.png" % frames)
        code, output, picture, _ = run_page(chromium, base + query, "/shot.png")
        web_trace = [l for l in output if l.startswith(("trace", "state"))]
        if code != 0:
            failures.append("the scripted run exited with %s: %s" % (code, "\n".join(output[-10:])))
        same = sum(1 for a, b in zip(native_trace, web_trace) if a == b)
        print("trace: %d of %d native lines identical in the browser (%d lines there)" % (same, len(native_trace), len(web_trace)))
        if native_trace != web_trace or not native_trace:
            diff = next((i for i, (a, b) in enumerate(zip(native_trace, web_trace)) if a != b), min(len(native_trace), len(web_trace)))
            failures.append("the trace differs from line %d: native %r, browser %r" % (
                diff + 1, native_trace[diff] if diff < len(native_trace) else None, web_trace[diff] if diff < len(web_trace) else None))

        # The level in the page's window through WebGL 2, at the browser's own frame pace.
        code, output, _, first_frame = run_page(chromium, base + "?play-doc=test-files/level.json&frames=60")
        if code != 0:
            failures.append("the windowed run exited with %s: %s" % (code, "\n".join(output[-10:])))
        if first_frame is None:
            failures.append("the windowed run drew no frame")
        else:
            print("first frame: %.2f s after the page was asked for" % first_frame)
        if picture is None:
            failures.append("the page wrote no screenshot")
        else:
            with open(os.path.join(served, "browser.png"), "wb") as f:
                f.write(picture)
            shutil.copy(native_png, os.path.join(served, "native.png"))
            share = compare_pictures(open(native_png, "rb").read(), picture)
            if share is None:
                failures.append("the screenshots differ in size")
            else:
                print("screenshot: %.3f %% of the pixels differ from the native one" % (100 * share))
                if share > 0.01:
                    failures.append("the screenshot differs from the native one in %.2f %% of its pixels" % (100 * share))

        # A fresh profile, so that the coins on the counter are this run's.
        chromium.close()
        chromium = Chromium(os.path.join(work, "profile-coins"))
        check_coins(chromium, base, frames, native_coins, failures)
    finally:
        chromium.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for f in failures:
            print("browser test: " + f, file=sys.stderr)
        print("0 passed, %d failed" % len(failures))
        sys.exit(1)
    print("browser test: passed")


if __name__ == "__main__":
    main()
