// Plays a script of stage points (the headless runner's --points output) in
// the page, frame for frame on the page's manual clock, and hands back the
// game's trace and its own events: the runner's input, played by the phone
// build itself. Loaded only for ?script=PATH (which implies ?manual and
// ?events), or called as roomHost.playScript(text, hooks) by a test harness.
//
// Touches are pointer events of type "touch" on the canvas, so they take the
// page's own input path. After every frame the player waits for the answers
// to what that frame asked (network, video player), as the runner's virtual
// network answers at once.
var roomScript = (function () {
  var FRAME_US = 1e6 / 30;
  var DRAG_STEPS = 8;
  var POINTER = 1;

  function wait(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }

  async function settledFrame() {
    roomHost.stepFrame();
    for (var waited = 0; roomHost.pending() > 0; waited += 5) {
      if (waited > 10000) throw new Error('a request of the game got no answer in 10 s');
      await wait(5);
    }
    roomHost.settled();
  }

  function Player(hooks) {
    this.hooks = hooks || {};
    this.nowUs = 0;
    this.frames = 0;
    this.skipped = [];
    this.canvas = document.getElementById('stage');
  }

  Player.prototype.stepFrames = async function (n) {
    for (var i = 0; i < n; i++) await settledFrame();
  };
  // Virtual time to whole display frames, as the runner and the native window count them.
  Player.prototype.waitMs = async function (ms) {
    this.nowUs += ms * 1000;
    var target = Math.floor(this.nowUs / FRAME_US + 1e-9);
    await this.stepFrames(target - this.frames);
    this.frames = Math.max(this.frames, target);
  };
  Player.prototype.waitFrames = async function (n) {
    await this.stepFrames(n);
    this.frames += n;
    this.nowUs = this.frames * FRAME_US;
  };

  // "@X,Y" in the design's 800 x 480 to client pixels, stretched on each axis as the game is.
  Player.prototype.client = function (word) {
    var m = /^@(-?[\d.]+),(-?[\d.]+)$/.exec(word || '');
    if (!m) throw new Error('not a stage point: ' + word);
    var r = this.canvas.getBoundingClientRect();
    return { x: r.left + Number(m[1]) * r.width / 800, y: r.top + Number(m[2]) * r.height / 480 };
  };
  Player.prototype.touch = function (type, p) {
    this.canvas.dispatchEvent(new PointerEvent(type, {
      pointerId: POINTER, pointerType: 'touch', isPrimary: true, clientX: p.x, clientY: p.y,
      bubbles: true, cancelable: true, buttons: type === 'pointerup' ? 0 : 1,
    }));
    this.last = p;
  };

  // Keys take the page's own path too (BACK is the page's Escape).
  Player.prototype.key = function (key) {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: key, bubbles: true, cancelable: true }));
  };

  Player.prototype.line = async function (text) {
    var w = text.trim().split(/\s+/);
    switch (w[0]) {
      case 'wait':
        if (/ms$/.test(w[1])) await this.waitMs(parseFloat(w[1]));
        else if (/s$/.test(w[1])) await this.waitMs(parseFloat(w[1]) * 1000);
        else await this.waitFrames(parseInt(w[1], 10));
        return;
      case 'tap':
        this.touch('pointerdown', this.client(w[1]));
        this.touch('pointerup', this.client(w[1]));
        return;
      case 'drag': {
        // As the runner strokes: down, a frame, then a move and a frame each step, then up.
        var a = this.client(w[1]), b = this.client(w[3]);
        this.touch('pointerdown', a);
        await this.waitFrames(1);
        for (var i = 1; i <= DRAG_STEPS; i++) {
          this.touch('pointermove', { x: a.x + (b.x - a.x) * i / DRAG_STEPS, y: a.y + (b.y - a.y) * i / DRAG_STEPS });
          await this.waitFrames(1);
        }
        this.touch('pointerup', b);
        return;
      }
      case 'press': this.touch('pointerdown', this.client(w[1])); return;
      case 'move': this.touch('pointermove', this.client(w[1])); return;
      case 'release':
        this.touch('pointermove', this.client(w[1]));
        this.touch('pointerup', this.client(w[1]));
        return;
      case 'type':
        for (var ch of text.trim().slice(5)) this.key(ch);
        return;
      case 'key': {
        var keys = { back: 'Escape', tab: 'Tab', backspace: 'Backspace', enter: 'Enter' };
        if (keys[w[1]]) this.key(keys[w[1]]);
        else this.skipped.push(text);
        return;
      }
      case 'snapshot':
        if (this.hooks.snapshot) await this.hooks.snapshot(w[1]);
        return;
      default:
        this.skipped.push(text);  // print and set are the runner's own; the page has no paths to read
    }
  };

  async function play(text, hooks) {
    var p = new Player(hooks);
    var lines = text.split('\n');
    for (var n = 0; n < lines.length; n++) {
      var line = lines[n].replace(/#.*/, '').trim();
      if (!line) continue;
      try {
        await p.line(line);
      } catch (e) {
        throw new Error('line ' + (n + 1) + ' (' + line + '): ' + e.message);
      }
    }
    return { trace: roomHost.trace.slice(), events: roomHost.events.slice(), skipped: p.skipped };
  }

  // ?script=PATH: a path of this site only; a script from elsewhere is not fetched.
  async function fromQuery(path) {
    var url = new URL(path, location.href);
    if (url.origin !== location.origin) throw new Error('a script must come from this site: ' + path);
    var response = await fetch(url.href, { cache: 'no-store' });
    if (!response.ok) throw new Error('the script ' + url.pathname + ' answered ' + response.status);
    return play(await response.text());
  }

  return { play: play, fromQuery: fromQuery };
})();
