// The page's side of the web build: the loading screen and its one progress
// bar, the command line from the address's query, the data folder kept in the
// browser's persistent storage, sound unlocked by the first gesture, the
// drawing resolution, the notch and what a test reads back (the program's
// output and exit code). index.html carries the release's file table.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const release = JSON.parse($('release').textContent);
  const canvas = $('canvas');
  // emscripten's script finds the program's settings here (filled in below).
  const Module = window.Module = {};

  // ---- the loading screen ---------------------------------------------------
  const loading = {
    cover: $('loading'), fill: $('bar-fill'), bar: $('bar'), text: $('bar-text'),
    message: $('message'), reload: $('reload'),
    progress(fraction) {
      const percent = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
      this.fill.style.width = percent + '%';
      this.bar.setAttribute('aria-valuenow', percent);
    },
    status(text) { this.text.textContent = text; },
    // A stop the player can do something about: says what happened, offers a reload.
    fail(text, reloadable = true) {
      this.cover.hidden = false;
      this.bar.hidden = true;
      this.text.textContent = '';
      this.message.textContent = text;
      this.reload.hidden = !reloadable;
      Module.corvelleFailure = text;
    },
    done() { this.cover.hidden = true; },
  };
  loading.reload.addEventListener('click', () => location.reload());

  // ---- the command line -------------------------------------------------------
  // "?play-doc=a.json&input=b.txt&frames=300&trace" -> --play-doc a.json --input b.txt --frames 300 --trace
  // A few keys are the page's own and never reach the program.
  const pageOptions = new Set(['fixed-resolution']);
  const query = new URLSearchParams(location.search);
  const args = [];
  for (const [key, value] of query) {
    if (pageOptions.has(key)) continue;
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  // Files named on the command line are fetched from beside the page into the
  // same relative path of the program's file system.
  const fileOptions = new Set(['--play-doc', '--input']);
  const fetched = [];
  for (let i = 0; i + 1 < args.length; ++i) {
    if (fileOptions.has(args[i]) && /^[\w.\/-]+$/.test(args[i + 1]) && !args[i + 1].split('/').includes('..')) {
      fetched.push(args[i + 1]);
    }
  }

  // ---- sound --------------------------------------------------------------------
  // Browsers start an audio context only from a gesture they count as one: a
  // touch's end, a click or a key, not a touch's start. SDL creates the context
  // suspended; every gesture tries again until it runs.
  function resumeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }
  // Back from another tab or the home screen: sound again, unless the player
  // paused the game (its resume button is a gesture of its own).
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden && !Module.corvelleGamePaused) resumeAudio();
  });

  // ---- the data folder ----------------------------------------------------------
  let syncing = false, syncAgain = false;
  function syncData() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('corvelle: the data could not be saved: ' + err);
      else Module.corvelleSyncsDone++;
      if (syncAgain) { syncAgain = false; syncData(); }
    });
  }
  // Ask the browser not to clear the player's progress when space runs low.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});
  }

  // ---- the drawing resolution ---------------------------------------------------
  // The canvas's drawing buffer is at most 2 buffer pixels per CSS pixel (a
  // phone's 3 would fill 2.25 times the pixels for little to see) and never
  // below 1. Unless the page's address says "fixed-resolution", the scale
  // follows the frame time: down a step after a second of frames over 20 ms,
  // up a step after two seconds with room. SDL keeps the window in CSS pixels,
  // so input needs no change; the game reads the buffer size every frame.
  const scaler = Module.corvelleScaler = {
    dynamic: !query.has('fixed-resolution'),
    cap: Math.max(1, Math.min(2, window.devicePixelRatio || 1)),
    scale: 0,
    // A frame time in ms to use in place of the measured one (a test's slow or fast renderer).
    frameTimeOverride: null,
    slowMs: 20, roomMs: 17.5, step: 0.25,
    last: 0, windowStart: 0, windowFrames: 0, windowMs: 0, roomSince: 0,
    frame(now) {
      if (!this.scale) this.scale = this.cap;
      // While the game holds play it draws only when something happens: its
      // frames say nothing of the renderer, and a new buffer size would blank
      // the standing picture (a resized canvas is cleared).
      if (Module.corvelleGamePaused) { this.last = 0; return; }
      if (this.dynamic && this.last) {
        const ms = this.frameTimeOverride != null ? this.frameTimeOverride : now - this.last;
        this.windowFrames++;
        this.windowMs += ms;
        if (now - this.windowStart >= 1000) {
          const mean = this.windowMs / this.windowFrames;
          if (mean > this.slowMs) {
            this.scale = Math.max(1, this.scale - this.step);
            this.roomSince = 0;
          } else if (mean < this.roomMs) {
            if (!this.roomSince) this.roomSince = this.windowStart;
            if (now - this.roomSince >= 2000) {
              this.scale = Math.min(this.cap, this.scale + this.step);
              this.roomSince = now;
            }
          } else {
            this.roomSince = 0;
          }
          this.windowStart = now;
          this.windowFrames = this.windowMs = 0;
        }
      } else {
        this.windowStart = now;
      }
      this.last = now;
      this.apply();
    },
    // Sizes the buffer for the canvas's CSS size; SDL sets it to the device's
    // full ratio on every resize, so this runs before each frame.
    apply() {
      const rect = canvas.getBoundingClientRect();
      const w = Math.max(1, Math.round(rect.width * this.scale));
      const h = Math.max(1, Math.round(rect.height * this.scale));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
    },
  };
  window.addEventListener('resize', () => {
    scaler.cap = Math.max(1, Math.min(2, window.devicePixelRatio || 1));
    scaler.scale = Math.min(scaler.scale || scaler.cap, scaler.cap);
  });

  // ---- the notch ----------------------------------------------------------------
  // env(safe-area-inset-top) in CSS pixels, or null where the browser has no
  // safe-area insets (the game then keeps its own rule for tall screens).
  function safeAreaTop() {
    if (!(window.CSS && CSS.supports && CSS.supports('padding-top: env(safe-area-inset-top)'))) return null;
    const top = parseFloat(getComputedStyle($('safe-area')).paddingTop);
    return isFinite(top) ? top : null;
  }
  Module.corvelleSafeAreaTop = safeAreaTop();
  window.addEventListener('resize', () => { Module.corvelleSafeAreaTop = safeAreaTop(); });

  // ---- a lost graphics context --------------------------------------------------
  // The game keeps its textures and meshes only on the graphics card, so it
  // cannot draw again in a new context: the progress is saved already (after
  // every change); say so and offer a reload, which restores everything.
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    if (typeof FS !== 'undefined' && Module.calledRun) syncData();
    loading.fail('The graphics stopped (the browser took the graphics card back). Your progress is saved: ' +
                 'reload to play on.');
  });

  // ---- the program ----------------------------------------------------------------
  const output = [];
  let dataPackage = null;
  Object.assign(Module, {
    canvas,
    arguments: args,
    print: (line) => { output.push(line); console.log(line); },
    printErr: (line) => { output.push(line); console.error(line); },
    corvelleOutput: output,
    corvelleExitCode: null,
    corvelleSyncsDone: 0,
    corvelleBuild: release.build,
    corvelleGamePaused: false,
    corvelleSyncing: () => syncing || syncAgain,
    setStatus: () => {},
    locateFile: (name) => release.files[name] || name,
    // The data package the page downloaded itself (with the progress bar).
    getPreloadedPackage: () => { const data = dataPackage; dataPackage = null; return data; },
    instantiateWasm: (imports, receive) => {
      wasmModule.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => loadFailed(e));
      return {};
    },
    preRun: [function () {
      // SDL's pref path is under /libsdl: keep it in IndexedDB across reloads.
      FS.mkdir('/libsdl');
      FS.mount(IDBFS, {}, '/libsdl');
      addRunDependency('corvelle-data');
      FS.syncfs(true, (err) => {
        if (err) console.error('corvelle: the saved data could not be read: ' + err);
        removeRunDependency('corvelle-data');
      });
      for (const path of fetched) {
        addRunDependency('corvelle-file ' + path);
        fetch(path).then((r) => {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return r.arrayBuffer();
        }).then((data) => {
          const parts = path.split('/');
          for (let d = 1; d < parts.length; ++d) {
            const dir = parts.slice(0, d).join('/');
            if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
          }
          FS.writeFile(path, new Uint8Array(data));
        }).catch((e) => console.error('corvelle: cannot fetch ' + path + ': ' + e))
          .finally(() => removeRunDependency('corvelle-file ' + path));
      }
    }],
    // Called by the program after every frame in which the settings store wrote.
    corvelleSyncData: syncData,
    // Called by the program before each frame.
    corvelleBeforeFrame: () => scaler.frame(performance.now()),
    // Called by the program after each frame, with the pixel size it drew.
    corvelleAfterFrame: (width, height) => {
      Module.corvelleFrames = (Module.corvelleFrames || 0) + 1;
      Module.corvelleDrawnSize = [width, height];
      if (Module.corvelleFrames === 1) loading.done();
    },
    corvelleExit: (code) => { Module.corvelleExitCode = code; },
    onAbort: () => loading.fail('The game stopped with an error.'),
  });
  window.addEventListener('error', () => {
    if (!Module.corvelleFailure) loading.fail('The game stopped with an error.');
  });

  // ---- the downloads --------------------------------------------------------------
  function loadFailed(error) {
    if (Module.corvelleFailure) return;
    console.error('corvelle: ' + error);
    if (!navigator.onLine && !(navigator.serviceWorker && navigator.serviceWorker.controller)) {
      loading.fail('You are offline. The game needs a connection for its first start; ' +
                   'after that it starts without one too.');
    } else {
      loading.fail('The game could not be downloaded (' + (error && error.message || error) + '). ' +
                   'Check the connection and reload.');
    }
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    loading.fail('This game needs WebGL 2, which this browser does not offer (or has turned off). ' +
                 'A current Chrome, Firefox, Edge or Safari plays it.', false);
    return;
  }

  // One bar over the wasm and the data together, in the bytes the page receives
  // (decompressed: the table's sizes are of the files themselves).
  const total = release.sizes['corvelle.wasm'] + release.sizes['corvelle.data'];
  let received = 0;
  function download(name) {
    return fetch(release.files[name]).catch((e) => { throw new Error(name + ': ' + e.message); }).then((response) => {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      const reader = response.body.getReader();
      return new ReadableStream({
        pull(controller) {
          return reader.read().then(({ done, value }) => {
            if (done) { controller.close(); return; }
            received += value.byteLength;
            loading.progress(received / total);
            controller.enqueue(value);
          });
        },
      });
    });
  }
  loading.status('Loading…');
  loading.progress(0);
  // The wasm compiles while it streams in; the program instantiates it once its script runs.
  const wasmModule = download('corvelle.wasm').then((body) =>
    WebAssembly.compileStreaming(new Response(body, { headers: { 'Content-Type': 'application/wasm' } })));
  const data = download('corvelle.data').then((body) => new Response(body).arrayBuffer());
  wasmModule.catch(loadFailed);
  data.then((buffer) => {
    dataPackage = buffer;
    loading.status('Starting…');
    const script = document.createElement('script');
    script.src = release.files['corvelle.js'];
    script.onerror = () => loadFailed(new Error('corvelle.js did not load'));
    document.body.appendChild(script);
  }).catch(loadFailed);

  // ---- offline and updates ----------------------------------------------------------
  // Registered once the game is downloaded, so that the worker's copies come
  // from the browser's cache and not over the network a second time.
  if ('serviceWorker' in navigator) {
    // An existing registration is asked to look for a new release now: the
    // browser's own check on navigation may wait.
    Promise.all([wasmModule, data]).then(() => navigator.serviceWorker.register('service-worker.js'))
      .then((registration) => registration.active && registration.update())
      .catch((e) => console.error('corvelle: no offline copy: ' + e));
  }
})();
