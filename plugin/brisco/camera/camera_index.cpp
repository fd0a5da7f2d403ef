// Indexing a camera text by its lines: the shipped text is written one key per line, so the names
// and file sizes of each definition can be read without a TOML parser. Anything else (a value
// over several lines, another table, an escape in a name) makes the scan give up, and the caller
// parses the text whole.
#include "brisco/camera/camera_index.hpp"

#include "brisco/contract.hpp"

#include <charconv>

namespace brisco {
namespace {

// The keys of one table that the index needs. An empty optional means the key was not written, so
// a mode can fall back to the block's base value.
struct Table {
    std::optional<std::string> make, mode;
    std::optional<std::uint64_t> filesize;
};

// One [[cameras]] entry while it is being scanned: base holds the keys before the first mode
// table, and each [[cameras.modes]] adds one Table.
struct Block {
    Table base;
    std::string model;  // empty without one, as the parse stores it
    std::vector<std::string> aliases;
    std::vector<Table> modes;
};

// The carriage return is dropped at the end only, so lines ending in CR LF read like the others.
std::string_view strip(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Tells whether only blanks or a comment remain, so that trailing text behind a value makes the
// scan give up.
bool ends_line(std::string_view rest) {
    rest = strip(rest);
    return rest.empty() || rest.front() == '#';
}

// A basic string at the front of `s` without escapes; `s` is left behind it.
std::optional<std::string> take_string(std::string_view& s) {
    // For "AB", "CD" the result is AB and s is left at the comma.
    s = strip(s);
    if (s.empty() || s.front() != '"') return std::nullopt;
    // Stops at the first quote or backslash: an escape is refused here, as is a string that
    // doesn't close.
    const auto end = s.find_first_of("\"\\", 1);
    if (end == std::string_view::npos || s[end] != '"') return std::nullopt;
    std::string out(s.substr(1, end - 1));
    s.remove_prefix(end + 1);
    return out;
}

std::optional<std::string> string_value(std::string_view value) {
    auto text = take_string(value);
    if (!text || !ends_line(value)) return std::nullopt;
    return text;
}

std::optional<std::uint64_t> integer_value(std::string_view value) {
    value = strip(value);
    std::uint64_t n = 0;
    // Takes plain decimal digits only. 1_000 stops after the 1 and 0x10 after the 0, and the rest
    // fails ends_line(), as the sign of a negative number fails here.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc{} || !ends_line(value.substr(static_cast<std::size_t>(end - value.data())))) return std::nullopt;
    return n;
}

// [["name", "clean name"], ...] on one line: the names.
std::optional<std::vector<std::string>> alias_names(std::string_view value) {
    std::vector<std::string> names;
    value = strip(value);
    if (value.empty() || value.front() != '[') return std::nullopt;
    value.remove_prefix(1);
    // Each round reads one pair or the closing bracket; an empty list returns no names.
    for (;;) {
        value = strip(value);
        if (!value.empty() && value.front() == ']') {
            value.remove_prefix(1);
            return ends_line(value) ? std::optional(std::move(names)) : std::nullopt;
        }
        if (value.empty() || value.front() != '[') return std::nullopt;
        value.remove_prefix(1);
        auto name = take_string(value);
        value = strip(value);
        if (!name || value.empty() || value.front() != ',') return std::nullopt;
        value.remove_prefix(1);
        // The clean name must be a well-formed string too, but its text is dropped, since look-ups
        // go by the first name.
        if (!take_string(value)) return std::nullopt;
        value = strip(value);
        if (value.empty() || value.front() != ']') return std::nullopt;
        value.remove_prefix(1);
        value = strip(value);
        // The comma is optional here, which lets the last pair stand with or without one.
        if (!value.empty() && value.front() == ',') value.remove_prefix(1);
        names.push_back(std::move(*name));
    }
}

// Whether a value of another key closes on its own line (brackets and braces outside strings).
bool one_line(std::string_view value) {
    // [1, 2 leaves the depth at 1, and an opening triple quote leaves quoted set; both make the
    // caller give up. Brackets inside a string don't count.
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted) {
            // Escapes are not interpreted, so the end of such a string would be uncertain.
            if (c == '\\') return false;
            if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\'') {
            // Single-quoted strings follow other rules and are left to the full parse.
            return false;
        } else if (c == '#') {
            break;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return depth == 0 && !quoted;
}

// The characters of a bare TOML key. A dotted key stops at its dot, where the scan then finds no
// equals sign and gives up.
bool is_key_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

// Copies the text first, for callers whose text may go away.
std::optional<CameraDb> CameraDb::indexed(std::string_view toml_text) {
    auto index = std::make_shared<Index>();
    index->owned = std::string(toml_text);
    // The view points into the string held by the shared Index, so it stays valid when the
    // CameraDb is moved.
    index->text = index->owned;
    return index_text(std::move(index));
}

// The blocks and later parses refer straight to the caller's text, which must outlive the
// database.
std::optional<CameraDb> CameraDb::indexed_in_place(std::string_view lasting_text) {
    auto index = std::make_shared<Index>();
    index->text = lasting_text;
    return index_text(std::move(index));
}

// Each block's names go into the maps as the block closes, in the text's order, so a later
// definition replaces an earlier one as in the whole parse.
std::optional<CameraDb> CameraDb::index_text(std::shared_ptr<Index> index) {
    // This view outlasts the move of index at the end, because the move passes on the pointer and
    // leaves the Index itself in place.
    const std::string_view text = index->text;
    // The shipped text has a block every few hundred bytes.
    index->blocks.reserve(text.size() / 256 + 1);
    index->by_key.reserve(text.size() / 128 + 1);

    std::optional<Block> block;
    std::size_t block_start = 0;
    auto close_block = [&](std::size_t end) {
        // The first header closes nothing, and a text without cameras gives an empty index.
        if (!block) return;
        const auto b = static_cast<std::uint32_t>(index->blocks.size());
        // The slice runs from its own header line up to the next one, so it can later be parsed as
        // a complete text of its own.
        index->blocks.push_back(text.substr(block_start, end - block_start));
        // The base table comes first, then the modes. A model with one alias and one mode x is
        // entered four times: both names without a mode and both with x, all leading to the same
        // block.
        std::vector<const Table*> tables{&block->base};
        for (const auto& m : block->modes) tables.push_back(&m);
        const auto add = [&](const std::string& name) {
            for (const Table* t : tables) {
                const std::string& make = t->make ? *t->make : block->base.make ? *block->base.make : std::string();
                const std::string& mode = t->mode ? *t->mode : block->base.mode ? *block->base.mode : std::string();
                // A mode without its own file size inherits the base one; zero means none, as in
                // insert().
                const std::uint64_t size = t->filesize.value_or(block->base.filesize.value_or(0));
                index->by_key.insert_or_assign(Key{make, name, mode}, b);
                if (size != 0) index->by_size.insert_or_assign(size, b);
            }
        };
        add(block->model);
        for (const auto& alias : block->aliases) add(alias);
    };

    for (std::size_t at = 0; at < text.size();) {
        // A last line without a line feed ends at the end of the text; at then passes the size and
        // the loop stops.
        const std::size_t next = std::min(text.find('\n', at), text.size());
        const std::string_view line = strip(text.substr(at, next - at));
        const std::size_t line_start = at;
        at = next + 1;
        if (line.empty() || line.front() == '#') continue;
        // The header must match exactly. With a trailing comment it fails the key test below, and
        // the text is left to the full parse.
        if (line == "[[cameras]]") {
            close_block(line_start);
            block.emplace();
            block_start = line_start;
            continue;
        }
        if (line == "[[cameras.modes]]" && block) {
            block->modes.emplace_back();
            continue;
        }
        // Catches keys ahead of the first camera, tables of another name and quoted keys.
        if (!block || !is_key_char(line.front())) return std::nullopt;

        std::size_t key_end = 0;
        while (key_end < line.size() && is_key_char(line[key_end])) ++key_end;
        const std::string_view key = line.substr(0, key_end);
        std::string_view value = strip(line.substr(key_end));
        if (value.empty() || value.front() != '=') return std::nullopt;
        value.remove_prefix(1);

        // Keys belong to the table opened last, so everything after a mode header goes to that
        // mode.
        Table& table = block->modes.empty() ? block->base : block->modes.back();
        if (key == "make" || key == "mode") {
            auto s = string_value(value);
            if (!s) return std::nullopt;
            (key == "make" ? table.make : table.mode) = std::move(*s);
        } else if (key == "model") {
            auto s = string_value(value);
            if (!s) return std::nullopt;
            // A mode's own model is replaced by the names when the text is parsed.
            if (block->modes.empty()) block->model = std::move(*s);
        } else if (key == "filesize") {
            auto n = integer_value(value);
            if (!n) return std::nullopt;
            table.filesize = *n;
        } else if (key == "model_aliases") {
            auto names = alias_names(value);
            // Aliases apply to the whole block, so a list inside a mode table is refused.
            if (!names || !block->modes.empty()) return std::nullopt;
            block->aliases = std::move(*names);
        } else if (!one_line(value)) {
            return std::nullopt;
        }
    }
    // No header follows the last block, so the end of the text closes it.
    close_block(text.size());

    // Its own maps stay empty: every definition is reached through the index until something is
    // inserted.
    CameraDb db;
    db.index_ = std::move(index);
    return db;
}

// Parses a block on its first use and keeps the result. The lock covers the parse, so threads
// asking for the same block don't parse it twice, while look-ups of other blocks wait. The
// reference stays valid after unlocking, since a filled slot is never replaced.
const CameraDb& CameraDb::Index::parsed(std::uint32_t block) const {
    std::lock_guard lock(mutex_);
    // The slots are created on the first look-up, one for each block; later calls find the size
    // right.
    if (parsed_.size() < blocks.size()) parsed_.resize(blocks.size());
    auto& slot = parsed_[block];
    if (!slot) {
        auto db = CameraDb::parse(blocks[block]);
        // The slot is still empty here, so a later look-up of the same block meets the fault
        // again.
        if (!db) contract_violation(db.error());
        slot = std::make_unique<const CameraDb>(std::move(*db));
    }
    return *slot;
}

// An unknown name returns null without parsing anything or taking the lock.
const CameraDb* CameraDb::Index::block_for(const Key& key) const {
    const auto it = by_key.find(key);
    return it == by_key.end() ? nullptr : &parsed(it->second);
}

// By file size, leading to the same cached block as a look-up by name.
const CameraDb* CameraDb::Index::block_for(std::uint64_t size) const {
    const auto it = by_size.find(size);
    return it == by_size.end() ? nullptr : &parsed(it->second);
}

// Counts names, not blocks, and a name present in both places once: 3 inserted and 10 indexed with
// 1 shared give 12.
std::size_t CameraDb::size() const {
    std::size_t n = cameras_.size();
    if (index_)
        for (const auto& [key, block] : index_->by_key) n += cameras_.contains(key) ? 0 : 1;
    return n;
}

// The same count for file sizes, so definitions without one don't appear in it.
std::size_t CameraDb::filesize_count() const {
    std::size_t n = by_size_.size();
    if (index_)
        for (const auto& [size, block] : index_->by_size) n += by_size_.contains(size) ? 0 : 1;
    return n;
}

// Built from the keys alone, so listing the names parses no definition; an inserted name hides its
// indexed twin and appears once.
std::vector<std::tuple<std::string, std::string, std::string>> CameraDb::names() const {
    std::vector<std::tuple<std::string, std::string, std::string>> out;
    for (const auto& [key, camera] : cameras_) out.emplace_back(key.make, key.model, key.mode);
    if (index_)
        for (const auto& [key, block] : index_->by_key)
            if (!cameras_.contains(key)) out.emplace_back(key.make, key.model, key.mode);
    return out;
}

}  // namespace brisco
