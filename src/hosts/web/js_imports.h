// Functions the page provides to the wasm module (js/library_room.js).
// Strings go as pointer and byte length; nothing here calls back into C++
// before it returns, outcomes come later through the room_* exports.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
void room_js_draw(const std::uint32_t* words, std::size_t count);
double room_js_measure_text(const char* font, std::size_t fontLen, const char* text, std::size_t textLen);

void room_js_register_sound(const char* name, std::size_t nameLen, const std::int16_t* samples, std::size_t count,
                            int channels, int sampleRate);
int room_js_play_sound(int handle, const char* name, std::size_t nameLen, double volume, int loop);
void room_js_set_volume(int handle, double volume);
void room_js_stop_sound(int handle);
void room_js_stop_all_sounds();

void room_js_http_get(int id, const char* url, std::size_t urlLen, double timeoutMs, double maxBytes);
// Returns a malloc'd buffer in the form of xml_wire.h (its length in *size), or null.
std::uint8_t* room_js_parse_xml(const char* text, std::size_t len, std::size_t* size);
void room_js_decode_image(int id, const char* bytes, std::size_t len);

void room_js_open_url(const char* url, std::size_t len);
void room_js_open_web_view(const char* url, std::size_t len);
void room_js_close_web_view();
void room_js_video_create(int id, const char* videoId, std::size_t len);
void room_js_video_call(int id, int what, const char* arg, std::size_t len, double x, double y);
void room_js_keep_awake(int on);
void room_js_exit();
void room_js_log(const char* line, std::size_t len);
// There is start-up work again (room_work_apart): the page runs room_work until it is done.
void room_js_work_waiting();
}
