// The functions the wasm module imports (declared in js_imports.h). Each one
// hands over to the page's modules in host.js, which share this file's scope.
mergeInto(LibraryManager.library, {
  room_js_draw: function (words, count) { roomDraw.frame(words, count); },
  room_js_measure_text: function (font, fontLen, text, textLen) {
    return roomDraw.measure(roomText(font, fontLen), roomText(text, textLen));
  },
  room_js_register_sound: function (name, nameLen, samples, count, channels, rate) {
    roomAudio.register(roomText(name, nameLen), samples, count, channels, rate);
  },
  room_js_play_sound: function (handle, name, nameLen, volume, loop) {
    return roomAudio.play(handle, roomText(name, nameLen), volume, loop !== 0);
  },
  room_js_set_volume: function (handle, volume) { roomAudio.setVolume(handle, volume); },
  room_js_stop_sound: function (handle) { roomAudio.stop(handle); },
  room_js_stop_all_sounds: function () { roomAudio.stopAll(); },
  room_js_http_get: function (id, url, urlLen, timeoutMs, maxBytes) {
    roomNet.get(id, roomText(url, urlLen), timeoutMs, maxBytes);
  },
  room_js_parse_xml: function (text, len, sizeOut) {
    return roomNet.parseXml(roomText(text, len), sizeOut);
  },
  room_js_decode_image: function (id, bytes, len) { roomNet.decodeImage(id, HEAPU8.slice(bytes, bytes + len)); },
  room_js_open_url: function (url, len) { roomSystem.openUrl(roomText(url, len)); },
  room_js_open_web_view: function (url, len) { roomSystem.openWebView(roomText(url, len)); },
  room_js_close_web_view: function () { roomSystem.closeWebView(); },
  room_js_video_create: function (id, videoId, len) { roomVideo.create(id, roomText(videoId, len)); },
  room_js_video_call: function (id, what, arg, len, x, y) { roomVideo.call(id, what, roomText(arg, len), x, y); },
  room_js_keep_awake: function (on) { roomSystem.keepAwake(on !== 0); },
  room_js_exit: function () { roomSystem.exit(); },
  room_js_log: function (line, len) { roomSystem.log(roomText(line, len)); },
  room_js_work_waiting: function () { roomBoot.workWaiting(); },
});
