// End-to-end tests of the web build in Debian's chromium, in a phone-sized
// touch context: first frame, touch input, BACK by Escape and by history,
// background and foreground, the page's services, settings, and a second
// visit with the network cut.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launchChromium } = require('./chromium');
const { start } = require('./server');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/site'));
// The headless host draws the same scene with Cairo: the reference for the page's Canvas2D.
const runner = path.resolve(process.argv[4] || path.join(__dirname, '../../build/native/src/hosts/headless/runner/room_runner'));
const referenceDir = fs.mkdtempSync(path.join(os.tmpdir(), 'room-web-'));
// Each scene both hosts draw: the page's query, the runner's options and script, and how long to wait.
const CROSS_HOST = [
  { name: 'the demo', query: '?demo', args: ['--demo'], script: 'snapshot demo.png\n', png: 'demo.png', waitMs: 300 },
  { name: 'the game at one second', query: '', args: [], script: 'wait 1000ms\nsnapshot game.png\n', png: 'game.png',
    waitMs: 1500 },
];
const shots = path.resolve(process.argv[3] || path.join(site, '../screenshots'));
// The table of hostile inputs as the native build's hostile_inputs wrote it (tests/hostile).
const hostileDir = path.resolve(process.argv[5] || path.join(site, '../hostile'));
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let failures = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} - ${name}${ok || detail === undefined ? '' : ': ' + detail}`);
  if (!ok) failures++;
}

// Console errors and uncaught exceptions of a page, as text.
function watchConsole(page) {
  const seen = { errors: [], logs: [] };
  page.on('console', (m) => {
    if (m.type() === 'error') seen.errors.push(m.text());
    else seen.logs.push(m.text());
  });
  page.on('pageerror', (e) => seen.errors.push('uncaught: ' + e.message));
  page.on('response', (r) => { if (r.status() >= 400) seen.errors.push(`(${r.status()} for ${r.url()})`); });
  return seen;
}

const traceHas = (page, line, count = 1) =>
  page.waitForFunction(([l, n]) => window.roomHost && roomHost.trace.filter((t) => t === l).length >= n, [line, count],
                       { timeout: 8000 }).then(() => true, () => false);
const firstFrame = (page) =>
  page.waitForFunction(() => window.roomHost && roomHost.stats.frames > 0, null, { timeout: 15000 })
      .then(() => true, () => false);

// The table of hostile inputs (tests/data/hostile/cases.json), judged as the
// native tests judge it: each case's bytes go through the game's own Platform
// in the page (roomHost.probeInput). That runs the code the game ships: for
// XML the module's text checks, the browser's DOMParser in js/net.js and the
// wire back into the module; for icons the module's header check and then
// createImageBitmap; for addresses rt::isWebUrl in openUrl, openWebView and
// httpGet, then the page's own second look (roomHost.isWebUrl).
async function hostileSession(browser, base) {
  const index = path.join(hostileDir, 'index.tsv');
  if (!fs.existsSync(index)) {
    check('hostile inputs: the table was written', false, `no ${index} (hostile_inputs of the native build)`);
    return;
  }
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await page.goto(base + '?demo');
  check('hostile inputs: first frame drawn', await firstFrame(page));
  // Addresses are recorded instead of opened.
  await page.evaluate(() => { window.openedUrls = []; window.open = (u) => { openedUrls.push(u); return null; }; });
  const rows = fs.readFileSync(index, 'utf8').split('\n').filter((l) => l).map((l) => l.split('\t'));
  const wrong = [];
  for (const [n, kind, name] of rows) {
    const expect = fs.readFileSync(path.join(hostileDir, n + '.expect'), 'utf8');
    const got = await page.evaluate(async ([url, what]) => {
      const bytes = new Uint8Array(await (await fetch(url, { cache: 'no-store' })).arrayBuffer());
      const opened = openedUrls.length;
      roomHost.trace.length = 0;
      roomHost.probeInput(what, bytes);
      for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
        const line = roomHost.trace.find((t) => t.startsWith('service input '));
        if (line) {
          const outcome = line.slice('service input '.length);
          if (what !== 'url') return outcome;
          // Only what the table lets through reaches the browser, and no web view is left.
          const reached = openedUrls.length - opened;
          const view = !!document.querySelector('iframe.webview');
          return reached === (outcome === 'open' ? 1 : 0) && !view ? outcome
                                                                    : `${outcome}, opened ${reached}, view ${view}`;
        }
        await new Promise((r) => setTimeout(r, 5));
      }
      return 'no outcome';
    }, [`${base}test/hostile/${n}`, kind]);
    if (got !== expect) wrong.push(`${kind} "${name}": got ${got.slice(0, 200)}, wanted ${expect.slice(0, 200)}`);
  }
  check(`hostile inputs: all ${rows.length} cases of the table come out as on the native hosts`, wrong.length === 0,
        '\n  ' + wrong.join('\n  '));
  // The page's own check agrees with rt::isWebUrl on every address of the table.
  const urls = rows.filter((r) => r[1] === 'url').map((r) => [r[2], fs.readFileSync(path.join(hostileDir, r[0] + '.input'), 'utf8'),
                                                                   fs.readFileSync(path.join(hostileDir, r[0] + '.expect'), 'utf8')]);
  const disagree = await page.evaluate((list) => list.filter(([, url, expect]) => roomHost.isWebUrl(url) !== (expect === 'open'))
                                                     .map(([name]) => name), urls);
  check('hostile inputs: the page refuses the addresses rt::isWebUrl refuses', disagree.length === 0, disagree.join(', '));
  check('hostile inputs: no console errors', seen.errors.length === 0, seen.errors.join(' | '));
  await context.close();
}

// A small copy of the stage's pixels: how many colours it has and a hash of them.
const signature = (page) => page.evaluate(() => {
  const c = document.getElementById('stage');
  const t = document.createElement('canvas');
  t.width = 128;
  t.height = 64;
  const g = t.getContext('2d');
  g.drawImage(c, 0, 0, t.width, t.height);
  const d = g.getImageData(0, 0, t.width, t.height).data;
  const colours = new Set();
  let hash = 0;
  for (let i = 0; i < d.length; i += 4) {
    colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    hash = (Math.imul(hash, 31) + d[i] + d[i + 1] * 7 + d[i + 2] * 13) | 0;
  }
  return { colours: colours.size, hash };
});

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

async function phoneSession(browser, base) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await page.goto(base + 'test/before.html');
  // With ?trace the page also writes its trace to the console, which outlives a
  // navigation; ?demo shows the runtime's demo scene, whose button rolls a ball.
  await page.goto(base + '?trace&demo');

  check('first frame drawn', await firstFrame(page));
  check('service worker registered', await traceHas(page, 'service worker registered'));
  await page.evaluate(() => navigator.serviceWorker.ready);
  check('frame rate from config.json', await traceHas(page, 'frame rate 30'));
  await page.screenshot({ path: path.join(shots, 'first-frame.png') });
  const before = await signature(page);
  check('first frame is not blank', before.colours > 8, `${before.colours} colours`);
  check('no sound before the first gesture', (await page.evaluate(() => roomHost.audio().running)) === false);
  // The music starts at start-up, before any gesture: it waits; a cue then is dropped.
  await page.evaluate(() => { roomHost.probe('loop', 'tone'); roomHost.probe('cue', 'tone'); });
  const waiting = await page.evaluate(() => roomHost.audio());
  check('a loop before the first gesture waits for it, a cue is dropped',
        (await traceHas(page, 'service loop playing')) && (await traceHas(page, 'service cue dropped')) &&
        waiting.pending === 1 && waiting.playing === 0, JSON.stringify(waiting));

  // Touch: a tap on the demo's button rolls the ball across.
  await page.touchscreen.tap(400, 150);
  check('a tap reaches the game', await traceHas(page, 'demo roller at a3'));
  await page.waitForTimeout(200);
  const after = await signature(page);
  check('the frame changed after the tap', after.hash !== before.hash);
  await page.screenshot({ path: path.join(shots, 'after-tap.png') });
  check('the first gesture unlocks the audio', await traceHas(page, 'audio unlocked'));
  const unlocked = await page.evaluate(() => roomHost.audio());
  check('the waiting loop starts with the first gesture', unlocked.pending === 0 && unlocked.playing === 1,
        JSON.stringify(unlocked));
  await page.evaluate(() => roomHost.probe('cue', 'tone'));
  check('a cue after the first gesture plays', await traceHas(page, 'service cue playing'));
  await page.evaluate(() => roomHost.probe('stopSounds'));
  const stopped = await page.evaluate(() => roomHost.audio());
  check('stopping all sounds stops the loop and the cue', stopped.playing === 0 && stopped.pending === 0,
        JSON.stringify(stopped));
  const wakeLines = () => page.evaluate(() => roomHost.trace.filter((t) => t.startsWith('wake lock')).length);
  await page.evaluate(() => roomHost.probe('keepAwake'));
  await page.waitForFunction(() => roomHost.trace.some((t) => t.startsWith('wake lock')), null, { timeout: 3000 })
      .catch(() => {});
  check('keeping awake asks for a wake lock', (await wakeLines()) === 1);

  // A glow and a cached raster are each rendered once, then reused while the ball rolls back.
  await page.evaluate(() => { roomHost.probe('glow', 'rollbtn'); roomHost.probe('cache', 'backdrop'); });
  check('glow and cache set', (await traceHas(page, 'service glow rollbtn')) &&
        (await traceHas(page, 'service cache backdrop')));
  await page.waitForFunction(() => roomHost.stats.glowRenders > 0 && roomHost.stats.rasterRenders > 0, null,
                             { timeout: 3000 }).catch(() => {});
  const drawnBefore = await page.evaluate(() => ({ ...roomHost.stats }));
  await page.touchscreen.tap(400, 150);
  const rolledBack = await traceHas(page, 'demo roller at a5');
  const drawnAfter = await page.evaluate(() => ({ ...roomHost.stats }));
  await page.screenshot({ path: path.join(shots, 'glow-and-cache.png') });
  check('the glow is rendered once while other things move',
        rolledBack && drawnBefore.glowRenders === 1 && drawnAfter.glowRenders === 1 &&
        drawnAfter.frames > drawnBefore.frames + 5, JSON.stringify([drawnBefore, drawnAfter]));
  check('a cached subtree is rendered once and then drawn as an image',
        drawnAfter.rasterRenders === 1 && drawnAfter.rasterDraws >= drawnAfter.frames - drawnBefore.frames,
        JSON.stringify(drawnAfter));

  const cdp = await context.newCDPSession(page);
  await touch(cdp, 'touchStart', [{ x: 100, y: 300, id: 1 }, { x: 300, y: 300, id: 2 }]);
  await touch(cdp, 'touchMove', [{ x: 60, y: 300, id: 1 }, { x: 360, y: 300, id: 2 }]);
  await touch(cdp, 'touchEnd', []);
  const input = await page.evaluate(() => roomHost.input);
  check('two fingers arrive as two touch ids', input.maxActive >= 2, JSON.stringify(input));
  const gestures = await page.evaluate(() => {
    const c = document.getElementById('stage');
    const style = getComputedStyle(c);
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    c.dispatchEvent(menu);
    return { touchAction: style.touchAction, userSelect: style.userSelect || style.webkitUserSelect,
             menuBlocked: menu.defaultPrevented, scale: visualViewport.scale, scrollY: window.scrollY };
  });
  check('the browser takes no gesture from the stage',
        gestures.touchAction === 'none' && gestures.userSelect === 'none' && gestures.menuBlocked &&
        gestures.scale === 1 && gestures.scrollY === 0, JSON.stringify(gestures));

  // BACK consumed: an open web view is closed by Escape and by the back gesture.
  const webViewOpen = () => page.evaluate(() => !!document.querySelector('iframe.webview'));
  await page.evaluate((u) => roomHost.probe('webview', u), base + 'test/before.html');
  const sandbox = await page.evaluate(() => document.querySelector('iframe.webview').getAttribute('sandbox'));
  check('the web view opens sandboxed, without top navigation',
        (await webViewOpen()) && !/top-navigation/.test(sandbox) && /allow-scripts/.test(sandbox), sandbox);
  await page.keyboard.press('Escape');
  check('Escape arrives as BACK and closes the web view',
        (await traceHas(page, 'host BACK consumed')) && !(await webViewOpen()));
  await page.evaluate((u) => roomHost.probe('webview', u), base + 'test/before.html');
  await page.evaluate(() => history.back());
  check('history back arrives as BACK and closes the web view',
        (await traceHas(page, 'host BACK consumed', 2)) && !(await webViewOpen()));
  await page.waitForTimeout(100);
  check('a consumed BACK keeps the page in place',
        page.url() === base + '?trace&demo' && (await page.evaluate(() => history.state && history.state.room)) === 'guard');

  // Typing: a tap on an input field brings up the keyboard (a focused input element);
  // keys and a soft keyboard's input both reach the field, within its restriction.
  await page.evaluate(() => roomHost.probe('textField', 'code'));
  await page.touchscreen.tap(400, 340);
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  await page.keyboard.type('4a2');
  await page.keyboard.press('Backspace');
  await page.evaluate(() => {
    const input = document.getElementById('text-input');
    input.value = '7';
    input.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: '7' }));
  });
  const typed = await page.evaluate(() => roomHost.trace.filter((t) => t.startsWith('service text ')).slice(1));
  await page.screenshot({ path: path.join(shots, 'typed.png') });
  check('typing reaches a focused field by keys and by the soft keyboard',
        focused === 'text-input' && JSON.stringify(typed) === JSON.stringify(
          ['service text 4', 'service text 42', 'service text 4', 'service text 47']), JSON.stringify([focused, typed]));
  await page.touchscreen.tap(700, 60);
  check('a tap elsewhere puts the keyboard away',
        (await page.evaluate(() => document.activeElement && document.activeElement.id)) !== 'text-input');

  // The URL opener: a new browsing context without a handle back to the game, web addresses only.
  const opened = await page.evaluate(() => {
    const calls = [];
    const real = window.open;
    window.open = function () { calls.push(Array.from(arguments)); return null; };
    roomHost.probe('openUrl', 'https://example.test/store?id=3');
    roomHost.probe('openUrl', 'javascript:alert(1)');
    roomHost.probe('openUrl', 'file:///etc/passwd');
    window.open = real;
    return calls;
  });
  check('the URL opener opens web addresses with noopener and refuses others',
        JSON.stringify(opened) === JSON.stringify([['https://example.test/store?id=3', '_blank', 'noopener']]) &&
        (await traceHas(page, 'openUrl refused javascript:alert(1)')) &&
        (await traceHas(page, 'openUrl refused file:///etc/passwd')), JSON.stringify(opened));

  // The app's manifest: installable, landscape, with our icons.
  const manifest = await cdp.send('Page.getAppManifest');
  const data = JSON.parse(manifest.data || '{}');
  check('the manifest parses, asks for landscape and lists the icons',
        manifest.errors.length === 0 && data.orientation === 'landscape' && data.icons.length === 3,
        JSON.stringify(manifest.errors));

  // Background and foreground.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check('hiding the page arrives as background', await traceHas(page, 'host background'));
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check('showing the page arrives as foreground', await traceHas(page, 'host foreground'));
  await page.waitForFunction(() => roomHost.trace.filter((t) => t.startsWith('wake lock')).length >= 2, null,
                             { timeout: 3000 }).catch(() => {});
  check('the wake lock is asked for again on return', (await wakeLines()) === 2);
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
  check('pagehide arrives as background', await traceHas(page, 'host background', 2));
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })));
  check('pageshow from the cache arrives as foreground', await traceHas(page, 'host foreground', 2));
  await page.evaluate(() => { delete document.visibilityState; });

  // The page's services, end to end through the module.
  const services = [
    ['http', 'amfphp/gateway.php', {}, 'service http 200 bytes 7'],
    ['xml', 'test/feed.xml', {}, 'service xml catalogue children 4'],
    ['xml', 'test/broken.xml', {}, 'service xml invalid'],
    ['image', 'icons/icon-192.png', {}, 'service image 192x192'],
    ['image', 'test/huge.png', {}, 'service image refused'],
    ['image', 'test/feed.xml', {}, 'service image refused'],
    ['http', 'test/big', { maxBytes: 100000 }, 'service failed too large'],
    // 10 MiB at the feed's 1 MiB cap, with its length declared or not, and a body without end:
    // the page stops reading at the cap.
    ['http', 'test/big?mb=10', {}, 'service failed too large'],
    ['http', 'test/big?mb=10&declared=1', {}, 'service failed too large'],
    ['http', 'test/big?mb=0', {}, 'service failed too large'],
    // The reachability probe's way: the body dropped as it arrives, any size.
    ['http', 'test/big', { maxBytes: -1 }, 'service http 200 bytes 0'],
    ['http', 'test/slow', { timeoutMs: 300 }, 'service failed timeout'],
    ['http', 'ftp://127.0.0.1/file', {}, 'service failed refused'],
  ];
  for (const [what, where, opts, expected] of services) {
    const url = /^[a-z]+:/.test(where) ? where : base + where;
    const n = await page.evaluate((l) => roomHost.trace.filter((t) => t === l).length, expected);
    await page.evaluate(([w, u, o]) => roomHost.probe(w, u, o.timeoutMs, o.maxBytes), [what, url, opts]);
    check(`${what} ${where} gives "${expected}"`, await traceHas(page, expected, n + 1));
  }

  // BACK not consumed: the browser's own back happens, by Escape and by the back gesture.
  await page.keyboard.press('Escape');
  await page.waitForURL(/before\.html$/, { timeout: 5000 }).catch(() => {});
  check('Escape not consumed goes back in the browser',
        seen.logs.includes('host BACK passed on') && /before\.html$/.test(page.url()), page.url());
  await page.goto(base + '?trace&demo');
  await firstFrame(page);
  await page.evaluate(() => history.back());
  await page.waitForURL(/before\.html$/, { timeout: 5000 }).catch(() => {});
  check('a back gesture not consumed goes back in the browser',
        seen.logs.filter((l) => l === 'host BACK passed on').length === 2 && /before\.html$/.test(page.url()),
        page.url());

  // Second visit with the network cut: everything comes from the worker's cache.
  await context.setOffline(true);
  await page.goto(base + '?demo');
  check('a second visit offline draws the first frame', await firstFrame(page));
  check('the offline page is served by the worker',
        await page.evaluate(() => navigator.serviceWorker.controller !== null));
  await page.touchscreen.tap(400, 150);
  check('the offline page plays', await traceHas(page, 'demo roller at a3'));
  await page.screenshot({ path: path.join(shots, 'offline.png') });
  await context.setOffline(false);

  await page.evaluate(() => roomHost.probe('exit'));
  const ended = await page.evaluate(() => ({ page: !!document.querySelector('main.ended'),
                                             stage: !!document.getElementById('stage') }));
  check('exit shows the end page', ended.page && !ended.stage, JSON.stringify(ended));

  check('no console errors', seen.errors.length === 0, seen.errors.join(' | '));
  await context.close();
}

// A scene drawn by the page (Canvas2D) and by the headless host (Cairo) at the
// same size: the two agree except at the edges of glyphs.
async function crossHostSession(browser, base) {
  if (!fs.existsSync(runner)) {
    console.log(`skip - Canvas2D against Cairo: no headless runner at ${runner}`);
    return;
  }
  for (const scene of CROSS_HOST) {
    const context = await browser.newContext({ viewport: { width: 800, height: 480 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(base + scene.query);
    await firstFrame(page);
    await page.waitForTimeout(scene.waitMs);
    const diff = await page.evaluate(async (png) => {
      const img = new Image();
      img.src = 'test/reference/' + png;
      await img.decode();
      const pixels = (source) => {
        const c = document.createElement('canvas');
        c.width = 800;
        c.height = 480;
        const g = c.getContext('2d');
        g.drawImage(source, 0, 0);
        return g.getImageData(0, 0, 800, 480).data;
      };
      const a = pixels(img), b = pixels(document.getElementById('stage'));
      let sum = 0, far = 0;
      for (let i = 0; i < a.length; i += 4) {
        const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        sum += d;
        if (d > 64) far++;
      }
      return { mean: sum / (800 * 480), far: far / (800 * 480) };
    }, scene.png);
    await page.screenshot({ path: path.join(shots, 'canvas2d-' + scene.png) });
    check(`Canvas2D draws ${scene.name} as Cairo does`, diff.mean < 3 && diff.far < 0.01, JSON.stringify(diff));
    await context.close();
  }
}

// The game itself, as a player meets it: it starts and draws with no console error.
async function gameSession(browser, base) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await page.goto(base);
  check('game: first frame drawn', await firstFrame(page));
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shots, 'game-start.png') });
  const sig = await signature(page);
  check('game: the screen is not blank', sig.colours > 8, `${sig.colours} colours`);
  check('game: no console errors', seen.errors.length === 0, seen.errors.join(' | '));
  await context.close();
}

// A page on its own clock (?seed=1&manual), its routes set by `routes(page)`
// before it loads: moves its clock by ms (advance) and taps the game's object
// at a dotted path (tapOn, false when there is none).
async function replayPage(browser, base, routes = async () => {}) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await routes(page);
  await page.goto(base + '?seed=1&manual');
  await page.waitForFunction(() => roomHost.trace.includes('started'));
  const advance = async (ms) => {
    for (let left = ms; left > 1e-6; left -= 1000 / 30) await page.evaluate((d) => roomHost.step(d), Math.min(1000 / 30, left));
  };
  const tapOn = async (target) => {
    const p = await page.evaluate((t) => roomHost.pointOf(t), target);
    if (p) await page.touchscreen.tap(p.x, p.y);
    return !!p;
  };
  return { context, page, seen, advance, tapOn };
}

// The room's art (with the how-to-play and instructions screens) comes after
// the title: held back, the way on from the title shows the loading indicator
// and waits; once it is in, the how-to-play screen follows, then the game.
// The module's second half is held back too: the title never calls into it
// (else page/title_functions.txt is stale: cmake --build --preset web --target
// web_title_functions_update).
async function lateArtSession(browser, base) {
  let held = null, heldCode = null;
  const { context, page, seen, advance, tapOn } = await replayPage(browser, base, async (page) => {
    await page.route('**/room_art.bin', (route) => { held = route; });
    await page.route('**/room.deferred.wasm', (route) => { heldCode = route; });
    await page.route('https://www.youtube.com/iframe_api', (route) =>
      route.fulfill({ status: 200, contentType: 'text/javascript', body: FAKE_YT_API }));
  });
  await advance(1500);
  const tapped = await tapOn('gameAll.playbtn');
  await advance(2000);
  const waiting = await page.evaluate(() => roomHost.pointOf('gameAll.artLoader'));
  check('late room art: the way on from the title waits with the loading indicator',
        tapped && !!held && !!waiting && !(await page.evaluate(() => roomHost.trace.includes('screen how'))),
        JSON.stringify({ tapped, asked: !!held, waiting }));
  const early = await page.evaluate(() => roomHost.trace.filter((t) => t.startsWith('late code needed early')));
  check('late code: the title, its music and its buttons run without the module\'s second half',
        !!heldCode && early.length === 0, early.join(' | '));
  if (held) await held.continue();
  if (heldCode) await heldCode.continue();
  await page.waitForFunction(() => roomHost.pending() === 0, null, { timeout: 10000 });
  await advance(1000);
  const gone = (await page.evaluate(() => roomHost.pointOf('gameAll.artLoader'))) === null;
  check('late room art: once it is in, the how-to-play screen follows', (await traceHas(page, 'screen how')) && gone);
  const sig = await signature(page);
  check('late room art: the how-to-play screen is drawn', sig.colours > 8, `${sig.colours} colours`);
  const skipped = await tapOn('gameAll.skipbtn');
  await advance(1000);
  check('late room art: then the game screen', skipped && (await traceHas(page, 'screen game')));
  check('late room art: no console errors', seen.errors.length === 0, seen.errors.join(' | '));
  await context.close();
}

// Should the game call into the module's second half before its download is
// in, the page loads it there and then and the game goes on: here the art is
// handed to the game at once (as no page does) and Play leads to code only the
// second half has.
async function lateCodeAtOnceSession(browser, base) {
  // The page's own download never answers; the synchronous one made on the spot does.
  const { context, page, seen, advance, tapOn } = await replayPage(browser, base, (page) =>
    page.route('**/room.deferred.wasm', (route) => {
      if (route.request().resourceType() === 'xhr') route.continue();
    }));
  await advance(1500);
  const handed = await page.evaluate(async () => {
    const b = new Uint8Array(await (await fetch('room_art.bin')).arrayBuffer());
    const p = _malloc(b.length);
    HEAPU8.set(b, p);
    const ok = _room_art(p, b.length);
    _free(p);
    return ok;
  });
  await tapOn('gameAll.playbtn');
  await advance(2000);
  const early = await page.evaluate(() => roomHost.trace.filter((t) => t.startsWith('late code needed early')).length);
  check('late code at once: the second half is loaded on the spot and the how-to-play screen follows',
        handed === 1 && early === 1 && (await traceHas(page, 'screen how')), JSON.stringify({ handed, early }));
  check('late code at once: no console errors', seen.errors.length === 0, seen.errors.join(' | '));
  await context.close();
}

// A second half of another build (the site updated between the two
// downloads) is never run: the page stops and offers to start again.
async function lateCodeOtherBuildSession(browser, base, site) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  // The build's mark is the file's last 16 bytes.
  const other = Buffer.from(fs.readFileSync(path.join(site, 'room.deferred.wasm')));
  for (let i = other.length - 16; i < other.length; i++) other[i] ^= 0xff;
  await page.route('**/room.deferred.wasm', (route) =>
    route.fulfill({ status: 200, contentType: 'application/wasm', body: other }));
  await page.goto(base);
  const stopped = await page.waitForFunction(() => getComputedStyle(document.getElementById('failed')).display !== 'none',
                                             null, { timeout: 10000 }).then(() => true, () => false);
  check('late code of another build: not run, the page says the game stopped', stopped &&
        seen.errors.some((e) => /another build/.test(e)), seen.errors.join(' | '));
  await context.close();
}

// Drawing only what changed, on the page's own clock: idle on the play screen
// the page draws the clock's tick and nothing else, each a small part of the
// canvas; and what partial frames left on the canvas after play is what a
// whole frame draws.
async function partialRedrawSession(browser, base) {
  const { context, page, seen, advance, tapOn } = await replayPage(browser, base);
  await advance(1500);
  const entered = (await tapOn('gameAll.playbtn')) && (await tapOn('gameAll.skipbtn'));
  await advance(5000);
  check('partial: the play screen is reached', entered && (await traceHas(page, 'screen game')));
  const pixels = await page.evaluate(() => { const c = document.getElementById('stage'); return c.width * c.height; });
  const before = await page.evaluate(() => ({ ...roomHost.stats }));
  await advance(3000);
  const after = await page.evaluate(() => ({ ...roomHost.stats }));
  const frames = after.frames - before.frames, partial = after.partialFrames - before.partialFrames;
  const share = (after.pixels - before.pixels) / Math.max(1, frames) / pixels;
  check('partial: three idle seconds draw the three clock ticks, each a small part of the canvas',
        frames === 3 && partial === 3 && share < 0.02, JSON.stringify({ frames, partial, share }));

  // Play a little: views change, the key is picked up and flies to the bar; then the
  // canvas as partial frames left it against a whole frame drawn over it.
  for (const target of ['gameAll.games.rightbtn', 'gameAll.games.leftbtn', 'gameAll.games.v_main.mv1',
                        'gameAll.games.v_f4.key1']) {
    await tapOn(target);
    await advance(700);
  }
  await advance(1500);
  check('partial: the key close-up was reached on the way', await traceHas(page, 'view f4'));
  const grab = () => page.evaluate(() => {
    const c = document.getElementById('stage');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  const partialPicture = await grab();
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  const wholePicture = await grab();
  const width = await page.evaluate(() => document.getElementById('stage').width);
  const differs = new Uint8Array(pixels);
  let differing = 0;
  for (let i = 0; i < partialPicture.length; i += 4) {
    if (partialPicture[i] !== wholePicture[i] || partialPicture[i + 1] !== wholePicture[i + 1] ||
        partialPicture[i + 2] !== wholePicture[i + 2]) {
      differs[i / 4] = 1;
      differing++;
    }
  }
  // Canvas2D antialiases edges a little differently under a partial frame's clip: thin
  // lines along outlines. Anything left behind or missing would differ in patches.
  let patches = 0;
  for (let p = width + 1; p < pixels - width - 1; p++) {
    let all = 1;
    for (const q of [-width - 1, -width, -width + 1, -1, 0, 1, width - 1, width, width + 1]) all &= differs[p + q];
    patches += all;
  }
  check('partial: the canvas after partial frames is what a whole frame draws, but for edge shading',
        patches === 0 && differing * 100 < pixels, JSON.stringify({ differing, patches, pixels }));
  check('partial: no console errors', seen.errors.filter((e) => !/Failed to load resource|\(404/.test(e)).length === 0,
        seen.errors.join(' | '));
  await context.close();
}

// Compares two PNG screenshots of one size in the page: the pixels whose colour
// differs by more than 32 in a channel, and the 3 x 3 blocks that differ all
// over (a shift or a missing part, where edge shading alone leaves lines).
async function comparePictures(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const load = (src) => new Promise((resolve, reject) => {
      const i = new Image();
      i.onload = () => resolve(i);
      i.onerror = reject;
      i.src = 'data:image/png;base64,' + src;
    });
    const images = [await load(a), await load(b)];
    const w = images[0].width, h = images[0].height;
    const [da, db] = images.map((img) => {
      const c = new OffscreenCanvas(w, h).getContext('2d');
      c.drawImage(img, 0, 0);
      return c.getImageData(0, 0, w, h).data;
    });
    const far = new Uint8Array(w * h);
    let differing = 0, patches = 0;
    for (let i = 0; i < da.length; i += 4) {
      const d = Math.max(Math.abs(da[i] - db[i]), Math.abs(da[i + 1] - db[i + 1]), Math.abs(da[i + 2] - db[i + 2]));
      if (d > 32) { far[i / 4] = 1; differing++; }
    }
    for (let y = 1; y < h - 1; y++) {
      for (let x = 1; x < w - 1; x++) {
        let all = 1;
        for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) all &= far[(y + dy) * w + x + dx];
        patches += all;
      }
    }
    return { pixels: w * h, differing, patches, sameSize: images[1].width === w && images[1].height === h };
  }, [a.toString('base64'), b.toString('base64')]);
}

// The title painted by the page before its module runs: it is the picture
// the game's first frame draws, it gives way in that frame, and a tap on it
// meanwhile reaches the game. The module is held back until the test lets it go.
async function paintedTitleSession(browser, base) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const seen = watchConsole(page);
  let release = null;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/room.wasm', async (route) => { await held; await route.continue(); });
  await page.goto(base);
  const painted = () => page.evaluate(() => getComputedStyle(document.getElementById('painted')).display !== 'none');
  check('painted title: shown while the module loads', (await painted()) &&
        (await page.evaluate(() => !window.roomHost || roomHost.stats.frames === 0)));
  const before = await page.screenshot({ path: path.join(shots, 'painted-title.png') });
  // The Play button's middle in the design size (its label's box at 270, 183, 260 x 44), on the stretched stage.
  await page.touchscreen.tap(400 * PHONE.viewport.width / 800, 205 * PHONE.viewport.height / 480);
  release();
  check('painted title: the game draws its first frame', await firstFrame(page));
  check('painted title: gone in the game\'s first frame', !(await painted()));
  const after = await page.screenshot({ path: path.join(shots, 'painted-title-game.png') });
  check('painted title: the tap made on it was handed to the game',
        (await traceHas(page, 'early tap handed over')) && (await traceHas(page, 'screen how')));
  check('painted title: no console errors', seen.errors.length === 0, seen.errors.join(' | '));
  await context.close();

  // The same load untouched: the painted picture against the game's own first frame.
  const quiet = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page2 = await quiet.newPage();
  let release2 = null;
  const held2 = new Promise((resolve) => { release2 = resolve; });
  await page2.route('**/room.wasm', async (route) => { await held2; await route.continue(); });
  await page2.goto(base);
  const picture = await page2.screenshot();
  release2();
  await firstFrame(page2);
  await page2.waitForTimeout(200);
  const frame = await page2.screenshot();
  const cmp = await comparePictures(page2, picture, frame);
  check('painted title: the game\'s first frame is the painted picture, but for edge shading',
        cmp.sameSize && cmp.patches === 0 && cmp.differing * 100 < cmp.pixels, JSON.stringify(cmp));
  await quiet.close();
  return before && after;
}

// Crisp at every pixel ratio: the canvas has the device's own pixels up to 3 to the
// CSS pixel; the first frame already holds the title's buttons. A picture of each
// screen the shell and the play screen draw with words, at both phone sizes.
const PHONES = [
  { name: '844x390@3', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, canvasRatio: 3 },
  { name: '740x360@4', viewport: { width: 740, height: 360 }, deviceScaleFactor: 4, canvasRatio: 3 },
];
async function crispSession(browser, base) {
  for (const phone of PHONES) {
    const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor,
                                               isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const seen = watchConsole(page);
    await page.route('https://www.youtube.com/iframe_api', (route) =>
      route.fulfill({ status: 200, contentType: 'text/javascript', body: FAKE_YT_API }));
    // What the page holds when the canvas first shows: the painted title gives way
    // in the task that finishes the game's first frame (js/draw.js plays it in slices).
    await page.addInitScript(() => {
      new MutationObserver((records, observer) => {
        if (!document.body || !document.body.classList.contains('running')) return;
        observer.disconnect();
        window.firstDrawn = { frames: roomHost.stats.frames, buttons: ['playbtn', 'insbtn', 'wmc', 'NewAppMc']
          .every((b) => roomHost.pointOf('gameAll.' + b) !== null) };
      }).observe(document, { attributes: true, attributeFilter: ['class'], subtree: true });
    });
    await page.goto(base);
    await firstFrame(page);
    await page.waitForFunction(() => window.firstDrawn !== undefined, null, { timeout: 5000 });
    const first = await page.evaluate(() => ({ ...window.firstDrawn,
      width: document.getElementById('stage').width, height: document.getElementById('stage').height }));
    check(`${phone.name}: the first frame drawn holds the title's buttons`, first.frames === 1 && first.buttons,
          JSON.stringify(first));
    const want = [phone.viewport.width * phone.canvasRatio, phone.viewport.height * phone.canvasRatio];
    check(`${phone.name}: the canvas has ${phone.canvasRatio} pixels to the CSS pixel`,
          first.width === want[0] && first.height === want[1], `${first.width} x ${first.height}`);
    const shot = (name) => page.screenshot({ path: path.join(shots, `${phone.name}-${name}.png`) });
    const tapOn = async (target) => {
      const p = await page.evaluate((t) => roomHost.pointOf(t), target);
      if (!p) throw new Error('nothing to tap at ' + target);
      await page.touchscreen.tap(p.x, p.y);
      await page.waitForTimeout(700);
    };
    await shot('title');
    const tour = [
      ['gameAll.insbtn', 'instructions'], ['gameAll.backBut', null], ['gameAll.playbtn', 'how'],
      ['gameAll.skipbtn', 'loading'], [null, 'game', 3500], ['gameAll.games.speedControl.helpBut', 'help'],
      ['gameAll.games.HelpMc.instMc', 'help-instructions'], ['gameAll.games.instMc.clsBtn', null],
      ['gameAll.games.HelpMc.mgame', 'help-categories'], ['gameAll.games.catMc.closeBtn', null],
      ['gameAll.games.HelpMc.musicMc', 'volume'], ['gameAll.soundMc.cls', null],
      ['gameAll.games.HelpMc.clsBtn', null],
    ];
    let toured = true;
    try {
      for (const [target, name, waitMs] of tour) {
        if (target) await tapOn(target);
        if (waitMs) await page.waitForTimeout(waitMs);
        if (name) await shot(name);
      }
      await page.keyboard.press('Escape');
      await page.waitForTimeout(500);
      await shot('dialog');
    } catch (e) {
      toured = false;
      console.log(e.message);
    }
    check(`${phone.name}: every screen reached and pictured`, toured);
    check(`${phone.name}: no console errors`, seen.errors.length === 0, seen.errors.join(' | '));
    await context.close();
  }
}

