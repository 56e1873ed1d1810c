// Plays a script of points (room_runner --points) on the phone build in
// Chromium with touch emulation: the page's own script player
// (roomHost.playScript, src/hosts/web/js/script_player.js) plays it frame for
// frame on the page's clock (?manual) and the runner's seed, and this harness
// takes its snapshots.  node play_points.js SITE POINTS.txt OUT_DIR [EXPECTED_TRACE_LINE]
// With the last argument it exits 1 unless the page's trace holds that line.
// The game's own events go to OUT_DIR/events.txt, as the runner's --events
// writes them. The video service is a local stand-in here.
'use strict';
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./chromium');
const { start } = require('./server');

const [site, pointsFile, out] = process.argv.slice(2, 5).map((a) => path.resolve(a));
const expected = process.argv[5];
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

start(site, 0, async (server, port) => {
  fs.mkdirSync(out, { recursive: true });
  const browser = await launchChromium();
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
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
  let shot = 0;
  await page.exposeFunction('roomSnapshot', (name) =>
    page.screenshot({ path: path.join(out, `${String(++shot).padStart(2, '0')}-${name}`) }));
  const played = await page.evaluate((text) => roomHost.playScript(text, { snapshot: (n) => window.roomSnapshot(n) }),
                                     fs.readFileSync(pointsFile, 'utf8'));
  await page.screenshot({ path: path.join(out, 'last.png') });
  fs.writeFileSync(path.join(out, 'trace.txt'), played.trace.join('\n') + '\n');
  fs.writeFileSync(path.join(out, 'events.txt'), played.events.join('\n') + '\n');
  const traced = played.trace;
  if (played.skipped.length) console.log(`(${played.skipped.length} lines are the runner's own and were left out)`);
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
