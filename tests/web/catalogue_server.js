// The local catalogue server (tools/catalogue_server) on a free loopback
// port, for the pages that need one answering: resolves once it answers, to
// { child, origin }; child.kill() stops it.
'use strict';
const net = require('net');
const path = require('path');
const { spawn } = require('child_process');

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

async function catalogueServer() {
  const port = await freePort();
  // Its output is left out: a browser that closes mid-answer makes it print broken pipes.
  const child = spawn('python3', [path.join(__dirname, '../../tools/catalogue_server/server.py'), '--port', String(port),
                                  '--quiet'], { stdio: 'ignore', env: { ...process.env, PYTHONDONTWRITEBYTECODE: '1' } });
  for (let i = 0; i < 100; i++) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/amfphp/gateway.php`);
      if (r.ok) return { child, origin: `http://127.0.0.1:${port}` };
    } catch (e) { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  child.kill();
  throw new Error('the catalogue server did not start');
}

module.exports = { catalogueServer };
