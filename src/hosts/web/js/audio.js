// WebAudio playback of the game's PCM. Browsers allow sound only after a user
// gesture, so the context is made on the first touch or key; loops asked for
// before that (the music at start-up) start then, from their beginning, and
// one-shot cues asked for before that are dropped.
var roomAudio = (function () {
  var ctx = null, running = false;
  // name -> { pcm: Int16Array (interleaved), channels, rate, buffer }: the samples are
  // turned into an AudioBuffer when the sound first plays, not on the start-up's frames.
  var sounds = new Map();
  var playing = new Map();  // handle -> { source, gain } or { pending, name, volume }

  function bufferOf(s) {
    if (!s.buffer) {
      var frames = s.pcm.length / s.channels;
      s.buffer = ctx.createBuffer(s.channels, frames, s.rate);
      for (var c = 0; c < s.channels; c++) {
        var ch = s.buffer.getChannelData(c);
        for (var k = 0; k < frames; k++) ch[k] = s.pcm[k * s.channels + c] / 32768;
      }
      s.pcm = null;
    }
    return s.buffer;
  }

  function start(handle, name, volume, loop) {
    var src = ctx.createBufferSource();
    src.buffer = bufferOf(sounds.get(name));
    src.loop = loop;
    var gain = ctx.createGain();
    gain.gain.value = volume;
    src.connect(gain);
    gain.connect(ctx.destination);
    var entry = { source: src, gain: gain };
    src.onended = function () {
      if (playing.get(handle) === entry) playing.delete(handle);
    };
    src.start();
    playing.set(handle, entry);
  }

  function startPending() {
    playing.forEach(function (e, handle) {
      if (e.pending) start(handle, e.name, e.volume, true);
    });
  }

  return {
    register: function (name, ptr, count, channels, rate) {
      var frames = Math.floor(count / channels);
      if (frames <= 0) return;
      var pcm = HEAP16.slice(ptr >> 1, (ptr >> 1) + frames * channels);
      sounds.set(name, { pcm: pcm, channels: channels, rate: rate, buffer: null });
    },
    // Returns 1 when the sound plays (or will, for a loop before the first gesture).
    play: function (handle, name, volume, loop) {
      if (!sounds.has(name)) return 0;
      if (running) {
        start(handle, name, volume, loop);
        return 1;
      }
      if (!loop) return 0;
      playing.set(handle, { pending: true, name: name, volume: volume });
      return 1;
    },
    setVolume: function (handle, volume) {
      var e = playing.get(handle);
      if (!e) return;
      if (e.pending) e.volume = volume;
      else e.gain.gain.value = volume;
    },
    stop: function (handle) {
      var e = playing.get(handle);
      if (!e) return;
      playing.delete(handle);
      if (!e.pending) e.source.stop();
    },
    stopAll: function () {
      var all = Array.from(playing.values());
      playing.clear();
      all.forEach(function (e) { if (!e.pending) e.source.stop(); });
    },
    // Called from every touch, click and key until the context runs.
    unlock: function () {
      if (running) return;
      // Only a real activation lets the context start; a touch's pointerdown is not one.
      if (navigator.userActivation && !navigator.userActivation.isActive) return;
      var Ctor = window.AudioContext || window.webkitAudioContext;
      if (!Ctor) return;
      if (!ctx) ctx = new Ctor();
      var go = function () {
        if (running || ctx.state !== 'running') return;
        running = true;
        roomSystem.trace('audio unlocked');
        startPending();
      };
      if (ctx.state === 'running') go();
      else ctx.resume().then(go, function () {});
    },
    // The page went to the background or came back.
    setActive: function (on) {
      if (!ctx || !running) return;
      if (on) ctx.resume().catch(function () {});
      else ctx.suspend().catch(function () {});
    },
    debugState: function () {
      var n = 0, pending = 0;
      playing.forEach(function (e) { if (e.pending) pending++; else n++; });
      return { running: running, playing: n, pending: pending, sounds: sounds.size };
    },
  };
})();
