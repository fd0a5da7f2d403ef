/*
 * Reads back what went into a link, from two kinds of input. needed_libraries loads a whole ELF
 * file and goes from its section headers to the dynamic section, and from there to the string
 * table with the names; the first record that doesn't fit ends it with an error text.
 * dependency_inputs works on text the caller has read and has no error path: without a rule the
 * list is empty. Both return copies, so the results don't depend on the input's lifetime.
 */
#include "tools/licence_list/link_inputs.hpp"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace licence_list {
namespace {

std::expected<std::string, std::string> read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::unexpected("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record of type T at `offset`, when the bytes are there.
template <class T>
bool read_at(std::string_view bytes, std::uint64_t offset, T& out) {
    // The offset is compared first, so the subtraction can't wrap, and no sum of offset and size
    // is formed that could overflow. With 100 bytes and offset 96, 4 are left, too few for an
    // 8-byte record.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    // Copied because the bytes at `offset` needn't be aligned for T.
    std::memcpy(&out, bytes.data() + offset, sizeof(T));
    return true;
}

}  // namespace

std::expected<std::vector<std::string>, std::string> needed_libraries(const std::filesystem::path& file) {
    auto contents = read_all(file);
    if (!contents) return std::unexpected(contents.error());
    const std::string_view bytes = *contents;
    const auto bad = [&](const char* why) { return std::unexpected(file.string() + ": " + why); };
    Elf64_Ehdr header{};
    if (!read_at(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return bad("not an ELF file");
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return bad("not a 64-bit little-endian ELF file");
    // The loop steps by sizeof(Elf64_Shdr), so another entry size would make it read the wrong
    // fields.
    if (header.e_shentsize != sizeof(Elf64_Shdr)) return bad("unexpected section header size");

    std::vector<std::string> out;
    for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!read_at(bytes, header.e_shoff + i * sizeof(Elf64_Shdr), section)) return bad("section headers past the end");
        if (section.sh_type != SHT_DYNAMIC) continue;
        Elf64_Shdr strings{};
        // sh_link is the index of the section that holds this one's strings.
        if (!read_at(bytes, header.e_shoff + std::uint64_t{section.sh_link} * sizeof(Elf64_Shdr), strings))
            return bad("dynamic string table past the end");
        if (strings.sh_offset > bytes.size() || bytes.size() - strings.sh_offset < strings.sh_size)
            return bad("dynamic string table past the end");
        const std::string_view table = bytes.substr(strings.sh_offset, strings.sh_size);
        // A partial entry at the end is left out: with 40 bytes and 16-byte entries, those at 0
        // and 16 are read.
        for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            if (!read_at(bytes, section.sh_offset + at, entry)) return bad("dynamic section past the end");
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_NEEDED) continue;
            if (entry.d_un.d_val >= table.size()) return bad("library name past its table");
            // The search for the terminator stays inside the table, so a name can't run on into
            // other sections.
            const std::string_view rest = table.substr(entry.d_un.d_val);
            const auto end = rest.find('\0');
            if (end == std::string_view::npos) return bad("unterminated library name");
            out.emplace_back(rest.substr(0, end));
        }
    }
    // Without a dynamic section the list is empty, which isn't an error.
    return out;
}

std::vector<std::filesystem::path> dependency_inputs(std::string_view text) {
    std::vector<std::filesystem::path> out;
    std::set<std::filesystem::path> seen;
    bool in_rule = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Trim the white space and the continuation mark.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\\' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!in_rule) {
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            in_rule = true;
            line.remove_prefix(colon + 1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            // After "target: \" nothing is left once trimmed; going on would add an empty path.
            if (line.empty()) continue;
        } else if (line.empty()) {
            break;  // the rule ends; the empty rules after it repeat its inputs
        }
        const std::filesystem::path path = std::filesystem::path(std::string(line)).lexically_normal();
        // The set compares normalised paths, so "x/../a.o" and "a.o" count once; the vector keeps
        // the order in which they were met.
        if (seen.insert(path).second) out.push_back(path);
    }
    return out;
}

}  // namespace licence_list
