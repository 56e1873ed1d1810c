// The module's second half, room.deferred.wasm: the functions the title screen
// does not run. It is fetched and compiled once the title is drawn; its
// instance writes its functions into the first half's table, in place of the
// stand-ins that the split left there.
//
// Should a stand-in be called before that (a title whose functions have changed
// since page/title_functions.txt was written), the glue asks for the second
// half at once (Module.loadSplitModule): it is then fetched and compiled on the
// spot, which stalls the page for a moment but loses nothing (online: the
// offline worker does not answer a synchronous request).
var roomLateCode = (function () {
  var FILE = 'room.deferred.wasm', BUILD = 'room.build';
  var loaded = false, compiling = null, loading = null;

  function importsOf() { return { primary: Module['asm'] }; }

  function compile() {
    var response = fetch(FILE, { credentials: 'same-origin' });
    // A server that does not say application/wasm fails the streaming compile; the whole file is compiled then.
    var whole = function () {
      return fetch(FILE, { credentials: 'same-origin' }).then(function (r) {
        if (!r.ok) throw new Error(FILE + ': ' + r.status);
        return r.arrayBuffer();
      }).then(function (b) { return WebAssembly.compile(b); });
    };
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response).catch(whole) : whole();
  }
  function compiled() {
    if (!compiling) compiling = compile().catch(function (e) { compiling = null; throw e; });
    return compiling;
  }

  // Both halves carry the build's mark: a second half of another build (the
  // site was updated between the two downloads) would call the wrong functions.
  function sameBuild(second) {
    var a = WebAssembly.Module.customSections(Module.roomModule, BUILD)[0];
    var b = WebAssembly.Module.customSections(second, BUILD)[0];
    if (!a || !b || a.byteLength !== b.byteLength) return false;
    var x = new Uint8Array(a), y = new Uint8Array(b);
    for (var i = 0; i < x.length; i++) if (x[i] !== y[i]) return false;
    return true;
  }
  function run(second, imports) {
    if (!sameBuild(second)) {
      var e = new Error(FILE + ' is of another build of the game');
      e.otherBuild = true;
      throw e;
    }
    new WebAssembly.Instance(second, imports);
    loaded = true;
  }

  // A page served by the offline worker has the second half at hand: its compile starts with the first's.
  function prefetch() { compiled().catch(function () {}); }

  // Resolves once the second half runs; rejects (and may be asked again) when it could not be had.
  function load() {
    if (loaded) return Promise.resolve();
    if (!loading) {
      loading = compiled().then(function (second) {
        if (!loaded) run(second, importsOf());
      }).finally(function () { loading = null; });
    }
    return loading;
  }

  // The glue's call when a stand-in runs first: the second half now, synchronously.
  function now(imports, name) {
    if (loaded) return;
    roomSystem.trace('late code needed early: ' + name);
    var xhr = new XMLHttpRequest();
    xhr.open('GET', FILE, false);
    // A synchronous request cannot ask for bytes; each character of this text is one.
    xhr.overrideMimeType('text/plain; charset=x-user-defined');
    xhr.send();
    if (xhr.status !== 200) throw new Error(FILE + ': ' + xhr.status);
    var text = xhr.responseText, bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    run(new WebAssembly.Module(bytes), imports);
  }

  return { prefetch: prefetch, load: load, now: now };
})();
