/*
 * Reaches the watermark drawing code without requiring it at link time. The first draw call
 * resolves the entry point, either linked into the program or found in a shared module, and keeps
 * the outcome for the life of the process. Later calls go straight through the stored pointer.
 * check_graphic is independent of this and never loads the module.
 */
#include "io/export/watermark_stack.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/log.hpp"

// Resolved when the program links the stack itself; null otherwise.
extern "C" bool vantrel_watermark_draw(vantrel_core::image::Image*, const vantrel_core::options::ExportOptions*,
                                       const irisel::overlay::RasterCodecs*, base::Error*) __attribute__((weak));

namespace vantrel_io::export_::watermark {
namespace {

using Draw = decltype(&vantrel_watermark_draw);

constexpr std::string_view target = "vantrel_io::export::watermark";

constexpr const char* module_name = "libvantrel_watermark.so";

// Either `draw` is set or `error` says why it isn't.
struct Loaded {
    Draw draw = nullptr;
    std::string error;
};

// The module beside the program, as the programs ship; by name (the library path) otherwise.
Loaded load() {
    // A weak symbol that nothing defines has a null address, so this test tells whether the stack
    // is linked in.
    if (&vantrel_watermark_draw) return {&vantrel_watermark_draw, {}};
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::string> candidates;
    // If the program's own path can't be read, only the bare name is tried, through the loader's
    // search path.
    if (!ec) candidates.push_back((exe.parent_path() / module_name).native());
    candidates.emplace_back(module_name);
    std::string reasons;
    for (const auto& path : candidates) {
        // Clears an earlier error, so that the text read after a failed dlopen belongs to this
        // attempt.
        dlerror();
        // Kept for the life of the process: its fonts stay registered with fontconfig.
        void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            const char* why = dlerror();
            reasons += fmt::format("{}{}", reasons.empty() ? "" : "; ", why ? why : path);
            continue;
        }
        if (auto* entry = reinterpret_cast<Draw>(dlsym(handle, "vantrel_watermark_draw"))) {
            base::log::info(target, "Watermarks drawn by {}", path);
            return {entry, {}};
        }
        reasons += fmt::format("{}{} has no entry point", reasons.empty() ? "" : "; ", path);
        dlclose(handle);
    }
    base::log::error(target, "Couldn't load the watermark module: {}", reasons);
    return {nullptr, fmt::format("the watermark module couldn't be loaded ({})", reasons)};
}

}  // namespace

base::Result<void> check_graphic(const vantrel_core::options::Watermark& watermark) {
    if (watermark.kind != vantrel_core::options::WatermarkKind::Graphic || !watermark.graphic) return {};
    // Tests only that the file opens for reading, not what it holds. O_NONBLOCK keeps a named pipe
    // without a writer from blocking the call, and O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    const int fd = ::open(watermark.graphic->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return base::fail(graphic_text(*watermark.graphic), base::os_error(errno));
    ::close(fd);
    return {};
}

base::Result<void> draw(vantrel_core::image::Image& image, const vantrel_core::options::ExportOptions& options,
                        const irisel::overlay::RasterCodecs& codecs) {
    // Returning before the static below means exports without a watermark never load the module.
    if (options.watermark.kind == vantrel_core::options::WatermarkKind::None) return {};
    // Loaded once, by whichever export thread draws first.
    static const Loaded loaded = load();
    // A failed load is kept as well: later calls return the same error without trying again.
    if (!loaded.draw) return base::fail(loaded.error);
    base::Error error("");
    if (!loaded.draw(&image, &options, &codecs, &error)) return std::unexpected(std::move(error));
    return {};
}

}  // namespace vantrel_io::export_::watermark
