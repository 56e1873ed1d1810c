// The page's system services: the trace and debug log, the URL opener, the
// web view over the stage, keeping the screen awake and the end page.
var roomTextDecoder = new TextDecoder();
// A UTF-8 string from the module's memory.
function roomText(p, n) { return n ? roomTextDecoder.decode(HEAPU8.subarray(p, p + n)) : ''; }

// A second look at an address the module already passed (rt::isWebUrl is the
// rule): the browser's own parse must give http or https and a host, or the
// page opens nothing.
function roomIsWebUrl(url) {
  if (typeof url !== 'string' || url.length > 2048 || /[\x00-\x20\x7f\\]/.test(url) ||
      !/^https?:\/\/[^\/?#@]+([\/?#]|$)/i.test(url)) return false;
  try {
    var parsed = new URL(url);
    return (parsed.protocol === 'http:' || parsed.protocol === 'https:') && parsed.hostname !== '';
  } catch (e) {
    return false;
  }
}

var roomSystem = (function () {
  var TRACE_MAX = 500;
  var traceLines = [];
  var eventLines = [];  // the game's own events, with ?events
  var webView = null, wakeLock = null, wantAwake = false, ended = false;
  var verbose = /[?&]trace\b/.test(location.search);

  function trace(line) {
    traceLines.push(line);
    if (traceLines.length > TRACE_MAX) traceLines.splice(0, traceLines.length - TRACE_MAX);
    if (verbose) console.debug(line);
  }

  function requestWakeLock() {
    if (!wantAwake || wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      trace('wake lock held');
      lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
    }, function () { trace('wake lock refused'); });
  }

  return {
    trace: trace,
    traceLines: traceLines,
    eventLines: eventLines,
    log: function (line) {
      if (line.lastIndexOf('event ', 0) === 0) { eventLines.push(line.slice(6)); return; }
      if (line.lastIndexOf('trace ', 0) === 0) trace(line.slice(6));
      else console.log(line);
    },
    openUrl: function (url) {
      if (!roomIsWebUrl(url)) { trace('page refused ' + url); return; }
      window.open(url, '_blank', 'noopener');
    },
    openWebView: function (url) {
      this.closeWebView();
      if (!roomIsWebUrl(url)) { trace('page refused ' + url); return; }
      webView = document.createElement('iframe');
      webView.className = 'webview';
      // Scripts and forms work; the page can never navigate the game away.
      webView.setAttribute('sandbox', 'allow-scripts allow-same-origin allow-forms allow-popups');
      webView.setAttribute('referrerpolicy', 'no-referrer');
      webView.src = url;
      document.body.appendChild(webView);
    },
    closeWebView: function () {
      if (webView) webView.remove();
      webView = null;
    },
    keepAwake: function (on) {
      wantAwake = on;
      if (on) requestWakeLock();
      else if (wakeLock) { wakeLock.release().catch(function () {}); wakeLock = null; }
    },
    // The browser drops a lock whenever the page hides; let it go first so that the
    // return always asks again.
    onHidden: function () {
      if (wakeLock) wakeLock.release().catch(function () {});
      wakeLock = null;
    },
    onVisible: requestWakeLock,
    exit: function () {
      ended = true;
      roomAudio.stopAll();
      this.closeWebView();
      roomVideo.removeAll();
      document.body.innerHTML = '';
      var page = document.createElement('main');
      page.className = 'ended';
      page.innerHTML = '<h1>Thanks for playing</h1><p>The game has ended. You can close this tab, ' +
                       'or <a href="./">start again</a>.</p>';
      document.body.appendChild(page);
      document.body.classList.add('ended-page');
    },
    ended: function () { return ended; },
  };
})();
