// Starts on a disk that is still full: what the last quit kept, what a photo folder holds and
// what the user changes meanwhile all show, wait, and reach the catalog once there is room.
#include "store/catalog/catalog.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "catalog_helpers.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using test_support::EnvVar;
using vantrel_core::edit::Edit;

namespace still_full {

struct Shown {
    std::mutex mutex;
    std::vector<std::string> notices;  // "title|text"
    std::vector<std::string> statuses;
    thread::Ui ui() {
        return {[this](std::string title, std::string text) {
                    std::scoped_lock lock(mutex);
                    notices.push_back(title + "|" + text);
                },
                [this](std::string text) {
                    std::scoped_lock lock(mutex);
                    statuses.push_back(std::move(text));
                }};
    }
    std::string all() {
        std::scoped_lock lock(mutex);
        std::string out;
        for (const auto& n : notices) out += "notice " + n + "\n";
        for (const auto& s : statuses) out += "status " + s + "\n";
        return out;
    }
};

Edit exposed(float ev, std::uint8_t rating = 0) {
    Edit e;
    e.develop.exposure = ev;
    e.rating = rating;
    e.preset = std::string(2000, 'x');  // big edits fill a disk sooner
    return e;
}

std::vector<fs::path> make_photos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<fs::path> photos;
    for (int p = 0; p < count; ++p) {
        photos.push_back(folder / fmt::format("p{}.jpg", p));
        store_test::write_bytes(photos.back(), fmt::format("pixels {}", p));
    }
    return photos;
}

// Fills the disk of `file` until only `leave` bytes are free.
void fill_leaving(const fs::path& file, std::uint64_t leave) {
    struct statvfs st {};
    ASSERT_EQ(::statvfs(file.parent_path().c_str(), &st), 0);
    const std::uint64_t free = st.f_bavail * st.f_frsize;
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'f');
    for (std::uint64_t written = 0; written + block.size() + leave <= free; written += block.size())
        if (!out.write(block.data(), static_cast<std::streamsize>(block.size()))) break;
}

std::optional<catalog::Store> reopen(const fs::path& folder) {
    for (int k = 0; k < 1500; ++k) {
        if (auto opened = catalog::Catalog::open(folder)) return catalog::Store(std::move(*opened));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

std::size_t files_in(const fs::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        n += it->is_regular_file() ? 1 : 0;
    return n;
}

// A quit on a full disk keeps the last edits in a rescue file; the next start finds the disk
// still full (no room at all, or room for a part of them). The rescued edits show, the user
// rates every other photo from what is shown, room comes back, and a third start has all of it.
TEST(StillFullDisk, RescuedEditsShowWaitAndAreWrittenOnceThereIsRoom) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    for (const std::uint64_t leave : {std::uint64_t{0}, std::uint64_t{300'000}}) {
        SCOPED_TRACE(fmt::format("{} bytes free at the second start", leave));
        store_test::TempFolder dir;
        store_test::Tmpfs tmpfs(dir / "config", "size=4m");
        if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photos = make_photos(dir / "photos", 40);
        const auto filler = dir / "config" / "filler";
        {
            auto store = thread::start(dir / "config", false, {});
            for (const auto& photo : photos) save_edit(*store, photo, exposed(0.5f));
            ASSERT_TRUE(flush(*store, 30));
            store_test::fill_up(filler);
            for (const auto& photo : photos) save_edit(*store, photo, exposed(1.5f));
            EXPECT_FALSE(flush(*store, 30));
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            ASSERT_EQ(quit->rescued, photos.size());
        }
        fs::remove(filler);
        {
            auto wait_free = reopen(dir / "config" / "Catalog");
            ASSERT_TRUE(wait_free);
        }
        fill_leaving(filler, leave);
        {
            Shown shown;
            auto store = thread::start(dir / "config", false, shown.ui());
            for (std::size_t p = 0; p < photos.size(); ++p) {
                const auto edit = load_edit(*store, photos[p]);
                ASSERT_TRUE(edit) << photos[p];
                EXPECT_EQ(edit->develop.exposure, 1.5f) << photos[p] << "\n" << shown.all();
                if (p % 2 == 0) {
                    auto rated = *edit;
                    rated.rating = 3;
                    save_edit(*store, photos[p], rated);
                }
            }
            (void)flush(*store, 30);
            fs::remove(filler);
            EXPECT_TRUE(flush(*store, 30)) << shown.all();
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            EXPECT_EQ(quit->waiting, 0u);
        }
        auto store = reopen(dir / "config" / "Catalog");
        ASSERT_TRUE(store);
        long lost = 0;
        for (std::size_t p = 0; p < photos.size(); ++p) {
            auto edit = catalog::Catalog::load_edit(*store, photos[p]);
            if (!edit || !*edit || (*edit)->develop.exposure != 1.5f || (*edit)->rating != (p % 2 == 0 ? 3 : 0)) ++lost;
        }
        EXPECT_EQ(lost, 0);
        // Everything is in the catalog: no rescue file is left.
        EXPECT_EQ(files_in(dir / "data"), 0u);
        EXPECT_EQ(files_in(dir / "tmp"), 0u);
    }
}

}  // namespace still_full
