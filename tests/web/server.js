// A small static server for the browser tests and the benchmark: it serves
// the built site, plus a few routes that stand for the outside world (a
// probe, a feed, images within and over the caps, bodies over the byte cap,
// a server that never answers) on the same loopback port.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.woff': 'font/woff', '.woff2': 'font/woff2', '.xml': 'application/xml', '.svg': 'image/svg+xml',
};

// A PNG header that claims more pixels than the game accepts.
function oversizedPng() {
  const b = Buffer.alloc(64);
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]).copy(b, 0);
  b.writeUInt32BE(13, 8);
  b.write('IHDR', 12, 'latin1');
  b.writeUInt32BE(4096, 16);
  b.writeUInt32BE(4096, 20);
  return b;
}

const FEED = '<?xml version="1.0"?><catalogue><category name="a"><data id="1" title="One"/></category>' +
             '<category name="b"/><category name="c"/><category name="d"><![CDATA[text]]></category></catalogue>';

// With `selfCatalogue` the settings point at this server, which then also
// answers for the catalogue server, so the game never reaches outside it;
// with `catalogueOrigin` they point at that origin instead (the local
// catalogue server on a port of the test's choosing); `files` maps more paths
// to files to serve; `onResponse` hears of every file of the site served
// ({ file, status, encoding, bytes }).
function start(root, port, onReady, options = {}) {
  const state = { config: 'normal' };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const send = (status, type, body) => {
      res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store', 'Access-Control-Allow-Origin': '*' });
      res.end(body);
    };
    // The table of hostile inputs: /test/hostile/N is case N's input, as hostile_inputs wrote it.
    const hostile = /^\/test\/hostile\/(\d+)$/.exec(url.pathname);
    if (hostile && options.hostileDir) {
      const file = path.join(options.hostileDir, hostile[1] + '.input');
      if (fs.existsSync(file)) return send(200, 'application/octet-stream', fs.readFileSync(file));
    }
    if (options.files && options.files[url.pathname]) return serveFile(req, res, options.files[url.pathname]);
    switch (url.pathname) {
      case '/test/set':
        state.config = url.searchParams.get('config') || 'normal';
        return send(200, 'text/plain', 'ok');
      case '/test/before.html':
        return send(200, TYPES['.html'], '<!doctype html><link rel="icon" href="data:,"><title>before</title><p>before the game');
      case '/amfphp/gateway.php':
        return send(200, 'text/plain', 'gateway');
      case '/test/feed.xml':
      case '/admin/new_xmlview.php':
        return send(200, TYPES['.xml'], FEED);
      case '/ourapp_mobile.html':
      case '/companion.html':
      case '/rate.html':
        return send(200, TYPES['.html'], '<!doctype html><link rel="icon" href="data:,"><title>page</title><p>a page');
      case '/test/broken.xml':
        return send(200, TYPES['.xml'], '<catalogue><category></catalogue>');
      case '/test/huge.png':
        return send(200, 'image/png', oversizedPng());
      case '/test/big': {
        // ?mb=N sends N MiB (4 unless given; 0: without end), as fast as the
        // client reads; ?declared=1 says the length first.
        const mb = url.searchParams.has('mb') ? Number(url.searchParams.get('mb')) : 4;
        const chunks = mb > 0 ? mb * 16 : Infinity;
        const head = { 'Content-Type': 'application/octet-stream', 'Access-Control-Allow-Origin': '*' };
        if (url.searchParams.get('declared') === '1' && mb > 0) head['Content-Length'] = String(mb << 20);
        res.writeHead(200, head);
        const chunk = Buffer.alloc(64 * 1024, 120);
        let sent = 0;
        const more = () => {
          while (sent < chunks && !res.destroyed) {
            sent++;
            if (!res.write(chunk)) return res.once('drain', more);
          }
          if (sent >= chunks) res.end();
        };
        return more();
      }
      case '/test/slow':
        return;  // never answers
      case '/config.json':
        if (state.config === 'missing') return send(404, 'text/plain', 'not here');
        if (state.config === 'malformed') return send(200, TYPES['.json'], '{ "urlPath": ');
        if (state.config === 'custom')
          return send(200, TYPES['.json'], JSON.stringify({ frameRate: 24, urlPath: 'ftp://nowhere/', httpMaxBytes: 4096 }));
        if (options.selfCatalogue || options.catalogueOrigin) {
          const own = options.catalogueOrigin || `http://127.0.0.1:${server.address().port}`;
          const text = fs.readFileSync(path.join(root, 'config.json'), 'utf8').split('http://127.0.0.1:8765').join(own);
          return send(200, TYPES['.json'], text);
        }
        break;
    }
    const rel = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, rel);
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) || !fs.statSync(file).isFile())
      return send(404, 'text/plain', 'not found');
    serveFile(req, res, file, options.onResponse);
  });
  server.listen(port, '127.0.0.1', () => onReady(server, server.address().port));
  return server;
}

// The site's files are served with a validator (ETag) and `no-cache`: the
// browser keeps them and asks again with If-None-Match, and an unchanged file
// costs a 304 with no body. That is how the offline worker's install reuses
// what the page has just loaded. Text goes out brotli-compressed when the
// browser accepts it (browsers offer brotli on https and localhost names
// only), gzip otherwise; PNG and WOFF are compressed already.
const encoded = new Map();  // file -> { mtimeMs, size, bodies: { identity, gzip, br } }

function versionOf(file) {
  const stat = fs.statSync(file);
  let entry = encoded.get(file);
  if (!entry || entry.mtimeMs !== stat.mtimeMs || entry.size !== stat.size) {
    const body = fs.readFileSync(file);
    const tag = crypto.createHash('sha256').update(body).digest('base64url').slice(0, 22);
    entry = { mtimeMs: stat.mtimeMs, size: stat.size, tag, bodies: { identity: body } };
    encoded.set(file, entry);
  }
  return entry;
}

function bodyFor(entry, encoding) {
  if (!entry.bodies[encoding]) {
    const body = entry.bodies.identity;
    entry.bodies[encoding] = encoding === 'br'
      ? zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                  [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } })
      : zlib.gzipSync(body, { level: 9 });
  }
  return entry.bodies[encoding];
}

function serveFile(req, res, file, onResponse) {
  const type = TYPES[path.extname(file)] || 'application/octet-stream';
  const accepts = req.headers['accept-encoding'] || '';
  const encoding = /png|woff/.test(type) ? 'identity' : /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : 'identity';
  const entry = versionOf(file);
  // One tag per encoding: a cache that holds the gzip body must not be told it holds the brotli one.
  const etag = `"${entry.tag}${encoding === 'identity' ? '' : '-' + encoding}"`;
  const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding' };
  if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
  const asked = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
  if (asked.includes(etag)) {
    delete headers['Content-Type'];
    res.writeHead(304, headers);
    res.end();
    if (onResponse) onResponse({ file, status: 304, encoding, bytes: 0 });
    return;
  }
  const body = bodyFor(entry, encoding);
  res.writeHead(200, headers);
  res.end(body);
  if (onResponse) onResponse({ file, status: 200, encoding, bytes: body.length });
}

module.exports = { start };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || '.');
  const port = Number(process.argv[3] || 0);
  start(root, port, (s, p) => console.log(`the web build is at http://127.0.0.1:${p}/ (serving ${root}; Ctrl-C stops)`));
}
