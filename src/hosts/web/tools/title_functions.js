// Writes page/title_functions.txt: the module's functions that the title
// screen runs, which the build keeps in room.wasm (the rest goes into
// room.deferred.wasm, fetched once the title is drawn).
//
// The link's instrumented module records which functions run. It is served in
// place of room.wasm, in Debian's Chromium, with the room's art held back, and
// the title is used as a player would before the rest is in: it starts, it
// plays its music, turns and comes back from the background, and each of its
// buttons is tapped (Play or Instructions, which then wait with the loading
// indicator, last), BACK included; with the catalogue server up and out of
// reach. The runtime's demo scene is run too, and a replay's first seconds
// (?manual, whose start-up work runs in the game's frames). wasm-split then
// names the functions that ran.
//
// usage: node title_functions.js SITE_DIR MODULE_DIR OUT_FILE WASM_SPLIT
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const root = path.resolve(__dirname, '../../../..');
const web = path.join(root, 'tests/web');
let launchChromium;
try {
  ({ launchChromium } = require(path.join(web, 'chromium.js')));
} catch (e) {
  console.error('title_functions: playwright-core is missing; run tests/web/run.sh once (or npm install in tests/web)');
  process.exit(1);
}
const { start } = require(path.join(web, 'server.js'));
const { catalogueServer } = require(path.join(web, 'catalogue_server.js'));

const [site, moduleDir, out, wasmSplit] = process.argv.slice(2);
const SPLIT_ARGS = ['--enable-mutable-globals', '--import-namespace=primary', '--placeholder-namespace=placeholder'];
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                serviceWorkers: 'block' };
// Long enough for the title's music and cues to be rendered.
const SETTLE_MS = 6000;

// A copy of the site whose room.wasm is the instrumented whole module.
function profilingSite(work) {
  const dir = path.join(work, 'site');
  fs.cpSync(site, dir, { recursive: true });
  fs.copyFileSync(path.join(moduleDir, 'room.instrumented.wasm'), path.join(dir, 'room.wasm'));
  fs.rmSync(path.join(dir, 'room.deferred.wasm'), { force: true });
  return dir;
}

async function useTitle(page, wayOn) {
  const tapOn = async (target) => {
    const p = await page.evaluate((t) => roomHost.pointOf(t), target);
    if (!p) throw new Error('no ' + target + ' on the title');
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(300);
  };
  const setVisible = (on) => page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { value: v ? 'visible' : 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, on);
  const back = () => page.evaluate(() => _room_key(roomInput.KEY_BACK, 0));
  await page.waitForFunction(() => window.roomHost && roomHost.trace.indexOf('screen start') >= 0, null,
                             { timeout: 20000 });
  await page.waitForTimeout(SETTLE_MS);
  await tapOn('gameAll.wmc');
  await tapOn('gameAll.NewAppMc');
  await back();
  // The loading indicator then covers the title: one way on per run.
  await tapOn('gameAll.' + wayOn);
  await page.waitForTimeout(1000);
  if (!(await page.evaluate(() => roomHost.pointOf('gameAll.artLoader')))) {
    throw new Error(`the taps did not reach the title: no loading indicator after ${wayOn}`);
  }
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(300);
  await page.setViewportSize(PHONE.viewport);
  await page.waitForTimeout(300);
  await setVisible(false);
  await page.waitForTimeout(300);
  await setVisible(true);
  await page.waitForTimeout(300);
  await back();
  await page.waitForTimeout(1000);
}

// The profile's bytes of one run, as the instrumented module writes them into
// its memory: the page at QUERY, used by USE, served with SERVER_OPTIONS.
async function profileOf(siteDir, query, use, serverOptions) {
  return new Promise((resolve, reject) => {
    const server = start(siteDir, 0, async () => {
      const browser = await launchChromium();
      try {
        const context = await browser.newContext(PHONE);
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        await page.route('**/room_art.bin', (r) => r.abort());
        await page.route('https://**', (r) => r.abort());
        await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
        await use(page);
        if (errors.length) throw new Error('the page failed: ' + errors.join(' | '));
        const bytes = await page.evaluate(() => {
          const size = 1 << 20, p = _malloc(size);
          const n = Module.asm.__write_profile(p, size);
          return Array.from(HEAPU8.subarray(p, p + n));
        });
        resolve(Buffer.from(bytes));
      } catch (e) {
        reject(e);
      } finally {
        await browser.close();
        server.close();
      }
    }, serverOptions);
  });
}

// The runtime's demo scene (?demo), which checks the host, tapped once.
async function useDemo(page) {
  await page.waitForFunction(() => window.roomHost && roomHost.stats.frames > 0, null, { timeout: 20000 });
  await page.touchscreen.tap(400, 150);
  await page.waitForTimeout(2000);
}

// A replay (?manual) keeps the start-up's work in the game's frames: three
// seconds of them, by which every sound is made.
async function useReplay(page) {
  await page.waitForFunction(() => window.roomHost && roomHost.trace.indexOf('started') >= 0, null, { timeout: 20000 });
  for (let i = 0; i < 90; i++) await page.evaluate(() => roomHost.step(1000 / 30));
}

// The functions that ran in a profile, as wasm-split names them.
function keptBy(profile, work) {
  const log = execFileSync(wasmSplit, [path.join(moduleDir, 'room.whole.wasm'), ...SPLIT_ARGS,
                                       '--profile=' + profile, '--verbose',
                                       '-o1', path.join(work, 'a.wasm'), '-o2', path.join(work, 'b.wasm')],
                           { encoding: 'utf8', maxBuffer: 64 << 20 });
  const line = log.split('\n').find((l) => l.startsWith('Keeping functions: '));
  if (!line) throw new Error('wasm-split named no functions to keep');
  // Commas within a name are escaped (\2c), so ', ' only parts names.
  return line.slice('Keeping functions: '.length).split(', ').filter((n) => n);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'title-functions-'));
  const catalogue = await catalogueServer();
  try {
    const siteDir = profilingSite(work);
    // The title with the catalogue server up and with it out of reach, and the demo scene.
    const runs = [
      ['', (page) => useTitle(page, 'playbtn'), { catalogueOrigin: catalogue.origin }],
      ['', (page) => useTitle(page, 'insbtn'), { catalogueOrigin: 'http://127.0.0.1:9' }],
      ['', (page) => useTitle(page, 'insbtn'), { catalogueOrigin: catalogue.origin }],
      ['', (page) => useTitle(page, 'playbtn'), { catalogueOrigin: 'http://127.0.0.1:9' }],
      ['?demo', useDemo, {}],
      ['?seed=1&manual', useReplay, { catalogueOrigin: catalogue.origin }],
    ];
    const names = new Set();
    for (const [i, [query, use, options]] of runs.entries()) {
      const profile = path.join(work, `run${i}.profile`);
      fs.writeFileSync(profile, await profileOf(siteDir, query, use, options));
      for (const n of keptBy(profile, work)) names.add(n);
    }
    const sorted = [...names].sort();
    fs.writeFileSync(out, sorted.join('\n') + '\n');
    console.log(`title_functions: ${sorted.length} functions kept for the title in ${out}`);
  } finally {
    catalogue.child.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('title_functions: ' + e.message);
  process.exit(1);
});
