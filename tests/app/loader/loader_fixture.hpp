#pragma once
// The loader with real decodes of small photos written per test, a record of every decode with
// its options, and gates that hold a decode open so that the order of requests can be forced.
#include "app/loader/image_loader.hpp"
#include "app/loader/mark_loaded.hpp"
#include "base/log.hpp"
#include "fixtures/dng_builder.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stop_token>
#include <vector>

namespace loader_testing {

using namespace vantrel::loader;
namespace photo = vantrel_core::photo;
using std::filesystem::path;

inline const bool real_plugin_chosen = (::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1), true);

struct Call {
    path file;
    LoadOptions options;
};

// Decodes through Source::load and records them; a gated path waits in its decode until opened
// (or until the loader cancels the decode).
class Decodes {
public:
    Services services() {
        Services services = Services::program();
        services.decode = [this](const path& file, const photo::LoadOptions& options, const photo::RawObserver& observer) {
            std::unique_lock lock(mutex_);
            calls_.push_back({file, {options.fix_pixel_defects, options.raw_engine, options.edit_raw_engine}});
            changed_.notify_all();
            // A gated decode also ends when the loader gives it up.
            changed_.wait(lock, options.stop, [&] { return !gated_.contains(file); });
            lock.unlock();
            return photo::Source::load(file, options, observer);
        };
        services.in_photo_library = [this](const path& file) { return file.filename() == in_library_; };
        return services;
    }
    void gate(const path& file) {
        std::lock_guard lock(mutex_);
        gated_.insert(file);
    }
    void open_gate(const path& file) {
        std::lock_guard lock(mutex_);
        gated_.erase(file);
        changed_.notify_all();
    }
    // Waits until `count` decodes of the path have begun.
    bool wait_started(const path& file, std::size_t count = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started(file) >= count; });
    }
    std::size_t count(const path& file) {
        std::lock_guard lock(mutex_);
        return started(file);
    }
    std::vector<Call> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void put_in_library(std::string name) { in_library_ = std::move(name); }

private:
    std::size_t started(const path& file) const {
        std::size_t n = 0;
        for (const auto& call : calls_) n += call.file == file;
        return n;
    }
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<Call> calls_;
    std::set<path> gated_;
    std::string in_library_ = "\n";
};

// One completion's result, awaited on the test thread.
struct Answer {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<LoadOutcome> outcome;
    std::optional<vantrel_core::edit::Edit> edit;
    int calls = 0;

    Completion completion() {
        return [this](LoadOutcome result, std::optional<vantrel_core::edit::Edit> saved) {
            std::lock_guard lock(mutex);
            outcome = std::move(result);
            edit = std::move(saved);
            ++calls;
            done.notify_all();
        };
    }
    bool wait() {
        std::unique_lock lock(mutex);
        return done.wait_for(lock, std::chrono::seconds(10), [&] { return calls > 0; });
    }
};

class LoaderTest : public testing::Test {
protected:
    test_support::TempFolder folder;
    base::log::Capture capture;
    Decodes decodes;
    std::unique_ptr<ImageLoader> loader = *ImageLoader::start(decodes.services());
    LoadOptions options{false, RawEngine::Brisco, std::nullopt};

    // A small JPEG of an even grey.
    path jpeg(const std::string& name, std::uint8_t level = 120) {
        const std::vector<std::uint8_t> samples(8 * 6 * 3, level);
        const auto bytes = codec_fixtures::encode_jpeg(samples, 8, 6, 3);
        const path file = folder / name;
        test_support::write_bytes(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return file;
    }
    path dng(const std::string& name) {
        fixtures::DngSpec spec;
        spec.width = 32;
        spec.height = 24;
        const auto bytes = fixtures::build_dng(spec);
        const path file = folder / name;
        test_support::write_bytes(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return file;
    }

    // Waits until the loader holds a photo decoded ahead from `file`.
    bool wait_held(const path& file) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard lock(loader->state().mutex);
                if (loader->state().held && loader->state().held->path == file) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool ahead_waiting() {
        std::lock_guard lock(loader->state().mutex);
        return loader->state().ahead_request.has_value();
    }

    // Steps forward onto `current` in a view of these photos and lets the loader decode the next ahead.
    void look_ahead(const std::vector<path>& photos, std::size_t current, LoadOptions with, int direction = 1) {
        paths_ = photos;
        order_.resize(photos.size());
        for (std::size_t i = 0; i < photos.size(); ++i) order_[i] = photos.size() - 1 - i;  // a reversed sort
        std::reverse(paths_.begin(), paths_.end());
        mark_loaded(*loader, LibraryView{current, direction, order_, paths_}, with, [this] { ++holds_lifted; });
    }
    void look_ahead_nowhere() {
        mark_loaded(*loader, LibraryView{std::nullopt, 1, order_, paths_}, options, [this] { ++holds_lifted; });
    }
    int holds_lifted = 0;

private:
    std::vector<path> paths_;
    std::vector<std::size_t> order_;
};

}  // namespace loader_testing
