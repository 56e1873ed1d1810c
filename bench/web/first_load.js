// The web build's first visit, in headless Chromium on loopback: every file it
// loads and its gzipped size, the total to the complete title frame (goal:
// 200 KB; the room's art comes after it) and for the whole game, the bytes the server
// actually sent until the offline worker had cached everything (goal: the
// files + 5 %), and the time from navigation to the first drawn frame (median
// of several cold loads).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '../..');
const web = path.join(root, 'tests/web');
const { launchChromium } = require(path.join(web, 'chromium.js'));
const { start } = require(path.join(web, 'server.js'));

const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const RUNS = Number(process.env.RUNS || 5);
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const GOAL_GZIP = 200 * 1024;

function pad(s, n) { return String(s).padStart(n); }
function kb(n) { return (n / 1024).toFixed(1) + ' KB'; }

// Bytes the server has written to and read from every connection so far.
function socketCounter(server) {
  const open = new Set();
  let closedOut = 0, closedIn = 0;
  server.on('connection', (s) => {
    open.add(s);
    s.on('close', () => { open.delete(s); closedOut += s.bytesWritten; closedIn += s.bytesRead; });
  });
  return () => {
    let out = closedOut, inn = closedIn;
    for (const s of open) { out += s.bytesWritten; inn += s.bytesRead; }
    return { out, in: inn };
  };
}

// The size of a file as it travels gzipped (PNG and WOFF go as they are, as
// any server sends them).
function gzipped(file) {
  const body = fs.readFileSync(file);
  return /\.(png|woff2?)$/.test(file) ? body.length : zlib.gzipSync(body, { level: 9 }).length;
}

