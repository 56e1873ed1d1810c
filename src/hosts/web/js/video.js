// The walkthrough's video players: YouTube's IFrame Player API, with the
// player pages from the privacy-enhanced domain. Players sit over the stage
// at the position and size the game gives in stage pixels (the stage is laid
// out in CSS pixels from the page's top left). When the API cannot load (no
// network, blocked) every waiting player reports an error, so the game can
// offer its close button at once.
var roomVideo = (function () {
  var API = 'https://www.youtube.com/iframe_api';
  var HOST = 'https://www.youtube-nocookie.com';
  var READY = 0, STATE_CHANGE = 1, ERROR = 2;
  var CUE = 0, SIZE = 1, POSITION = 2, STOP = 3, RELEASE = 4;
  var players = new Map();  // id -> { box, player, videoId, reported }
  var apiState = 'none', waiting = [];
  var API_FAILED = -1;

  function withApi(fn, failed) {
    if (apiState === 'ready') { fn(); return; }
    waiting.push({ ready: fn, failed: failed });
    if (apiState !== 'none') return;
    apiState = 'loading';
    var previous = window.onYouTubeIframeAPIReady;
    window.onYouTubeIframeAPIReady = function () {
      apiState = 'ready';
      if (previous) previous();
      waiting.splice(0).forEach(function (w) { w.ready(); });
    };
    var s = document.createElement('script');
    s.src = API;
    s.async = true;
    s.onerror = function () {
      apiState = 'none';  // the next player tries again
      s.remove();
      waiting.splice(0).forEach(function (w) { w.failed(); });
    };
    document.head.appendChild(s);
  }

  function create(id, videoId) {
    var box = document.createElement('div');
    box.className = 'video';
    box.style.width = box.style.height = '0px';
    var slot = document.createElement('div');
    box.appendChild(slot);
    document.body.appendChild(box);
    var entry = { box: box, player: null, videoId: videoId, reported: false };
    // The first event (ready or error) ends the player's load.
    var report = function (what, data) {
      entry.reported = true;
      _room_video_event(id, what, data);
    };
    players.set(id, entry);
    withApi(function () {
      if (players.get(id) !== entry) return;
      entry.player = new YT.Player(slot, {
        host: HOST,
        videoId: videoId,
        width: '100%',
        height: '100%',
        playerVars: { playsinline: 1, rel: 0 },
        events: {
          onReady: function () { report(READY, 0); },
          onStateChange: function (e) { report(STATE_CHANGE, e.data | 0); },
          onError: function (e) { report(ERROR, e.data | 0); },
        },
      });
    }, function () {
      if (players.get(id) === entry) report(ERROR, API_FAILED);
    });
  }

  function call(id, what, arg, x, y) {
    var e = players.get(id);
    if (!e) return;
    var p = e.player;
    switch (what) {
      case CUE:
        e.videoId = arg || e.videoId;
        if (p && p.cueVideoById) p.cueVideoById({ videoId: e.videoId, startSeconds: 1 });
        break;
      case SIZE:
        e.box.style.width = Math.max(0, x) + 'px';
        e.box.style.height = Math.max(0, y) + 'px';
        break;
      case POSITION:
        e.box.style.left = x + 'px';
        e.box.style.top = y + 'px';
        break;
      case STOP:
        if (p && p.stopVideo) p.stopVideo();
        break;
      case RELEASE:
        if (p && p.destroy) p.destroy();
        e.box.remove();
        players.delete(id);
        break;
    }
  }

  return {
    create: create,
    call: call,
    // Players still loading: neither ready nor failed.
    pending: function () {
      var n = 0;
      players.forEach(function (e) { if (!e.reported) n++; });
      return n;
    },
    // Players still loading: neither ready nor failed.
    pending: function () {
      var n = 0;
      players.forEach(function (e) { if (!e.reported) n++; });
      return n;
    },
    removeAll: function () { Array.from(players.keys()).forEach(function (id) { call(id, RELEASE); }); },
  };
})();
