// Under Xvfb, in process, with real keys and clicks and the desktop portal faked: what the export
// window shows against the files the export writes. Every preview draws the watermark where, how
// large and which way up the file has it; the size fields show the size written, whatever kind of
// photo comes first; the question before quitting counts along with the export it would stop.
#include "ui/xvfb/walk_window.hpp"

#include "app/editor/export_dialog/dialog.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "fixtures/dng_builder.hpp"
#include "sample/sample_dng.hpp"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <tiffio.h>

#include <algorithm>
#include <fstream>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace key = tests::keysym;
using tests::item_below;
using tests::scene_rect;

void sample_photo(const fs::path& path, int width, int height) {
    const std::string command = std::string(SAMPLE_PHOTO_TOOL) + " '" + path.string() + "' " + std::to_string(width) +
                                " " + std::to_string(height) + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}


// The box of pixels that differ between two pictures of one size inside `area` (in both), as
// fractions of the area; none when nothing differs. Faint edges of anti-aliased ink are left out
// on both sides alike.
std::optional<QRectF> ink_box(const QImage& plain, const QImage& marked, QRect area) {
    const QImage a = plain.convertToFormat(QImage::Format_RGB888), b = marked.convertToFormat(QImage::Format_RGB888);
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) < 90) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return std::nullopt;
    const double w = area.width(), h = area.height();
    return QRectF((x0 - area.left()) / w, (y0 - area.top()) / h, (x1 + 1 - x0) / w, (y1 + 1 - y0) / h);
}

std::string text_of(const QRectF& r) {
    return fmt::format("x {:.3f} y {:.3f} w {:.3f} h {:.3f}", r.x(), r.y(), r.width(), r.height());
}

// A 400 × 120 graphic with transparency: an opaque red frame 12 px wide around a clear middle.
fs::path framed_graphic(const fs::path& folder) {
    QImage graphic(400, 120, QImage::Format_RGBA8888);
    graphic.fill(Qt::transparent);
    QPainter paint(&graphic);
    paint.setPen(QPen(QColor(255, 40, 40), 24));
    paint.drawRect(0, 0, 400, 120);
    paint.end();
    const auto path = folder / "framed.png";
    EXPECT_TRUE(graphic.save(QString::fromStdString(path.string())));
    return path;
}

QQuickItem* loaded(QQuickItem* item) {
    if (!item) return nullptr;
    if (auto* inner = item->property("item").value<QQuickItem*>()) return inner;
    return item;
}