// The walkthrough's player, with the video service's API answered by a stand-in
// (the tests have no network): it records what the page asks of it.
const FAKE_YT_API = `
  window.ytCalls = [];
  window.YT = { Player: function (el, opts) {
    ytCalls.push(['new', opts.host, opts.videoId]);
    var frame = document.createElement('iframe');
    frame.style.width = opts.width; frame.style.height = opts.height;
    el.replaceWith(frame);
    this.cueVideoById = function (o) { ytCalls.push(['cue', o.videoId, o.startSeconds]); };
    this.stopVideo = function () { ytCalls.push(['stop']); };
    this.destroy = function () { ytCalls.push(['destroy']); };
    setTimeout(function () { opts.events.onReady({}); opts.events.onStateChange({ data: 5 }); }, 10);
  } };
  setTimeout(function () { window.onYouTubeIframeAPIReady(); }, 10);`;

async function videoSession(browser, base) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await page.route('https://www.youtube.com/iframe_api', (route) =>
    route.fulfill({ status: 200, contentType: 'text/javascript', body: FAKE_YT_API }));
  await page.goto(base + '?demo');
  await firstFrame(page);
  await page.evaluate(() => roomHost.probe('video', 'walkthrough1'));
  check('video: ready and state changes reach the game',
        (await traceHas(page, 'service video event 0 0')) && (await traceHas(page, 'service video event 1 5')));
  const box = await page.evaluate(() => {
    const b = document.querySelector('div.video').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  });
  check('video: the player covers its 650 x 450 area', JSON.stringify(box) === '[75,15,650,450]', box);
  await page.evaluate(() => { roomHost.probe('videoStop'); roomHost.probe('videoCue', 'walkthrough1'); });
  await page.evaluate(() => roomHost.probe('videoDrop'));
  const calls = await page.evaluate(() => ({ calls: ytCalls, boxes: document.querySelectorAll('div.video').length }));
  check('video: privacy-enhanced host, stop, cue at 1 s, and removal',
        JSON.stringify(calls.calls) === JSON.stringify([['new', 'https://www.youtube-nocookie.com', 'walkthrough1'],
                                                        ['stop'], ['cue', 'walkthrough1', 1], ['destroy']]) &&
        calls.boxes === 0, JSON.stringify(calls));
  check('video: no console errors', seen.errors.length === 0, seen.errors.join(' | '));
  await context.close();

  // With no network the API never loads: the player reports an error (-1) and nothing breaks.
  const offline = await browser.newContext(PHONE);
  const page2 = await offline.newPage();
  const errors = [];
  page2.on('pageerror', (e) => errors.push(e.message));
  await page2.route('https://www.youtube.com/iframe_api', (route) => route.abort('internetdisconnected'));
  await page2.goto(base + '?demo');
  await firstFrame(page2);
  await page2.evaluate(() => roomHost.probe('video', 'walkthrough1'));
  await page2.waitForTimeout(500);
  const events = await page2.evaluate(() => roomHost.trace.filter((t) => t.startsWith('service video event')));
  await page2.evaluate(() => { roomHost.probe('videoStop'); roomHost.probe('videoDrop'); });
  check('video offline: one error event, no uncaught error',
        JSON.stringify(events) === '["service video event 2 -1"]' && errors.length === 0,
        JSON.stringify([events, errors]));
  await offline.close();
}

