/*
 * Drops Cairo's cached font objects first, because they can still refer to fontconfig data that
 * FcFini then frees.
 */
#include "font_caches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace hosts {

void releaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace hosts