// The files the worker takes into its cache when it installs.
function workerFiles() {
  const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  return JSON.parse(sw.match(/var FILES = (\[.*\]);/)[1].replace(/'/g, '"'));
}

// One first visit with the worker allowed: until the worker is active and its
// cache holds every file it lists, plus a moment for the browser's stragglers.
async function firstVisit(browser, port, served, counted) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'allow' });
  const page = await context.newPage();
  served.length = 0;
  const before = counted();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => window.roomHost && roomHost.stats.frames > 0, null, { timeout: 20000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The files asked for only after the first frame, the complete title, was drawn: the page's
  // own requests by their start; the worker's script and the manifest, which the page's
  // timing does not list, by when the server answered them.
  await page.waitForFunction(() => roomHost.pending() === 0, null, { timeout: 20000 });
  const timing = await page.evaluate(() => {
    const title = roomHost.stats.firstFrameMs;
    const entries = performance.getEntriesByType('resource');
    const name = (e) => new URL(e.name).pathname.replace(/^\//, '');
    return { titleAt: performance.timeOrigin + title, listed: entries.map(name),
             late: entries.filter((e) => e.startTime > title).map(name) };
  });
  await page.waitForFunction(async (files) => {
    const keys = await caches.keys();
    if (keys.length !== 1) return false;
    const c = await caches.open(keys[0]);
    return (await Promise.all(files.map((f) => c.match(f)))).every((r) => !!r);
  }, workerFiles(), { timeout: 20000, polling: 100 });
  await page.waitForTimeout(500);
  const after = counted();
  await context.close();
  const late = new Set(timing.late);
  for (const r of served) {
    const file = path.relative(site, r.file);
    if (file !== 'index.html' && !timing.listed.includes(file) && r.at > timing.titleAt) late.add(file);
  }
  return { out: after.out - before.out, in: after.in - before.in, responses: served.slice(), late };
}

const served = [];
start(site, 0, async (server, port) => {
  const counted = socketCounter(server);
  const browser = await launchChromium();

  const visit = await firstVisit(browser, port, served, counted);
  const files = new Map();
  let requests = 0, notModified = 0;
  for (const r of visit.responses) {
    requests++;
    if (r.status === 304) notModified++;
    const rel = path.relative(site, r.file);
    const row = files.get(rel) || { file: rel, bytes: fs.statSync(r.file).size, gzip: gzipped(r.file), sent: [] };
    row.sent.push(r.status === 304 ? '304' : `${r.bytes}${r.encoding === 'identity' ? '' : ' ' + r.encoding}`);
    files.set(rel, row);
  }
  const rows = [...files.values()].sort((a, b) => b.gzip - a.gzip);
  console.log('first visit, every file loaded (gzip -9; PNG and WOFF as they are), whether the page asked for it ' +
              'before its first frame (the complete title) or after, and what the server sent for it:');
  console.log(`${'file'.padEnd(30)}${pad('bytes', 10)}${pad('gzipped', 10)}   ${'asked'.padEnd(7)}sent`);
  let total = 0, totalRaw = 0, once = 0, title = 0, titleRaw = 0;
  for (const r of rows) {
    once += Number(r.sent.find((x) => x !== '304').split(' ')[0]);
    const later = visit.late.has(r.file);
    console.log(`${r.file.padEnd(30)}${pad(r.bytes, 10)}${pad(r.gzip, 10)}   ${(later ? 'after' : 'before').padEnd(7)}` +
                `${r.sent.join(', ')}`);
    total += r.gzip;
    totalRaw += r.bytes;
    if (!later) {
      title += r.gzip;
      titleRaw += r.bytes;
    }
  }
  console.log(`${'to the title'.padEnd(30)}${pad(titleRaw, 10)}${pad(title, 10)}`);
  console.log(`${'whole game'.padEnd(30)}${pad(totalRaw, 10)}${pad(total, 10)}`);
  console.log(`first load gzipped, to the complete title: ${kb(title)} (goal 200 KB: ` +
              `${title <= GOAL_GZIP ? 'met' : 'not met'}); the whole game: ${kb(total)}`);
  const wire = visit.out;
  console.log(`bytes on the wire, first visit until the offline cache is complete: ${kb(wire)} from the server, ` +
              `${(100 * wire / once - 100).toFixed(1)} % over the files as sent once (${kb(once)}; goal 5 %); ` +
              `${kb(visit.in)} of requests; ${requests} responses, ${notModified} of them 304`);

  const times = [], starts = [];
  let perFrame = null;
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => window.roomHost && roomHost.stats.frames > 0, null, { timeout: 20000 });
    // firstFrameMs is measured on the page's clock, which starts at navigation.
    times.push(await page.evaluate(() => roomHost.stats.firstFrameMs));
    starts.push(await page.evaluate(() => roomHost.stats.startMs));
    if (i === 0) {
      // The demo scene animating: what one drawn frame costs the page.
      await page.goto(`http://127.0.0.1:${port}/?demo`);
      await page.waitForFunction(() => window.roomHost && roomHost.stats.frames > 0, null, { timeout: 20000 });
      const before = await page.evaluate(() => ({ ...roomHost.stats }));
      for (let k = 0; k < 4; k++) {
        await page.touchscreen.tap(400, 150);
        await page.waitForTimeout(500);
      }
      const after = await page.evaluate(() => ({ ...roomHost.stats }));
      const n = after.frames - before.frames;
      perFrame = { frames: n, ms: (after.drawMs - before.drawMs) / n, words: (after.words - before.words) / n };
    }
    await context.close();
  }
  await browser.close();
  server.close();
  times.sort((a, b) => a - b);
  starts.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`navigation to first frame, loopback, cold cache: median ${median.toFixed(1)} ms ` +
              `(min ${times[0].toFixed(1)}, max ${times[times.length - 1].toFixed(1)}, ${RUNS} runs)`);
  console.log(`of which the game's own start-up (building the stage, rendering its sounds, first draw): ` +
              `median ${starts[Math.floor(starts.length / 2)].toFixed(1)} ms`);
  console.log(`demo scene animating: ${perFrame.frames} frames drawn, ${perFrame.ms.toFixed(3)} ms of page drawing ` +
              `and ${Math.round(perFrame.words)} command words per frame`);
}, { onResponse: (r) => served.push({ ...r, at: Date.now() }) });