// A new version replaces the cached one: the worker of the new build takes
// over, and the next visit gets the new files.
async function updateSession(browser) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'room-site-'));
  fs.cpSync(site, copy, { recursive: true });
  const sent = [];
  const server = await new Promise((resolve) => start(copy, 0, (s) => resolve(s),
                                                      { selfCatalogue: true, onResponse: (r) => sent.push(r) }));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  // The page's own address, as the installed app opens it: the worker keeps the page under it.
  await page.goto(base);
  await firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The worker's install takes what the page has loaded from the HTTP cache: the server answers 304.
  const bodies = {};
  for (const r of sent) if (r.status === 200) bodies[path.relative(copy, r.file)] = (bodies[path.relative(copy, r.file)] || 0) + 1;
  const twice = Object.keys(bodies).filter((f) => bodies[f] > 1);
  check('a first visit loads every file once, the worker\'s install included',
        twice.length === 0 && sent.some((r) => r.status === 304) && bodies['room.wasm'] === 1, JSON.stringify(bodies));

  const index = path.join(copy, 'index.html'), worker = path.join(copy, 'sw.js');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head><meta name="room-build" content="two">'));
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/var CACHE = '[^']*'/, "var CACHE = 'room-two'"));
  // The load after the change finds the new worker, which installs in the background.
  await page.reload();
  // Its activation drops the old cache.
  for (let i = 0; i < 75; i++) {
    if (JSON.stringify(await page.evaluate(() => caches.keys())) === '["room-two"]') break;
    await page.waitForTimeout(200);
  }
  await page.reload();
  const updated = await page.evaluate(() => !!document.querySelector('meta[name="room-build"]'));
  const caches = await page.evaluate(() => caches.keys());
  check('a new version replaces the cached one', updated && JSON.stringify(caches) === '["room-two"]',
        JSON.stringify({ updated, caches }));
  await context.close();
  server.close();
  fs.rmSync(copy, { recursive: true, force: true });
}

