// The play screen at rest and during a pickup, in headless Chromium at 844 x 390,
// ratio 3, touch, on the page's own clock: frames drawn, frames drawn between
// the clock's ticks (less than 0.9 s after the one before), the page's script
// time per game tick and per drawn frame, and the main thread's busy share
// (its tasks' time over the wall time, from a trace). Three windows: 10 s idle
// on the play screen, 10 s idle under the pause dialog, and the 2 s from the
// tap that picks up the key (its flight to the bar). At full speed and at 4x
// CPU throttle; one load each.
'use strict';
const path = require('path');

const root = path.resolve(__dirname, '../..');
const web = path.join(root, 'tests/web');
const { launchChromium } = require(path.join(web, 'chromium.js'));
const { start } = require(path.join(web, 'server.js'));

const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const IDLE_MS = Number(process.env.IDLE_MS || 10000);
const PICKUP_MS = 2000;
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// seed 1 puts the key where the browser tests find it.
const TO_PICKUP = ['gameAll.games.rightbtn', 'gameAll.games.leftbtn', 'gameAll.games.v_main.mv1'];
const KEY = 'gameAll.games.v_f4.key1';

// Runs in the page before its scripts: times each game tick and notes when it drew.
function watchTicks() {
  window.__ticks = { calls: 0, scriptMs: 0, drawnAt: [], drawnMs: 0 };
  let real = null;
  Object.defineProperty(window, '_room_tick', {
    configurable: true,
    set(f) { real = f; },
    get() {
      return function () {
        const t0 = performance.now();
        const drew = real.apply(null, arguments);
        const ms = performance.now() - t0;
        __ticks.calls++;
        __ticks.scriptMs += ms;
        if (drew === 1) {
          __ticks.drawnAt.push(t0);
          __ticks.drawnMs += ms;
        }
        return drew;
      };
    },
  });
}

async function tapOn(page, target) {
  const p = await page.evaluate((t) => roomHost.pointOf(t), target);
  if (!p) throw new Error('nothing to tap at ' + target);
  await page.touchscreen.tap(p.x, p.y);
}

// Traces the main thread for `ms` (after `action`, if any) and returns the window's figures.
async function measureWindow(page, cdp, ms, action) {
  const events = [];
  const onData = (e) => { for (const ev of e.value) events.push(ev); };
  cdp.on('Tracing.dataCollected', onData);
  const finished = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { categories: 'toplevel,__metadata', transferMode: 'ReportEvents' });
  const before = await page.evaluate(() => ({ calls: __ticks.calls, scriptMs: __ticks.scriptMs,
                                              drawn: __ticks.drawnAt.length, drawnMs: __ticks.drawnMs,
                                              now: performance.now() }));
  if (action) await action();
  await page.waitForTimeout(ms);
  const after = await page.evaluate(() => ({ calls: __ticks.calls, scriptMs: __ticks.scriptMs,
                                             drawnAt: __ticks.drawnAt, drawnMs: __ticks.drawnMs,
                                             now: performance.now() }));
  await cdp.send('Tracing.end');
  await finished;
  cdp.off('Tracing.dataCollected', onData);

  const main = new Set(events.filter((e) => e.name === 'thread_name' && e.args && e.args.name === 'CrRendererMain')
                             .map((e) => e.pid + ':' + e.tid));
  const tasks = events.filter((e) => e.name === 'ThreadControllerImpl::RunTask' && e.ph === 'X' &&
                                     main.has(e.pid + ':' + e.tid));
  // The trace's own clock: the window is from its first to its last main-thread task's end, at least `ms`.
  let busyUs = 0, first = Infinity, last = -Infinity;
  for (const t of tasks) {
    busyUs += t.dur;
    first = Math.min(first, t.ts);
    last = Math.max(last, t.ts + t.dur);
  }
  const wallMs = Math.max(after.now - before.now, 1);
  const drawnAt = after.drawnAt.slice(before.drawn);
  let between = 0;
  for (let i = 1; i < drawnAt.length; i++) if (drawnAt[i] - drawnAt[i - 1] < 900) between++;
  const ticks = after.calls - before.calls, drawn = drawnAt.length;
  return {
    wallMs, drawn, between, ticks,
    scriptPerTickMs: ticks ? (after.scriptMs - before.scriptMs) / ticks : 0,
    scriptPerDrawnMs: drawn ? (after.drawnMs - before.drawnMs) / drawn : 0,
    scriptShare: (after.scriptMs - before.scriptMs) / wallMs,
    busyShare: busyUs / 1000 / wallMs,
    traced: Number.isFinite(first) ? (last - first) / 1000 : 0,
  };
}

