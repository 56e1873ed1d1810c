// Debian's Chromium, driven by playwright-core, as every browser test,
// benchmark and tool of the page starts it: headless, without a GPU, and
// without the browser's own background traffic (which would be counted as the
// page's). CHROMIUM names another binary.
'use strict';
const { chromium } = require('playwright-core');

const LAUNCH_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync'];

function launchChromium() {
  const args = [...LAUNCH_ARGS];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
}

module.exports = { launchChromium };