// A programming error in the game stops it with a note instead of a frozen picture.
async function faultSession(browser, base) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await page.goto(base + '?demo');
  await firstFrame(page);
  await page.evaluate(() => roomHost.probe('fault'));
  const shown = await page.waitForFunction(() => getComputedStyle(document.getElementById('failed')).display !== 'none',
                                           null, { timeout: 3000 }).then(() => true, () => false);
  await page.screenshot({ path: path.join(shots, 'fault.png') });
  check('a fault in the game shows that it stopped', shown && seen.errors.some((e) => /the game stopped/.test(e)),
        seen.errors.join(' | '));
  await context.close();
}

// A fresh visitor whose config.json is missing, malformed or partly wrong.
async function configSession(browser, base, mode, expectLine, expectFrameRate, allowedErrors) {
  await fetch(base + 'test/set?config=' + mode);
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await page.goto(base + '?demo');
  const drawn = await firstFrame(page);
  const lines = seen.logs.filter((l) => l.startsWith('config.json:'));
  check(`config ${mode}: the game starts with one console line`,
        drawn && lines.length === 1 && expectLine.test(lines[0]), JSON.stringify(lines));
  check(`config ${mode}: frame rate ${expectFrameRate}`, await traceHas(page, 'frame rate ' + expectFrameRate));
  const errors = seen.errors.filter((e) => !allowedErrors.test(e));
  check(`config ${mode}: no other console errors`, errors.length === 0, errors.join(' | '));
  await context.close();
  await fetch(base + 'test/set?config=normal');
}

