// Plays a script of points (room_runner --points) on the phone build in
// Chromium with touch, frame for frame on the page's own clock (?manual) and
// the runner's seed, and takes its snapshots: the same input as the headless
// runner's.  node play_points.js SITE POINTS.txt OUT_DIR [EXPECTED_TRACE_LINE]
// With the last argument it exits 1 unless the page's trace holds that line.
// The game's own events go to OUT_DIR/events.txt, as the runner's --events
// writes them: after each frame the page waits for the answers to what that
// frame asked (the network, the video player), as the runner's virtual
// network answers at once. The video service is a local stand-in here.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { start } = require('./server');

const [site, pointsFile, out] = process.argv.slice(2, 5).map((a) => path.resolve(a));
const expected = process.argv[5];
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DRAG_STEPS = 8;
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

let page;
// The page's clock in frames, as the native window's fixed step counts them
// from the runner's waits: whole display frames, each settled (what it asked
// of the network and the video player answered) before the game looks again.
const FRAME_US = 1e6 / 30;
let nowUs = 0, frames = 0;
async function stepFrames(n) {
  for (let i = 0; i < n; i++) {
    await page.evaluate(() => roomHost.stepFrame());
    await page.waitForFunction(() => roomHost.pending() === 0, null, { timeout: 10000, polling: 5 });
    await page.evaluate(() => roomHost.settled());
  }
}
async function waitMs(ms) {
  nowUs += ms * 1000;
  const target = Math.floor(nowUs / FRAME_US + 1e-9);
  await stepFrames(target - frames);
  frames = target;
}
async function waitFrames(n) {
  await stepFrames(n);
  frames += n;
  nowUs = frames * FRAME_US;
}

start(site, 0, async (server, port) => {
  fs.mkdirSync(out, { recursive: true });
  const browser = await chromium.launch({ executablePath: chromiumPath, args });
  const context = await browser.newContext(PHONE);
  page = await context.newPage();
  const apiStandIn = fs.readFileSync(path.join(__dirname, 'stand_in_iframe_api.js'), 'utf8');
  await page.route('https://www.youtube.com/iframe_api',
                   (route) => route.fulfill({ status: 200, contentType: 'text/javascript', body: apiStandIn }));
  // The page's requests to the catalogue server fail here (none runs): only other errors are news.
  page.on('console', (m) => {
    if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) console.log('console error: ' + m.text());
  });
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  // The runner's default seed, and the page's clock moved by this script: frame for frame the runner's input.
  await page.goto(`http://127.0.0.1:${port}/?seed=1&manual&events`);
  await page.waitForFunction(() => roomHost.trace.includes('started'));
  const cdp = await context.newCDPSession(page);
  // Stage points of the design (800 x 480) to the page, stretched on each axis as the game is.
  const toPage = (p) => ({ x: p.x * PHONE.viewport.width / 800, y: p.y * PHONE.viewport.height / 480 });
  const point = (s) => { const [x, y] = s.slice(1).split(',').map(Number); return toPage({ x, y }); };
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [p] : [] });
  let shot = 0, skipped = 0;
  for (const line of fs.readFileSync(pointsFile, 'utf8').split('\n')) {
    const w = line.trim().split(/\s+/);
    if (!w[0]) continue;
    if (w[0] === 'wait') {
      const v = parseFloat(w[1]);
      if (w[1].endsWith('ms')) await waitMs(v);
      else await waitFrames(v);
    } else if (w[0] === 'tap') {
      const p = point(w[1]);
      await touch('touchStart', p);
      await touch('touchEnd');
    } else if (w[0] === 'drag') {
      // As the runner strokes: down, a frame, then a move and a frame each step, then up.
      const a = point(w[1]), b = point(w[3]);
      await touch('touchStart', a);
      await waitFrames(1);
      for (let i = 1; i <= DRAG_STEPS; i++) {
        await touch('touchMove', { x: a.x + (b.x - a.x) * i / DRAG_STEPS, y: a.y + (b.y - a.y) * i / DRAG_STEPS });
        await waitFrames(1);
      }
      await touch('touchEnd');
    } else if (w[0] === 'press' || w[0] === 'move') {
      await touch(w[0] === 'press' ? 'touchStart' : 'touchMove', point(w[1]));
    } else if (w[0] === 'release') {
      // A touch ends where it last was: move there first.
      await touch('touchMove', point(w[1]));
      await touch('touchEnd');
    } else if (w[0] === 'type') {
      await page.keyboard.type(line.trim().slice(5));
    } else if (w[0] === 'snapshot') {
      await page.screenshot({ path: path.join(out, `${String(++shot).padStart(2, '0')}-${w[1]}`) });
    } else if (w[0] === 'print' || w[0] === 'set') {
      skipped++;  // the page has no paths to print or flags to set
    } else {
      console.log(`not played here: ${line}`);
    }
  }
  await page.screenshot({ path: path.join(out, 'last.png') });
  fs.writeFileSync(path.join(out, 'trace.txt'), (await page.evaluate(() => roomHost.trace)).join('\n') + '\n');
  fs.writeFileSync(path.join(out, 'events.txt'), (await page.evaluate(() => roomHost.events)).join('\n') + '\n');
  const traced = await page.evaluate(() => roomHost.trace.slice());
  if (skipped) console.log(`(${skipped} print and set lines are the runner's own and were left out)`);
  await browser.close();
  server.close();
  if (expected !== undefined) {
    const ok = traced.includes(expected);
    console.log(`${ok ? 'ok  ' : 'FAIL'} - the points played on the phone build reach "${expected}"`);
    process.exit(ok ? 0 : 1);
  }
}, {
  // Every outside service at a port where nothing listens, as the runner is offline.
  catalogueOrigin: 'http://127.0.0.1:9',
  files: { '/test/stand_in_player.html': path.join(__dirname, 'stand_in_player.html') },
});
