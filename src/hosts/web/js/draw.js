// Plays one frame's command stream (draw_ops.h) onto the page's Canvas2D.
// Images are uploaded once per id; a glowing layer is rendered once per
// content key into an offscreen canvas and reused as an image after that.
var roomDraw = (function () {
  var OP_END = 0, OP_SAVE = 1, OP_RESTORE = 2, OP_TRANSFORM = 3, OP_ALPHA = 4, OP_REGION = 5;
  var OP_BEGIN_PATH = 10, OP_MOVE = 11, OP_LINE = 12, OP_QUAD = 13, OP_CUBIC = 14, OP_CLOSE = 15;
  var OP_FILL = 20, OP_FILL_GRADIENT = 21, OP_STROKE = 22, OP_STROKE_GRADIENT = 23, OP_CLIP = 24;
  var OP_TEXT = 30, OP_IMAGE = 40, OP_BEGIN_LAYER = 50, OP_END_LAYER = 51;
  var OP_CACHE_DRAW = 60, OP_CACHE_BEGIN = 61, OP_CACHE_END = 62, OP_CACHE_DROP = 63;
  var LAYER_HEADER = 18, CACHE_HEADER = 9;
  var RULES = ['nonzero', 'evenodd'], JOINS = ['miter', 'round', 'bevel'], CAPS = ['butt', 'round', 'square'];
  var ALIGNS = ['left', 'center', 'right'];
  var IMAGE_KEEP_FRAMES = 600, GLOW_KEEP_FRAMES = 120, GLOW_MAX = 48, LAYER_MAX_SIDE = 2048;

  var canvas = null, ctx = null, measureCtx = null;
  var u32, f32, u8;
  var frameNo = 0;
  var colors = new Map(), images = new Map(), glows = new Map();
  var rasters = new Map();  // kept until the module drops them
  var decoder = new TextDecoder();
  // The first frame is drawn under the painted title (index.html), which shows
  // until the canvas holds all of it: with sliceFirst its commands are copied
  // and played in FIRST_SLICES slices of about as many words, each in a task
  // of its own (the next posted on firstChannel), so that no task holds both
  // all of them and the browser's raster of them; onFirstDrawn runs once the
  // last slice is played. The canvas is hidden meanwhile, and no display frame
  // is waited for between slices. Frames handed over meanwhile are copied and
  // played after it, in order, in a task of their own.
  var FIRST_SLICES = 8;
  var sliceFirst = false, onFirstDrawn = null;
  var first = null;  // a copy of it (copyOf) while it is being played, with { at, slice, ms }
  var queued = [];   // copies of the frames handed over meanwhile, played after it in order
  var pausedAt = 0;
  var stats = { frames: 0, glowRenders: 0, imageUploads: 0, rasterRenders: 0, rasterDraws: 0, firstFrameMs: 0,
                drawMs: 0, words: 0, pixels: 0, partialFrames: 0, firstSlicesMs: [] };

  function makeCanvas(w, h) {
    if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  function css(argb) {
    argb >>>= 0;
    var s = colors.get(argb);
    if (s === undefined) {
      s = 'rgba(' + ((argb >>> 16) & 255) + ',' + ((argb >>> 8) & 255) + ',' + (argb & 255) + ',' +
          (((argb >>> 24) & 255) / 255).toFixed(3) + ')';
      if (colors.size > 4096) colors.clear();
      colors.set(argb, s);
    }
    return s;
  }

  function text(i) {
    var len = u32[i];
    var start = (i + 1) * 4;
    return decoder.decode(u8.subarray(start, start + len));
  }
  function textWords(i) { return 1 + ((u32[i] + 3) >>> 2); }

  // Returns [gradient, matrix, next index]. The gradient is set up in the
  // shape's own space where it can be (matrix null): a fill or stroke under
  // a transform of its own comes out differently where a clip cuts it, and
  // a stroke's width would follow that transform.
  function gradient(c, i) {
    var kind = u32[i], x1 = f32[i + 1], y1 = f32[i + 2], x2 = f32[i + 3], y2 = f32[i + 4], r = f32[i + 5];
    var m = [f32[i + 6], f32[i + 7], f32[i + 8], f32[i + 9], f32[i + 10], f32[i + 11]];
    var n = u32[i + 12];
    var g = null;
    var det = m[0] * m[3] - m[1] * m[2];
    if (kind !== 1 && Math.abs(det) > 1e-12) {
      // t = ((M^-1 q - p1) . v) / |v|^2 is affine in q: t = A . q + B; a gradient from
      // the point where t = 0 along A, one 1/|A| further, gives the same colours.
      var na = m[3] / det, nb = -m[1] / det, nc = -m[2] / det, nd = m[0] / det;
      var ntx = -(na * m[4] + nc * m[5]), nty = -(nb * m[4] + nd * m[5]);
      var vx = x2 - x1, vy = y2 - y1, vv = vx * vx + vy * vy;
      if (vv > 0) {
        var ax = (na * vx + nb * vy) / vv, ay = (nc * vx + nd * vy) / vv;
        var b = ((ntx - x1) * vx + (nty - y1) * vy) / vv, aa = ax * ax + ay * ay;
        if (aa > 0) {
          var px = -b * ax / aa, py = -b * ay / aa;
          g = c.createLinearGradient(px, py, px + ax / aa, py + ay / aa);
          m = null;
        }
      }
    } else if (kind === 1 && Math.abs(m[0] - m[3]) < 1e-9 && Math.abs(m[1] + m[2]) < 1e-9 && det > 0) {
      // A turn and an even scale: circles stay circles.
      var s = Math.sqrt(det);
      g = c.createRadialGradient(m[0] * x2 + m[2] * y2 + m[4], m[1] * x2 + m[3] * y2 + m[5], 0,
                                 m[0] * x1 + m[2] * y1 + m[4], m[1] * x1 + m[3] * y1 + m[5], Math.max(r * s, 1e-6));
      m = null;
    }
    if (!g) g = kind === 1 ? c.createRadialGradient(x2, y2, 0, x1, y1, Math.max(r, 1e-6))
                           : c.createLinearGradient(x1, y1, x2, y2);
    var j = i + 13;
    for (var k = 0; k < n; k++, j += 2) g.addColorStop(Math.min(1, Math.max(0, f32[j])), css(u32[j + 1]));
    return [g, m, j];
  }

  function invertible(m) { return Math.abs(m[0] * m[3] - m[1] * m[2]) > 1e-12; }

  function imageSource(i) {
    var key = u32[i + 1] * 4294967296 + u32[i];
    var e = images.get(key);
    if (!e) {
      var w = u32[i + 2], h = u32[i + 3], p = u32[i + 4];
      var c = makeCanvas(w, h);
      var data = new ImageData(w, h);
      // The pixels stay in the module's memory, also for a frame's copied commands.
      var src = HEAPU8.subarray(p, p + w * h * 4), dst = data.data;
      // Pixels are 0xAARRGGBB words, so in memory B G R A.
      for (var k = 0; k < dst.length; k += 4) {
        dst[k] = src[k + 2];
        dst[k + 1] = src[k + 1];
        dst[k + 2] = src[k];
        dst[k + 3] = src[k + 3];
      }
      c.getContext('2d').putImageData(data, 0, 0);
      e = { source: c.transferToImageBitmap ? c.transferToImageBitmap() : c, used: 0 };
      images.set(key, e);
      stats.imageUploads++;
    }
    e.used = frameNo;
    return e.source;
  }

  function renderGlow(h, content) {
    var blur = Math.max(f32[h + 4], f32[h + 5]) * f32[h + 12];
    var pad = Math.ceil(2 * blur + 2);
    var x = Math.floor(f32[h + 13] - pad), y = Math.floor(f32[h + 14] - pad);
    var w = Math.min(LAYER_MAX_SIDE, Math.ceil(f32[h + 13] + f32[h + 15] + pad) - x);
    var hh = Math.min(LAYER_MAX_SIDE, Math.ceil(f32[h + 14] + f32[h + 16] + pad) - y);
    var layer = makeCanvas(w, hh), lc = layer.getContext('2d');
    run(lc, content, x, y);
    var out = makeCanvas(w, hh), oc = out.getContext('2d');
    var glowColor = (u32[h + 2] & 0xffffff) | (Math.round(Math.min(1, Math.max(0, f32[h + 3])) * 255) << 24);
    oc.shadowColor = css(glowColor);
    oc.shadowBlur = blur;
    oc.shadowOffsetX = w;  // only the shadow lands on the canvas
    var strength = Math.min(8, Math.max(0, f32[h + 6]));
    for (var pass = 0; pass < strength; pass++) {
      oc.globalAlpha = Math.min(1, strength - pass);
      oc.drawImage(layer, -w, 0);
    }
    oc.globalAlpha = 1;
    oc.shadowColor = 'rgba(0,0,0,0)';
    oc.shadowOffsetX = 0;
    oc.drawImage(layer, 0, 0);
    stats.glowRenders++;
    return { canvas: out, dx: x - f32[h + 10], dy: y - f32[h + 11], used: 0 };
  }

  // A layer: plain ones are drawn into a scratch canvas each time, glowing ones come from the cache.
  function layer(c, h, ox, oy) {
    var content = h + LAYER_HEADER;
    var next = frameBase + u32[h + 17];
    if (!(f32[h + 15] > 0 && f32[h + 16] > 0)) return next;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha *= f32[h];
    if (u32[h + 1]) {
      var key = u32[h + 9] + ':' + u32[h + 8];
      var e = glows.get(key);
      if (!e) {
        e = renderGlow(h, content);
        glows.set(key, e);
      }
      e.used = frameNo;
      c.drawImage(e.canvas, Math.round(f32[h + 10] + e.dx - ox), Math.round(f32[h + 11] + e.dy - oy));
    } else {
      var x = Math.floor(f32[h + 13]), y = Math.floor(f32[h + 14]);
      var w = Math.min(LAYER_MAX_SIDE, Math.ceil(f32[h + 13] + f32[h + 15]) - x + 1);
      var hh = Math.min(LAYER_MAX_SIDE, Math.ceil(f32[h + 14] + f32[h + 16]) - y + 1);
      var scratch = makeCanvas(w, hh);
      run(scratch.getContext('2d'), content, x, y);
      c.drawImage(scratch, x - ox, y - oy);
    }
    c.restore();
    return next;
  }

  var frameBase = 0;

  function key64(i) { return u32[i + 1] + ':' + u32[i]; }

  function drawRaster(c, e, x, y) {
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.drawImage(e.canvas, Math.round(x), Math.round(y));
    c.restore();
  }

  // A static subtree: rendered once into its own canvas, then drawn as an image.
  function cacheBegin(c, i, ox, oy) {
    var bx = f32[i + 4], by = f32[i + 5];
    var x = Math.floor(bx), y = Math.floor(by);
    var w = Math.max(1, Math.ceil(bx + f32[i + 6]) - x), h = Math.max(1, Math.ceil(by + f32[i + 7]) - y);
    var raster = makeCanvas(w, h);
    run(raster.getContext('2d'), i + CACHE_HEADER, x, y);
    var e = { canvas: raster, x: x, y: y };
    rasters.set(key64(i), e);
    stats.rasterRenders++;
    drawRaster(c, e, x - ox, y - oy);
    return frameBase + u32[i + 8];
  }

  // Runs commands from word i until End or the end of the current layer; (ox, oy) is where
  // this canvas's origin lies in device pixels. Returns the index after the last command;
  // with `until` (a word index), -1 once a command ends at or past it, the next one at pausedAt.
  function run(c, i, ox, oy, until) {
    for (;;) {
      if (i >= until) {
        pausedAt = i;
        return -1;
      }
      var op = u32[i++];
      switch (op) {
        case OP_END:
        case OP_END_LAYER:
        case OP_CACHE_END:
          return i;
        case OP_SAVE: c.save(); break;
        case OP_RESTORE: c.restore(); break;
        case OP_TRANSFORM:
          c.setTransform(f32[i], f32[i + 1], f32[i + 2], f32[i + 3], f32[i + 4] - ox, f32[i + 5] - oy);
          i += 6;
          break;
        case OP_ALPHA: c.globalAlpha *= f32[i++]; break;
        case OP_REGION: {
          // Only these rectangles are drawn again: cleared, then everything after is clipped to them.
          var n = u32[i++];
          c.beginPath();
          for (var k = 0; k < n; k++, i += 4) {
            c.rect(f32[i], f32[i + 1], f32[i + 2], f32[i + 3]);
            stats.pixels += f32[i + 2] * f32[i + 3];
          }
          c.fillStyle = '#000';
          c.fill();
          c.clip();
          c.beginPath();
          stats.partialFrames++;
          break;
        }
        case OP_BEGIN_PATH: c.beginPath(); break;
        case OP_MOVE: c.moveTo(f32[i], f32[i + 1]); i += 2; break;
        case OP_LINE: c.lineTo(f32[i], f32[i + 1]); i += 2; break;
        case OP_QUAD: c.quadraticCurveTo(f32[i], f32[i + 1], f32[i + 2], f32[i + 3]); i += 4; break;
        case OP_CUBIC:
          c.bezierCurveTo(f32[i], f32[i + 1], f32[i + 2], f32[i + 3], f32[i + 4], f32[i + 5]);
          i += 6;
          break;
        case OP_CLOSE: c.closePath(); break;
        case OP_FILL:
          c.fillStyle = css(u32[i + 1]);
          c.fill(RULES[u32[i]]);
          i += 2;
          break;
        case OP_FILL_GRADIENT: {
          var rule = RULES[u32[i]];
          var g = gradient(c, i + 1);
          i = g[2];
          if (!g[1]) {
            c.fillStyle = g[0];
            c.fill(rule);
          } else if (invertible(g[1])) {
            // The path is already fixed in device space; the gradient follows its own matrix.
            c.save();
            c.transform(g[1][0], g[1][1], g[1][2], g[1][3], g[1][4], g[1][5]);
            c.fillStyle = g[0];
            c.fill(rule);
            c.restore();
          }
          break;
        }
        case OP_STROKE:
          c.strokeStyle = css(u32[i]);
          c.lineWidth = f32[i + 1] > 0 ? f32[i + 1] : 1;
          c.lineJoin = JOINS[u32[i + 2]];
          c.lineCap = CAPS[u32[i + 3]];
          c.miterLimit = f32[i + 4];
          c.stroke();
          i += 5;
          break;
        case OP_STROKE_GRADIENT: {
          var width = f32[i] > 0 ? f32[i] : 1, join = JOINS[u32[i + 1]], cap = CAPS[u32[i + 2]], miter = f32[i + 3];
          var sg = gradient(c, i + 4);
          i = sg[2];
          var m = sg[1];
          if (!m) {
            c.lineWidth = width;
            c.lineJoin = join;
            c.lineCap = cap;
            c.miterLimit = miter;
            c.strokeStyle = sg[0];
            c.stroke();
          } else if (invertible(m)) {
            c.save();
            c.transform(m[0], m[1], m[2], m[3], m[4], m[5]);
            // The width is measured in the gradient's space now: scale it back.
            c.lineWidth = width / Math.sqrt(Math.abs(m[0] * m[3] - m[1] * m[2]));
            c.lineJoin = join;
            c.lineCap = cap;
            c.miterLimit = miter;
            c.strokeStyle = sg[0];
            c.stroke();
            c.restore();
          }
          break;
        }
        case OP_CLIP: c.clip(RULES[u32[i++]]); break;
        case OP_TEXT: {
          c.fillStyle = css(u32[i]);
          c.textAlign = ALIGNS[u32[i + 1]];
          c.textBaseline = 'alphabetic';
          var x = f32[i + 2], y = f32[i + 3];
          var fi = i + 4;
          c.font = text(fi);
          var ti = fi + textWords(fi);
          c.fillText(text(ti), x, y);
          i = ti + textWords(ti);
          break;
        }
        case OP_IMAGE:
          c.drawImage(imageSource(i), 0, 0);
          i += 5;
          break;
        case OP_BEGIN_LAYER:
          i = layer(c, i, ox, oy);
          break;
        case OP_CACHE_DRAW: {
          var e = rasters.get(key64(i));
          if (e) drawRaster(c, e, e.x + f32[i + 2] - ox, e.y + f32[i + 3] - oy);
          stats.rasterDraws++;
          i += 4;
          break;
        }
        case OP_CACHE_BEGIN:
          i = cacheBegin(c, i, ox, oy);
          break;
        case OP_CACHE_DROP:
          rasters.delete(key64(i));
          i += 2;
          break;
        default:
          throw new Error('draw: unknown command ' + op + ' at word ' + (i - 1 - frameBase));
      }
    }
  }

  function beginFrame() {
    frameNo++;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    // A frame that starts with a region redraws only there; any other redraws all.
    if (u32[frameBase] !== OP_REGION) {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      stats.pixels += canvas.width * canvas.height;
    }
    ctx.save();
  }
  function endFrame(count, ms) {
    ctx.restore();
    evict();
    stats.frames++;
    stats.words += count;
    stats.drawMs += ms;
    if (stats.frames === 1) stats.firstFrameMs = performance.now();
  }

  // Drawing a pixel of the canvas elsewhere makes the browser raster what was
  // drawn on it so far now, in this task, and not all of it in the one that
  // first shows the canvas. Not a read of its own pixels: reads soon make the
  // browser take a canvas off the GPU for good. The pixel is read from the
  // small canvas, so that it lets go of the big one's picture at once, and
  // the next drawing need not copy it.
  var flushCtx = null;
  function flush() {
    if (!flushCtx) flushCtx = makeCanvas(1, 1).getContext('2d', { willReadFrequently: true });
    flushCtx.drawImage(canvas, 0, 0, 1, 1, 0, 0, 1, 1);
    flushCtx.getImageData(0, 0, 1, 1);
  }

  // A frame's commands copied out of the module's memory, to be played later.
  function copyOf(words, count) {
    var bytes = HEAPU8.slice(words, words + count * 4);
    return { u32: new Uint32Array(bytes.buffer), f32: new Float32Array(bytes.buffer), u8: bytes, count: count };
  }
  function useCopy(f) {
    u32 = f.u32;
    f32 = f.f32;
    u8 = f.u8;
    frameBase = 0;
  }
  // Plays the first frame's next slice; returns whether all of it is played.
  function playFirstSlice() {
    var t0 = performance.now();
    useCopy(first);
    var end = run(ctx, first.at, 0, 0, first.at + first.slice);
    first.ms += performance.now() - t0;
    if (end < 0) {
      first.at = pausedAt;
      flush();
      stats.firstSlicesMs.push(performance.now() - t0);
      return false;
    }
    stats.firstSlicesMs.push(performance.now() - t0);
    var f = first;
    first = null;
    canvas.style.visibility = '';
    endFrame(f.count, f.ms);
    return true;
  }
  // The rest, a slice a task; the page hears once all is drawn.
  var firstChannel = new MessageChannel();
  firstChannel.port1.onmessage = function () {
    if (first) {
      if (!playFirstSlice()) {
        playFirstLater();
        return;
      }
      if (onFirstDrawn) onFirstDrawn();
      // The frames that came meanwhile, in a task of their own.
      if (queued.length) playFirstLater();
    } else if (queued.length) {
      var all = queued;
      queued = [];
      all.forEach(function (f) {
        var t0 = performance.now();
        useCopy(f);
        beginFrame();
        run(ctx, 0, 0, 0);
        endFrame(f.count, performance.now() - t0);
      });
    } else if (pixelsMade) {
      // Nothing drawn yet (a replay may have drawn already): a pixel of the black it starts with.
      if (!stats.frames) {
        ctx.fillStyle = '#000';
        ctx.fillRect(0, 0, 1, 1);
        flush();
      }
      var then = pixelsMade;
      pixelsMade = null;
      then();
    }
  };
  var pixelsMade = null;
  function playFirstLater() { firstChannel.port2.postMessage(0); }

  function evict() {
    images.forEach(function (e, key) {
      if (frameNo - e.used > IMAGE_KEEP_FRAMES) {
        if (e.source.close) e.source.close();
        images.delete(key);
      }
    });
    var old = [];
    glows.forEach(function (e, key) {
      if (frameNo - e.used > GLOW_KEEP_FRAMES) glows.delete(key);
      else old.push([e.used, key]);
    });
    if (old.length > GLOW_MAX) {
      old.sort(function (a, b) { return a[0] - b[0]; });
      for (var k = 0; k < old.length - GLOW_MAX; k++) glows.delete(old[k][1]);
    }
  }

  return {
    stats: stats,
    attach: function (c) {
      canvas = c;
      ctx = c.getContext('2d', { alpha: false });
    },
    // The canvas's pixels are made on its first drawing (a good many at ratio 3):
    // this makes them now, in a task of its own, once the canvas has its size,
    // and runs `then`.
    makePixels: function (then) {
      pixelsMade = then;
      firstChannel.port2.postMessage(0);
    },
    // Whether the first frame is played in slices (see sliceFirst), and what runs once it is all drawn.
    sliceFirstFrame: function (onDrawn) {
      sliceFirst = true;
      onFirstDrawn = onDrawn;
    },
    frame: function (words, count) {
      // A frame after the first comes after all of it.
      if (first || queued.length) {
        queued.push(copyOf(words, count));
        return;
      }
      var t0 = performance.now();
      if (sliceFirst && stats.frames === 0) {
        first = copyOf(words, count);
        first.slice = Math.ceil(count / FIRST_SLICES);
        useCopy(first);
        // Hidden, the canvas is not handed to the compositor (a copy of all its pixels) at every slice.
        canvas.style.visibility = 'hidden';
        beginFrame();
        first.at = 0;
        first.ms = performance.now() - t0;
        // Even the first slice comes in a task of its own, after the tick that recorded the frame.
        playFirstLater();
        return;
      }
      u32 = HEAPU32;
      f32 = HEAPF32;
      u8 = HEAPU8;
      frameBase = words >>> 2;
      beginFrame();
      run(ctx, frameBase, 0, 0);
      endFrame(count, performance.now() - t0);
    },
    measure: function (font, s) {
      if (!measureCtx) measureCtx = makeCanvas(8, 8).getContext('2d');
      measureCtx.font = font;
      return measureCtx.measureText(s).width;
    },
  };
})();