// The sample scene as another kind of file: a PNG, or an 8-bit TIFF with an orientation.
void as_png(const fs::path& jpeg, const fs::path& png) {
    ASSERT_TRUE(QImage(QString::fromStdString(jpeg.string())).save(QString::fromStdString(png.string())));
}
void as_tiff(const fs::path& jpeg, const fs::path& tif, std::uint16_t orientation) {
    const QImage image = QImage(QString::fromStdString(jpeg.string())).convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(image.isNull());
    TIFF* t = TIFFOpen(tif.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, image.width());
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, image.height());
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
    for (int y = 0; y < image.height(); ++y) TIFFWriteScanline(t, const_cast<uchar*>(image.constScanLine(y)), y, 0);
    TIFFClose(t);
}
// The sample scene as a DNG of lossless JPEG tiles, as cameras write them, whose default crop is
// `width` × `height`.
void as_dng(const fs::path& dng, std::uint32_t width, std::uint32_t height) {
    auto spec = sample::sample_dng_spec(static_cast<int>(width + width % 2 + 4), static_cast<int>(height + height % 2 + 4));
    spec.data = fixtures::DngData::LosslessJpeg;
    spec.tile_width = spec.tile_height = 256;
    spec.crop_origin = {{2, 2}};
    spec.crop_size = {{width, height}};
    const auto bytes = fixtures::build_dng(spec);
    std::ofstream(dng, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Camera files open through the plug-in built beside the tests.
const bool plugin_chosen = (::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1), true);

class XvfbExportAsWritten : public tests::WalkWindow {
protected:
    // The window over the library of the photos `make` writes, `count` of them.
    void open_library(const std::function<void(const fs::path&)>& make, std::size_t count) {
        ASSERT_TRUE(plugin_chosen);
        portal = std::make_unique<test_support::FakePortal>();
        ASSERT_TRUE(portal->registered());
        photos = folder.path() / "photos";
        fs::create_directories(photos);
        ASSERT_NO_FATAL_FAILURE(make(photos));
        ASSERT_NO_FATAL_FAILURE(start());
        window->set_editor_showing(false);
        editor::navigation::open_folder(cell, photos, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == count; }, 60s));
        input = std::make_unique<tests::RealInput>(*window);
        ASSERT_NO_FATAL_FAILURE(input->take_keyboard());
    }

    ui::globals::SettingsState& options() { return globals().get<ui::globals::SettingsState>(); }

    // Ctrl+E, then the export button, the portal answering with `to`.
    void export_with_the_window(const fs::path& to) {
        input->key('e', {key::control});
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
        QTest::qWait(300);
        const std::size_t call = portal->calls.size();
        input->click(tests::item_below(shown("export_host"), QStringLiteral("export_button")));
        answer_call(call, to, "Export to folder");
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_running(); }, 20s));
    }

    // The watermark of `kind` (0 none, 1 text, 2 graphic) set as the options column sets it, and
    // the previews' picture of it made.
    void set_watermark(int kind, bool vertical, float size) {
        options().set_watermark_kind(kind);
        options().set_watermark_text(QStringLiteral("© Walk Six 2026"));
        options().set_watermark_vertical(vertical);
        options().set_watermark_size(size);
        options().set_watermark_inset(3);
        options().set_watermark_opacity(100);
        options().set_watermark_anchor(8);
        dialogs().refresh_watermark_preview();
        if (kind == 0) return;
        ASSERT_TRUE(test_support::spin_until(
            [&] {
                const QImage mark = dialogs().watermark_image();
                return !mark.isNull() && dialogs().watermark_is_graphic() == (kind == 2) &&
                       dialogs().watermark_is_vertical() == (kind == 1 && vertical) &&
                       (kind == 2 || (mark.width() < mark.height()) == vertical);
            },
            20s));
        QTest::qWait(300);
    }

    // The preview picture of the dialog: the large one in Develop, else the first tile's.
    QRect preview_area() {
        QQuickItem* preview = nullptr;
        if (auto* slot = loaded(shown("preview_slot")); slot && window->editor_showing()) preview = item_below(slot, "preview");
        else if (auto* list = loaded(shown("photo_list_slot"))) preview = loaded(item_below(item_below(list, "tile_0"), "preview"));
        EXPECT_NE(preview, nullptr);
        return preview ? scene_rect(preview).toAlignedRect() : QRect();
    }

    QString quit_message() {
        auto* host = shown("quit_prompt_host");
        auto* message = host ? item_below(host, "message") : nullptr;
        return message ? message->property("text").toString() : QString();
    }
};

std::size_t files_in(const fs::path& folder) {
    std::size_t n = 0;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        if (it->path().extension() == ".jpg") ++n;
    return n;
}

