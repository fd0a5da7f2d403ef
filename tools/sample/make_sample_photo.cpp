// Writes the sample photo the run script renders: a synthetic landscape (sky, sun, hills, a lake
// and fine grain) as a JPEG of the given size.
//   vantrel_make_sample_photo <output.jpg> [width height]
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double hill(double u, double base, double height, double phase, double freq) {
    return base - height * (0.6 * std::sin(u * freq + phase) + 0.4 * std::sin(u * freq * 2.3 + phase * 1.7));
}

// Everything in unit coordinates so that the picture looks alike at every size.
Rgb scene(double u, double v, double aspect) {
    const Rgb zenith{0.18, 0.32, 0.62}, horizon{0.95, 0.72, 0.48};
    Rgb c = mix(zenith, horizon, smooth(0.0, 0.55, v));
    const double du = (u - 0.68) * aspect, dv = v - 0.36;
    const double d = std::sqrt(du * du + dv * dv);
    c = mix(c, {1.0, 0.93, 0.75}, 1.0 - smooth(0.045, 0.06, d));
    c = mix(c, {1.0, 0.85, 0.6}, 0.35 * std::exp(-d * 9.0));
    const double far = hill(u, 0.52, 0.05, 0.3, 7.0), near = hill(u, 0.62, 0.07, 2.1, 4.0);
    if (v > far) c = mix(c, {0.36, 0.40, 0.52}, 0.9);
    if (v > near) c = mix({0.16, 0.30, 0.14}, {0.08, 0.16, 0.07}, smooth(near, 1.0, v));
    if (v > 0.8) {
        const Rgb lake = mix({0.35, 0.45, 0.62}, {0.12, 0.2, 0.35}, smooth(0.8, 1.0, v));
        c = mix(c, lake, smooth(0.8, 0.81, v) * 0.95);
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <output.jpg> [width height]\n", argv[0]);
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 1200, height = argc == 4 ? std::atoi(argv[3]) : 800;
    if (width < 8 || height < 8 || width > 20000 || height > 20000) {
        std::fprintf(stderr, "the size must be between 8 and 20000 pixels a side\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0.0, 0.012);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const double aspect = double(width) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = scene((x + 0.5) / width, (y + 0.5) / height, aspect);
            const double n = grain(random);
            const double rgb[3] = {c.r + n, c.g + n, c.b + n};
            for (int k = 0; k < 3; ++k)
                row[static_cast<std::size_t>(x) * 3 + k] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(rgb[k], 0.0, 1.0) * 255.0));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
