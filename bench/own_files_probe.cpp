// Starts the edit store on the program's own files made large within their caps (a 120 MiB line
// in either journal or in a rescue file, a 16000² fill in a rescue line or a photo folder's file,
// a 100 MB photo folder file) and prints, for the start and the start after it, how long until
// the photo's edit showed and the peak memory of the process (each start a process of its own).
//   own_files_probe [--scratch DIR] [--case NAME] [--keep 1]  (--keep leaves the last case's files)
//   own_files_probe --scratch DIR --case NAME --made 1
//     only makes the case's files, for a start under a memory profiler:
//     XDG_DATA_HOME=DIR/data own_files_probe --child DIR/case/config DIR/case/photos/a.jpg 0
//   own_files_probe --window-setup HOME PHOTO_FOLDER [rescue|folder|line|journal|saves|history]
//     makes the configuration of a home for the whole program on that folder of JPEGs: every photo
//     rated 2 in the catalog, the first one's 16000² fill in a rescue file or its folder's edit file
//     (`line`, `journal`: a 120 MiB line of one brush stroke in a rescue file or the edit journal;
//     `saves`: that edit saved twice in the edit journal, rated again in the library;
//     `history`: a 120 MiB line in the history journal)
#include "records/edit/edit.hpp"
#include "records/edit/mask.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/history_journal.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"
#include "store/folder_file.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantrel_store;
using vantrel_core::edit::Edit;

