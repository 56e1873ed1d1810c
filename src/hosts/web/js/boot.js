// Starts the page: settings from config.json, the fonts, the module; then
// the frame loop, the layout, the lifecycle and the offline worker.
var roomBoot = (function () {
  var canvas = null, last = null, started = false, failed = false, shown = false;
  var MAX_STEP_MS = 1000, FONT_WAIT_MS = 3000;
  // Between ticks that draw nothing: a game frame at 30 a second.
  var IDLE_WAIT_MS = 1000 / 30;
  var idleTicks = 0, idleTimer = 0;
  var runtimeReady = new Promise(function (resolve) { Module.onRuntimeInitialized = resolve; });
  // The symbol library is built in a task of its own, while the fonts may still be on their way.
  var prepared = runtimeReady.then(function () {
    return new Promise(function (resolve) {
      setTimeout(function () {
        _room_prepare();
        // The game's start, which waits for this, comes in a task of its own.
        setTimeout(resolve, 0);
      }, 0);
    });
  });
  Module.onAbort = function (what) { fail(what); };

  function withString(s, fn) {
    var b = new TextEncoder().encode(s);
    var p = _malloc(b.length + 1);
    HEAPU8.set(b, p);
    try { return fn(p, b.length); } finally { _free(p); }
  }

  // The page's head has asked for the settings already (index.html).
  function loadConfig() {
    return (Module.roomConfig || fetch('config.json', { cache: 'no-cache' })).then(function (r) {
      if (!r.ok) throw new Error('not found (' + r.status + ')');
      return r.text();
    }).then(function (text) {
      var cfg = JSON.parse(text);
      if (!cfg || typeof cfg !== 'object' || Array.isArray(cfg)) throw new Error('not an object');
      return cfg;
    }).catch(function (e) {
      console.log('config.json: ' + e.message + '; using the default settings');
      return null;
    });
  }

  function applyConfig(cfg) {
    if (!cfg) return;
    var refused = [];
    Object.keys(cfg).forEach(function (key) {
      var v = cfg[key];
      var ok = (typeof v === 'string' || typeof v === 'number') &&
               withString(key, function (kp, kl) {
                 return withString(String(v), function (vp, vl) { return _room_setting(kp, kl, vp, vl); });
               }) !== 0;
      if (!ok) refused.push(key);
    });
    if (refused.length) console.log('config.json: ignored ' + refused.join(', ') + '; their defaults stay');
  }

  function loadFonts() {
    if (!document.fonts || !document.fonts.load) return Promise.resolve();
    var fonts = Promise.all(['16px "DejaVu Sans"', 'bold 16px "DejaVu Sans"'].map(function (f) {
      return document.fonts.load(f);
    }));
    var timeout = new Promise(function (resolve) { setTimeout(resolve, FONT_WAIT_MS); });
    return Promise.race([fonts, timeout]).catch(function () {});
  }

  // The canvas has the device's own pixels, up to 3 to the CSS pixel: beyond that a
  // phone's eye sees no difference and the canvas costs more to fill.
  function pixelRatio() { return Math.min(window.devicePixelRatio || 1, 3); }

  function layout() {
    var w = Math.max(1, window.innerWidth), h = Math.max(1, window.innerHeight), dpr = pixelRatio();
    canvas.width = Math.round(w * dpr);
    canvas.height = Math.round(h * dpr);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    // The stage is sized in CSS pixels; the device's own ratio lets the game
    // judge strokes in screen pixels.
    return [w, h, dpr, window.devicePixelRatio || 1];
  }

  function relayout() {
    if (!started) return;
    var s = layout();
    _room_resize(s[0], s[1], s[2], s[3]);
  }

  // A fault in the game stops the loop and says so, instead of failing every frame.
  function fail(e) {
    if (failed) return;
    failed = true;
    console.error('the game stopped: ' + (e && e.message ? e.message : e));
    var note = document.getElementById('failed');
    if (note) note.style.display = 'flex';
  }

  // ?manual: the page's clock stands still and roomHost.step(ms) moves it, so
  // that a test plays the runner's input frame for frame (tests/web/play_points.js).
  // ?script=PATH plays a runner script of points in the page (script_player.js), on that clock.
  var scriptPath = new URLSearchParams(location.search).get('script');
  var manual = /[?&]manual\b/.test(location.search) || scriptPath !== null;
  // Outside a replay the first frame is drawn a slice a display frame under the
  // painted title (draw.js), which gives way once all of it is drawn.
  if (!manual) {
    roomDraw.sliceFirstFrame(function () {
      try {
        showOnceDrawn();
      } catch (e) {
        fail(e);
      }
    });
  }

  function tick(ts) {
    if (roomSystem.ended() || failed || manual) return;
    var dt = last === null ? 0 : Math.min(Math.max(ts - last, 0), MAX_STEP_MS);
    last = ts;
    var drew;
    try {
      drew = _room_tick(dt);
      showOnceDrawn();
    } catch (e) {
      fail(e);
      return;
    }
    // Idle (several ticks in a row drew nothing), the game ticks from a timer,
    // once a game frame, and the browser draws no frames of its own; a tick
    // that draws goes back to the display's pace, as does any input (wake).
    idleTicks = drew ? 0 : idleTicks + 1;
    if (idleTicks < 3) requestAnimationFrame(tick);
    else idleTimer = setTimeout(tickFromTimer, IDLE_WAIT_MS);
  }
  function tickFromTimer() {
    idleTimer = 0;
    tick(performance.now());
  }
  // Input while idle: the game's answer is drawn at the next display frame, not a game frame later.
  function wake() {
    if (!idleTimer) return;
    clearTimeout(idleTimer);
    idleTimer = 0;
    idleTicks = 0;
    requestAnimationFrame(tick);
  }

  // The start-up's work (the sounds, the symbols no screen has needed yet) runs
  // from the first frame on in tasks of its own, one after another, each at most
  // WORK_SLICE_MS long: the page never waits on a long task, and the frames and
  // the player's touches come in between. A replay (manual) leaves it in the
  // game's frames, where it falls on the same frames as on the other hosts.
  var WORK_SLICE_MS = 4;
  var workRunning = false;
  var workChannel = new MessageChannel();
  workChannel.port1.onmessage = function () {
    if (failed || roomSystem.ended()) { workRunning = false; return; }
    var left;
    try {
      left = _room_work(WORK_SLICE_MS);
    } catch (e) {
      fail(e);
      return;
    }
    if (left) workChannel.port2.postMessage(0);
    else workRunning = false;
  };
  function workWaiting() {
    if (manual || workRunning || !shown) return;
    workRunning = true;
    workChannel.port2.postMessage(0);
  }

  function setActive(on) {
    if (!started || roomSystem.ended()) return;
    _room_set_active(on ? 1 : 0);
    roomAudio.setActive(on);
    if (on) {
      roomSystem.onVisible();
      checkForUpdate();
    } else {
      roomSystem.onHidden();
    }
  }

  function watchLifecycle() {
    document.addEventListener('visibilitychange', function () { setActive(document.visibilityState === 'visible'); });
    window.addEventListener('pagehide', function () { setActive(false); });
    window.addEventListener('pageshow', function (e) { if (e.persisted) setActive(true); });
    window.addEventListener('resize', relayout);
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'keydown', 'input'].forEach(function (type) {
      window.addEventListener(type, wake, { capture: true, passive: true });
    });
    if (screen.orientation) screen.orientation.addEventListener('change', relayout);
  }

  // Each load, and each return to the foreground, asks whether a new version was published:
  // the browser alone checks rarely, and a phone keeps a page open for days.
  // The worker is registered once the title shows and the room's art is in (or
  // could not be had): its install then finds every file in the HTTP cache
  // instead of loading it a second time, and the title waits for none of it.
  var registration = null, registering = false;
  function registerWorker() {
    if (registering || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    registering = true;
    // A first visit installs the worker of this version anyway; there is nothing newer to ask for.
    var controlled = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js').then(function (r) {
      registration = r;
      roomSystem.trace('service worker registered');
      if (controlled) checkForUpdate();
    }, function (e) { console.log('service worker: ' + e.message); });
  }
  function checkForUpdate() {
    if (registration && navigator.onLine !== false) registration.update().catch(function () {});
  }

  function start(cfg) {
    applyConfig(cfg);
    var seed = new Uint32Array(2);
    // ?seed=N replays a session of the headless runner's seed (tests/web/play_points.js).
    var fixed = /[?&]seed=(\d+)/.exec(location.search);
    if (fixed) seed[0] = Number(fixed[1]) >>> 0;
    else if (window.crypto && crypto.getRandomValues) crypto.getRandomValues(seed);
    else { seed[0] = Date.now() >>> 0; seed[1] = (Date.now() / 4294967296) >>> 0; }
    var s = layout();
    started = true;
    // ?demo shows the runtime's demo scene instead of the game, for checking the host.
    var t0 = performance.now();
    if (!manual) _room_work_apart();
    _room_start(seed[0], seed[1], s[0], s[1], s[2], s[3], /[?&]demo\b/.test(location.search) ? 1 : 0);
    // ?events: the game's own events, as the runner and the native window write them.
    if (/[?&]events\b/.test(location.search) || scriptPath !== null) _room_events(1, manual ? 1 : 0);
    roomDraw.stats.startMs = performance.now() - t0;
    roomSystem.trace('started');
    // The first tick draws: the canvas's pixels are made before, in a task of their own.
    roomDraw.makePixels(function () { requestAnimationFrame(tick); });
    if (scriptPath !== null) runScriptOfQuery();
  }

  // The script player is no part of the game: fetched only when a test asks for it.
  var scriptPlayer = null;
  function loadScriptPlayer() {
    if (!scriptPlayer) {
      scriptPlayer = new Promise(function (resolve, reject) {
        var s = document.createElement('script');
        s.src = 'script_player.js';
        s.onload = function () { resolve(window.roomScript); };
        s.onerror = function () { reject(new Error('script_player.js did not load')); };
        document.head.appendChild(s);
      });
    }
    return scriptPlayer;
  }
  // The outcome stands in roomHost.script once played: { done, trace, events, skipped } or { done, error }.
  function runScriptOfQuery() {
    loadScriptPlayer().then(function (player) { return player.fromQuery(scriptPath); }).then(function (r) {
      r.done = true;
      window.roomHost.script = r;
      roomSystem.trace('script played');
    }, function (e) {
      window.roomHost.script = { done: true, error: e.message };
      roomSystem.trace('script failed: ' + e.message);
    });
  }

  // The page shows the canvas once it holds the game's first frame, drawn by
  // the first tick, and hides the painted title in the same frame.
  function showOnceDrawn() {
    if (!shown && roomDraw.stats.frames) {
      shown = true;
      document.body.classList.add('running');
      workWaiting();
      fetchRoomArt();
      addTabIcon();
    }
    if (shown && !earlyTapDone) handEarlyTap();
  }

  // The first tap made on the painted title reaches the game once its title
  // screen takes input (the game traces 'screen start' then, a frame after
  // its first); later ones were aimed at a screen that tap would have changed.
  var earlyTapDone = false;
  function handEarlyTap() {
    if (roomSystem.traceLines.indexOf('screen start') < 0) return;
    earlyTapDone = true;
    var tap = (Module.roomEarlyTaps || [])[0];
    if (!tap) return;
    roomSystem.trace('early tap handed over');
    _room_pointer(0, 1, tap.down.x, tap.down.y);
    _room_pointer(2, 1, tap.up.x, tap.up.y);
    wake();
  }

  // Nothing on the title needs the tab icon, so the page names it only once the title is
  // drawn; until then an empty one stands in (else the browser asks for /favicon.ico).
  function addTabIcon() {
    var link = document.getElementById('tab-icon');
    link.type = 'image/png';
    link.href = 'icons/icon-192.png';
  }

  // The room's art and the module's second half come after the title is shown
  // (the game shows its loading indicator should the player get there first);
  // offline, they are tried again. The art is handed over once the code that
  // reads it is in.
  var artPending = false;
  function fetchRoomArt() {
    artPending = true;
    var art = fetch('room_art.bin').then(function (r) {
      if (!r.ok) throw new Error('not found (' + r.status + ')');
      return r.arrayBuffer();
    });
    Promise.all([art, roomLateCode.load()]).then(function (got) {
      var b = new Uint8Array(got[0]);
      var p = _malloc(b.length);
      HEAPU8.set(b, p);
      try {
        if (!_room_art(p, b.length)) throw new Error('unreadable');
      } finally {
        _free(p);
      }
      artPending = false;
      registerWorker();
    }).catch(function (e) {
      // Halves of two builds cannot be joined; only a new start has one build.
      if (e.otherBuild) return fail(e);
      console.log('room art or code: ' + e.message);
      registerWorker();
      setTimeout(fetchRoomArt, 3000);
    });
  }

  function guarded(fn) {
    if (!started || failed) return;
    try {
      fn();
      showOnceDrawn();
    } catch (e) {
      fail(e);
    }
  }
  function step(ms) { guarded(function () { _room_tick(ms); }); }
  function stepFrame() { guarded(function () { _room_step_frame(); }); }

  return {
    loadScriptPlayer: loadScriptPlayer,
    workWaiting: workWaiting,
    step: step,
    stepFrame: stepFrame,
    artPending: function () { return artPending ? 1 : 0; },
    settled: function () { guarded(function () { _room_settled(); }); },
    run: function () {
      canvas = document.getElementById('stage');
      roomDraw.attach(canvas);
      roomInput.attach(canvas, document.getElementById('text-input'));
      roomHistory.attach();
      watchLifecycle();
      if (navigator.serviceWorker && navigator.serviceWorker.controller) roomLateCode.prefetch();
      Promise.all([loadConfig(), loadFonts(), prepared]).then(function (r) { start(r[0]); });
    },
  };
})();

