#!/usr/bin/env python3
"""The browser test of the web build: headless Chromium loads the release
folder's page (build-web/dist) from a local server on 127.0.0.1 (web/serve.py).

- A level played with an input script must match the native build: the
  --trace lines exactly, the screenshot within a small tolerance.
- In a fresh profile, a run through the game's flow banks the level's coins and
  the page loaded again finds them: the settings store persists across reloads.
- A phone (390x844, device scale 3, touch only, no autoplay allowance): the
  audio context is suspended before the first touch and runs after one tap,
  and again when the page is shown after being hidden unless the game is
  paused; a launch vibrates the phone; the drawing buffer is capped at twice the CSS size, the resolution scaler
  lowers it on a slow renderer (never below 1x) and raises it again, and a
  button still answers a touch at the lowered scale; held sideways, the page
  asks to be turned upright.
- Offline and updates: with the server stopped, a second visit starts from the
  service worker; a new release served to that cached page takes over on the
  next visit, its worker drops the old release's cache, and the coins remain.
- The loading screen's messages: no WebGL 2, a failed download, offline on a
  first visit; a lost graphics context says so and offers a reload.
- The release folder: its manifest parses and names icons that exist, it holds
  no file the page and its worker do not load (besides the .gz/.br twins), and
  its compressed download is under 5 MB.
- A throttled first visit (4 Mbit/s, 100 ms latency) shows the loading bar
  moving from the first second and reaches the first frame within the time its
  bytes need plus 1 s.

Screenshots of the phone runs and the loading screen are kept in
build-web/screenshots/. CORVELLE_WEB_TEST_ONLY=trace,coins,phone,messages,throttled runs
only those parts (while working on one). Drives Chromium over its DevTools protocol on a pipe
(--remote-debugging-pipe), so nothing but Debian's chromium and python3 is needed.

usage: browser_test.py DIST NATIVE_CORVELLE LEVEL.json INPUT.txt FRAMES
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import release  # noqa: E402  (the release maker: a second release for the update check)
import serve  # noqa: E402
from png import read_png  # noqa: E402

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
                 "--remote-debugging-pipe", "--window-size=540,960", "about:blank"]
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

    def phone(self, width=390, height=844, scale=3):
        """A touch-only phone: its viewport and pixel ratio, touch events and no mouse."""
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={"type": "portraitPrimary" if height > width else "landscapePrimary",
                                                  "angle": 0 if height > width else 90})
        self.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.page("Emulation.setEmitTouchEventsForMouse", enabled=True, configuration="mobile")

    def tap(self, x, y):
        """One finger down and up at a CSS point."""
        self.page("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(0.08)
        self.page("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def pull(self, x, y, to_x, to_y, steps=6):
        """One finger down, dragged to (to_x, to_y) over a few frames, and up."""
        self.page("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        for i in range(1, steps + 1):
            time.sleep(0.05)
            self.page("Input.dispatchTouchEvent", type="touchMove", touchPoints=[
                {"x": x + (to_x - x) * i / steps, "y": y + (to_y - y) * i / steps}])
        time.sleep(0.1)
        self.page("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def screenshot(self, path):
        data = self.page("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def wait_for(self, expression, timeout, what):
        """Polls a page expression until it is truthy; returns its value or fails with `what`."""
        start = time.monotonic()
        while time.monotonic() - start < timeout:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        fail("%s (waited %d s for %s)" % (what, timeout, expression))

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


class Server:
    """The release folder served as a host would, with the test's own files under
    /test-files/; stops and starts again on the same port (the same origin)."""

    def __init__(self, folder, test_files, log):
        self.folder, self.test_files, self.log, self.port, self.server = folder, test_files, log, 0, None
        self.start()

    def start(self, folder=None):
        self.folder = folder or self.folder
        self.server = serve.make_server(self.folder, self.port, extra={"/test-files/": self.test_files}, log=self.log)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    @property
    def base(self):
        return "http://127.0.0.1:%d/" % self.port


def run_page(chromium, url, read=None):
    """Loads the page, waits for the program's exit and for the page's last copy of the data
    folder to IndexedDB; returns (exit code, output lines, bytes of the file `read` from the
    page's file system, first frame s). The first frame is of windowed runs: headless ones draw
    nothing on the page."""
    start = time.monotonic()
    chromium.page("Page.navigate", url=url)
    first_frame = None
    while time.monotonic() - start < TIMEOUT:
        state = chromium.evaluate("window.Module ? [Module.corvelleExitCode, Module.corvelleFrames || 0, "
                                  "Module.corvelleFailure || null] : null")
        if state and state[2]:
            fail("the page stopped: %s (%s)" % (state[2], url))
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


def compare_pictures(native, web):
    """Share of pixels whose channels differ by more than 16 (nothing when the sizes differ)."""
    wn, hn, cn, rn = read_png(native)
    ww, hw, cw, rw = read_png(web)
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
    counter must show them. Returns the coins banked (None when they were not)."""
    if not native_coins:
        failures.append("the native run through the game banked no coins (its counter shows %r): "
                        "with this input script the ball does not touch the level's coins" % native_coins)
        return None
    flow = base + "?headless&play-doc=test-files/level.json&flow"
    code, output, dump, _ = run_page(chromium, flow + "&input=test-files/input.txt&frames=%s&dump=/banked.json" % frames,
                                     "/banked.json")
    banked = hud_coins(dump) if code == 0 else None
    if banked != native_coins:
        failures.append("the run through the game exited with %s and banked %s coins, natively %d: %s" % (
            code, banked, native_coins, "\n".join(output[-10:])))
        return None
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
    return banked


def coins_found(chromium, base):
    """The coin counter of a short headless run through the game (None when it failed)."""
    code, _, dump, _ = run_page(chromium, base + "?headless&play-doc=test-files/level.json&flow&frames=10"
                                "&dump=/found.json", "/found.json")
    return hud_coins(dump) if code == 0 else None


def first_frame_of(chromium, url, what):
    """Loads a windowed page and waits for the game's first frame; returns the release it runs."""
    chromium.page("Page.navigate", url=url)
    chromium.wait_for("window.Module && (Module.corvelleFailure || Module.corvelleFrames > 0)", 60, what)
    failure = chromium.evaluate("Module.corvelleFailure || ''")
    if failure:
        fail("%s: the page says %r" % (what, failure))
    return chromium.evaluate("Module.corvelleBuild")


def worker_caches(chromium):
    return chromium.evaluate("caches.keys()") or []


def settle_worker(chromium, build, what):
    """Waits until the page's service worker is active with exactly `build`'s cache."""
    chromium.wait_for("navigator.serviceWorker.ready.then((r) => !!r.active)", 30, what + ": no active service worker")
    start = time.monotonic()
    while worker_caches(chromium) != ["corvelle-" + build]:
        if time.monotonic() - start > 30:
            workers = chromium.evaluate("navigator.serviceWorker.getRegistration().then((r) => r && "
                                        "[r.active && r.active.scriptURL, !!r.installing, !!r.waiting])")
            fail("%s: the worker's caches are %r, not only this release's (workers: %r)" % (
                what, worker_caches(chromium), workers))
        time.sleep(0.2)


def another_release(program, work):
    """A second release of the same game with other file contents (a new deploy): the wasm gets
    a custom section and the script a comment, neither of which changes what runs."""
    folder = os.path.join(work, "program-b")
    os.makedirs(folder)
    for name in release.PROGRAM:
        shutil.copy(os.path.join(program, name), folder)
    with open(os.path.join(folder, "corvelle.wasm"), "ab") as f:
        name, payload = b"deploy", b"second release"
        body = bytes([len(name)]) + name + payload
        f.write(b"\0" + bytes([len(body)]) + body)
    with open(os.path.join(folder, "corvelle.js"), "a") as f:
        f.write("\n// second release\n")
    dist = os.path.join(work, "dist-b")
    subprocess.run([sys.executable, release.__file__, folder, dist], check=True, stdout=subprocess.DEVNULL)
    return dist


def check_offline_and_update(chromium, server, dist, program, work, banked, failures):
    """After the visits above (same profile): the worker holds this release; with the server
    stopped the page still reaches its first frame; a new release served on the same origin is
    what the next visit runs, its worker replaces the old cache, and the coins stay."""
    build_a = first_frame_of(chromium, server.base, "an online visit")
    settle_worker(chromium, build_a, "after the first visits")
    server.stop()
    try:
        offline = first_frame_of(chromium, server.base, "a visit with the server stopped")
    finally:
        server.start(another_release(program, work))
    print("offline: a second visit with the server stopped reached its first frame (release %s)" % offline)
    if offline != build_a:
        failures.append("the offline visit ran release %s, the cached one is %s" % (offline, build_a))
    build_b = first_frame_of(chromium, server.base, "the first visit after a new release")
    if build_b == build_a:
        failures.append("the visit after a new release still ran the old one (%s)" % build_a)
        server.stop()
        server.start(dist)
        return
    settle_worker(chromium, build_b, "after the new release")
    found = coins_found(chromium, server.base)
    print("update: release %s took over from %s, its cache replaced the old one, %s of %s coins kept" % (
        build_b, build_a, found, banked))
    if found != banked:
        failures.append("after the update the game found %s coins, %s were banked" % (found, banked))
    server.stop()
    try:
        if first_frame_of(chromium, server.base, "an offline visit after the update") != build_b:
            failures.append("offline after the update, the old release ran")
    finally:
        server.start(dist)


CANVAS_SIZE = ("[Module.canvas.width, Module.canvas.height, Module.canvas.getBoundingClientRect().width, "
               "Module.canvas.getBoundingClientRect().height]")
# The buffer's size and the size of the last frame the game drew (they must agree).
DRAWN = "Module.canvas.width + 'x' + Module.canvas.height + ' ' + Module.corvelleDrawnSize.join('x')"


def drawn_at_buffer_size(chromium, what, failures):
    """The next frames are drawn at the buffer's size (a slow software renderer may take a while)."""
    start = time.monotonic()
    while True:
        buffer, drawn = chromium.evaluate(DRAWN).split(" ")
        if buffer == drawn or time.monotonic() - start > 3:
            break
        time.sleep(0.1)
    if buffer != drawn:
        failures.append("%s: the game drew %s pixels into a %s buffer" % (what, drawn, buffer))


def audio_after_showing_again(chromium):
    """Suspends the game's audio context as a phone does for a hidden page, tells the page it is
    visible again and returns the context's state a moment later."""
    chromium.evaluate("Module.SDL2.audioContext.suspend()")
    chromium.evaluate("document.dispatchEvent(new Event('visibilitychange'))")
    time.sleep(1.0)
    return chromium.evaluate("Module.SDL2.audioContext.state")


def check_phone(chromium, base, shots, failures):
    """A touch-only phone without the autoplay allowance: sound starts on the first tap, the drawing
    buffer is capped at 2x, the scaler follows the frame time within [1x, 2x], a button answers a
    touch at the lowered scale, and sideways the page asks to be turned."""
    chromium.phone()
    first_frame_of(chromium, base + "?fixed-resolution", "the phone's first visit")
    chromium.wait_for("!!(Module.SDL2 && Module.SDL2.audioContext)", 20, "the game opened no audio context")
    before = chromium.evaluate("Module.SDL2.audioContext.state")
    time.sleep(1.0)
    chromium.screenshot(os.path.join(shots, "phone-start.png"))
    chromium.tap(195, 760)
    start = time.monotonic()
    after = before
    while time.monotonic() - start < 3 and after != "running":
        time.sleep(0.1)
        after = chromium.evaluate("Module.SDL2.audioContext.state")
    print("audio: %s before the first touch, %s after one tap" % (before, after))
    if before != "suspended" or after != "running":
        failures.append("the audio context was %s before the first touch and %s after one (suspended, then "
                        "running expected)" % (before, after))
    # Shown again after being hidden (the phone suspended the sound meanwhile): sound again.
    if after == "running":
        state = audio_after_showing_again(chromium)
        print("audio: %s when the page is shown again" % state)
        if state != "running":
            failures.append("shown again after being hidden, the audio context stays %s" % state)
    w, h, cw, ch = chromium.evaluate(CANVAS_SIZE)
    print("resolution: %dx%d buffer for %gx%g CSS pixels at a device scale of 3 (scaler off)" % (w, h, cw, ch))
    if (w, h) != (round(cw * 2), round(ch * 2)):
        failures.append("with the scaler off the buffer is %dx%d for %gx%g CSS pixels, not twice that" % (w, h, cw, ch))
    drawn_at_buffer_size(chromium, "with the scaler off", failures)

    # A pull on the ball launches it, and the launch vibrates the phone (the game's switch is on).
    chromium.evaluate("navigator.vibrate = (pattern) => { (window.vibrations = window.vibrations || [])"
                      ".push(pattern); return true; }")
    chromium.pull(195, 600, 195, 760)
    vibrations = chromium.wait_for("window.vibrations", 5, "a launch did not vibrate the phone")
    print("vibration: a launch asked the phone for %r" % (vibrations[0],))

    # The scaler on: a slow renderer (40 ms a frame), then a fast one (8 ms).
    first_frame_of(chromium, base, "the phone with the resolution scaler")
    scale = "Module.corvelleScaler.scale"
    chromium.evaluate("Module.corvelleScaler.frameTimeOverride = 40")
    chromium.wait_for(scale + " === 1", 15, "the scale did not fall to 1 on a slow renderer")
    lowest = 1
    for _ in range(15):
        lowest = min(lowest, chromium.evaluate(scale))
        time.sleep(0.1)
    w, h, cw, ch = chromium.evaluate(CANVAS_SIZE)
    drawn_at_buffer_size(chromium, "at the lowest scale", failures)
    # The settings button, top right of the in-game window (1080 units wide; no notch on this page).
    unit = cw / 1080.0
    left = (390 - cw) / 2
    chromium.tap(left + cw - (46 + 62) * unit, (330 + 62) * unit)
    paused = chromium.wait_for("Module.corvelleGamePaused", 5, "the settings button did not answer a touch at 1x")
    chromium.screenshot(os.path.join(shots, "phone-settings-at-1x.png"))
    state = audio_after_showing_again(chromium)
    print("audio: %s when the page is shown again while the game is paused" % state)
    if state != "suspended":
        failures.append("shown again while the game is paused, the audio context is %s" % state)
    # DONE closes the settings: play goes on (while it is held the scale stands still).
    chromium.tap(195, 588)
    chromium.wait_for("!Module.corvelleGamePaused", 5, "the settings' DONE button did not answer a touch")
    chromium.evaluate("Module.corvelleScaler.frameTimeOverride = 8")
    chromium.wait_for(scale + " === Module.corvelleScaler.cap", 20, "the scale did not rise again on a fast renderer")
    w2, h2, _, _ = chromium.evaluate(CANVAS_SIZE)
    drawn_at_buffer_size(chromium, "back at the full scale", failures)
    print("scaler: slow frames took the buffer to %dx%d (lowest scale %g), the settings button answered a touch "
          "there (%s), fast frames brought it back to %dx%d" % (w, h, lowest, "paused" if paused else "-", w2, h2))
    if lowest < 1 or (w, h) != (round(cw), round(ch)) or (w2, h2) != (round(cw * 2), round(ch * 2)):
        failures.append("the scaler went to %dx%d (lowest %g) and back to %dx%d for %gx%g CSS pixels" % (
            w, h, lowest, w2, h2, cw, ch))

    # Sideways: the page covers the game with a request to turn the phone.
    chromium.phone(844, 390)
    time.sleep(1.0)
    shown = chromium.evaluate("getComputedStyle(document.getElementById('rotate')).display")
    chromium.screenshot(os.path.join(shots, "phone-landscape.png"))
    chromium.phone()
    time.sleep(0.5)
    hidden = chromium.evaluate("getComputedStyle(document.getElementById('rotate')).display")
    print("landscape: the turn-your-phone cover is %s sideways and %s upright" % (shown, hidden))
    if shown == "none" or hidden != "none":
        failures.append("the turn-your-phone cover shows %s sideways and %s upright" % (shown, hidden))


def check_messages(chromium, base, shots, failures):
    """What the loading screen says when the game cannot start, and a lost graphics context."""
    chromium.phone()
    chromium.page("Page.enable")
    chromium.page("Network.enable")
    cases = [
        ("no WebGL 2", "HTMLCanvasElement.prototype.getContext = ((get) => function (kind, ...rest) {"
                       " return kind === 'webgl2' ? null : get.call(this, kind, ...rest); })"
                       "(HTMLCanvasElement.prototype.getContext);", [], "needs WebGL 2"),
        ("a failed download", "", ["*.data"], "could not be downloaded"),
        ("offline on a first visit", "Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false });",
         ["*.wasm", "*.data"], "You are offline"),
    ]
    for what, script, blocked, expected in cases:
        added = chromium.page("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"] if script else None
        chromium.page("Network.setBlockedURLs", urls=blocked)
        chromium.page("Page.navigate", url=base)
        message = chromium.wait_for("window.Module && Module.corvelleFailure", 20, "no message for " + what)
        if added:
            chromium.page("Page.removeScriptToEvaluateOnNewDocument", identifier=added)
        chromium.page("Network.setBlockedURLs", urls=[])
        print("message for %s: %s" % (what, message))
        if expected not in message:
            failures.append("for %s the page says %r" % (what, message))
    chromium.screenshot(os.path.join(shots, "loading-offline.png"))

    first_frame_of(chromium, base, "a start before the graphics are lost")
    chromium.evaluate("Module.ctx.getExtension('WEBGL_lose_context').loseContext()")
    message = chromium.wait_for("Module.corvelleFailure", 5, "no message when the graphics context was lost")
    button = chromium.evaluate("!document.getElementById('reload').hidden && "
                               "!document.getElementById('loading').hidden")
    chromium.screenshot(os.path.join(shots, "context-lost.png"))
    print("lost graphics context: %s (reload button %s)" % (message, "shown" if button else "missing"))
    if not button:
        failures.append("a lost graphics context shows no reload button")


def release_table(dist):
    page = open(os.path.join(dist, "index.html"), encoding="utf-8").read()
    return json.loads(page.split('id="release">', 1)[1].split("</script>", 1)[0])


def check_release_folder(dist, requested, failures):
    """The manifest names icons that exist; nothing in the folder is left unloaded but the
    compressed twins; the compressed download is under 5 MB. Returns the download's bytes."""
    with open(os.path.join(dist, "manifest.webmanifest")) as f:
        manifest = json.load(f)
    for key, want in (("display", "standalone"), ("orientation", "portrait")):
        if manifest.get(key) != want:
            failures.append("the manifest's %s is %r, not %r" % (key, manifest.get(key), want))
    if not manifest.get("name") or not manifest.get("theme_color"):
        failures.append("the manifest has no name or theme colour")
    sizes = set()
    for icon in manifest.get("icons", []):
        path = os.path.join(dist, icon["src"])
        if not os.path.isfile(path):
            failures.append("the manifest names an icon that is not there: " + icon["src"])
            continue
        with open(path, "rb") as f:
            head = f.read(24)
        width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
        if icon.get("sizes") != "%dx%d" % (width, height):
            failures.append("the icon %s is %dx%d, the manifest says %s" % (icon["src"], width, height, icon.get("sizes")))
        sizes.add(width)
    if not {192, 512} <= sizes:
        failures.append("the manifest has no icons of 192 and 512 pixels: %r" % sorted(sizes))
    loaded = {p.lstrip("/") or "index.html" for p in requested}
    unloaded = [n for n in sorted(os.listdir(dist)) if not n.endswith((".gz", ".br")) and n not in loaded]
    if unloaded:
        failures.append("the release folder holds files nobody loaded: " + ", ".join(unloaded))
    page_script = next(n for n in os.listdir(dist) if n.startswith("page.") and n.endswith(".js"))
    download = 0
    for name in ["index.html", page_script] + list(release_table(dist)["files"].values()):
        twin = os.path.join(dist, name + ".gz")
        download += os.path.getsize(twin if os.path.exists(twin) else os.path.join(dist, name))
    print("release folder: manifest with %s px icons, every file loaded, compressed download %.2f MB (gzip)" % (
        sorted(sizes), download / 1e6))
    if download >= 5e6:
        failures.append("the compressed download is %.2f MB, over 5 MB" % (download / 1e6))
    return download


def check_throttled_load(chromium, base, download, shots, failures):
    """A first visit over 4 Mbit/s with 100 ms latency: the bar moves within the first second and
    the first frame comes within the time the bytes need plus 1 s."""
    chromium.phone()
    chromium.page("Network.enable")
    rate = 4e6 / 8
    chromium.page("Network.emulateNetworkConditions", offline=False, latency=100, downloadThroughput=rate,
                  uploadThroughput=rate)
    start = time.monotonic()
    chromium.page("Page.navigate", url=base)
    bars, first = {}, None
    while time.monotonic() - start < 90 and first is None:
        t = time.monotonic() - start
        for mark in (1, 5):
            if mark not in bars and t >= mark:
                bars[mark] = chromium.evaluate("document.getElementById('bar-fill').style.width") or "0%"
                chromium.screenshot(os.path.join(shots, "loading-%ds.png" % mark))
        if chromium.evaluate("window.Module && Module.corvelleFrames > 0"):
            first = time.monotonic() - start
        time.sleep(0.05)
    chromium.page("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
    needed = download / rate
    print("throttled load: bar at %s after 1 s and %s after 5 s; first frame at %.1f s, the bytes need %.1f s" % (
        bars.get(1), bars.get(5), first or -1, needed))
    if first is None:
        failures.append("the throttled load reached no frame within 90 s")
    elif first > needed + 1.0:
        failures.append("the throttled load's first frame came at %.1f s, the bytes need %.1f s" % (first, needed))
    if bars.get(1, "0%") in ("0%", "") or bars.get(5) == bars.get(1):
        failures.append("the loading bar did not move from the first second (%s at 1 s, %s at 5 s)" % (
            bars.get(1), bars.get(5)))


def main():
    if len(sys.argv) != 6:
        fail(__doc__.strip().splitlines()[-1])
    dist, native, level, script, frames = sys.argv[1:]
    program = os.path.join(os.path.dirname(os.path.abspath(dist)), "game", "bin")
    shots = os.path.join(os.path.dirname(os.path.abspath(dist)), "screenshots")
    os.makedirs(shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="corvelle-web-test-")
    served = os.path.join(work, "test-files")
    os.makedirs(served)
    shutil.copy(level, os.path.join(served, "level.json"))
    shutil.copy(script, os.path.join(served, "input.txt"))
    only = set(os.environ.get("CORVELLE_WEB_TEST_ONLY", "").split(",")) - {""}

    def wanted(part):
        return not only or part in only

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

    requested = []
    server = Server(dist, served, requested)
    base = server.base
    chromium = Chromium(os.path.join(work, "profile"))
    failures = []
    try:
        if wanted("trace"):
            # The scripted play at the headless loop's fixed 1/60 s frames, as natively.
            query = ("?headless&play-doc=test-files/level.json&input=test-files/input.txt&frames=%s&trace"
                     "&window=540x960&screenshot=/shot.png" % frames)
            code, output, picture, _ = run_page(chromium, base + query, "/shot.png")
            web_trace = [l for l in output if l.startswith(("trace", "state"))]
            if code != 0:
                failures.append("the scripted run exited with %s: %s" % (code, "\n".join(output[-10:])))
            same = sum(1 for a, b in zip(native_trace, web_trace) if a == b)
            print("trace: %d of %d native lines identical in the browser (%d lines there)" % (
                same, len(native_trace), len(web_trace)))
            if native_trace != web_trace or not native_trace:
                diff = next((i for i, (a, b) in enumerate(zip(native_trace, web_trace)) if a != b),
                            min(len(native_trace), len(web_trace)))
                failures.append("the trace differs from line %d: native %r, browser %r" % (
                    diff + 1, native_trace[diff] if diff < len(native_trace) else None,
                    web_trace[diff] if diff < len(web_trace) else None))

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
                with open(os.path.join(shots, "browser.png"), "wb") as f:
                    f.write(picture)
                shutil.copy(native_png, os.path.join(shots, "native.png"))
                share = compare_pictures(open(native_png, "rb").read(), picture)
                if share is None:
                    failures.append("the screenshots differ in size")
                else:
                    print("screenshot: %.3f %% of the pixels differ from the native one" % (100 * share))
                    if share > 0.01:
                        failures.append("the screenshot differs from the native one in %.2f %% of its pixels" % (
                            100 * share))

        # A fresh profile, so that the coins on the counter are this run's; then, in it, the
        # service worker's offline start and a new release taking over.
        if wanted("coins"):
            chromium.close()
            chromium = Chromium(os.path.join(work, "profile-coins"))
            banked = check_coins(chromium, base, frames, native_coins, failures)
            if banked is not None:
                check_offline_and_update(chromium, server, dist, program, work, banked, failures)

        if wanted("phone"):
            chromium.close()
            chromium = Chromium(os.path.join(work, "profile-phone"))
            check_phone(chromium, base, shots, failures)

        if wanted("messages"):
            chromium.close()
            chromium = Chromium(os.path.join(work, "profile-messages"))
            check_messages(chromium, base, shots, failures)

        download = check_release_folder(dist, requested if not only else [], failures) if not only else 3.3e6
        if wanted("throttled"):
            chromium.close()
            chromium = Chromium(os.path.join(work, "profile-throttled"))
            check_throttled_load(chromium, base, download, shots, failures)
    finally:
        chromium.close()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for f in failures:
            print("browser test: " + f, file=sys.stderr)
        print("0 passed, %d failed" % len(failures))
        sys.exit(1)
    print("browser test: passed (screenshots in %s)" % shots)


if __name__ == "__main__":
    main()
