/*
 * Keeps a ready-made text list of the loaded modules, so that a crash handler has only to write
 * bytes out. gather_module_facts compares the loader's counters with those last seen, formats the
 * list into the buffer not in use and then publishes its index. write_module_facts reads the
 * published buffer without lock or allocation. The mutex orders the gatherers among themselves;
 * the atomic index is the one link between them and the writer.
 */
#include "app/reports/module_facts.hpp"

#include <elf.h>
#include <fmt/format.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

namespace vantrel::reports {
namespace {

// Two lists, so that the handler always reads a whole one while the other is being written.
struct Facts {
    std::array<char, 96 * 1024> text{};
    std::size_t used = 0;
};

Facts facts[2];
// Index of the list to read, -1 before the first gathering.
std::atomic<int> published{-1};
std::mutex gathering;
std::uint64_t seen_adds = 0, seen_subs = 0;

struct Counters {
    std::uint64_t adds = 0, subs = 0;
};

int read_counters(dl_phdr_info* info, std::size_t size, void* data) {
    auto& c = *static_cast<Counters*>(data);
    // A C library with a shorter structure does not supply the counters; they then stay zero.
    if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs) {
        c.adds = info->dlpi_adds;
        c.subs = info->dlpi_subs;
    }
    return 1;  // the counters are the same in every entry
}

std::string build_id(const dl_phdr_info* info) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const auto* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const auto* name = at + sizeof(ElfW(Nhdr));
            // Name and description are each padded to 4 bytes: a length of 5 takes up 8.
            const auto* desc = name + ((note->n_namesz + 3) & ~3u);
            if (desc > end) break;
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                std::string id;
                // Two digits a byte, so a 20-byte id gives 40 characters; the bounds keep a false
                // length from reading past the segment.
                for (std::uint32_t b = 0; b < note->n_descsz && b < 64 && desc + b < end; ++b)
                    id += fmt::format("{:02x}", desc[b]);
                return id;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    return "-";
}

int add_module(dl_phdr_info* info, std::size_t, void* data) {
    auto& lines = *static_cast<std::string*>(data);
    std::uint64_t low = UINT64_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        // The range spans all loaded segments, gaps included: at base 0x1000, segments at 0 (size
        // 0x500) and 0x2000 (size 0x300) give start 0x1000 and size 0x2300.
        low = std::min<std::uint64_t>(low, info->dlpi_addr + ph.p_vaddr);
        high = std::max<std::uint64_t>(high, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
    }
    if (high == 0) return 0;
    std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (name.empty()) {
        // The program itself has no name in the list.
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        name = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "vantrel";
    }
    lines += fmt::format("module {:#x} {:#x} {} {}\n", low, high - low, build_id(info), name);
    return 0;
}

}  // namespace

void gather_module_facts() {
    std::lock_guard lock(gathering);
    Counters now;
    // The counters are read before the list: a module loaded in between makes them differ next
    // time, and the list is gathered again.
    dl_iterate_phdr(read_counters, &now);
    const int current = published.load(std::memory_order_acquire);
    if (current >= 0 && now.adds == seen_adds && now.subs == seen_subs) return;
    std::string lines;
    dl_iterate_phdr(add_module, &lines);
    Facts& next = facts[current == 0 ? 1 : 0];
    // Whole lines only, as many as fit.
    std::size_t used = std::min(lines.size(), next.text.size());
    while (used > 0 && lines[used - 1] != '\n') --used;
    std::memcpy(next.text.data(), lines.data(), used);
    next.used = used;
    // Published only once text and length are complete; the release store pairs with the writer's
    // acquire load.
    published.store(current == 0 ? 1 : 0, std::memory_order_release);
    seen_adds = now.adds;
    seen_subs = now.subs;
}

void write_module_facts(int fd) {
    const int current = published.load(std::memory_order_acquire);
    if (current < 0) return;
    const Facts& f = facts[current];
    std::size_t done = 0;
    while (done < f.used) {
        // A write may take just part of the text, so the loop goes on from what is done.
        const ssize_t n = ::write(fd, f.text.data() + done, f.used - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace vantrel::reports
