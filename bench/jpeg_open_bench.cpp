// Where the time of opening a JPEG goes: reading the file, libjpeg-turbo's plain decode (what
// djpeg does, the yardstick), our decode with EXIF and orientation, the conversion to RGBA, GPU
// set-up, the upload into a pipeline, and the whole Photo::open; beside `djpeg` itself when it is
// installed. Best of RUNS (default 3) after one warm-up run.
// Usage: jpeg_open_bench photo.jpg  (a 24 MP one: tools/sample/vantrel_make_sample_photo out.jpg 6000 4000)
// Run with IRISEL_ALLOW_SOFTWARE_ADAPTER=1 on a machine without a GPU.
#include <fmt/format.h>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/best_of.hpp"
#include "records/edit/develop_parameters.hpp"
#include "core/photo/decode_image.hpp"
#include "core/photo/photo.hpp"
#include "core/photo/rgba_pixels.hpp"
#include "engine/context.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace {

using Clock = std::chrono::steady_clock;

using bench::best_ms;

// A path that can't be opened gives an empty vector, since the iterator of a failed stream is at
// its end at once.
std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// libjpeg-turbo's decode to RGB with its defaults, into one buffer: djpeg's work without the file.
std::size_t plain_decode(const std::vector<std::uint8_t>& file, J_COLOR_SPACE space, int components) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The handler must be in place before jpeg_create_decompress, which may already report through
    // it. The standard handler prints a message and ends the process on a fatal error, so no call
    // below returns a failure to check.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // The decoder reads these bytes in place, so `file` must outlive `info`.
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header fills in a default output colour space, so the choice goes after it, and
    // before jpeg_start_decompress, which settles the output format.
    info.out_color_space = space;
    jpeg_start_decompress(&info);
    // `components` must match `space`: 3 for JCS_RGB, 4 for JCS_EXT_RGBA. A 6000-pixel row then
    // takes 18,000 or 24,000 bytes; too small a count would let the decoder write past the row.
    const std::size_t stride = std::size_t{info.output_width} * static_cast<std::size_t>(components);
    std::vector<std::uint8_t> out(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline itself, so the row pointer is worked out
        // anew on each pass and the loop needs no counter.
        JSAMPROW row = out.data() + std::size_t{info.output_scanline} * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out.size();
}

// Gives nullopt when djpeg isn't installed or a run of it fails, and main then leaves the row out.
std::optional<double> djpeg_ms(const std::string& path) {
    if (std::system("command -v djpeg >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string command = fmt::format("djpeg -outfile /dev/null '{}'", path);
    bool ok = true;
    // After one failed run `ok` stays false and the && skips the command, so the remaining runs
    // cost nothing and their time is thrown away. A good run counts the shell, the start of the
    // process and the reading of the file too.
    const double ms = best_ms([&] { ok = ok && std::system(command.c_str()) == 0; });
    return ok ? std::optional(ms) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: jpeg_open_bench photo.jpg\n");
        return 2;
    }
    const std::string path = argv[1];
    namespace photo = vantrel_core::photo;
    auto row = [](const char* what, double ms) { fmt::print("{:<44} {:>9.1f} ms\n", what, ms); };

    if (auto ms = djpeg_ms(path)) row("djpeg (process, to /dev/null)", *ms);
    // Held in memory for the decode rows below, which therefore count no file reading.
    const auto file = read_file(path);
    row("read the file", best_ms([&] { (void)read_file(path); }));
    row("libjpeg-turbo decode to RGB", best_ms([&] { (void)plain_decode(file, JCS_RGB, 3); }));
    row("libjpeg-turbo decode to RGBA", best_ms([&] { (void)plain_decode(file, JCS_EXT_RGBA, 4); }));
    row("decode_image_bytes (decode, EXIF, orientation)",
        best_ms([&] { (void)photo::decode_image_bytes(file, photo::ImageFormat::Jpeg); }));
    auto decoded = photo::decode_image(path);
    if (!decoded) {
        std::fprintf(stderr, "%s\n", decoded.error().message().c_str());
        return 1;
    }
    // `decoded` is passed as it stands, not moved, because each run and the upload rows further
    // down need it again.
    row("rgba8_pixels (to RGBA)", best_ms([&] { (void)photo::rgba8_pixels(decoded->image); }));
    // Times the whole way from the path to RGBA, file reading included, so the two layouts can be
    // compared by their totals. Each run decodes an image of its own and can hand it over by move.
    auto decode_to_rgba = [&](photo::SampleLayout layout) {
        return best_ms([&] {
            auto image = photo::decode_image(path, layout);
            (void)photo::rgba8_pixels(std::move(image->image));
        });
    };
    row("decode_image, then rgba8_pixels (before)", decode_to_rgba(photo::SampleLayout::stored));
    row("decode_image straight to RGBA (now)", decode_to_rgba(photo::SampleLayout::rgba_if_cheap));
    row("Source::load", best_ms([&] { (void)photo::Source::load(path, {}); }));

    std::optional<irisel::GpuContext> context;
    auto set_up = [&] {
        // The old context goes before a new GPU is requested, so two never exist side by side.
        context.reset();
        auto handles = irisel::request_gpu();
        if (!handles) std::exit(1);
        context.emplace(handles->adapter, handles->device, handles->queue);
    };
    // Timed by hand, because the warm-up run of best_ms would swallow the cost that only the first
    // set-up in a process has.
    const auto first = Clock::now();
    set_up();
    row("first GPU set-up of the process", std::chrono::duration<double, std::milli>(Clock::now() - first).count());
    row("GPU set-up again (request_gpu, context)", best_ms(set_up));
    // Converted once, outside the timing, so the two upload rows start from finished pixels.
    const auto pixels = photo::rgba8_pixels(decoded->image);
    row("Pipeline::from_image (upload)", best_ms([&] {
            (void)irisel::pipeline::Pipeline::from_image(*context, pixels);
            // Waits until the GPU has done the submitted work; without it the row would stop at
            // the submission.
            context->device.poll(true);
        }));
    row("into_pipeline (upload, stages)", best_ms([&] {
            photo::Source source;
            // into_pipeline is called on a moved Source, so each run fills a fresh one, and that
            // assignment is part of the time.
            source.pixels = pixels;
            (void)std::move(source).into_pipeline(*context, vantrel_core::edit::DevelopParameters{});
            context->device.poll(true);
        }));
    // Starts from the path but uses the context made above, so GPU set-up is not in this row.
    row("Photo::open", best_ms([&] {
            (void)photo::Photo::open(*context, path, {});
            context->device.poll(true);
        }));
    return 0;
}
