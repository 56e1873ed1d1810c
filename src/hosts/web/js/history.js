// BACK through the browser's history: the page keeps one extra entry on top
// of its own, so the phone's back gesture lands here as a popstate. The game
// decides: when it consumes BACK the entry is put back; when it does not, the
// browser's own back happens.
var roomHistory = (function () {
  var leaving = false, leaveTimer = 0;

  function guard() { history.pushState({ room: 'guard' }, ''); }

  // When a back step finds no page to return to, the browser stays here: keep guarding.
  function leave(steps) {
    leaving = true;
    history.go(-steps);
    clearTimeout(leaveTimer);
    leaveTimer = setTimeout(function () {
      leaving = false;
      if (!history.state || history.state.room !== 'guard') guard();
    }, 500);
  }

  return {
    attach: function () {
      history.replaceState({ room: 'base' }, '');
      guard();
      window.addEventListener('popstate', function () {
        if (leaving || roomSystem.ended()) return;
        if (history.state && history.state.room === 'guard') return;
        roomHistory.back(false);
      });
    },
    // fromKey: Escape on a keyboard (the guard entry is still on top).
    back: function (fromKey) {
      if (roomSystem.ended()) return;
      var consumed = _room_key(roomInput.KEY_BACK, 0) !== 0;
      if (consumed) {
        if (!fromKey) guard();
      } else {
        leave(fromKey ? 2 : 1);
      }
    },
  };
})();