if (fs.existsSync(runner)) {
  for (const scene of CROSS_HOST) {
    fs.writeFileSync(path.join(referenceDir, scene.png + '.txt'), scene.script);
    execFileSync(runner, scene.args.concat([scene.png + '.txt']), { cwd: referenceDir, stdio: 'ignore' });
  }
}

start(site, 0, async (server, port) => {
  fs.mkdirSync(shots, { recursive: true });
  const base = `http://127.0.0.1:${port}/`;
  const browser = await launchChromium();
  try {
    await crossHostSession(browser, base);
    await gameSession(browser, base);
    await partialRedrawSession(browser, base);
    await lateArtSession(browser, base);
    await lateCodeAtOnceSession(browser, base);
    await lateCodeOtherBuildSession(browser, base, site);
    await crispSession(browser, base);
    await paintedTitleSession(browser, base);
    await phoneSession(browser, base);
    await hostileSession(browser, base);
    await videoSession(browser, base);
    await faultSession(browser, base);
    await updateSession(browser);
    await configSession(browser, base, 'missing', /not found/, 30, /404/);
    await configSession(browser, base, 'malformed', /JSON|Unexpected|token/i, 30, /^$/);
    await configSession(browser, base, 'custom', /ignored urlPath/, 24, /^$/);
  } catch (e) {
    check('the tests ran to the end', false, e.stack);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
  process.exit(failures ? 1 : 0);
}, { selfCatalogue: true, hostileDir, files: Object.fromEntries(CROSS_HOST.map((c) => ['/test/reference/' + c.png,
                                                                     path.join(referenceDir, c.png)])) });
