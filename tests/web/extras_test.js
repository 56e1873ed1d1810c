// The extras on the phone build in Chromium with touch, played as a player
// would: the catalogue panel against the local catalogue server
// (tools/catalogue_server), and the walkthrough panel with the video
// service's API and player page answered by local stand-ins that talk by
// postMessage (the real service cannot load here).
//   node extras_test.js SITE SCREENSHOTS
'use strict';
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./chromium');
const { start } = require('./server');
const { catalogueServer } = require('./catalogue_server');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/site'));
const shots = path.resolve(process.argv[3] || path.join(site, '../screenshots'));
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const API = 'https://www.youtube.com/iframe_api';

let failures = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} - ${name}${ok || detail === undefined ? '' : ': ' + detail}`);
  if (!ok) failures++;
}

const traceCount = (page, prefix) => page.evaluate((p) => roomHost.trace.filter((t) => t.startsWith(p)).length, prefix);
const waitTrace = (page, prefix, n = 1, timeout = 8000) =>
  page.waitForFunction(([p, k]) => window.roomHost && roomHost.trace.filter((t) => t.startsWith(p)).length >= k,
                       [prefix, n], { timeout }).then(() => true, () => false);

async function tapAt(cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Taps the game's object at a dotted path, where the game itself says it is.
async function tap(page, cdp, objectPath) {
  const p = await page.evaluate((o) => roomHost.pointOf(o), objectPath);
  if (!p) throw new Error('no object ' + objectPath);
  await tapAt(cdp, p.x, p.y);
  await page.waitForTimeout(150);
}

// Starts a phone session on the game and walks into the play screen.
async function intoGame(browser, base, routeApi) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    window.openedUrls = [];
    window.open = (url) => { window.openedUrls.push(url); return null; };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) errors.push(m.text()); });
  await routeApi(page);
  await page.goto(base);
  await page.waitForFunction(() => window.roomHost && roomHost.stats.frames > 0, null, { timeout: 15000 });
  const cdp = await context.newCDPSession(page);
  await page.waitForTimeout(300);
  await tap(page, cdp, 'gameAll.playbtn');
  await tap(page, cdp, 'gameAll.skipbtn');
  await waitTrace(page, 'screen game');
  await page.waitForTimeout(500);
  return { context, page, cdp, errors };
}

const videoBox = (page) => page.evaluate(() => {
  const d = document.querySelector('div.video');
  if (!d) return null;
  const b = d.getBoundingClientRect();
  return { x: b.left, y: b.top, w: b.width, h: b.height };
});
// vLoad's area as the game lays it out: the design's 800 x 480 stretched to the window.
const expectedVideoArea = (page) => page.evaluate(() => {
  const sx = innerWidth / 800, sy = innerHeight / 480;
  return { x: 75 * sx, y: 30 * sy, w: 650 * sx, h: 450 * sy };
});
const near = (a, b) => a && b && ['x', 'y', 'w', 'h'].every((k) => Math.abs(a[k] - b[k]) <= 1);

async function catalogueSession(browser, base) {
  const { context, page, cdp, errors } = await intoGame(browser, base, async () => {});
  await tap(page, cdp, 'gameAll.games.speedControl.helpBut');
  await tap(page, cdp, 'gameAll.games.HelpMc.mgame');
  await page.waitForTimeout(200);
  await page.screenshot({ path: path.join(shots, 'category-menu.png') });
  await tap(page, cdp, 'gameAll.games.catMc.it1');
  check('catalogue: the feed comes from the local server', await waitTrace(page, 'catalogue feed: 14 games'));
  check('catalogue: ten icons load one after another', await waitTrace(page, 'catalogue icon 10:', 1, 10000));
  await page.waitForTimeout(200);
  await page.screenshot({ path: path.join(shots, 'catalogue-full.png') });
  const third = (await page.evaluate(() => roomHost.trace.find((t) => t.startsWith('catalogue icon 3:')))) || '';
  await tap(page, cdp, 'gameAll.games.moreMc.refMc3.holder');
  const opened = await page.evaluate(() => window.openedUrls);
  const store = /\/store\/(\d+)\.html$/.exec(opened[0] || '');
  check('catalogue: a tap on the third icon opens its store page, then its counter',
        opened.length === 2 && store && opened[1].endsWith('/admin/?page=counter&id=' + store[1]),
        JSON.stringify([third, opened]));
  // The feed names the game's title; the store page of the same id shows it.
  const page3 = store ? await (await fetch(opened[0])).text() : '';
  check('catalogue: the store page is the third title\'s', third && page3.includes(third.replace(/^catalogue icon 3: /, '')
                                                                                  .replace(/'/g, '&#x27;')),
        third);

  await tap(page, cdp, 'gameAll.games.moreMc.closeBtn');
  const before = await traceCount(page, 'catalogue feed:');
  await tap(page, cdp, 'gameAll.games.catMc.it3');
  check('catalogue: another category fetches the feed again', await waitTrace(page, 'catalogue feed: 3 games'));
  await page.waitForTimeout(800);
  const shown = await page.evaluate(() => roomHost.trace.filter((t) => /^catalogue icon \d+: /.test(t)).length);
  check('catalogue: three games show three icons, and the empty fourth pick stops the loading',
        shown === 13 && (await traceCount(page, 'catalogue icon 4 failed')) === 1 &&
        (await traceCount(page, 'catalogue feed:')) === before + 1, shown);
  await page.screenshot({ path: path.join(shots, 'catalogue-three.png') });
  check('catalogue: no console errors', errors.length === 0, errors.join(' | '));
  await context.close();
}

async function walkthroughSession(browser, base) {
  const apiStandIn = fs.readFileSync(path.join(__dirname, 'stand_in_iframe_api.js'), 'utf8');
  const { context, page, cdp, errors } = await intoGame(browser, base, (p) =>
    p.route(API, (route) => route.fulfill({ status: 200, contentType: 'text/javascript', body: apiStandIn })));
  check('walkthrough: the player is made with the game screen', await waitTrace(page, 'walkthrough ready'));
  const hidden = await videoBox(page);
  check('walkthrough: nothing stands over the game while the panel is hidden', hidden && hidden.w === 0,
        JSON.stringify(hidden));
  await tap(page, cdp, 'gameAll.games.speedControl.helpBut');
  await tap(page, cdp, 'gameAll.games.HelpMc.wthrwMc');
  const box = await videoBox(page), want = await expectedVideoArea(page);
  check('walkthrough: the player stands exactly over the video area', near(box, want),
        JSON.stringify([box, want]));
  await page.screenshot({ path: path.join(shots, 'walkthrough-ready.png') });
  for (const size of [{ width: 740, height: 360 }, { width: 390, height: 844 }, { width: 844, height: 390 }]) {
    await page.setViewportSize(size);
    await page.waitForTimeout(300);
    const b = await videoBox(page), w = await expectedVideoArea(page);
    check(`walkthrough: and still at ${size.width} x ${size.height}`, near(b, w), JSON.stringify([b, w]));
  }
  await tap(page, cdp, 'gameAll.games.wthrough1.wclsBtn');
  await page.waitForTimeout(300);
  const closed = await videoBox(page);
  const commands = await page.evaluate(() => window.ytCommands);
  check('walkthrough: closing stops the video and cues it at 1 s, and the player leaves the screen',
        closed && closed.w === 0 && JSON.stringify(commands) === JSON.stringify([['stopVideo'],
                                                                               ['cueVideoById', 'walkthrough', 1]]),
        JSON.stringify([closed, commands]));
  check('walkthrough: no console errors', errors.length === 0, errors.join(' | '));
  await context.close();

  // Offline: the API cannot load, the player reports it, and the panel offers its close button at once.
  const off = await intoGame(browser, base, (p) => p.route(API, (route) => route.abort('internetdisconnected')));
  await tap(off.page, off.cdp, 'gameAll.games.speedControl.helpBut');
  await tap(off.page, off.cdp, 'gameAll.games.HelpMc.wthrwMc');
  await off.page.waitForTimeout(300);
  check('walkthrough offline: the close button is there', !!(await off.page.evaluate(
    () => roomHost.pointOf('gameAll.games.wthrough1.wclsBtn'))) && (await traceCount(off.page, 'walkthrough ready')) === 0);
  await off.page.screenshot({ path: path.join(shots, 'walkthrough-offline.png') });
  await tap(off.page, off.cdp, 'gameAll.games.wthrough1.wclsBtn');
  check('walkthrough offline: its close button gives the game back',
        await waitTrace(off.page, 'walkthrough closed'));
  check('walkthrough offline: no console errors', off.errors.length === 0, off.errors.join(' | '));
  await off.context.close();
}

(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const catalogue = await catalogueServer();
  start(site, 0, async (server, port) => {
    const base = `http://127.0.0.1:${port}/`;
    const browser = await launchChromium();
    try {
      await catalogueSession(browser, base);
      await walkthroughSession(browser, base);
    } catch (e) {
      check('the extras tests ran to the end', false, e.stack);
    } finally {
      await browser.close();
      server.close();
      catalogue.child.kill();
    }
    console.log(failures ? `${failures} extras check(s) failed` : 'all extras checks passed');
    process.exit(failures ? 1 : 0);
  }, { catalogueOrigin: catalogue.origin,
       files: { '/test/stand_in_player.html': path.join(__dirname, 'stand_in_player.html') } });
})();
