// Answers the page's request for the video service's IFrame API in tests: a
// YT.Player that puts the local stand-in player page in an iframe and talks
// to it by postMessage. It records each command the page gives in
// window.ytCommands, as the stand-in page confirms it.
(function () {
  'use strict';
  var players = {}, next = 1;
  window.ytCommands = [];
  window.addEventListener('message', function (e) {
    var m;
    try { m = JSON.parse(e.data); } catch (err) { return; }
    var p = m && players[m.id];
    if (!p) return;
    if (m.event === 'onReady' && p.events.onReady) p.events.onReady({ target: p });
    if (m.event === 'onStateChange' && p.events.onStateChange) p.events.onStateChange({ target: p, data: m.info });
    if (m.event === 'commandDone') ytCommands.push([m.func].concat(m.args));
  });
  function Player(el, opts) {
    var id = String(next++);
    players[id] = this;
    this.events = opts.events || {};
    this.host = opts.host;
    var frame = document.createElement('iframe');
    frame.src = '/test/stand_in_player.html?id=' + id + '&v=' + encodeURIComponent(opts.videoId);
    frame.style.width = opts.width;
    frame.style.height = opts.height;
    frame.style.border = '0';
    el.replaceWith(frame);
    function command(func, args) {
      if (frame.contentWindow)
        frame.contentWindow.postMessage(JSON.stringify({ event: 'command', func: func, args: args || [] }), '*');
    }
    this.cueVideoById = function (o) { command('cueVideoById', [o.videoId, o.startSeconds]); };
    this.stopVideo = function () { command('stopVideo'); };
    this.destroy = function () { delete players[id]; frame.remove(); };
  }
  window.YT = { Player: Player };
  setTimeout(function () { window.onYouTubeIframeAPIReady(); }, 0);
})();
