#pragma once
// A library with real UI globals and a real main window (offscreen), a thumbnail state with no
// threads, and its jobs and results held in queues that the test runs when it chooses.
#include "app/library/model/library.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "io/file_types.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "support/temp_folder.hpp"
#include "fixtures/tiff_builder.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace library_testing {

using namespace vantrel::library;
using vantrel::ui::MainWindowRoot;
using vantrel::ui::globals::DialogsState;
using vantrel::ui::globals::LibraryState;

// A small JPEG, with Exif dates when given (DateTime in the main directory, DateTimeOriginal in
// the Exif directory).
inline std::vector<std::uint8_t> jpeg_bytes(std::optional<std::string> date_time = std::nullopt,
                                            std::optional<std::string> original = std::nullopt, std::uint8_t shade = 90) {
    std::vector<std::uint8_t> samples(8 * 6 * 3, shade);
    std::vector<std::uint8_t> exif;
    if (date_time || original) {
        fixtures::Dir main;
        if (date_time) main.add(306, fixtures::Field::ascii(*date_time));
        if (original) main.exif(fixtures::Dir().add(36867, fixtures::Field::ascii(*original)));
        fixtures::TiffFile file;
        file.chain = {main};
        exif = file.build().bytes;
    }
    return codec_fixtures::encode_jpeg(samples, 8, 6, 3, {.exif = exif});
}

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Sets a file's modification time to the second.
inline void set_mtime(const std::filesystem::path& path, std::int64_t seconds, long nanoseconds = 0) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline LibraryPhoto photo(std::string name, std::uint64_t size = 100, std::optional<std::string> taken = std::nullopt,
                          std::int64_t seconds = 1'700'000'000) {
    return LibraryPhoto::make("/photos/" + name, size, seconds, 0, std::move(taken));
}

inline QImage image(int width, int height) {
    QImage out(width, height, QImage::Format_RGBA8888);
    out.fill(Qt::gray);
    return out;
}

// The library's jobs and their results, held in queues that the test runs when it chooses.
struct JobQueues {
    std::deque<std::function<void()>> jobs;
    std::deque<LibraryJob> results;

    LibraryServices queued_services() {
        LibraryServices s;
        s.start_job = [this](std::function<void()> body) { jobs.push_back(std::move(body)); };
        s.start_named_job = [this](const std::string&, std::function<void()> body) {
            jobs.push_back(std::move(body));
            return true;
        };
        s.sink = [this](LibraryJob job) { results.push_back(std::move(job)); };
        s.is_image_file = [](const std::filesystem::path& p) { return vantrel_io::is_image_file(p); };
        return s;
    }

    // Runs the started jobs (each hands its result back), then the results, until both are empty.
    void settle(Library& library) {
        while (!jobs.empty() || !results.empty()) {
            while (!jobs.empty()) {
                auto job = std::move(jobs.front());
                jobs.pop_front();
                job();
            }
            while (!results.empty()) {
                auto result = std::move(results.front());
                results.pop_front();
                result(library);
            }
        }
    }
};

struct Harness : JobQueues {
    LibraryState state{nullptr};
    DialogsState dialogs{nullptr};
    MainWindowRoot window;
    // A thumbnail state with no threads working on it, unless the test brings a pipeline's.
    explicit Harness(std::shared_ptr<thumbnails::Thumbnails> state_of_thumbnails =
                         std::make_shared<thumbnails::Thumbnails>(thumbnails::RenderConfig{}, thumbnails::Deliver{}, nullptr))
        : thumbs(std::move(state_of_thumbnails)), library(thumbs, LibraryUi{&state, &dialogs, &window}, services()) {}

    std::shared_ptr<thumbnails::Thumbnails> thumbs;
    std::vector<QImage> previews;
    Library library;

    LibraryServices services() {
        LibraryServices s = queued_services();
        s.show_preview = [this](const QImage& i) { previews.push_back(i); };
        return s;
    }

    void settle() { JobQueues::settle(library); }

    // A folder applied as listed, with no background reader run.
    void load(std::vector<LibraryPhoto> listing, std::optional<std::filesystem::path> keep = std::nullopt) {
        library.apply_folder("/photos", std::move(listing), keep);
        jobs.clear();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (std::size_t index : library.view) out.push_back(library.photos[index].name);
        return out;
    }
    QVariantMap row(int r) const { return state.grid_items()->at(r).toMap(); }
    std::string status() const { return window.status_text().toStdString(); }
};

}  // namespace library_testing