function line(name, r) {
  return `${name.padEnd(26)}${String(r.drawn).padStart(7)}${String(r.between).padStart(9)}` +
         `${String(r.ticks).padStart(7)}${r.scriptPerTickMs.toFixed(3).padStart(10)}` +
         `${r.scriptPerDrawnMs.toFixed(2).padStart(10)}${(r.scriptShare * 100).toFixed(2).padStart(9)}` +
         `${(r.busyShare * 100).toFixed(2).padStart(9)}`;
}

async function session(browser, base, throttle) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(watchTicks);
  await page.goto(base + '?seed=1');
  await page.waitForFunction(() => window.roomHost && roomHost.stats.frames > 0 && roomHost.pointOf('gameAll.playbtn'),
                             null, { timeout: 60000 });
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.waitForTimeout(1000);
  await tapOn(page, 'gameAll.playbtn');
  await page.waitForTimeout(1000);
  await tapOn(page, 'gameAll.skipbtn');
  await page.waitForFunction(() => roomHost.trace.includes('screen game'), null, { timeout: 30000 });
  // The room's loader and the screen's own entrance settle first.
  await page.waitForTimeout(4000);
  const rows = [];
  rows.push(['play screen, idle', await measureWindow(page, cdp, IDLE_MS)]);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(1000);
  rows.push(['pause dialog, idle', await measureWindow(page, cdp, IDLE_MS)]);
  await tapOn(page, 'gameAll.exitBg.conBtn');
  await page.waitForTimeout(1000);
  for (const target of TO_PICKUP) {
    await tapOn(page, target);
    await page.waitForTimeout(1000);
  }
  rows.push(['pickup of the key', await measureWindow(page, cdp, PICKUP_MS, () => tapOn(page, KEY))]);
  const picked = await page.evaluate(() => roomHost.trace.some((t) => t === 'view f4'));
  await context.close();
  return { rows, picked };
}

start(site, 0, async (server, port) => {
  const base = `http://127.0.0.1:${port}/`;
  const browser = await launchChromium();
  try {
    for (const throttle of [1, 4]) {
      const { rows, picked } = await session(browser, base, throttle);
      console.log(`${throttle === 1 ? 'full speed' : throttle + 'x CPU throttle'}, 844 x 390 ratio 3` +
                  `${picked ? '' : ' (the key close-up was not reached: the pickup row is a view change at most)'}:`);
      console.log(`${'window'.padEnd(26)}${'frames'.padStart(7)}${'between'.padStart(9)}${'ticks'.padStart(7)}` +
                  `${'ms/tick'.padStart(10)}${'ms/frame'.padStart(10)}${'script%'.padStart(9)}${'busy%'.padStart(9)}`);
      for (const [name, r] of rows) console.log(line(name, r));
    }
    console.log('frames: drawn in the window; between: drawn less than 0.9 s after the one before (goal 0 idle);');
    console.log('ms/tick, ms/frame: the page\'s script in a game tick, over all ticks and over those that drew;');
    console.log('script%: that script\'s share of the wall time; busy%: the main thread\'s tasks\' share (goal <= 3 % idle at full speed)');
  } finally {
    await browser.close();
    server.close();
  }
});
