// Touch, mouse and pen through pointer events, and keys. The page takes no
// gesture for itself: no scrolling, zooming, long-press menu or selection.
var roomInput = (function () {
  var KEY_BACK = 1, KEY_TAB = 2, KEY_BACKSPACE = 3, KEY_ENTER = 4, KEY_CHARACTER = 5;
  var DOWN = 0, MOVE = 1, UP = 2;
  var canvas = null, textInput = null;
  var active = new Set();
  var stats = { downs: 0, maxActive: 0 };

  function stagePoint(e) {
    var r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }

  function pointer(kind) {
    return function (e) {
      e.preventDefault();
      roomAudio.unlock();
      if (kind === DOWN && canvas.setPointerCapture) {
        try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* pointer already gone */ }
      }
      if (kind === DOWN) {
        active.add(e.pointerId);
        stats.downs++;
        stats.maxActive = Math.max(stats.maxActive, active.size);
      } else if (kind === UP) {
        active.delete(e.pointerId);
      }
      var p = stagePoint(e);
      _room_pointer(kind, e.pointerId, p[0], p[1]);
      if (kind === UP) syncTextInput();
    };
  }

  // A focused text field needs the phone's keyboard, which only a focused input element raises.
  function syncTextInput() {
    var wants = _room_wants_text() !== 0;
    if (wants && document.activeElement !== textInput) textInput.focus({ preventScroll: true });
    else if (!wants && document.activeElement === textInput) textInput.blur();
  }

  function sendCharacters(s) {
    for (var ch of s) _room_key(KEY_CHARACTER, ch.codePointAt(0));
  }

  function onKey(e) {
    roomAudio.unlock();
    if (e.isComposing) return;
    switch (e.key) {
      case 'Escape':
      case 'GoBack':
      case 'BrowserBack':
        e.preventDefault();
        roomHistory.back(true);
        return;
      case 'Tab': e.preventDefault(); _room_key(KEY_TAB, 0); return;
      case 'Backspace': e.preventDefault(); _room_key(KEY_BACKSPACE, 0); return;
      case 'Enter': e.preventDefault(); _room_key(KEY_ENTER, 0); return;
    }
    if (e.key.length > 0 && [...e.key].length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
      e.preventDefault();
      sendCharacters(e.key);
    }
  }

  // Soft keyboards report 'Unidentified' keys; what they type arrives as input events.
  function onTextInput(e) {
    if (e.inputType === 'deleteContentBackward') _room_key(KEY_BACKSPACE, 0);
    else if (textInput.value) sendCharacters(textInput.value);
    textInput.value = '';
  }

  function block(e) { e.preventDefault(); }

  return {
    KEY_BACK: KEY_BACK,
    stats: stats,
    attach: function (c, input) {
      canvas = c;
      textInput = input;
      c.addEventListener('pointerdown', pointer(DOWN));
      c.addEventListener('pointermove', pointer(MOVE));
      c.addEventListener('pointerup', pointer(UP));
      c.addEventListener('pointercancel', pointer(UP));
      ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart'].forEach(
          function (t) { c.addEventListener(t, block, { passive: false }); });
      document.addEventListener('contextmenu', block);
      window.addEventListener('keydown', onKey);
      input.addEventListener('input', onTextInput);
    },
  };
})();
