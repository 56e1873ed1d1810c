// Lighthouse (the pinned npm package) against the built site on loopback, in
// Debian's Chromium: mobile form factor, simulated throttling (its defaults).
// Prints Performance, Total Blocking Time and Largest Contentful Paint: the
// median of LIGHTHOUSE_RUNS (default 3) runs each, one run swinging by ten points and more.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');

const root = path.resolve(__dirname, '../..');
const { start } = require(path.join(root, 'tests/web/server.js'));
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const cli = path.join(__dirname, 'node_modules/lighthouse/cli/index.js');
const RUNS = Number(process.env.LIGHTHOUSE_RUNS || 3);

// The server runs in this process, so Lighthouse runs beside it, not blocking it.
start(site, 0, async (server, port) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'room-lighthouse-'));
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const runs = [];
  try {
    for (let i = 0; i < RUNS; i++) {
      const out = path.join(dir, `report-${i}.json`);
      const args = [cli, `http://127.0.0.1:${port}/`, '--form-factor=mobile', '--throttling-method=simulate',
                    '--only-categories=performance', '--output=json', `--output-path=${out}`, '--quiet',
                    `--chrome-flags=${flags.join(' ')}`];
      const env = { ...process.env, CHROME_PATH: '/usr/bin/chromium' };
      await new Promise((resolve, reject) => execFile(process.execPath, args, { env, timeout: 240000 }, (e, o, err) =>
        (e ? reject(new Error(`lighthouse failed: ${e.message}\n${err}`)) : resolve())));
      const report = JSON.parse(fs.readFileSync(out, 'utf8'));
      const audit = (id) => report.audits[id].numericValue;
      runs.push({ version: report.lighthouseVersion, score: Math.round(report.categories.performance.score * 100),
                  tbt: audit('total-blocking-time'), lcp: audit('largest-contentful-paint') / 1000,
                  fcp: audit('first-contentful-paint') / 1000, si: audit('speed-index') / 1000 });
    }
    const median = (key) => runs.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(runs.length / 2)];
    const each = (key, digits) => runs.map((r) => r[key].toFixed(digits)).join(', ');
    console.log(`Lighthouse ${runs[0].version}, mobile, simulated throttling, median of ${RUNS} (each run):`);
    console.log(`  Performance ${median('score')} (goal >= 95; ${each('score', 0)})`);
    console.log(`  Total Blocking Time ${median('tbt').toFixed(0)} ms (goal <= 100 ms; ${each('tbt', 0)})`);
    console.log(`  Largest Contentful Paint ${median('lcp').toFixed(2)} s (goal <= 1.5 s; ${each('lcp', 2)})`);
    console.log(`  First Contentful Paint ${median('fcp').toFixed(2)} s, Speed Index ${median('si').toFixed(2)} s`);
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
