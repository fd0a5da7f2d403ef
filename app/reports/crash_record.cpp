/*
 * Writes a plain-text crash record from a signal handler and turns such a record back into an
 * event. `install_crash_handler` does beforehand what the handler can't do itself, and `on_crash`
 * then writes the signal, the address, the frames and the module facts, in that order.
 * `crash_event` reads the record by the first word of each line, so a change to the line format
 * must be made on both sides.
 */
#include "app/reports/crash_record.hpp"

#include "app/reports/module_facts.hpp"
#include "app/reports/thread_watch.hpp"
#include "base/signal_stack.hpp"

#include <csignal>
#include <cstdint>
#include <fmt/format.h>
#include <sstream>
#include <unistd.h>
#include <unwind.h>

namespace vantrel::reports {
namespace {

constexpr int handled_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};

int record_file = -1;

// The handler may not allocate nor take locks: it formats into fixed buffers and writes with
// write(2). What it needs from the dynamic loader (the modules) was gathered beforehand; the
// frames come from the system unwinder, which finds its tables without the loader's lock.
struct Writer {
    int fd = -1;
    char buffer[512];
    std::size_t used = 0;
    // Text that doesn't fit the buffer is cut off, so callers flush after each short piece.
    void text(const char* s) {
        while (*s && used < sizeof buffer) buffer[used++] = *s++;
    }
    // Digits come out lowest first and are copied in reverse: 0x1f yields "f", then "1". The loop
    // runs at least once, so zero becomes "0x0".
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
    // For values from zero up, as signal numbers are.
    void number(long value) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && n < 24);
        while (n > 0 && used < sizeof buffer) buffer[used++] = digits[--n];
    }
    // `write` may take only part of the data, hence the loop. It gives up at the first error so
    // that the handler can't hang here, and the buffer is emptied either way. With a descriptor of
    // -1 the text is simply discarded.
    void flush() {
        std::size_t done = 0;
        while (fd >= 0 && done < used) {
            const ssize_t n = ::write(fd, buffer + done, used - done);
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

struct FrameWalk {
    Writer* writer;
    int depth = 0;
};

_Unwind_Reason_Code write_frame(_Unwind_Context* context, void* data) {
    auto& walk = *static_cast<FrameWalk*>(data);
    // The first frame is the handler's own.
    if (walk.depth++ == 0) return _URC_NO_REASON;
    // Bounds the record after runaway recursion: the skipped first frame has depth 1, so at most
    // 127 frames are written.
    if (walk.depth > 128) return _URC_END_OF_STACK;
    const std::uint64_t ip = _Unwind_GetIP(context);
    if (ip == 0) return _URC_END_OF_STACK;
    walk.writer->text("frame ");
    walk.writer->hex(ip);
    walk.writer->text("\n");
    // Flushed frame by frame, so the frames found so far are kept if the unwinder itself fails on
    // a damaged stack.
    walk.writer->flush();
    return _URC_NO_REASON;
}

void write_frames(Writer& w) {
    FrameWalk walk{&w};
    _Unwind_Backtrace(write_frame, &walk);
}

// The signal and address are written before the stack is walked, since the walk may fail. The
// signal is blocked while its handler runs, so the one raised at the end stays pending and ends
// the process when this function returns.
void on_crash(int signal, siginfo_t* info, void*) {
    Writer w{record_file};
    w.text("signal ");
    w.number(signal);
    w.text(" ");
    w.text(signal_name(signal));
    w.text("\naddress ");
    w.hex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    w.text("\n");
    w.flush();
    write_frames(w);
    write_module_facts(record_file);
    ::fsync(record_file);
    // Let the system end the process with the same signal.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void install_crash_handler(int record_fd) {
    gather_module_facts();
    // One walk beforehand, writing nowhere, so that the unwinder's first-use work (binding its
    // symbols, its caches) is not done inside a handler.
    Writer nowhere;
    write_frames(nowhere);
    // Set before the handlers are installed, so none of them can run without its file.
    record_file = record_fd;
    base::ensure_signal_stack();
    struct sigaction action {};
    action.sa_sigaction = on_crash;
    // The alternate stack lets a stack overflow be recorded, as the ordinary stack has no room
    // left then. The reset to the default action keeps a second fault of the same kind from
    // entering the handler again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : handled_signals) sigaction(signal, &action, nullptr);
    watch_threads_and_modules();
}

namespace {

std::optional<std::uint64_t> hex_value(const std::string& text) {
    // "0x" and 1 to 16 digits, so the value always fits 64 bits. Capital letters are refused, as
    // `Writer` never produces them.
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

// Lines with an unknown first word are skipped, so a record that was cut short still gives an
// event if its signal line is there. Without that line there is none.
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
            // The path is the rest of the line, because it may contain spaces.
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
    // Done after all lines are read, since `on_crash` writes the modules after the frames. An
    // image at 0x1000 of size 0x200 covers 0x1000 to 0x11ff.
    for (auto& frame : event.frames)
        for (const auto& image : event.debug_images)
            if (frame.instruction_addr >= image.image_addr &&
                frame.instruction_addr < image.image_addr + image.image_size)
                frame.package = image.code_file;
    event.exceptions.push_back(Exception{name, fmt::format("Fatal signal {} at address {}", name, address), "signal"});
    // The raw record goes along, so lines skipped above can still be read.
    event.attachments.push_back(Attachment{"crash-record.txt", record});
    return event;
}

}  // namespace vantrel::reports
