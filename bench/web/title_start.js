// The title screen's start-up in headless Chromium at 844 x 390, ratio 3,
// cold cache: the longest main-thread task from navigation until the sounds
// are made (the browser's own work included: parsing, style, the canvas's
// raster), the longest game tick until then and the longest of those that drew
// nothing (the sounds' slices), the time to the last sound made, and the time from navigation to the first frame drawn with the
// title's buttons (and the game's own start call within it); unthrottled and at 4x CPU throttle, median of several loads.
'use strict';
const path = require('path');

const root = path.resolve(__dirname, '../..');
const web = path.join(root, 'tests/web');
const { launchChromium } = require(path.join(web, 'chromium.js'));
const { start } = require(path.join(web, 'server.js'));

const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const RUNS = Number(process.env.RUNS || 7);
const WATCH_MS = Number(process.env.WATCH_MS || 4000);

// Runs in the page before its scripts: notes when the first frame with the
// title's buttons is drawn, by watching the module's tick and start calls.
function watchTitle() {
  window.__title = { completeMs: null, soundsMs: null, longestTickMs: 0, longestUndrawnMs: 0 };
  const drawsTitle = () => window.roomHost && roomHost.pointOf('gameAll.playbtn') !== null;
  // The first frame may be played over several display frames (js/draw.js): it is
  // complete when its last command is, at stats.firstFrameMs.
  const noteComplete = () => {
    if (__title.completeMs === null && window.roomHost && roomHost.stats.frames > 0 && drawsTitle())
      __title.completeMs = roomHost.stats.firstFrameMs;
  };
  const watchSounds = () => {
    noteComplete();
    if (window.roomHost && roomHost.audio().sounds >= 12) __title.soundsMs = performance.now();
    else requestAnimationFrame(watchSounds);
  };
  requestAnimationFrame(watchSounds);
  for (const name of ['_room_start', '_room_tick']) {
    let real = null;
    Object.defineProperty(window, name, {
      configurable: true,
      set(f) { real = f; },
      get() {
        return function () {
          const t0 = performance.now();
          const drew = real.apply(null, arguments);
          const isStart = name === '_room_start';
          if (!isStart && __title.soundsMs === null) {
            const ms = performance.now() - t0;
            __title.longestTickMs = Math.max(__title.longestTickMs, ms);
            // The title stands still: a tick that draws nothing is the sounds' slice and little else.
            if (drew !== 1) __title.longestUndrawnMs = Math.max(__title.longestUndrawnMs, ms);
          }
          noteComplete();
          return drew;
        };
      },
    });
  }
}

function median(v) {
  const s = v.slice().sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function load(browser, port, throttle, traced) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(watchTitle);
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const events = [];
  if (!traced) {
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => window.__title && __title.soundsMs !== null, null, { timeout: 30000 });
    const r = await page.evaluate(() => ({ completeMs: __title.completeMs, soundsMs: __title.soundsMs,
                                           tickMs: __title.longestTickMs, undrawnMs: __title.longestUndrawnMs, startMs: roomHost.stats.startMs }));
    await context.close();
    return r;
  }
  cdp.on('Tracing.dataCollected', (e) => { for (const ev of e.value) events.push(ev); });
  const finished = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,toplevel', transferMode: 'ReportEvents' });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => window.__title && __title.completeMs !== null, null, { timeout: 30000 });
  await page.waitForTimeout(WATCH_MS * throttle);
  const sounds = await page.evaluate(() => roomHost.audio().sounds);
  await cdp.send('Tracing.end');
  await finished;
  await context.close();

  // Tasks of the page's main thread.
  const mainThreads = new Set(events.filter((e) => e.name === 'thread_name' && e.args &&
                                                   e.args.name === 'CrRendererMain').map((e) => e.pid + ':' + e.tid));
  let longest = 0;
  for (const e of events) {
    if (e.name !== 'ThreadControllerImpl::RunTask' || e.ph !== 'X' || !mainThreads.has(e.pid + ':' + e.tid)) continue;
    longest = Math.max(longest, e.dur / 1000);
  }
  return { longest, sounds };
}

start(site, 0, async (server, port) => {
  const browser = await launchChromium();
  for (const throttle of [1, 4]) {
    const complete = [], starts = [], longest = [], sounded = [], ticks = [], undrawn = [];
    let sounds = 0;
    for (let i = 0; i < RUNS; i++) {
      // Tracing slows the page down: the times come from loads without it.
      const r = await load(browser, port, throttle, false);
      complete.push(r.completeMs);
      starts.push(r.startMs);
      sounded.push(r.soundsMs);
      ticks.push(r.tickMs);
      undrawn.push(r.undrawnMs);
      const t = await load(browser, port, throttle, true);
      longest.push(t.longest);
      sounds = t.sounds;
    }
    console.log(`${throttle}x CPU: navigation to the complete title frame median ${median(complete).toFixed(0)} ms ` +
                `(min ${Math.min(...complete).toFixed(0)}, max ${Math.max(...complete).toFixed(0)}), ` +
                `of which the game's start call ${median(starts).toFixed(1)} ms; ` +
                `every sound made at ${median(sounded).toFixed(0)} ms, longest game tick until then ` +
                `${median(ticks).toFixed(1)} ms (of those that drew nothing ${median(undrawn).toFixed(1)} ms); ` +
                `longest main-thread task median ${median(longest).toFixed(1)} ms ` +
                `(max ${Math.max(...longest).toFixed(1)}); ${sounds} sounds made; ${RUNS} cold loads`);
  }
  await browser.close();
  server.close();
});
