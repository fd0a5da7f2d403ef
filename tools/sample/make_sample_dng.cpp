// Writes the sample scene as a synthetic DNG (see sample_dng.hpp): uncompressed strips, or with
// --lossless-jpeg lossless-JPEG tiles of 256 x 256 as cameras write them.
//   vantrel_make_sample_dng <output.dng> [width height] [--lossless-jpeg]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "sample_dng.hpp"

int main(int argc, char** argv) {
    const bool lossless_jpeg = argc > 2 && std::strcmp(argv[argc - 1], "--lossless-jpeg") == 0;
    const int args = argc - (lossless_jpeg ? 1 : 0);
    if (args != 2 && args != 4) {
        std::fprintf(stderr, "usage: %s <output.dng> [width height] [--lossless-jpeg]\n", argv[0]);
        return 2;
    }
    const int width = args == 4 ? std::atoi(argv[2]) : 1200, height = args == 4 ? std::atoi(argv[3]) : 800;
    if (width < 8 || height < 8 || width > 20000 || height > 20000 || width % 2 || height % 2) {
        std::fprintf(stderr, "the size must be even and between 8 and 20000 pixels a side\n");
        return 2;
    }
    auto spec = sample::sample_dng_spec(width, height);
    if (lossless_jpeg) {
        spec.data = fixtures::DngData::LosslessJpeg;
        spec.tile_width = spec.tile_height = 256;
    }
    const auto bytes = fixtures::build_dng(spec);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
