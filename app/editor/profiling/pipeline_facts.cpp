/*
 * Reports to the profiling session what loading a photo did and how its chain looks. Both reports
 * need a session and an open photo and are dropped otherwise. The load report joins the caller's
 * timings and RAW layout with sizes read from the open photo's pipeline.
 */
#include "app/editor/profiling/pipeline_facts.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/profiling/chain_facts.hpp"
#include "app/profiling/profiling_session.hpp"

#include <variant>

namespace vantrel::editor::profiling {
namespace {

// Keeps the fraction: 1,500,000 ns gives 1.5.
double ms_of(std::chrono::nanoseconds duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

}  // namespace

std::optional<irisel::raw::SensorLayout> raw_layout_of(const vantrel_core::photo::Source& source) {
    // `get_if` gives null when the source holds another kind of pixels, so a source of neither RAW
    // kind falls through to no layout.
    if (const auto* prepared = std::get_if<irisel::raw::PreparedRaw>(&source.pixels)) return prepared->layout;
    if (const auto* development = std::get_if<irisel::raw::RawDevelop>(&source.pixels)) return development->layout();
    return std::nullopt;
}

void tell_photo_loaded(Editor& editor, const std::string& file_name, std::optional<irisel::raw::SensorLayout> raw,
                       std::chrono::nanoseconds decode, std::chrono::nanoseconds develop) {
    if (!editor.profiling || !editor.open) return;
    vantrel::profiling::SourceFacts facts;
    facts.file_name = file_name;
    facts.raw = raw.has_value();
    if (raw) facts.raw_passes = vantrel::profiling::raw_pass_names(*raw);
    facts.decode_ms = ms_of(decode);
    facts.develop_ms = ms_of(develop);
    auto& pipeline = editor.open->pipeline();
    facts.width = pipeline.image_size().width;
    facts.height = pipeline.image_size().height;
    // A pipeline without input counts as zero tiles.
    facts.tiles = pipeline.input() ? pipeline.input()->tiles.size() : 0;
    editor.profiling->photo_loaded(std::move(facts));
}

void tell_chain(Editor& editor) {
    if (!editor.profiling || !editor.open) return;
    editor.profiling->chain_seen(vantrel::profiling::chain_facts(editor.open->pipeline()));
}

}  // namespace vantrel::editor::profiling
