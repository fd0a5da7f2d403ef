#pragma once
// Opening a photo: the UI thread commits the open edit, shows what it can at once and leaves the
// decode to the image loader (and, for RAW files, the embedded preview to a job thread).
#include "app/editor/editor.hpp"
#include "app/editor/load/loaded_photo.hpp"

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::editor::load {

inline constexpr std::string_view kTarget = "vantrel::editor::load";

// The path's last component as text; empty when it has none.
std::string file_name_of(const std::filesystem::path& path);

// The thumbnail decode workers take no new photo until the photo being opened is shown
// (mark_loaded lets them go). Navigation holds them before it moves the thumbnails' focus, so
// that no worker decodes the photo the editor is about to decode itself.
void hold_thumbnail_decoders(Editor& editor);

// Takes the cell: call it with no borrow held. `thumbnail` is shown as the placeholder.
void open_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path path, std::optional<QImage> thumbnail,
                std::optional<KeepView> keep_view);
// Opens the open photo again (settings that change decoding, a file changed on disk).
void reload_photo(const std::shared_ptr<EditorCell>& cell);
// A RAW's development starts on the decode job, which calls this: its first GPU step (the pass
// schedule's pipelines and images) takes tens of milliseconds, and the UI thread then only
// submits blocks. Other sources are left as they are.
void start_development(vantrel_core::photo::Source& source, const irisel::GpuContext& gpu);
// Body of the embedded-preview thread.
void preview_job(std::filesystem::path path, std::string file_name, std::uint64_t generation);
// Runs on the UI thread for every result handed over.
void photo_loaded_job(std::shared_ptr<LoadedPhoto> photo);

}  // namespace vantrel::editor::load
