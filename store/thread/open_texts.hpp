#pragma once
// The start's texts about what earlier sessions left: edits kept at the last quit (saved now,
// waiting, kept only in photo folders, or lost), and the catalog's check summed up in a line.
#include "store/catalog/catalog.hpp"
#include "store/catalog/journal.hpp"
#include "store/thread/run.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel_store::thread {

std::string plural(std::uint64_t n, std::string_view one, std::string_view many);
std::string joined(const std::vector<std::string>& texts);
// "a.jpg", "a.jpg and b.jpg", "a.jpg, b.jpg, …, e.jpg and 3 more"; `total` counts photos whose
// names aren't all known (0: the names are all of them).
std::string names_text(const std::vector<std::string>& names, std::size_t total = 0);

struct Paragraph {
    std::string heading;
    std::string text;
};
// What the rescue files and notes of the last quit gave; nothing that counts no edit.
std::vector<Paragraph> rescued_paragraphs(const Rescued& rescued);

// A journal that held lines too long to be read, kept aside (or left as it is).
Paragraph journal_kept_aside_paragraph(const catalog::Catalog::JournalKeptAside& kept);

// SQLite's integrity report (one problem a line) as one line: how many problems, and the first.
std::string damage_summary(std::string_view report);
// Why the catalog counts as damaged, in plain words for a notice: SQLite's own report is for the
// log.
std::string damage_in_words(std::string_view reason);

}  // namespace vantrel_store::thread