// Text across, text upwards and a graphic with transparency: the batch's tile and Develop's large
// preview draw each where the written file has it, as large and the same way up, as fractions of
// the picture.
TEST_F(XvfbExportAsWritten, EveryPreviewDrawsTheWatermarkTheFileHas) {
    ASSERT_NO_FATAL_FAILURE(open_library(
        [](const fs::path& to) {
            sample_photo(to / "A scene.jpg", 1200, 800);
            sample_photo(to / "B scene.jpg", 1201, 800);
        },
        2));
    const fs::path graphic = framed_graphic(folder.path());
    editor::export_dialog::keep_graphic(cell, graphic);
    ASSERT_TRUE(test_support::spin_until([&] { return options().watermark_graphic() == "framed.png"; }, 20s));
    options().set_export_format(1);  // PNG: the written marks are exact to the pixel
    input->key('a', {key::control});

    struct Kind {
        const char* name;
        int kind;
        bool vertical;
        float size;
    };
    const Kind kinds[] = {{"text", 1, false, 5}, {"vertical_text", 1, true, 5}, {"graphic", 2, false, 14.5f}};
    // What the file of each kind has, measured against the plain export.
    const auto written = [&](const char* name) {
        const fs::path to = folder.path() / name;
        fs::create_directories(to);
        export_with_the_window(to);
        EXPECT_TRUE(test_support::spin_until([&] { return !dialogs().export_running(); }, 120s));
        return QImage(QString::fromStdString((to / "A scene.png").string()));
    };
    set_watermark(0, false, 5);
    const QImage plain_file = written("plain");
    ASSERT_EQ(plain_file.size(), QSize(1200, 800));
    std::vector<QRectF> in_files;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        set_watermark(k.kind, k.vertical, k.size);
        const QImage file = written(k.name);
        ASSERT_EQ(file.size(), QSize(1200, 800));
        keep_shot(file, fmt::format("export_written_{}.png", k.name).c_str());
        const auto box = ink_box(plain_file, file, QRect(0, 0, 1200, 800));
        ASSERT_TRUE(box);
        in_files.push_back(*box);
    }
    // Text up the right edge is taller than wide; the graphic is 14.5 % of 800 high and 3.33 times as wide.
    EXPECT_GT(in_files[1].height() * 800, 3 * in_files[1].width() * 1200);
    EXPECT_NEAR(in_files[2].height() * 800, 116, 2);
    EXPECT_NEAR(in_files[2].width() * 1200, 387, 2);

    // The same marks in the previews: the library's batch tiles, then Develop's large preview.
    const auto compare_previews = [&](const char* where) {
        input->rest_pointer();
        input->key('e', {key::control});
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
        // The tile's picture is the library's thumbnail; Develop's is rendered on its worker.
        ASSERT_TRUE(test_support::spin_until(
            [&] {
                if (window->editor_showing()) return !dialogs().export_preview().isNull();
                auto* list = loaded(shown("photo_list_slot"));
                auto* tile = list ? item_below(item_below(list, "tile_0"), "preview") : nullptr;
                return tile && tile->property("active").toBool();
            },
            30s));
        QTest::qWait(300);
        for (std::size_t i = 0; i < std::size(kinds); ++i) {
            const auto& k = kinds[i];
            SCOPED_TRACE(std::string(where) + " " + k.name);
            set_watermark(0, false, 5);
            QTest::qWait(200);
            const QImage plain = window->grabWindow();
            set_watermark(k.kind, k.vertical, k.size);
            const QImage marked = window->grabWindow();
            const QRect area = preview_area();
            const auto box = ink_box(plain, marked, area);
            ASSERT_TRUE(box);
            keep_shot(marked, fmt::format("export_preview_{}_{}.png", where, k.name).c_str());
            // A few pixels of the preview either way: its picture is the file's, scaled down.
            const double dx = 3.0 / area.width() + 0.004, dy = 3.0 / area.height() + 0.004;
            const QRectF& f = in_files[i];
            EXPECT_NEAR(box->x(), f.x(), dx) << text_of(*box) << " vs " << text_of(f);
            EXPECT_NEAR(box->y(), f.y(), dy) << text_of(*box) << " vs " << text_of(f);
            EXPECT_NEAR(box->width(), f.width(), 2 * dx) << text_of(*box) << " vs " << text_of(f);
            EXPECT_NEAR(box->height(), f.height(), 2 * dy) << text_of(*box) << " vs " << text_of(f);
        }
        input->key(key::escape);
        ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().export_dialog_open(); }, 10s));
    };
    compare_previews("tile");
    // Develop's export preview of the same photo.
    library().focus_photo_at(0);
    to_editor();
    ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 60s));
    compare_previews("develop");
}

