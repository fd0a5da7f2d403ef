#pragma once
// The texts of the photos a stopped export left out. A notice names the first few and counts
// the rest (the log has every name): a list of thousands would make it taller than the window.
// The text a quit keeps for the next start stays within what that start reads, and the next
// start shows it as text only when it is text.
#include "base/count_text.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::editor::batch_export {

// Names a notice lists before it counts the rest.
inline constexpr std::size_t kNamesShown = 10;
// The most the next start reads of the kept text.
inline constexpr std::size_t kKeptTextCap = 64 * 1024;

using base::grouped;
// The photos' names as the notices list them: each file's name, with as many of its folders as
// tell it apart where another photo of the list has the same name ("100CARD/P002.JPG",
// "101CARD/P002.JPG").
std::vector<std::string> told_apart(std::span<const std::filesystem::path> photos);
// "a.jpg, b.jpg, c.jpg", or the first `shown` names then ", … and 1,380 more" (never "and 1 more":
// a last name takes no more room than the count).
std::string listed(const std::vector<std::string>& names, std::size_t shown = kNamesShown);
// Lines of a notice ("{file name}: {error}"), the first `shown` of them, then "and {} more".
std::string listed_lines(const std::vector<std::string>& lines, std::size_t shown);

// "VANTReL quit while exporting to {folder}: {k} of {n} photos weren't exported ({names})." ("1 of
// {n} photos wasn't"); within
// `kKeptTextCap` bytes whatever the names and the folder: the names go first, then the folder is
// shortened. Photos that failed (`failures`, "{file name}: {error}" lines) are counted apart from
// those written and those not reached, and listed before what wasn't reached.
std::string quit_text(std::string_view folder, const std::vector<std::string>& left, std::size_t n,
                      const std::vector<std::string>& failures = {});
// "Ejecting {label} stopped the export to {folder}: {k} of {n} photos weren't exported ({names})."
std::string eject_text(std::string_view label, std::string_view folder, const std::vector<std::string>& left,
                       std::size_t n);

// What the next start shows of a kept text, `head` being its first bytes and `whole` whether
// that is all of it: a list of an earlier version, kept whole, is cut as a quit cuts it now;
// bytes that aren't text are said as damaged, never shown.
std::string shown_kept_text(std::string_view head, bool whole);
// The heading of the notice that shows `shown`: a stop where photos weren't reached, else what
// the photos that failed make of it ("2 photos couldn't be exported"), the batch having reached
// every photo.
std::string kept_heading(std::string_view shown);
inline constexpr std::string_view kDamagedKeptText =
    "VANTReL quit while an export ran, but what it kept about the photos left out is damaged and can't be shown.";

}  // namespace vantrel::editor::batch_export