namespace {

void write_file(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An edit of about `bytes` of text: one brush stroke of that many points' worth.
Edit large_stroke_edit(std::size_t bytes) {
    using namespace vantrel_core::edit;
    Stroke stroke;
    stroke.radius = 10;
    stroke.hardness = 0.5f;
    // A soft brush (0) keeps every dab of the stroke when it is drawn: minutes of drawing.
    if (const char* hardness = std::getenv("OWN_FILES_PROBE_HARDNESS")) stroke.hardness = std::strtof(hardness, nullptr);
    stroke.flow = 1;
    stroke.points.resize(bytes / 4 * 3 / 4);
    for (std::size_t i = 0; i < stroke.points.size(); ++i)
        stroke.points[i] = {static_cast<std::uint16_t>(i * 7919), static_cast<std::uint16_t>(i * 104729)};
    Mask mask;
    mask.id = 1;
    mask.paint.push_back(std::make_shared<const PaintOp>(PaintOp{stroke}));
    Edit edit;
    edit.rating = 4;
    edit.masks.push_back(std::move(mask));
    return edit;
}

// An edit with one grey fill of side × side.
Edit large_fill_edit(std::uint32_t side) {
    using namespace vantrel_core::edit;
    std::vector<std::uint8_t> pixels(std::size_t{side} * side, 128);
    Mask mask;
    mask.id = 1;
    mask.kind = MaskKind::Subject;
    mask.paint.push_back(std::make_shared<const PaintOp>(PaintOp{*Fill::make(side, side, std::move(pixels))}));
    Edit edit;
    edit.rating = 4;
    edit.masks.push_back(std::move(mask));
    return edit;
}

// The record's edit saved again, rated 5 in the library: two lines of the journal.
std::string saved_twice(catalog::Record record) {
    std::string lines = catalog::journal_line(record);
    auto rated = Edit::from_json(record.edit).value();
    rated.rating = 5;
    record.edit = rated.to_compact_json();
    ++record.updated_at;
    return lines + catalog::journal_line(record);
}

struct Setup {
    fs::path config, photo;
    bool in_folders = false;
};

// A catalog that knows the photo, rated 2, with nothing waiting.
Setup base_setup(const fs::path& scratch, bool in_folders) {
    fs::remove_all(scratch);
    Setup s{scratch / "config", scratch / "photos" / "a.jpg", in_folders};
    write_file(s.photo, "pixels of a");
    catalog::Store slot(catalog::Catalog::open(s.config / "Catalog").value());
    Edit rated;
    rated.rating = 2;
    (void)catalog::Catalog::save_edit(slot, s.photo, rated);
    return s;
}

catalog::Record record_for(const Setup& s, const Edit& edit) {
    catalog::Store slot(catalog::Catalog::open(s.config / "Catalog").value());
    auto fingerprint = slot.catalog.fingerprint_of(s.photo).value();
    return catalog::Record{fingerprint, s.photo.filename().string(), s.photo.string(), 4'000'000'000'000,
                           edit.to_compact_json()};
}

struct Case {
    const char* name;
    std::function<Setup(const fs::path&)> make;
};

std::vector<Case> cases() {
    return {
        {"120 MiB line in edits.journal",
         [](const fs::path& dir) {
             auto s = base_setup(dir, false);
             const auto record = record_for(s, large_stroke_edit(120u << 20));
             write_file(s.config / "Catalog" / "edits.journal", catalog::journal_line(record));
             return s;
         }},
        {"120 MiB edit saved twice in edits.journal",
         [](const fs::path& dir) {
             auto s = base_setup(dir, false);
             write_file(s.config / "Catalog" / "edits.journal", saved_twice(record_for(s, large_stroke_edit(120u << 20))));
             return s;
         }},
        {"120 MiB line in history.journal",
         [](const fs::path& dir) {
             auto s = base_setup(dir, false);
             const auto record = record_for(s, Edit());
             std::string steps(120u << 20, 'x');
             write_file(s.config / "Catalog" / "history.journal",
                        catalog::checked_line(catalog::history_to_line_json({record.fingerprint, 1, steps})));
             return s;
         }},
        {"120 MiB line in a rescue file",
         [](const fs::path& dir) {
             auto s = base_setup(dir, false);
             const auto record = record_for(s, large_stroke_edit(120u << 20));
             const auto places = catalog::rescue_file::places_for(s.config / "Catalog");
             (void)catalog::rescue_file::keep({{record, std::nullopt, 0, false}}, places);
             return s;
         }},
        {"16000² fill in a rescue line",
         [](const fs::path& dir) {
             auto s = base_setup(dir, false);
             const auto record = record_for(s, large_fill_edit(16000));
             const auto places = catalog::rescue_file::places_for(s.config / "Catalog");
             (void)catalog::rescue_file::keep({{record, std::nullopt, 0, false}}, places);
             return s;
         }},
        {"16000² fill in a photo folder entry",
         [](const fs::path& dir) {
             auto s = base_setup(dir, true);
             const auto record = record_for(s, large_fill_edit(16000));
             (void)folder_file::FolderFile::merge_records(s.photo.parent_path(), {record});
             return s;
         }},
        {"100 MB photo folder file",
         [](const fs::path& dir) {
             auto s = base_setup(dir, true);
             auto record = record_for(s, Edit());
             std::vector<catalog::Record> records{record_for(s, large_stroke_edit(1u << 20))};
             for (int i = 0; i < 95; ++i) {
                 auto other = records.front();
                 other.fingerprint = fmt::format("other-{}", i);
                 other.file_name = fmt::format("other-{}.jpg", i);
                 other.path = (s.photo.parent_path() / other.file_name).string();
                 records.push_back(std::move(other));
             }
             records.push_back(record_for(s, large_fill_edit(16)));
             (void)folder_file::FolderFile::merge_records(s.photo.parent_path(), records);
             return s;
         }},
    };
}

// The child: one start, the photo's edit loaded, then the quit.
int run_start(const fs::path& config, const fs::path& photo, bool in_folders) {
    const auto began = std::chrono::steady_clock::now();
    auto store = thread::start(config, in_folders, {});
    if (!store) return 2;
    const auto edit = load_edit(*store, photo);
    const auto shown = std::chrono::steady_clock::now() - began;
    (void)flush(*store, 30);
    store.reset();
    // The peak of this process alone: the parent's pages at the fork don't count.
    long peak_kb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) peak_kb = std::atol(line.c_str() + 6);
    std::printf("%lld %d %ld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(shown).count()),
                edit ? edit->rating : -1, peak_kb);
    return 0;
}

struct Measured {
    double seconds = -1;
    double peak_mib = 0;
    int rating = -1;
};

Measured start_child(const char* self, const Setup& s) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(self, self, "--child", s.config.c_str(), s.photo.c_str(), s.in_folders ? "1" : "0", nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Measured m;
    long long ms = -1;
    long peak_kb = 0;
    if (std::sscanf(text.c_str(), "%lld %d %ld", &ms, &m.rating, &peak_kb) == 3) {
        m.seconds = static_cast<double>(ms) / 1000.0;
        m.peak_mib = static_cast<double>(peak_kb) / 1024.0;
    }
    return m;
}

// The whole program's files in `home` for the JPEGs of `folder`.
int window_setup(const fs::path& home, const fs::path& folder, const std::string& kind) {
    ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    const auto catalog_folder = home / "config" / "vantrel" / "Catalog";
    std::vector<fs::path> photos;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg") photos.push_back(entry.path());
    std::sort(photos.begin(), photos.end());
    if (photos.empty()) return 1;
    const bool long_line = kind == "line" || kind == "journal" || kind == "saves";
    catalog::Record large;
    {
        catalog::Store slot(catalog::Catalog::open(catalog_folder).value());
        Edit rated;
        rated.rating = 2;
        for (const auto& photo : photos) (void)catalog::Catalog::save_edit(slot, photo, rated);
        const auto fingerprint = slot.catalog.fingerprint_of(photos[0]).value();
        large = catalog::Record{fingerprint, photos[0].filename().string(), photos[0].string(), 4'000'000'000'000,
                                (long_line ? large_stroke_edit(std::size_t{120} << 20) : large_fill_edit(16000)).to_compact_json()};
    }
    if (kind == "folder") {
        (void)folder_file::FolderFile::merge_records(folder, {large});
        write_file(home / "config" / "vantrel" / "settings.json", R"({"keep_edits_in_folders": true})");
    } else if (kind == "journal") {
        write_file(catalog_folder / "edits.journal", catalog::journal_line(large));
    } else if (kind == "saves") {
        write_file(catalog_folder / "edits.journal", saved_twice(large));
    } else if (kind == "history") {
        std::string steps(std::size_t{120} << 20, 'x');
        write_file(catalog_folder / "history.journal",
                   catalog::checked_line(catalog::history_to_line_json({large.fingerprint, 1, steps})));
    } else {
        (void)catalog::rescue_file::keep({{large, std::nullopt, 0, false}}, catalog::rescue_file::places_for(catalog_folder));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--child") return run_start(argv[2], argv[3], std::string(argv[4]) == "1");
    if (argc >= 4 && std::string(argv[1]) == "--window-setup")
        return window_setup(argv[2], argv[3], argc == 5 ? argv[4] : "rescue");
    fs::path scratch = "/tmp/vantrel-own-files-probe";
    std::string only;
    bool keep = false;
    bool made_only = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--made") made_only = std::string(argv[i + 1]) == "1";
        if (std::string(argv[i]) == "--scratch") scratch = argv[i + 1];
        if (std::string(argv[i]) == "--case") only = argv[i + 1];
        if (std::string(argv[i]) == "--keep") keep = std::string(argv[i + 1]) == "1";
    }
    // Rescue files go to the data folder: the probe keeps its own.
    ::setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    std::printf("| case | first start: edit shown | peak | later start: edit shown | peak | rating |\n|---|---|---|---|---|---|\n");
    for (const auto& c : cases()) {
        if (!only.empty() && only != c.name) continue;
        fs::remove_all(scratch / "data");
        const auto setup = c.make(scratch / "case");
        if (made_only) return 0;
        const auto first = start_child(argv[0], setup);
        const auto later = start_child(argv[0], setup);
        std::printf("| %s | %.1f s | %.0f MiB | %.1f s | %.0f MiB | %d |\n", c.name, first.seconds, first.peak_mib,
                    later.seconds, later.peak_mib, later.rating);
        std::fflush(stdout);
    }
    if (!keep) fs::remove_all(scratch);
    return 0;
}
