// Writes the sample photo the run script renders: a synthetic landscape (sky, sun, hills, a lake
// and fine grain) as a JPEG of the given size.
//   vantrel_make_sample_photo <output.jpg> [width height]
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>


int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <output.jpg> [width height]\n", argv[0]);
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 1200, height = argc == 4 ? std::atoi(argv[3]) : 800;
    // atoi gives 0 for text that isn't a number, so the lower bound rejects that too.
    if (width < 8 || height < 8 || width > 20000 || height > 20000) {
        std::fprintf(stderr, "the size must be between 8 and 20000 pixels a side\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    // The fixed seed repeats the same grain on every run of one build.
    std::mt19937 random(7);
    // A deviation of 0.012 is about 3 of the 255 levels.
    std::normal_distribution<double> grain(0.0, 0.012);
    // One row is reused throughout, so memory grows with the width only.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error handler must be in place before the create call, which may already report through
    // it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and would overwrite a quality set
    // earlier.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const double aspect = double(width) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Adding 0.5 samples the pixel's centre.
            const sample::Rgb c = sample::scene((x + 0.5) / width, (y + 0.5) / height, aspect);
            // One draw serves all three channels, so the grain changes brightness rather than
            // adding coloured specks.
            const double n = grain(random);
            const double rgb[3] = {c.r + n, c.g + n, c.b + n};
            // Grain can push a value outside 0..1; clamping first keeps the cast to a byte from
            // wrapping.
            for (int k = 0; k < 3; ++k)
                row[static_cast<std::size_t>(x) * 3 + k] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(rgb[k], 0.0, 1.0) * 255.0));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Writes out the remaining data, so it must precede closing the file.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
