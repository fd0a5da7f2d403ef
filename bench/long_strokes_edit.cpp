// Writes an edit of MASKS brush masks, each holding one soft stroke of POINTS points, for timing
// `tavik apply` of mask paint at any photo size:
//   long_strokes_edit OUTPUT.json [MASKS POINTS [RADIUS [winding|jumping]]]
// A winding stroke (the default) waves across the whole photo, its points closer the more there
// are; a jumping one leaps between points spread over the photo, each leap made of many dabs.
// The radius is a fraction of the photo's long side (0.03 unless given). 16 masks of 2,000
// points make an edit of about 175 KB.
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "records/edit/mask.hpp"

int main(int argc, char** argv) {
    if (argc != 2 && (argc < 4 || argc > 6)) {
        std::fprintf(stderr, "usage: %s OUTPUT.json [MASKS POINTS [RADIUS [winding|jumping]]]\n", argv[0]);
        return 2;
    }
    const int masks = argc >= 4 ? std::atoi(argv[2]) : 16;
    const int points = argc >= 4 ? std::atoi(argv[3]) : 2000;
    const double radius = argc >= 5 ? std::atof(argv[4]) : 0.03;
    const std::string shape = argc >= 6 ? argv[5] : "winding";
    if (shape != "winding" && shape != "jumping") {
        std::fprintf(stderr, "%s: the shape is winding or jumping\n", argv[0]);
        return 2;
    }
    std::uint32_t seed = 12345;
    std::string text = "{\"masks\": [";
    for (int m = 0; m < masks; ++m) {
        std::vector<vantrel_core::edit::Stroke::Point> path;
        path.reserve(points);
        for (int i = 0; i < points; ++i) {
            if (shape == "jumping") {
                const auto next = [&] { return seed = seed * 1664525u + 1013904223u, static_cast<std::uint16_t>(seed >> 16); };
                const std::uint16_t x = next();
                path.push_back({x, next()});
                continue;
            }
            // Left to right and back three times, waving down and up: every window of the photo is crossed.
            const double t = static_cast<double>(i) / std::max(points - 1, 1);
            const double x = 0.5 + 0.45 * std::sin(3.0 * M_PI * t + m * 0.4);
            const double y = 0.5 + 0.45 * std::sin(11.0 * M_PI * t + m * 0.9);
            path.push_back({static_cast<std::uint16_t>(std::lround(x * 65535)), static_cast<std::uint16_t>(std::lround(y * 65535))});
        }
        text += fmt::format(
            "{}{{\"id\": {}, \"name\": \"Brush {}\", \"kind\": \"brush\", \"visible\": true, \"invert\": false, "
            "\"opacity\": 1.0, \"shape\": {{\"type\": \"empty\"}}, \"adjust\": {{\"exposure\": {}}}, "
            "\"paint\": [{{\"op\": \"stroke\", \"radius\": {}, \"hardness\": 0.0, \"flow\": 0.5, \"erase\": false, "
            "\"points\": \"{}\"}}]}}",
            m == 0 ? "" : ", ", m + 1, m + 1, m % 2 ? -0.25 : 0.25, radius, vantrel_core::edit::Stroke::encode_points(path));
    }
    text += "]}\n";
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
