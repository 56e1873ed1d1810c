// The start-up's long tasks, as Lighthouse counts them for Total Blocking
// Time: it traces a load at full speed and takes each task as SLOWDOWN (4)
// times as long, so a task is long from 12.5 ms. A cold load in headless
// Chromium at 844 x 390, ratio 3, traced until every sound is made and the
// page has been quiet a while. Prints each main-thread task long at that
// slowdown with the module calls that ran in it (the game's start, its ticks:
// drawn or not, the symbol library's build, the start-up's work with the sounds
// it made, the room's art; a slice of the first frame is the page's own, no
// module call) and the browser's largest pieces of work in it, and the blocking time they add up to (the
// part of each task over 50 ms, from the first paint on), median of RUNS loads.
'use strict';
const path = require('path');

const root = path.resolve(__dirname, '../..');
const web = path.join(root, 'tests/web');
const { launchChromium } = require(path.join(web, 'chromium.js'));
const { start } = require(path.join(web, 'server.js'));

const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const RUNS = Number(process.env.RUNS || 3);
const THROTTLE = Number(process.env.THROTTLE || 1);
const SLOWDOWN = Number(process.env.SLOWDOWN || 4);
const QUIET_MS = Number(process.env.QUIET_MS || 3000);
const LONG_MS = 50;

// Runs in the page before its scripts: each call into the module becomes a
// user-timing measure (in the trace) named by what it did.
function watchCalls() {
  window.__calls = { soundsMs: null };
  const named = { _room_start: 'start', _room_tick: 'tick', _room_prepare: 'symbols', _room_art: 'room art',
                  _room_resize: 'resize', _room_work: 'work' };
  const sounds = () => (window.roomHost ? roomHost.audio().sounds : 0);
  for (const name of Object.keys(named)) {
    let real = null;
    Object.defineProperty(window, name, {
      configurable: true,
      set(f) { real = f; },
      get() {
        if (!real) return real;
        return function () {
          const t0 = performance.now();
          const before = sounds();
          const r = real.apply(null, arguments);
          let label = named[name];
          if (name === '_room_tick') label += r === 1 ? ' (drew)' : ' (drew nothing)';
          const made = sounds() - before;
          if (made > 0) label += ` +${made} sound${made > 1 ? 's' : ''}`;
          performance.measure('room: ' + label, { start: t0, end: performance.now() });
          if (__calls.soundsMs === null && sounds() >= 12) __calls.soundsMs = performance.now();
          return r;
        };
      },
    });
  }
}

