#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>

#include "base/async.hpp"
#include "base/files.hpp"
#include "base/unicode.hpp"
#include "cli/apply_records.hpp"
#include "cli/subcommands.hpp"
#include "records/edit/edit.hpp"
#include "core/photo/export/photo_export.hpp"
#include "core/photo/photo.hpp"
#include "core/look/film.hpp"
#include "core/look/preset_file.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/os/config_dir.hpp"
#include "engine/context.hpp"
#include "io/export/destination.hpp"
#include "io/export/output_format.hpp"
#include "io/export/watermark_stack.hpp"

namespace tavik {
namespace {

namespace look = vantrel_core::look;
using Clock = std::chrono::steady_clock;
using vantrel_core::edit::Edit;

// Edits carry their mask paint inline; anything larger is no edit of ours.
constexpr std::uint64_t edit_file_limit = 256u << 20;

base::Result<Edit> read_edit(const std::optional<std::filesystem::path>& path) {
    if (!path) return Edit::defaults();
    const auto shown = path_text(*path);
    // A shell's process substitution hands over a pipe: the command line reads it.
    auto text = base::read_file(*path, edit_file_limit, base::Readable::pipes_too);
    if (!text) return base::fail(fmt::format("couldn't read {}", shown), text.error());
    if (!base::is_valid_utf8(*text))
        return base::fail(fmt::format("couldn't read {}", shown), base::Error("stream did not contain valid UTF-8"));
    // Handed over: a large stroke keeps its points as their text in it, decoded where drawn.
    auto edit = Edit::from_json(std::make_shared<const std::string>(std::move(*text)));
    if (!edit) return base::fail(fmt::format("{} is not a valid edit", shown), edit.error());
    return std::move(*edit);
}

vantrel_core::photo::LoadOptions open_options(const Apply& apply, const Edit& edit) {
    return {
        .fix_pixel_defects = !apply.no_defect_fix,
        .raw_engine = apply.raw_engine == RawEngine::apple ? vantrel_core::edit::RawEngine::Apple
                                                            : vantrel_core::edit::RawEngine::Brisco,
        .edit_raw_engine = edit.raw_engine,
    };
}

std::chrono::nanoseconds since(Clock::time_point start) {
    return std::max(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start),
                    std::chrono::nanoseconds(0));
}

// The LUT folder given, else the one in the configuration folder; none leaves the set empty.
std::shared_ptr<look::film::FilmLuts> film_looks(const Apply& apply, const std::optional<std::filesystem::path>& config) {
    auto luts = std::make_shared<look::film::FilmLuts>();
    std::optional<std::filesystem::path> folder = apply.luts;
    if (!folder && config) folder = look::film::default_lut_folder(*config);
    if (folder) look::film::reload(*luts, folder);
    return luts;
}

// The export's write failure names no file (its other callers show the file's name beside it):
// the system's error under it gets the output's path in front.
base::Error naming_output(const base::Error& error, const std::filesystem::path& output) {
    const base::Error* cause = error.source();
    if (error.kind() != vantrel_io::export_::write_failed_kind || !cause) return error;
    const std::string text = fmt::format("{}: {}", path_text(output), cause->message());
    base::Error named = cause->source() ? base::Error(text, *cause->source()) : base::Error(text);
    named.set_kind(cause->kind(), cause->code());
    return base::Error(error.message(), std::move(named)).set_kind(error.kind(), error.code());
}

look::presets::PresetList preset_list(const std::optional<std::filesystem::path>& config) {
    auto list = look::presets::builtin_presets();
    // Unreadable preset files only make the list shorter.
    if (config) (void)look::presets::load_user_presets(list, *config / "Presets");
    return list;
}

}  // namespace

base::Result<void> run_apply(Apply apply, std::ostream& out, std::ostream& err, bool ends_process) {
    // The photo is never overwritten, whatever the output's name.
    if (auto same = vantrel_io::export_::check_destination(apply.output, apply.input); !same)
        return base::fail(fmt::format("refusing to write {}: it is the input photo", path_text(apply.output)));

    auto edit = read_edit(apply.edit);
    if (!edit) return std::unexpected(edit.error());
    const auto options = export_options(apply);
    const auto load = open_options(apply, *edit);
    // An output the export can't write is refused before the GPU and the photo are asked for.
    if (auto format = vantrel_io::export_::file_format(vantrel_io::export_::output_extension(apply.output)); !format)
        return std::unexpected(format.error());
    // So are an output folder that isn't there and a watermark graphic that can't be read.
    if (auto folder = vantrel_io::export_::check_output_folder(apply.output); !folder)
        return std::unexpected(naming_output(folder.error(), apply.output));
    if (auto graphic = vantrel_io::export_::watermark::check_graphic(options.watermark); !graphic)
        return std::unexpected(graphic.error());

    const auto start = Clock::now();
    // Decoding needs no GPU: it runs while the GPU and the looks are being set up.
    auto loading = base::run_async("photo-decode", [&] { return vantrel_core::photo::Source::load(apply.input, load); });
    auto handles = irisel::request_gpu();
    if (!handles) {
        // A photo that can't be opened is the command line's fault, whatever the GPU: said first.
        if (auto source = loading.get(); !source)
            return base::fail(fmt::format("couldn't open {}", path_text(apply.input)), source.error());
        return base::fail(fmt::format("no GPU: {}", handles.error().message()));
    }
    const irisel::GpuContext context(handles->adapter, handles->device, handles->queue);

    const auto config = vantrel_core::os::config_dir();
    look::LookContext looks{film_looks(apply, config), preset_list(config), default_look(apply)};

    auto source = loading.get();
    if (!source) return base::fail(fmt::format("couldn't open {}", path_text(apply.input)), source.error());
    auto photo = vantrel_core::photo::Photo::from_source(context, apply.input, std::move(*source));
    if (!photo) return base::fail(fmt::format("couldn't open {}", path_text(apply.input)), photo.error());
    const auto open_time = since(start);

    const std::size_t index = look::edit_preset_index(photo->facts, *edit, looks);
    const std::string preset = index < looks.presets.size() ? looks.presets[index].name : std::string("None");

    if (auto written = vantrel_core::photo::export_photo(*photo, *edit, looks, apply.output, options, apply.input);
        !written)
        return std::unexpected(naming_output(written.error(), apply.output));
    const auto total = since(start);

    out << summary_line({apply.input, photo->source.description, apply.output, apply.space, preset, total, open_time});
    std::optional<DefectReport> report;
    if (const auto& d = photo->source.exposure.defects) report = DefectReport{d->hot, d->dead, d->repaired, d->many};
    if (const auto text = summary(report)) out << sensor_line(*text);
    // The editor's notice for a file that ends before the photo does.
    if (photo->source.incomplete)
        err << fmt::format("Warning: {}. {}\n", fmt::format(fmt::runtime(vantrel_core::photo::incomplete_title), path_text(apply.input)),
                           vantrel_core::photo::incomplete_text_of(photo->source.damaged));
    if (ends_process) {
        // The output is written and renamed; tearing down the device, its memory and the photo
        // would only delay the exit (tens of milliseconds on a software device). A failed print
        // goes the ordinary way, to be reported.
        out.flush();
        if (out) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    }
    return {};
}

}  // namespace tavik
