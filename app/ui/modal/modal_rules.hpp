#pragma once
// The rules of the window's dialogs: the widest each card gets, the texts of the stop-export
// prompt, the file-changed dialog and the crash-report question, and which resize handle a
// point of the window's edge belongs to.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vantrel::ui::modal {

// Widest cards: the yes-or-no prompts and the file-changed dialog, and the notice.
inline constexpr double prompt_card_width = 440;
inline constexpr double notice_card_width = 420;

// "Paused. n photo(s) exported so far[ to d]." and, while a photo is in hand, that a stop leaves
// it out (continuing finishes it).
QString stop_export_message(int exported, const QString& destination, const QString& in_hand = {});
// Deletion is offered only with the tick set and something written.
bool stop_export_deletes(int exported, bool delete_ticked);
QString stop_export_label(int exported, bool delete_ticked);

// The state of the file-changed dialog, as the window's dialogs global holds it.
enum class FileChange : std::uint8_t { none = 0, changed = 1, missing = 2 };

QString file_changed_title(int change);
QString file_changed_message(int change, const QString& file_name);

// The crash-report consent text: two lines.
QString crash_report_consent();

// The edge or corner a resize starts from, as the window's resize request takes it.
enum class ResizeEdge : std::uint8_t {
    top = 0,
    bottom = 1,
    right = 2,
    left = 3,
    top_right = 4,
    top_left = 5,
    bottom_right = 6,
    bottom_left = 7,
};

inline constexpr double resize_band = 5;

struct ResizeHandle {
    ResizeEdge edge;
    double x;
    double y;
    double width;
    double height;
};

// The eight handles of a frame of the given size, edges first (top, bottom, right, left), then
// the corners (top-right, top-left, bottom-right, bottom-left). The edge bands stop 5 short of
// the corners, so no two handles overlap.
std::array<ResizeHandle, 8> resize_handles(double width, double height);

// The handle under a point of the frame; nothing inside the frame's interior.
std::optional<ResizeEdge> resize_edge_at(double width, double height, double x, double y);

}  // namespace vantrel::ui::modal
