// The page's ?script=PATH option: the phone build plays a runner script of
// points by itself and hands back the game's events, which must equal the
// runner's, line for line; a script from another origin is refused.
//   node script_query_test.js SITE POINTS.txt EXPECTED_EVENTS.txt
'use strict';
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./chromium');
const { start } = require('./server');

const [site, pointsFile, expectedFile] = process.argv.slice(2, 5).map((a) => path.resolve(a));
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} - ${what}`);
  if (!ok) failures++;
}

async function played(context, port, query) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.goto(`http://127.0.0.1:${port}/?seed=1&${query}`);
  await page.waitForFunction(() => roomHost.script && roomHost.script.done, null, { timeout: 600000, polling: 200 });
  const outcome = await page.evaluate(() => roomHost.script);
  await page.close();
  return outcome;
}

start(site, 0, async (server, port) => {
  const browser = await launchChromium();
  const context = await browser.newContext(PHONE);
  await context.route('https://www.youtube.com/iframe_api', (route) => route.fulfill({
    status: 200, contentType: 'text/javascript', body: fs.readFileSync(path.join(__dirname, 'stand_in_iframe_api.js'), 'utf8'),
  }));
  const level = await played(context, port, 'script=/test/level_points.txt');
  check(!level.error, `the page plays the level's script itself${level.error ? ': ' + level.error : ''}`);
  const expected = fs.readFileSync(expectedFile, 'utf8').trimEnd().split('\n');
  const events = level.events || [];
  let first = -1;
  for (let i = 0; i < Math.max(expected.length, events.length) && first < 0; i++)
    if (expected[i] !== events[i]) first = i;
  check(first < 0, first < 0 ? `its ${events.length} events equal the runner's`
                             : `its events differ from the runner's at line ${first + 1}: ` +
                                   `"${events[first]}" for "${expected[first]}"`);
  check((level.trace || []).includes('screen cong'), 'it reaches the congratulation screen');

  const foreign = await played(context, port, 'script=' + encodeURIComponent('http://127.0.0.1:9/x.txt'));
  check(/must come from this site/.test(foreign.error || ''), 'a script of another origin is refused');
  const missing = await played(context, port, 'script=/test/none.txt');
  check(/answered 404/.test(missing.error || ''), 'a missing script is reported, not played');
  await browser.close();
  server.close();
  process.exit(failures ? 1 : 0);
}, {
  catalogueOrigin: 'http://127.0.0.1:9',
  files: {
    '/test/stand_in_player.html': path.join(__dirname, 'stand_in_player.html'),
    '/test/level_points.txt': pointsFile,
  },
});
