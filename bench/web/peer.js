// Our page side by side with a peer: the smallest page of a popular HTML5 game
// framework (peer/index.html: its Canvas renderer, one image, one text), loaded
// alternately with ours in headless Chromium on loopback, as a phone in
// landscape. Cold (a new browser profile, no offline worker) and warm (the
// second visit of a profile: our worker's cache, the peer's HTTP cache), at
// full speed and at 4x CPU throttle; median of RUNS (default 7) each.
// Ours, two moments: the page's painted title (index.html paints the title
// screen as an SVG before the module has run: the first animation frame in
// which it is in the page whole, and shown), and the first frame the game
// draws itself that shows the complete title screen (its play button is
// there). The peer: navigation to its first frame. Each is taken at the end
// of the animation frame that makes it, before the browser paints that frame.
'use strict';
const path = require('path');

const root = path.resolve(__dirname, '../..');
const web = path.join(root, 'tests/web');
const { launchChromium } = require(path.join(web, 'chromium.js'));
const { start } = require(path.join(web, 'server.js'));

const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const RUNS = Number(process.env.RUNS || 7);
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TITLE_BUTTON = 'gameAll.playbtn';

// Runs in our page before its scripts: notes the first animation frame in
// which the painted title is whole (the element after it, the canvas, is
// parsed) and shown. The game's own first frame, the complete title, is
// noted by the page itself (roomHost.stats.firstFrameMs, once its last
// command is drawn: the page draws it in slices, in tasks of their own).
function watchTitle() {
  const raf = window.requestAnimationFrame.bind(window);
  if (location.pathname.indexOf('/peer/') === 0) return;
  const watchPainted = () => {
    const painted = document.getElementById('painted');
    if (painted && document.getElementById('stage') && getComputedStyle(painted).display !== 'none')
      window.benchPaintedMs = performance.now();
    else if (window.benchTitleMs === undefined) raf(watchPainted);
  };
  raf(watchPainted);
}

const PAGES = {
  ours: { url: '/', marker: 'benchTitleMs' },
  peer: { url: '/peer/index.html', marker: 'peerFirstFrameMs' },
};

// Returns the navigation-to-frame time, and for ours also that of the painted title (null if none was shown).
async function load(page, base, which) {
  const { url, marker } = PAGES[which];
  await page.goto(base + url.slice(1));
  if (which === 'ours') {
    await page.waitForFunction((button) => window.roomHost && roomHost.stats.firstFrameMs > 0 && roomHost.pointOf(button),
                               TITLE_BUTTON, { timeout: 120000, polling: 50 });
    await page.evaluate(() => { window.benchTitleMs = roomHost.stats.firstFrameMs; });
  }
  await page.waitForFunction((m) => window[m] !== undefined, marker, { timeout: 120000, polling: 50 });
  return page.evaluate((m) => ({ ms: window[m], paintedMs: window.benchPaintedMs === undefined ? null : window.benchPaintedMs }),
                       marker);
}

// One measured load of `which`; a warm one comes after a visit that filled the caches.
async function measure(browser, base, which, { warm, throttle }) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: warm ? 'allow' : 'block' });
  await context.addInitScript(watchTitle);
  const page = await context.newPage();
  if (warm) {
    await load(page, base, which);
    if (which === 'ours') await page.evaluate(() => navigator.serviceWorker.ready);
    await page.goto('about:blank');
  }
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const r = await load(page, base, which);
  await context.close();
  return r;
}

function median(values) {
  const s = values.slice().sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

const peerDir = path.join(__dirname, 'peer');
const files = {
  '/peer/index.html': path.join(peerDir, 'index.html'),
  '/peer/phaser.min.js': path.join(__dirname, 'node_modules/phaser/dist/phaser.min.js'),
  '/peer/image.png': path.join(site, 'icons/icon-192.png'),
};

start(site, 0, async (server, port) => {
  const base = `http://127.0.0.1:${port}/`;
  const browser = await launchChromium();
  console.log(`our title against the peer's first frame, navigation to frame, median of ${RUNS}:`);
  console.log('painted: the page\'s own picture of the title, before the module runs; game: the game\'s first complete title frame');
  console.log(`${'load'.padEnd(24)}${'painted ms'.padStart(11)}${'game ms'.padStart(9)}${'peer ms'.padStart(9)}` +
              `${'painted/peer'.padStart(14)}${'game/peer'.padStart(11)}`);
  const fixed = (v, d) => (v === null ? '-' : v.toFixed(d));
  try {
    for (const throttle of [1, 4]) {
      for (const warm of [false, true]) {
        const ours = [], painted = [], peer = [];
        for (let i = 0; i < RUNS; i++) {
          const o = await measure(browser, base, 'ours', { warm, throttle });
          ours.push(o.ms);
          if (o.paintedMs !== null) painted.push(o.paintedMs);
          peer.push((await measure(browser, base, 'peer', { warm, throttle })).ms);
        }
        const o = median(ours), p = median(peer);
        // Every load has to have shown the painted title for its figure to count.
        const q = painted.length === RUNS ? median(painted) : null;
        const name = `${warm ? 'warm' : 'cold'}, ${throttle === 1 ? 'full speed' : throttle + 'x throttle'}`;
        console.log(`${name.padEnd(24)}${fixed(q, 0).padStart(11)}${o.toFixed(0).padStart(9)}${p.toFixed(0).padStart(9)}` +
                    `${fixed(q === null ? null : q / p, 2).padStart(14)}${(o / p).toFixed(2).padStart(11)}`);
      }
    }
    console.log('goal: ratio <= 0.30 cold at 4x throttle (met by the painted title if painted/peer is; game/peer is the game\'s own frame)');
  } finally {
    await browser.close();
    server.close();
  }
}, { selfCatalogue: true, files });