function median(v) {
  const s = v.slice().sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function load(browser, port) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(watchCalls);
  const cdp = await context.newCDPSession(page);
  if (THROTTLE > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLE });
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => { for (const ev of e.value) events.push(ev); });
  const finished = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { categories: process.env.TRACE_CATEGORIES || 'devtools.timeline,toplevel,blink.user_timing,loading',
                                    transferMode: 'ReportEvents' });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => window.__calls && __calls.soundsMs !== null, null, { timeout: 60000 });
  await page.waitForTimeout(QUIET_MS);
  await cdp.send('Tracing.end');
  await finished;
  await context.close();

  const mainThreads = new Set(events.filter((e) => e.name === 'thread_name' && e.args &&
                                                   e.args.name === 'CrRendererMain').map((e) => e.pid + ':' + e.tid));
  const onMain = (e) => mainThreads.has(e.pid + ':' + e.tid);
  const nav = events.find((e) => e.name === 'navigationStart' && onMain(e));
  const paint = events.find((e) => e.name === 'firstContentfulPaint' && onMain(e));
  const t0 = nav ? nav.ts : 0;
  const fcp = paint ? paint.ts : t0;
  // Measures come as async begin/end pairs; their times lie within the task that ran them.
  const begins = new Map();
  const calls = [];
  for (const e of events) {
    if (!e.cat || !e.cat.includes('blink.user_timing') || !e.name.startsWith('room: ')) continue;
    const key = e.name + ':' + e.id2?.local + ':' + e.id;
    if (e.ph === 'b') begins.set(key, e.ts);
    else if (e.ph === 'e' && begins.has(key)) calls.push({ name: e.name.slice(6), ts: begins.get(key), end: e.ts });
  }
  const tasks = events.filter((e) => e.name === 'ThreadControllerImpl::RunTask' && e.ph === 'X' && onMain(e))
    .map((e) => ({ ts: e.ts, dur: e.dur / 1000 * SLOWDOWN, end: e.ts + e.dur }))
    .sort((a, b) => a.ts - b.ts);
  // The browser's own work of a task: its largest timeline events directly inside it.
  const timeline = events.filter((e) => e.ph === 'X' && onMain(e) && e.name !== 'ThreadControllerImpl::RunTask' &&
                                        e.dur > 1000);
  const ownWork = (t) => {
    const byName = {};
    for (const e of timeline) {
      if (e.ts < t.ts || e.ts + e.dur > t.end) continue;
      const n = e.name === 'FunctionCall' && e.args && e.args.data && e.args.data.functionName
        ? 'FunctionCall ' + e.args.data.functionName : e.name;
      byName[n] = Math.max(byName[n] || 0, e.dur / 1000);
    }
    return Object.keys(byName).sort((a, b) => byName[b] - byName[a]).slice(0, 6)
      .map((n) => `${n} ${byName[n].toFixed(1)}`).join(', ');
  };
  let blocking = 0;
  const long = [];
  for (const t of tasks) {
    if (t.end > fcp && t.dur > LONG_MS) blocking += t.dur - LONG_MS;
    if (t.dur <= LONG_MS) continue;
    const inside = calls.filter((c) => c.ts >= t.ts && c.end <= t.end);
    long.push({ at: (t.ts - t0) / 1000, dur: t.dur, observed: t.dur / SLOWDOWN,
                what: inside.map((c) => `${c.name} ${((c.end - c.ts) / 1000).toFixed(1)} ms`).join(', ') || '-',
                own: ownWork(t) });
  }
  const longestCall = {};
  for (const c of calls) {
    const kind = c.name.replace(/ \+\d+ sounds?$/, '');
    longestCall[kind] = Math.max(longestCall[kind] || 0, (c.end - c.ts) / 1000);
  }
  return { long, blocking, longestCall, fcp: (fcp - t0) / 1000 };
}

start(site, 0, async (server, port) => {
  const browser = await launchChromium();
  const runs = [];
  for (let i = 0; i < RUNS; i++) runs.push(await load(browser, port));
  await browser.close();
  server.close();
  const mid = runs.slice().sort((a, b) => a.blocking - b.blocking)[Math.floor(runs.length / 2)];
  console.log(`Long tasks (over ${LONG_MS} ms at ${SLOWDOWN}x the time seen) of a cold load at ${THROTTLE}x CPU, ` +
              `844 x 390 ratio 3, the median load of ${RUNS} by blocking time (first paint at ${mid.fcp.toFixed(0)} ms):`);
  for (const t of mid.long) {
    console.log(`  at ${t.at.toFixed(0).padStart(5)} ms  ${t.observed.toFixed(1).padStart(5)} ms seen, ` +
                `${t.dur.toFixed(0).padStart(4)} ms counted: module ${t.what}`);
    console.log(`        browser: ${t.own}`);
  }
  console.log(`  ${mid.long.length} long tasks; blocking time after the first paint ${mid.blocking.toFixed(0)} ms ` +
              `(each load: ${runs.map((r) => r.blocking.toFixed(0)).join(', ')})`);
  const kinds = Object.keys(mid.longestCall).sort();
  console.log('  longest module call of each kind (as seen): ' +
              kinds.map((k) => `${k} ${mid.longestCall[k].toFixed(1)} ms`).join('; '));
});
