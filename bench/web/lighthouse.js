// Lighthouse (the pinned npm package) against the built site on loopback, in
// Debian's Chromium: mobile form factor, simulated throttling (its defaults).
// Prints Performance, Total Blocking Time and Largest Contentful Paint.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');

const root = path.resolve(__dirname, '../..');
const { start } = require(path.join(root, 'tests/web/server.js'));
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const cli = path.join(__dirname, 'node_modules/lighthouse/cli/index.js');

// The server runs in this process, so Lighthouse runs beside it, not blocking it.
start(site, 0, async (server, port) => {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'room-lighthouse-')), 'report.json');
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  try {
    const args = [cli, `http://127.0.0.1:${port}/`, '--form-factor=mobile', '--throttling-method=simulate',
                  '--only-categories=performance', '--output=json', `--output-path=${out}`, '--quiet',
                  `--chrome-flags=${flags.join(' ')}`];
    const env = { ...process.env, CHROME_PATH: '/usr/bin/chromium' };
    await new Promise((resolve, reject) => execFile(process.execPath, args, { env, timeout: 240000 }, (e, o, err) =>
      (e ? reject(new Error(`lighthouse failed: ${e.message}\n${err}`)) : resolve())));
    const report = JSON.parse(fs.readFileSync(out, 'utf8'));
    const audit = (id) => report.audits[id].numericValue;
    console.log(`Lighthouse ${report.lighthouseVersion}, mobile, simulated throttling:`);
    console.log(`  Performance ${Math.round(report.categories.performance.score * 100)} (goal >= 95)`);
    console.log(`  Total Blocking Time ${audit('total-blocking-time').toFixed(0)} ms (goal <= 100 ms)`);
    console.log(`  Largest Contentful Paint ${(audit('largest-contentful-paint') / 1000).toFixed(2)} s (goal <= 1.5 s)`);
    console.log(`  First Contentful Paint ${(audit('first-contentful-paint') / 1000).toFixed(2)} s, ` +
                `Speed Index ${(audit('speed-index') / 1000).toFixed(2)} s`);
  } finally {
    server.close();
    fs.rmSync(path.dirname(out), { recursive: true, force: true });
  }
});
