// Writes the sample scene as a synthetic DNG (see sample_dng.hpp).
//   vantrel_make_sample_dng <output.dng> [width height]
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "sample_dng.hpp"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <output.dng> [width height]\n", argv[0]);
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 1200, height = argc == 4 ? std::atoi(argv[3]) : 800;
    if (width < 8 || height < 8 || width > 20000 || height > 20000 || width % 2 || height % 2) {
        std::fprintf(stderr, "the size must be even and between 8 and 20000 pixels a side\n");
        return 2;
    }
    const auto bytes = fixtures::build_dng(sample::sample_dng_spec(width, height));
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
