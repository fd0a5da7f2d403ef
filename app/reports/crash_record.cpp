#include "app/reports/crash_record.hpp"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fmt/format.h>
#include <link.h>
#include <sstream>
#include <unistd.h>
#include <vector>

#define UNW_LOCAL_ONLY
#include <libunwind.h>

namespace vantrel::reports {
namespace {

constexpr int handled_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};

int record_file = -1;

// The handler may not allocate: it formats into fixed buffers and writes with write(2).
struct Writer {
    char buffer[512];
    std::size_t used = 0;
    void text(const char* s) {
        while (*s && used < sizeof buffer) buffer[used++] = *s++;
    }
    void hex(std::uint64_t value) {
        text("0x");
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value && n < 16);
        while (n > 0 && used < sizeof buffer) buffer[used++] = digits[--n];
    }
    void number(long value) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && n < 24);
        while (n > 0 && used < sizeof buffer) buffer[used++] = digits[--n];
    }
    void flush() {
        std::size_t done = 0;
        while (done < used) {
            const ssize_t n = ::write(record_file, buffer + done, used - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        used = 0;
    }
};

const char* signal_name(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGTRAP: return "SIGTRAP";
        default: return "signal";
    }
}

void write_build_id(Writer& w, const dl_phdr_info* info) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const auto* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const auto* name = at + sizeof(ElfW(Nhdr));
            const auto* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                for (std::uint32_t b = 0; b < note->n_descsz && b < 64; ++b) {
                    const char pair[3] = {"0123456789abcdef"[desc[b] >> 4], "0123456789abcdef"[desc[b] & 15], 0};
                    w.text(pair);
                }
                return;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    w.text("-");
}

int write_module(dl_phdr_info* info, std::size_t, void* data) {
    auto& w = *static_cast<Writer*>(data);
    std::uint64_t low = UINT64_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        low = std::min<std::uint64_t>(low, info->dlpi_addr + ph.p_vaddr);
        high = std::max<std::uint64_t>(high, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
    }
    if (high == 0) return 0;
    char self[256] = {};
    const char* name = info->dlpi_name;
    if (!name || !*name) {
        // The program itself has no name in the list.
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        name = n > 0 ? self : "vantrel";
    }
    w.text("module ");
    w.hex(low);
    w.text(" ");
    w.hex(high - low);
    w.text(" ");
    write_build_id(w, info);
    w.text(" ");
    w.text(name);
    w.text("\n");
    w.flush();
    return 0;
}

void on_crash(int signal, siginfo_t* info, void*) {
    Writer w;
    w.text("signal ");
    w.number(signal);
    w.text(" ");
    w.text(signal_name(signal));
    w.text("\naddress ");
    w.hex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    w.text("\n");
    w.flush();
    unw_context_t context;
    unw_cursor_t cursor;
    if (unw_getcontext(&context) == 0 && unw_init_local(&cursor, &context) == 0) {
        for (int depth = 0; depth < 128 && unw_step(&cursor) > 0; ++depth) {
            unw_word_t ip = 0;
            unw_get_reg(&cursor, UNW_REG_IP, &ip);
            w.text("frame ");
            w.hex(ip);
            w.text("\n");
            w.flush();
        }
    }
    dl_iterate_phdr(write_module, &w);
    ::fsync(record_file);
    // Let the system end the process with the same signal.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void install_crash_handler(int record_fd) {
    record_file = record_fd;
    static std::vector<char> stack(std::max<std::size_t>(SIGSTKSZ, 64 * 1024));
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_sigaction = on_crash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : handled_signals) sigaction(signal, &action, nullptr);
}

namespace {

std::optional<std::uint64_t> hex_value(const std::string& text) {
    if (text.size() < 3 || text.size() > 18 || !text.starts_with("0x")) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : std::string_view(text).substr(2)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace

std::optional<Event> crash_event(const std::string& record) {
    Event event = new_event();
    event.level = "fatal";
    std::istringstream lines(record);
    std::string line;
    bool signalled = false;
    std::string name, address;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "signal") {
            int number = 0;
            words >> number >> name;
            signalled = true;
        } else if (kind == "address") {
            words >> address;
        } else if (kind == "frame") {
            std::string ip;
            words >> ip;
            if (const auto value = hex_value(ip)) event.frames.push_back(Frame{*value, std::nullopt, std::nullopt});
        } else if (kind == "module") {
            std::string start, size, build_id;
            words >> start >> size >> build_id;
            std::string file;
            std::getline(words >> std::ws, file);
            const auto low = hex_value(start), length = hex_value(size);
            if (!low || !length || file.empty()) continue;
            DebugImage image;
            image.image_addr = *low;
            image.image_size = *length;
            if (build_id != "-") image.code_id = build_id;
            image.code_file = file;
            event.debug_images.push_back(std::move(image));
        }
    }
    if (!signalled) return std::nullopt;
    for (auto& frame : event.frames)
        for (const auto& image : event.debug_images)
            if (frame.instruction_addr >= image.image_addr &&
                frame.instruction_addr < image.image_addr + image.image_size)
                frame.package = image.code_file;
    event.exceptions.push_back(Exception{name, fmt::format("Fatal signal {} at address {}", name, address), "signal"});
    event.attachments.push_back(Attachment{"crash-record.txt", record});
    return event;
}

}  // namespace vantrel::reports
