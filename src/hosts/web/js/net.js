// HTTP GET through fetch with a time-out and a byte cap, XML through
// DOMParser, and image decoding through createImageBitmap. Outcomes go back
// into the module through room_http_done / room_image_done.
var roomNet = (function () {
  var encoder = new TextEncoder();
  var PARSER_ERROR_NS = ['http://www.w3.org/1999/xhtml', 'http://www.mozilla.org/newlayout/xml/parsererror.xml'];
  // In step with hosts/common/xml_guard.h and the image caps of hosts/web/image_header.h;
  // the module checks both again.
  var MAX_DEPTH = 128, MAX_SIDE = 1024;

  function withBytes(bytes, fn) {
    var p = bytes.length ? _malloc(bytes.length) : 0;
    if (p) HEAPU8.set(bytes, p);
    try { fn(p, bytes.length); } finally { if (p) _free(p); }
  }

  // Requests and decodes whose outcome has not gone back yet (for replays
  // that wait for them, as the runner's virtual network answers at once).
  var inFlight = 0;

  function done(id, ok, status, body, error) {
    inFlight--;
    var err = encoder.encode(error || '');
    withBytes(body || new Uint8Array(0), function (bp, bl) {
      withBytes(err, function (ep, el) { _room_http_done(id, ok ? 1 : 0, status, bp, bl, ep, el); });
    });
  }

  async function readCapped(response, maxBytes, abort) {
    var declared = Number(response.headers.get('content-length'));
    if (declared > maxBytes) { abort(); return null; }
    if (!response.body) {
      var whole = new Uint8Array(await response.arrayBuffer());
      return whole.length > maxBytes ? null : whole;
    }
    var reader = response.body.getReader(), chunks = [], total = 0;
    for (;;) {
      var r = await reader.read();
      if (r.done) break;
      total += r.value.length;
      if (total > maxBytes) { abort(); return null; }
      chunks.push(r.value);
    }
    var out = new Uint8Array(total), at = 0;
    chunks.forEach(function (c) { out.set(c, at); at += c.length; });
    return out;
  }

  async function get(id, url, timeoutMs, maxBytes) {
    inFlight++;
    if (!roomIsWebUrl(url)) {
      await null;  // outcomes never arrive inside the module's call
      done(id, false, 0, null, 'refused');
      return;
    }
    var ctrl = new AbortController(), timedOut = false;
    var timer = setTimeout(function () { timedOut = true; ctrl.abort(); }, timeoutMs);
    var opts = { signal: ctrl.signal, credentials: 'omit', cache: 'no-store', redirect: 'follow' };
    try {
      var response;
      try {
        response = await fetch(url, opts);
      } catch (e) {
        if (timedOut) throw e;
        // A server that answers without CORS headers still answered: the
        // response arrived, only its body cannot be read from this page.
        opts.mode = 'no-cors';
        response = await fetch(url, opts);
        clearTimeout(timer);
        done(id, true, 0, null, '');
        return;
      }
      if (maxBytes < 0) {
        // The answer has come; its body is not wanted: dropped unread, whatever its size.
        clearTimeout(timer);
        ctrl.abort();
        done(id, true, response.status, null, '');
        return;
      }
      var body = await readCapped(response, maxBytes, function () { ctrl.abort(); });
      clearTimeout(timer);
      if (body === null) done(id, false, 0, null, 'too large');
      else done(id, true, response.status, body, '');
    } catch (e) {
      clearTimeout(timer);
      done(id, false, 0, null, timedOut ? 'timeout' : 'network');
    }
  }

  // element := name, attribute count, (key, value)*, text, child count, element*
  function serialise(el, parts, depth) {
    if (depth > MAX_DEPTH) return false;
    var str = function (s) {
      var b = encoder.encode(s);
      parts.push(u32(b.length), b);
    };
    str(el.tagName);
    parts.push(u32(el.attributes.length));
    for (var a = 0; a < el.attributes.length; a++) {
      str(el.attributes[a].name);
      str(el.attributes[a].value);
    }
    // Text made only of white space (the indentation between elements) is
    // dropped, as the native hosts' parser drops it; CDATA is always kept.
    var textParts = [], kids = [];
    for (var n = el.firstChild; n; n = n.nextSibling) {
      if (n.nodeType === 3 && !/^[ \t\r\n]*$/.test(n.nodeValue)) textParts.push(n.nodeValue);
      else if (n.nodeType === 4) textParts.push(n.nodeValue);
      else if (n.nodeType === 1) kids.push(n);
    }
    str(textParts.join(''));
    parts.push(u32(kids.length));
    for (var k = 0; k < kids.length; k++)
      if (!serialise(kids[k], parts, depth + 1)) return false;
    return true;
  }
  function u32(v) { return new Uint8Array([v & 255, (v >>> 8) & 255, (v >>> 16) & 255, (v >>> 24) & 255]); }

  // The module has refused any text with a DOCTYPE already; a document that
  // still has one is refused here too, so no declared entity is ever used.
  function parseXml(text, sizeOut) {
    var doc;
    try {
      doc = new DOMParser().parseFromString(text, 'application/xml');
    } catch (e) {
      return 0;
    }
    for (var k = 0; k < PARSER_ERROR_NS.length; k++)
      if (doc.getElementsByTagNameNS(PARSER_ERROR_NS[k], 'parsererror').length) return 0;
    if (!doc.documentElement || doc.doctype) return 0;
    var parts = [];
    if (!serialise(doc.documentElement, parts, 1)) return 0;
    var total = 0;
    parts.forEach(function (b) { total += b.length; });
    var p = _malloc(Math.max(total, 1));
    var at = p;
    parts.forEach(function (b) { HEAPU8.set(b, at); at += b.length; });
    HEAPU32[sizeOut >> 2] = total;
    return p;
  }

  function imageDone(id, rgba, w, h) {
    inFlight--;
    if (!rgba) { _room_image_done(id, 0, 0, 0); return; }
    withBytes(rgba, function (p) { _room_image_done(id, p, w, h); });
  }

  // The header caps were checked by the module; the decoded size is checked again here.
  function decodeImage(id, bytes) {
    inFlight++;
    createImageBitmap(new Blob([bytes]), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
      .then(function (bmp) {
        var w = bmp.width, h = bmp.height;
        if (w < 1 || h < 1 || w > MAX_SIDE || h > MAX_SIDE) { bmp.close(); imageDone(id, null); return; }
        var c = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
        c.width = w;
        c.height = h;
        var g = c.getContext('2d');
        g.drawImage(bmp, 0, 0);
        bmp.close();
        imageDone(id, new Uint8Array(g.getImageData(0, 0, w, h).data.buffer), w, h);
      }, function () { imageDone(id, null); });
  }

  return { get: get, parseXml: parseXml, decodeImage: decodeImage,
           pending: function () { return inFlight; } };
})();
