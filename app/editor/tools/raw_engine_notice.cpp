/*
 * Words and shows the warning that a RAW photo's look was made with a different engine than the
 * one now decoding it. The text is rebuilt on each push, so an empty result also clears an earlier
 * notice.
 */
#include "app/editor/tools/raw_engine_notice.hpp"

#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "io/raw/raw_engines.hpp"

#include <fmt/format.h>

namespace vantrel::editor {

std::string_view raw_engine_name(RawEngine engine) { return engine == RawEngine::Apple ? "Apple" : "VANTReL"; }

std::string raw_engine_notice_text(std::optional<RawEngine> used, const std::optional<vantrel_core::edit::Edit>& stored,
                                   bool plugin_available) {
    if (!used || !stored || !stored->raw_engine || *stored->raw_engine == *used) return {};
    const RawEngine edited = *stored->raw_engine;
    // Only a Brisco edit with the plug-in loaded puts it down to the file: shown by Apple's
    // engine, it reads "can't read this file" then, and "isn't available here" without the
    // plug-in.
    const std::string_view why =
        edited == RawEngine::Brisco && plugin_available ? "can't read this file" : "isn't available here";
    return fmt::format("Edited with {}'s RAW engine, which {}: shown with {}'s. Colours may differ slightly.",
                       raw_engine_name(edited), why, raw_engine_name(*used));
}

void push_raw_engine_notice(std::optional<RawEngine> used, ui::MainWindowRoot& window,
                            const std::optional<vantrel_core::edit::Edit>& stored) {
    const bool plugin = !vantrel_io::raw::raw_engines::ensure_initialised().empty();
    ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>().set_raw_engine_notice(
        QString::fromStdString(raw_engine_notice_text(used, stored, plugin)));
}

}  // namespace vantrel::editor
