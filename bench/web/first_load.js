// Prints the gzipped size of every file a first visit loads, file by file and
// in total, and the time from navigation to the first drawn frame in headless
// Chromium (median of several cold loads).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '../..');
const web = path.join(root, 'tests/web');
const { chromium } = require(path.join(web, 'node_modules/playwright-core'));
const { start } = require(path.join(web, 'server.js'));

const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const RUNS = Number(process.env.RUNS || 5);

function sizes() {
  const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const listed = JSON.parse(sw.match(/var FILES = (\[.*\]);/)[1].replace(/'/g, '"')).filter((f) => f !== './');
  const rows = listed.concat(['sw.js']).map((f) => {
    const body = fs.readFileSync(path.join(site, f));
    return { file: f, bytes: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length };
  });
  rows.sort((a, b) => b.gzip - a.gzip);
  return rows;
}

function pad(s, n) { return String(s).padStart(n); }

start(site, 0, async (server, port) => {
  const rows = sizes();
  console.log('first load, every file (gzip -9):');
  console.log(`${'file'.padEnd(32)}${pad('bytes', 10)}${pad('gzipped', 10)}`);
  let total = 0, totalRaw = 0;
  for (const r of rows) {
    console.log(`${r.file.padEnd(32)}${pad(r.bytes, 10)}${pad(r.gzip, 10)}`);
    total += r.gzip;
    totalRaw += r.bytes;
  }
  console.log(`${'total'.padEnd(32)}${pad(totalRaw, 10)}${pad(total, 10)}`);

  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const times = [], starts = [];
  let perFrame = null;
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                               isMobile: true, hasTouch: true, serviceWorkers: 'block' });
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
});