// A batch's Custom size at a long edge of 800 px, first photo of each kind alone: the fields show
// the size written, not the thumbnail's rounded proportions (1062 × 679 gives 800 × 511 where a
// 384 px thumbnail gives 513), and a photo smaller than the edge shows its own size. The stored
// edge stays 800 whichever photo the fields showed.
TEST_F(XvfbExportAsWritten, TheSizeFieldsShowWhatIsWritten) {
    const fs::path made = folder.path() / "made";
    fs::create_directories(made);
    ASSERT_NO_FATAL_FAILURE(open_library(
        [&](const fs::path& to) {
            sample_photo(to / "1 jpeg.jpg", 1062, 679);
            sample_photo(made / "scene.jpg", 1062, 679);
            as_png(made / "scene.jpg", to / "2 png.png");
            as_tiff(made / "scene.jpg", to / "3 tiff.tif", 6);
            as_dng(to / "4 raw.dng", 1062, 679);
            sample_photo(to / "5 small.jpg", 600, 400);
        },
        5));
    // Custom, proportions kept, 800 px on the long side, stored as the export button stores it.
    options().set_export_resize(true);
    options().set_export_keep_proportions(true);
    options().set_export_long_edge(800);
    options().set_export_exact_height(533);
    options().export_options_changed();
    const auto stored_size = [&] {
        return settings::Settings::load_from(folder.path() / "config" / "vantrel").export_options.size;
    };
    ASSERT_EQ(stored_size(), vantrel_core::options::ExportSize::long_edge(800));
    // Every thumbnail in, so that the fields start from a thumbnail's proportions.
    const auto thumbnails = [&] {
        auto e = cell->borrow();
        int n = 0;
        for (const auto& slot : e->library->thumbnail_slots) n += slot.image && !slot.image->isNull();
        return n;
    };
    EXPECT_TRUE(test_support::spin_until([&] { return thumbnails() == 5; }, 60s)) << thumbnails() << " thumbnails";
    keep_shot("export_size_fields_library.png");

    for (int i = 0; i < 5; ++i) {
        std::string name;
        {
            auto e = cell->borrow_mut();
            auto& library = *e->library;
            library.selected.assign(library.photos.size(), false);
            const std::size_t index = library.view.at(static_cast<std::size_t>(i));
            library.selected[index] = true;
            name = library.photos[index].path.stem().string();
        }
        SCOPED_TRACE(name);
        const fs::path to = folder.path() / "out" / name;
        fs::create_directories(to);
        export_with_the_window(to);
        ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().export_running(); }, 120s));
        const QSize written = QImage(QString::fromStdString((to / (name + ".jpg")).string())).size();
        ASSERT_FALSE(written.isEmpty());

        input->rest_pointer();
        input->key('e', {key::control});
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
        const auto fields = [&] { return QSize(options().export_long_edge(), options().export_exact_height()); };
        EXPECT_TRUE(test_support::spin_until([&] { return fields() == written; }, 20s))
            << "the fields show " << fields().width() << " × " << fields().height() << ", the file is " << written.width()
            << " × " << written.height();
        keep_shot(fmt::format("export_size_fields_{}.png", i + 1).c_str());
        input->key(key::escape);
        ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().export_dialog_open(); }, 10s));
        EXPECT_EQ(stored_size(), vantrel_core::options::ExportSize::long_edge(800));
    }
}

// "≈ 52 KB" as bytes.
double estimate_bytes(const QString& text) {
    const QRegularExpression said(QStringLiteral("([0-9.]+) (KB|MB|GB)"));
    const auto match = said.match(text);
    if (!match.hasMatch()) return 0;
    const double unit = match.captured(2) == "KB" ? 1e3 : match.captured(2) == "MB" ? 1e6 : 1e9;
    return match.captured(1).toDouble() * unit;
}

