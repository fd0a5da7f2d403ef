// Build-time tool: renders the program's SVG icon to a square PNG of the given size.
// Usage: vantrel_render_icon <in.svg> <out.png> <size>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>

// Exits with 2 for wrong usage, 1 when reading, rendering or writing fails and 0 on success, so a
// build step can detect failure.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <in.svg> <out.png> <size>\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[3]);
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(argv[1], &error);
    if (!handle) {
        std::fprintf(stderr, "can't read %s: %s\n", argv[1], error ? error->message : "unknown error");
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // librsvg scales the drawing to fit this square while keeping its proportions, so an icon that
    // isn't square gets transparent margins.
    RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
        std::fprintf(stderr, "can't render %s: %s\n", argv[1], error ? error->message : "unknown error");
        return 1;
    }
    cairo_destroy(cr);
    // The status is kept and tested after the clean-up, so the surface and handle are released
    // whether or not the write worked.
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "can't write %s: %s\n", argv[2], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