// The page's handle for tests and benchmarks.
window.roomHost = {
  trace: roomSystem.traceLines,
  // With ?manual, moves the game's clock by ms (its frames, timers and drawing).
  step: function (ms) { roomBoot.step(ms); },
  // With ?manual, on to the game's next display frame exactly.
  stepFrame: function () { roomBoot.stepFrame(); },
  stats: roomDraw.stats,
  // With ?events, the game's own events so far (tests/web/play_points.js).
  events: roomSystem.eventLines,
  // Network answers, video loads and the room's art still on their way (a replay waits for them).
  pending: function () { return roomNet.pending() + roomVideo.pending() + roomBoot.artPending(); },
  // With ?manual: the answers to this frame's requests are in (see pending); hands them over.
  settled: function () { roomBoot.settled(); },
  input: roomInput.stats,
  // With ?manual: plays a script of points (room_runner --points) in the page and
  // resolves to { trace, events, skipped }; hooks.snapshot(NAME) is awaited at each snapshot line.
  playScript: function (text, hooks) {
    return roomBoot.loadScriptPlayer().then(function (player) { return player.play(text, hooks); });
  },
  // With ?script=PATH: the played script's outcome, once done (see playScript).
  script: null,
  audio: function () { return roomAudio.debugState(); },
  // Exercises the page's services end to end: 'http', 'xml', 'image', 'webview' or 'openUrl' with a URL;
  // 'glow' or 'cache' with the name of one of the game's objects; 'loop' or 'cue' with a
  // sound name; 'stopSounds', 'keepAwake', 'exit'; 'video' or 'videoCue' with a video id,
  // 'videoStop', 'videoDrop'; 'textField' with a name; 'fault'.
  // The middle of the game's object at a dotted path, in CSS pixels, or null.
  pointOf: function (path) {
    var b = new TextEncoder().encode(path);
    var p = _malloc(b.length + 1 + 16);
    var xy = (p + b.length + 8) & ~7;
    HEAPU8.set(b, p);
    var found = _room_point_of(p, b.length, xy);
    var point = found ? { x: HEAPF64[xy >> 3], y: HEAPF64[(xy >> 3) + 1] } : null;
    _free(p);
    return point;
  },
  probe: function (what, url, timeoutMs, maxBytes) {
    var kinds = { http: 0, xml: 1, image: 2, webview: 3, glow: 4, cache: 5, loop: 6, cue: 7, stopSounds: 8,
                  keepAwake: 9, exit: 10, video: 11, videoCue: 12, videoStop: 13, videoDrop: 14,
                  openUrl: 15, textField: 16, fault: 17 };
    url = url || '';
    var b = new TextEncoder().encode(url);
    var p = _malloc(b.length + 1);
    HEAPU8.set(b, p);
    _room_probe_service(kinds[what], p, b.length, timeoutMs || 5000, maxBytes || 1048576);
    _free(p);
  },
  // The page's own check of an address, made again before anything is opened.
  isWebUrl: roomIsWebUrl,
  // Hands bytes (a Uint8Array) to the game's parser ('xml'), icon decoder ('image') or URL
  // opener ('url'); the outcome arrives as the trace line "service input ...".
  probeInput: function (what, bytes) {
    var p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    try {
      _room_probe_input({ xml: 0, image: 1, url: 2 }[what], p, bytes.length);
    } finally {
      _free(p);
    }
  },
};

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', roomBoot.run);
else roomBoot.run();