// The open photo's estimate, for the dialog's own settings, against the file those settings write:
// measured on the small preview it is off by up to half (a full-size JPEG of fine grain) and says
// it is a rough guide; it stays within a factor of three.
TEST_F(XvfbExportAsWritten, TheEstimateIsNearTheSizeWritten) {
    ASSERT_NO_FATAL_FAILURE(open_library([](const fs::path& to) { sample_photo(to / "scene.jpg", 3000, 2000); }, 1));
    library().focus_photo_at(0);
    to_editor();
    ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 60s));
    struct Case {
        const char* name;
        int format;
        float quality;
        int long_edge;  // 0: full size
    };
    const Case cases[] = {{"jpeg_90_full", 0, 90, 0},      {"jpeg_90_800", 0, 90, 800},   {"jpeg_75_2000", 0, 75, 2000},
                          {"jpeg_100_1200", 0, 100, 1200}, {"jpeg_60_400", 0, 60, 400},  {"png_full", 1, 90, 0},
                          {"png_800", 1, 90, 800},         {"tiff_full", 2, 90, 0},       {"tiff_1600", 2, 90, 1600}};
    std::string table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options().set_export_format(c.format);
        options().set_export_jpeg_quality(c.quality);
        options().set_export_resize(c.long_edge > 0);
        options().set_export_keep_proportions(true);
        options().set_export_long_edge(c.long_edge > 0 ? c.long_edge : 3000);
        options().set_export_exact_height(c.long_edge > 0 ? c.long_edge * 2 / 3 : 2000);
        options().export_options_changed();
        input->rest_pointer();
        input->key('e', {key::control});
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_estimate_ready(); }, 30s));
        QTest::qWait(200);
        auto* estimate = shown("estimate");
        ASSERT_NE(estimate, nullptr);
        const QString said = estimate->property("text").toString();
        const char* extension = c.format == 0 ? "jpg" : c.format == 1 ? "png" : "tif";
        const fs::path file = folder.path() / fmt::format("{}.{}", c.name, extension);
        const std::size_t call = portal->calls.size();
        const QString before = window->status_text();
        input->click(tests::item_below(shown("export_host"), QStringLiteral("export_button")));
        answer_call(call, file, "Export image");
        ASSERT_TRUE(test_support::spin_until(
            [&] { return window->status_text().startsWith("Exported ") && window->status_text() != before; }, 120s));
        const double written = static_cast<double>(fs::file_size(file));
        const double ratio = estimate_bytes(said) / written;
        table += fmt::format("{:>14} {:>12} {:>10.0f} {:>6.3f}\n", c.name, said.toStdString(), written, ratio);
        EXPECT_TRUE(said.endsWith(QStringLiteral(" (rough guide)"))) << said.toStdString();
        EXPECT_GT(ratio, 1.0 / 3) << said.toStdString() << " for " << written << " bytes";
        EXPECT_LT(ratio, 3.0) << said.toStdString() << " for " << written << " bytes";
    }
    std::printf("estimate against the file written\n%s", table.c_str());
}

// The question asked while the export goes on is answered on what it says when answered: its
// figures follow the files written, photo by photo, and "Keep exporting" leaves the export going.
TEST_F(XvfbExportAsWritten, TheQuitQuestionCountsAlongWithTheExport) {
    constexpr int count = 24;
    ASSERT_NO_FATAL_FAILURE(open_library(
        [](const fs::path& to) {
            for (int i = 0; i < count; ++i) sample_photo(to / fmt::format("P{:03}.jpg", i), 2400 + i, 1600);
        },
        count));
    input->key('a', {key::control});
    const fs::path out = folder.path() / "out";
    fs::create_directories(out);
    ASSERT_NO_FATAL_FAILURE(export_with_the_window(out));
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().exported_count() >= 2; }, 60s));

    window->close();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().quit_prompt_visible(); }, 10s));
    keep_shot("quit_question_counts_first.png");
    // "N of 24 exported. … M more aren't exported." with N the files written so far.
    const QRegularExpression said(QStringLiteral("^(\\d+) of 24 exported\\. .*; (\\d+) more (aren't|isn't) exported\\.$"));
    std::vector<int> seen;
    const auto end = std::chrono::steady_clock::now() + 90s;
    while (std::chrono::steady_clock::now() < end && dialogs().export_running() && seen.size() < 6) {
        const QString text = quit_message();
        const auto match = said.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        const int done = match.captured(1).toInt();
        if (seen.empty() || seen.back() != done) {
            seen.push_back(done);
            // The photo in hand is finished first: what the question says is lost is what comes after it.
            EXPECT_EQ(match.captured(2).toInt(), count - done - 1) << text.toStdString();
            // What it counts as exported is on the disk.
            EXPECT_LE(static_cast<std::size_t>(done), files_in(out)) << text.toStdString();
        }
        QTest::qWait(50);
    }
    EXPECT_GE(seen.size(), 3u) << "the question's figures stood at " << (seen.empty() ? -1 : seen.back());
    keep_shot("quit_question_counts_later.png");
    input->click(item_below(shown("quit_prompt_host"), "cancel_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().quit_prompt_visible(); }, 10s));
    EXPECT_TRUE(dialogs().export_running() || files_in(out) == count);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().export_running(); }, 120s));
    EXPECT_EQ(files_in(out), static_cast<std::size_t>(count));
}

}  // namespace
}  // namespace vantrel
