// Writes the seed files of the decoder fuzz corpus into the folder given: one small image of each
// format and layout, some with an Exif orientation.
#include <filesystem>
#include <string>

#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

int main(int argc, char** argv) {
    using namespace image_fixtures;
    if (argc != 2) return 2;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto put = [&](const char* name, const Bytes& bytes) {
        test_support::write_bytes(out / name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    const std::vector<std::uint8_t> rgb{250, 10, 10, 10, 250, 10, 10, 10, 250, 250, 250, 10, 10, 250, 250, 250, 10, 250};
    put("rgb.png", encode_png(3, 2, 3, std::vector<std::uint16_t>(rgb.begin(), rgb.end()), false, exif_with_orientation(6)));
    put("grey16.png", encode_png(2, 1, 1, {1, 65535}, true));
    put("rgb.jpg", encode_jpeg(3, 2, 3, rgb, exif_with_orientation(8)));
    put("rgba.webp", encode_webp(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, exif_with_orientation(3)));
    put("rgb.bmp", encode_bmp(3, 2, rgb));
    const std::uint16_t rgb16[] = {100, 200, 300, 65535, 0, 1};
    write_tiff(out / "rgb16.tif", 2, 1, 3, 16, false, rgb16, 5);
    const float rgbf[] = {0.25f, 1.5f, -0.5f};
    write_tiff(out / "rgbf.tif", 1, 1, 3, 32, true, rgbf);
    write_tiff(out / "rgb8.tif", 3, 2, 3, 8, false, rgb.data());
    // Each seed cut short as well: damaged files take the decoders' failure paths.
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        if (entry.path().filename().string().starts_with("cut_")) continue;
        const std::string bytes = test_support::read_bytes(entry.path());
        test_support::write_bytes(out / ("cut_" + entry.path().filename().string()), std::string_view(bytes).substr(0, bytes.size() * 2 / 3));
    }
    return 0;
}
