#pragma once
// A memory card's facts: which cameras filled it, what is on it, when it was shot, how full it
// is. Gathered on a thread of its own, shown as texts on the UI thread.
#include "app/library/model/library.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::library::cards {

// The texts of the card panel.
struct CardFacts {
    std::string cameras;
    std::string contents;
    std::string taken;
    std::string firmware;
    std::string lens;
    std::string serial;
    std::string space;
    float space_used = -1.0F;

    bool operator==(const CardFacts&) const = default;
};

// The maker a camera folder's name tells ("100CANON": Canon), if any.
std::optional<std::string> maker_of_folder(std::string_view name);

// The camera's name from its Make and Model texts.
std::string camera_name(std::string_view make, std::string_view model);

// The version number inside a camera's software text, else the whole text.
std::string firmware_of(std::string_view software);

// "999 B", "1.5 MB", up to TB.
std::string size_text(std::uint64_t bytes);

// Walks the card's "DCIM" folder; none when it can't be read or no camera is found.
std::optional<CardInfo> gather_card_info(const std::filesystem::path& card);

CardFacts facts_of(const CardInfo& info);

// The thread's body: gathers and hands the result to the UI thread through the sink.
void read_card_info(const std::filesystem::path& card, const std::function<void(LibraryJob)>& sink);

// Shows the facts when the card is still the open folder; keeps them as the library's card.
void show_card_info(Library& library, std::optional<CardInfo> info, const std::filesystem::path& card);

}  // namespace vantrel::library::cards
