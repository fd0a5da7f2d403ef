// The disk cache on a real folder: keys, loading, storing, trimming and clearing, and the
// folder's other inhabitants (foreign files, links, partial files) left alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/library/thumbnails/cache.hpp"
#include "app/library/thumbnails/cache_jpeg.hpp"
#include "app/library/thumbnails/edited_mark.hpp"
#include "base/blake3.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "support/temp_folder.hpp"

namespace vantrel::library::thumbnails {
namespace cache_test {

namespace fs = std::filesystem;
using test_support::TempFolder;

irisel::RgbaImage8 gradient(std::uint32_t w, std::uint32_t h) {
    irisel::RgbaImage8 image(w, h);
    for (std::size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<std::uint8_t>(i * 7);
    return image;
}

std::vector<std::uint8_t> jpeg(std::uint32_t w, std::uint32_t h) { return *encode_cache_jpeg(gradient(w, h)); }

// Sets the time of a link itself and not of its target; mtime reads it back the same way with
// lstat.
void set_mtime(const fs::path& path, std::time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::time_t mtime(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mtim.tv_sec;
}

// Gives a file its length without writing data, so entries of many megabytes take next to no room
// on a file system that supports holes, while their reported size is the full length.
void sparse_file(const fs::path& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

// 32 lower-case hex digits padded with zeros, the shape of a real key, plus the closing zero byte.
// key_of(1) is 31 zeros and a 1.
std::string key_of(int i) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", i);
    return text;
}

class Cache : public ::testing::Test {
protected:
    // Declared first because dir is built from it, and so destroyed last: the folder is still
    // there while the cache and the thumbnails go.
    TempFolder folder;
    fs::path dir = folder / "Thumbnails";
    std::shared_ptr<ThumbnailCache> cache;
    std::unique_ptr<Thumbnails> thumbnails;

    void SetUp() override {
        fs::create_directories(dir);
        cache = std::make_shared<ThumbnailCache>(dir, thumbnail_cache::limit_from_mb(1000));
        thumbnails = std::make_unique<Thumbnails>(RenderConfig{}, Deliver{}, cache);
    }
    // Adds up the entries from the disk itself, as a check on the cache's own used counter. Links
    // are excluded first, since is_regular_file follows them and would count the target. Partial
    // files have entry names and are included.
    std::uint64_t entries_size() {
        std::uint64_t total = 0;
        for (const auto& e : fs::directory_iterator(dir))
            if (!e.is_symlink() && e.is_regular_file() && thumbnail_cache::is_entry_name(e.path().filename().string()))
                total += e.file_size();
        return total;
    }
};

// A megabyte is a million bytes here, and 10 is raised to 25.
TEST(CacheLimit, SettingInMegabytesWithAFloorOf25) {
    EXPECT_EQ(thumbnail_cache::limit_from_mb(10), 25'000'000u);
    EXPECT_EQ(thumbnail_cache::limit_from_mb(1000), 1'000'000'000u);
}

// trim and clear must leave other files alone, so the name has to match closely: upper-case
// digits, 31 digits, another extension or none at all are refused.
TEST(CacheNames, OnlyKeysWithOurExtensions) {
    EXPECT_TRUE(thumbnail_cache::is_entry_name(key_of(1) + ".jpg"));
    EXPECT_TRUE(thumbnail_cache::is_entry_name(key_of(1) + ".part"));
    for (const std::string& name : {std::string("notes.jpg"), key_of(1) + ".png", std::string("0123456789ABCDEF0123456789abcdef.jpg"),
                                   key_of(1).substr(1) + ".jpg", std::string(".."), key_of(1)})
        EXPECT_FALSE(thumbnail_cache::is_entry_name(name)) << name;
}

TEST_F(Cache, KeyFollowsWhatThePictureDependsOn) {
    const fs::path photo = folder / "photo.jpg";
    test_support::write_bytes(photo, "pixels");
    // A fixed time makes the key repeatable and lets the later step change it by exactly one
    // second.
    set_mtime(photo, 1'600'000'000);
    vantrel_core::edit::Edit edit;
    const RenderConfig config;
    const auto base = thumbnail_cache::key(*thumbnails, photo, config, &edit);
    ASSERT_TRUE(base);
    EXPECT_TRUE(thumbnail_cache::is_key(*base));
    EXPECT_EQ(thumbnail_cache::key(*thumbnails, photo, config, &edit), base);

    // Rating and flag don't alter the picture, so the key must stay; otherwise rating a photo
    // would cost it its thumbnail.
    auto marked = edit;
    marked.rating = 5;
    marked.flag = vantrel_core::edit::PhotoFlag::Pick;
    EXPECT_EQ(thumbnail_cache::key(*thumbnails, photo, config, &marked), base);

    auto brighter = edit;
    brighter.develop.exposure = 0.5f;
    EXPECT_NE(thumbnail_cache::key(*thumbnails, photo, config, &brighter), base);
    RenderConfig p3;
    p3.display_space = irisel::OutputSpace::display_p3;
    EXPECT_NE(thumbnail_cache::key(*thumbnails, photo, p3, &edit), base);

    set_mtime(photo, 1'600'000'001);
    const auto touched = thumbnail_cache::key(*thumbnails, photo, config, &edit);
    EXPECT_NE(touched, base);
    // Renaming keeps size and modification time, so the path alone makes the new key differ.
    fs::rename(photo, folder / "moved.jpg");
    const auto moved = thumbnail_cache::key(*thumbnails, folder / "moved.jpg", config, &edit);
    EXPECT_NE(moved, touched);
    // Nothing is left at the old path, so there is no file identity and no key.
    EXPECT_FALSE(thumbnail_cache::key(*thumbnails, photo, config, &edit));

    Thumbnails without_cache(RenderConfig{}, Deliver{}, nullptr);
    EXPECT_FALSE(thumbnail_cache::key(without_cache, folder / "moved.jpg", config, &edit));
}

// A photo never edited and the same photo once rated or flagged: the marks live in a default
// edit, which draws the photo as no edit does and so keeps its cached thumbnail. Whatever else the
// edit holds, its marks never reach the key.
TEST_F(Cache, MarksAloneKeyLikeNoEdit) {
    const fs::path photo = folder / "photo.jpg";
    test_support::write_bytes(photo, "pixels");
    set_mtime(photo, 1'600'000'000);
    const RenderConfig config;
    const auto unedited = thumbnail_cache::key(*thumbnails, photo, config, nullptr);
    ASSERT_TRUE(unedited);
    using vantrel_core::edit::Edit;
    using vantrel_core::edit::PhotoFlag;
    // Takes the edit by value, so marks can be put on an existing edit without changing the
    // caller's.
    const auto marked = [](std::uint8_t rating, PhotoFlag flag, Edit edit = {}) {
        edit.rating = rating;
        edit.flag = flag;
        return edit;
    };
    for (const Edit& edit : {Edit{}, marked(4, PhotoFlag::None), marked(0, PhotoFlag::Pick), marked(5, PhotoFlag::Reject)})
        EXPECT_EQ(thumbnail_cache::key(*thumbnails, photo, config, &edit), unedited)
            << int(edit.rating) << " " << int(edit.flag);

    // An edit that changes the picture keys apart from no edit, and its marks still don't count.
    Edit brighter;
    brighter.develop.exposure = 0.5f;
    const auto edited = thumbnail_cache::key(*thumbnails, photo, config, &brighter);
    EXPECT_NE(edited, unedited);
    const Edit brighter_rated = marked(3, PhotoFlag::Pick, brighter);
    EXPECT_EQ(thumbnail_cache::key(*thumbnails, photo, config, &brighter_rated), edited);
    // A RAW engine chosen for the photo decodes it apart: not the same as no edit.
    Edit engine = marked(2, PhotoFlag::None);
    engine.raw_engine = vantrel_core::edit::RawEngine::Brisco;
    EXPECT_NE(thumbnail_cache::key(*thumbnails, photo, config, &engine), unedited);
}

// The keys of a cache the build before wrote: a photo without an edit and an edited one find
// their entries again.
TEST_F(Cache, KeysOfEarlierEntriesStay) {
    // The identity is given directly, so no such file is needed and the keys don't depend on the
    // machine. If these values change, thumbnails already on disk are no longer found under their
    // keys.
    FileIdentity file;
    file.size = 123'456;
    file.modified_seconds = 1'700'000'000;
    file.modified_nanoseconds = 250'000'000;
    const fs::path photo = "/home/someone/Pictures/2024/2024-05-17/DSCF0001.JPG";
    vantrel_core::edit::Edit brighter;
    brighter.develop.exposure = 0.5f;
    brighter.rating = 2;
    EXPECT_EQ(thumbnail_cache::key(*thumbnails, photo, file, RenderConfig{}, nullptr), "198e24b5a7644f3e2d5dffad05c0a66c");
    EXPECT_EQ(thumbnail_cache::key(*thumbnails, photo, file, RenderConfig{}, &brighter), "e02d44a3d25b887d972f6985244ee2e2");
}

// The key as it was made from the edit's whole compact text (what the entries on disk are under).
std::string whole_text_key(const Thumbnails& t, const fs::path& path, const FileIdentity& file,
                           const RenderConfig& config, const vantrel_core::edit::Edit* edit) {
    base::Blake3 h;
    // Hashes the lowest n bytes of a number, least significant first, whatever the machine's byte
    // order: 258 in 4 bytes is 2, 1, 0, 0. n may be 16 at most, the size of the buffer.
    const auto le = [&](unsigned __int128 value, std::size_t n) {
        std::array<std::uint8_t, 16> bytes{};
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        h.update(std::span<const std::uint8_t>(bytes.data(), n));
    };
    // The order and widths of the fields from here on are part of the key; changing either gives
    // different keys for the same photo.
    le(1, 4);
    h.update(std::string_view(path.native()));
    le(file.size, 8);
    // The cast comes before the product, so seconds become nanoseconds in 128 bits: 1,710,000,000
    // s and 5 ns give 1,710,000,000,000,000,005.
    le(static_cast<unsigned __int128>(file.modified_seconds) * 1'000'000'000u + file.modified_nanoseconds, 16);
    h.update(debug_text(config) + "|" + (config.local_previews ? "true" : "false"));
    le(t.presets_digest(), 8);
    // An edit that draws like none adds nothing to the hash and so gets the key of a null edit.
    if (edit && !drawn_as_none(*edit)) {
        using vantrel_core::edit::Fill;
        using vantrel_core::edit::PaintOp;
        // Works on a copy with the marks removed. The engine is taken out of the text as well and
        // hashed by itself at the end.
        auto picture = *edit;
        picture.rating = 0;
        picture.flag = vantrel_core::edit::PhotoFlag::None;
        picture.raw_engine.reset();
        // A tiny fill that takes the place of each real one, so the text still shows where a fill
        // sits among the strokes without holding its pixels.
        const auto stand_in = std::make_shared<const PaintOp>(PaintOp{*Fill::make(1, 1, {0})});
        std::vector<std::shared_ptr<const PaintOp>> fills;
        for (auto& mask : picture.masks)
            for (auto& op : mask.paint)
                if (std::holds_alternative<Fill>(op->value)) fills.push_back(std::exchange(op, stand_in));
        h.update(picture.to_compact_json());
        for (const auto& op : fills) {
            const Fill& fill = std::get<Fill>(op->value);
            le(fill.width(), 4);
            le(fill.height(), 4);
            h.update(fill.digest());
        }
        h.update(debug_text(edit->raw_engine));
    }
    // 16 bytes become 32 hex digits, the length of an entry's name without its extension.
    std::array<std::uint8_t, 16> digest{};
    h.finalize(digest);
    return base::to_hex(digest);
}

// The casts wrap, so a stroke of any length has valid 16-bit coordinates: 13 * 5041 is 65533, and
// the next point starts again at 10.
std::shared_ptr<const vantrel_core::edit::PaintOp> stroke_of(std::size_t points) {
    vantrel_core::edit::Stroke stroke{0.05f, 0.5f, 1.0f, false, {}};
    for (std::size_t i = 0; i < points; ++i)
        stroke.points.push_back({static_cast<std::uint16_t>(i * 13), static_cast<std::uint16_t>(i * 7 + i / 5)});
    return std::make_shared<const vantrel_core::edit::PaintOp>(vantrel_core::edit::PaintOp{std::move(stroke)});
}

std::shared_ptr<const vantrel_core::edit::PaintOp> fill_of(bool packed) {
    std::vector<std::uint8_t> pixels(64 * 48);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 5);
    // make gets a copy, because the packed form below encodes the same pixels. Both forms thus
    // hold identical content and differ only in how it is kept.
    auto fill = *vantrel_core::edit::Fill::make(64, 48, pixels);
    if (packed) {
        std::vector<std::uint8_t> png;
        EXPECT_TRUE(vantrel_core::edit::masks::encode_fill_png(png, pixels, 64, 48));
        vantrel_core::edit::masks::FillBudget budget;
        fill = *vantrel_core::edit::masks::pack_fill_png(std::move(png), 64, 48, budget);
    }
    return std::make_shared<const vantrel_core::edit::PaintOp>(vantrel_core::edit::PaintOp{std::move(fill)});
}

// An edit's text is hashed in pieces as it is written: the key stays the key of the whole text.
TEST_F(Cache, KeyOfTheEditInPiecesIsTheKeyOfItsWholeText) {
    using vantrel_core::edit::Edit;
    FileIdentity file;
    file.size = 98'765;
    file.modified_seconds = 1'710'000'000;
    file.modified_nanoseconds = 5;
    const fs::path photo = "/photos/IMG_0002.JPG";
    const auto with_paint = [](std::vector<std::shared_ptr<const vantrel_core::edit::PaintOp>> paint) {
        Edit edit;
        edit.rating = 3;
        vantrel_core::edit::Mask mask;
        // Quotes need escaping and the tick is several bytes long, so the pieces have to carry
        // both exactly as the whole text does.
        mask.name = "brush \"✓\"";
        mask.paint = std::move(paint);
        edit.masks.push_back(std::move(mask));
        edit.raw_engine = vantrel_core::edit::RawEngine::Brisco;
        return edit;
    };
    // Covers no edit, text of a few points, text far longer than one piece, and fills in both
    // forms, with strokes before and after the packed one so that the hashing has to resume after
    // a fill.
    const std::pair<const char*, std::optional<Edit>> cases[] = {
        {"no edit", std::nullopt},
        {"short stroke", with_paint({stroke_of(3)})},
        {"stroke longer than many pieces", with_paint({stroke_of(200'001)})},
        {"fill as pixels", with_paint({fill_of(false)})},
        {"packed fill and strokes", with_paint({stroke_of(50'000), fill_of(true), stroke_of(1)})},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        const auto* e = edit ? &*edit : nullptr;
        EXPECT_EQ(thumbnail_cache::key(*thumbnails, photo, file, RenderConfig{}, e),
                  whole_text_key(*thumbnails, photo, file, RenderConfig{}, e));
    }
}

TEST_F(Cache, StoreThenLoadGivesTheThumbnail) {
    const std::string key = key_of(7);
    thumbnail_cache::store(*cache, key, jpeg(384, 256));
    EXPECT_TRUE(fs::exists(dir / (key + ".jpg")));
    EXPECT_FALSE(fs::exists(dir / (key + ".part")));
    // Set far back so that the new time after loading shows up: load marks an entry as just used,
    // and trim goes by that time.
    set_mtime(dir / (key + ".jpg"), 1'000'000'000);
    const auto image = thumbnail_cache::load(*cache, key);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 384);
    EXPECT_EQ(image->height(), 256);
    EXPECT_EQ(image->format(), QImage::Format_RGBA8888);
    EXPECT_GT(mtime(dir / (key + ".jpg")), 1'000'000'000);
    EXPECT_FALSE(thumbnail_cache::load(*cache, key_of(8)));
}

// An unreadable entry isn't fatal: load returns nothing, and storing under the same key replaces
// it.
TEST_F(Cache, CorruptEntryIsAMissThenRewritten) {
    const std::string key = key_of(9);
    test_support::write_bytes(dir / (key + ".jpg"), "not a jpeg at all");
    EXPECT_FALSE(thumbnail_cache::load(*cache, key));
    thumbnail_cache::store(*cache, key, jpeg(40, 30));
    EXPECT_TRUE(thumbnail_cache::load(*cache, key));
}

// Only regular files of a thumbnail's size are read: a link, an oversized file or a JPEG larger
// than a thumbnail is a miss, and nothing about them changes.
TEST_F(Cache, LoadRefusesLinksAndOversizedEntries) {
    const fs::path outside = folder / "outside.jpg";
    const auto small = jpeg(40, 30);
    test_support::write_bytes(outside, std::string_view(reinterpret_cast<const char*>(small.data()), small.size()));
    // An old time again, since a load that went through the link would have renewed it on the
    // target.
    set_mtime(outside, 1'000'000'000);
    fs::create_symlink(outside, dir / (key_of(1) + ".jpg"));
    EXPECT_FALSE(thumbnail_cache::load(*cache, key_of(1)));
    EXPECT_EQ(mtime(outside), 1'000'000'000);

    // One byte above the limit, so the size alone has to rule the file out.
    sparse_file(dir / (key_of(2) + ".jpg"), cache_file_limit + 1);
    set_mtime(dir / (key_of(2) + ".jpg"), 1'000'000'000);
    EXPECT_FALSE(thumbnail_cache::load(*cache, key_of(2)));
    EXPECT_EQ(mtime(dir / (key_of(2) + ".jpg")), 1'000'000'000);

    // One pixel wider than the 384 that loads above. store takes it; the refusal comes from load.
    thumbnail_cache::store(*cache, key_of(3), jpeg(385, 10));
    EXPECT_FALSE(thumbnail_cache::load(*cache, key_of(3)));
    ::mkfifo((dir / (key_of(4) + ".jpg")).c_str(), 0644);
    // A plain blocking open of a pipe without a writer would wait for one, so this also shows that
    // load doesn't hang on it.
    EXPECT_FALSE(thumbnail_cache::load(*cache, key_of(4)));
}

// A stale partial file that is a link is replaced, not written through.
TEST_F(Cache, StoreNeverWritesThroughALink) {
    const fs::path outside = folder / "outside.txt";
    test_support::write_bytes(outside, "keep me");
    // Occupies the very name that store uses for its partial file. Opening it for writing as it
    // stands would overwrite outside.txt.
    fs::create_symlink(outside, dir / (key_of(5) + ".part"));
    thumbnail_cache::store(*cache, key_of(5), jpeg(20, 20));
    EXPECT_EQ(test_support::read_bytes(outside), "keep me");
    EXPECT_TRUE(thumbnail_cache::load(*cache, key_of(5)));
}

// 1.2 GB of entries against a 1 GB limit: down to at most 800 MB, oldest first; the entry loaded
// a moment ago stays although it was the oldest; partial files go uncounted; foreign files,
// links and folders stay as they are.
TEST_F(Cache, TrimDeletesOldestOwnEntriesDownToFourFifths) {
    for (int i = 0; i < 120; ++i) {
        const fs::path entry = dir / (key_of(100 + i) + ".jpg");
        sparse_file(entry, 10'000'000);
        // One second apart, so the index is the order of age and key_of(100) is the oldest of the
        // 120.
        set_mtime(entry, 1'500'000'000 + i);
    }
    const std::string loaded = key_of(1);
    thumbnail_cache::store(*cache, loaded, jpeg(64, 64));
    set_mtime(dir / (loaded + ".jpg"), 1'000'000'000);
    // The load moves the entry's time to now, which makes it the newest just before the trim.
    ASSERT_TRUE(thumbnail_cache::load(*cache, loaded));
    sparse_file(dir / (key_of(2) + ".part"), 50'000'000);
    sparse_file(dir / "foreign.jpg", 500'000'000);
    set_mtime(dir / "foreign.jpg", 1'000'000'000);
    fs::create_symlink(folder / "elsewhere", dir / (key_of(3) + ".jpg"));
    fs::create_directory(dir / (key_of(4) + ".jpg"));

    thumbnail_cache::trim(*cache);

    // 79 entries of 10 MB are left, 790 MB, plus the small loaded one. The lower bound catches a
    // trim that deletes more than it has to.
    const std::uint64_t left = entries_size();
    EXPECT_LE(left, 800'000'000u);
    EXPECT_GT(left, 780'000'000u);
    // The counter must match what is really on disk, and the running mark must be down so that
    // another trim can start.
    EXPECT_EQ(cache->used.load(), left);
    EXPECT_FALSE(cache->trim_running.load());
    EXPECT_TRUE(fs::exists(dir / (loaded + ".jpg")));
    EXPECT_FALSE(fs::exists(dir / (key_of(100) + ".jpg")));
    // 41 old entries go: after 40 the loaded entry's bytes still exceed the target.
    EXPECT_FALSE(fs::exists(dir / (key_of(140) + ".jpg")));
    EXPECT_TRUE(fs::exists(dir / (key_of(141) + ".jpg")));
    EXPECT_TRUE(fs::exists(dir / (key_of(219) + ".jpg")));
    EXPECT_FALSE(fs::exists(dir / (key_of(2) + ".part")));
    EXPECT_TRUE(fs::exists(dir / "foreign.jpg"));
    EXPECT_TRUE(fs::is_symlink(dir / (key_of(3) + ".jpg")));
    EXPECT_TRUE(fs::is_directory(dir / (key_of(4) + ".jpg")));
}

TEST_F(Cache, TrimUnderTheLimitOnlyCounts) {
    thumbnail_cache::store(*cache, key_of(1), jpeg(64, 64));
    // Twice the limit by itself, yet not an entry: if it were counted, the trim would delete the
    // thumbnail.
    sparse_file(dir / "foreign.bin", 2'000'000'000);
    thumbnail_cache::trim(*cache);
    EXPECT_EQ(cache->used.load(), fs::file_size(dir / (key_of(1) + ".jpg")));
    EXPECT_TRUE(fs::exists(dir / (key_of(1) + ".jpg")));
}

TEST_F(Cache, ClearDeletesOnlyOwnEntries) {
    thumbnail_cache::store(*cache, key_of(1), jpeg(64, 64));
    sparse_file(dir / (key_of(2) + ".part"), 10);
    test_support::write_bytes(folder / "target", "kept");
    fs::create_symlink(folder / "target", dir / (key_of(3) + ".jpg"));
    test_support::write_bytes(dir / "readme.txt", "kept");
    bool done = false;
    // The callback has run by the time clear returns, so done can be checked at once.
    thumbnail_cache::clear(*cache, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(fs::exists(dir / (key_of(1) + ".jpg")));
    EXPECT_FALSE(fs::exists(dir / (key_of(2) + ".part")));
    // The link has an entry's name but isn't a regular file; both it and its target stay.
    EXPECT_TRUE(fs::is_symlink(dir / (key_of(3) + ".jpg")));
    EXPECT_EQ(test_support::read_bytes(folder / "target"), "kept");
    EXPECT_TRUE(fs::exists(dir / "readme.txt"));
    EXPECT_EQ(cache->used.load(), 0u);
}

// A null result stands for no cache: either no configuration folder was given, or a file is in its
// place and no folder can be made below it. The limit passes through the same floor, so 10 becomes
// 25 million bytes.
TEST_F(Cache, OpenCreatesTheFolderUnderTheConfiguration) {
    const auto opened = thumbnail_cache::open(folder / "config", 10);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->dir(), folder / "config" / "Thumbnails");
    EXPECT_EQ(opened->limit.load(), 25'000'000u);
    EXPECT_TRUE(fs::is_directory(opened->dir()));
    EXPECT_FALSE(thumbnail_cache::open(std::nullopt, 10));
    test_support::write_bytes(folder / "file", "x");
    EXPECT_FALSE(thumbnail_cache::open(folder / "file", 10));
}

}  // namespace cache_test
}  // namespace vantrel::library::thumbnails
