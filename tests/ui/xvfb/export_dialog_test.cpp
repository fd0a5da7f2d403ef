// Under Xvfb, in process: vantrel's window with its editor on the shared device, a folder of
// photos written by the fixture tools (two JPEGs, a PNG and a synthetic DNG) and the desktop
// portal faked on a bus of our own. The open photo exports through the export window to the PNG
// file the save dialog answers, at the long side typed in the window; three photos selected in
// the library export through it to the folder the folder dialog answers, named by the template,
// with the artist and the text watermark set there, and nothing written over a file already in
// that folder.
#include <vulkan/vulkan.h>

#include "app/editor/load/open_photo.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/library/model/library.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "io/export/naming.hpp"
#include "support/fake_portal.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void keep_shot(const QImage& shot, const char* name) {
    EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
    return out;
}

// The bit depth a PNG's header declares.
int png_bit_depth(const fs::path& path) {
    const std::string bytes = read_all(path);
    return bytes.size() > 24 && bytes.compare(1, 3, "PNG") == 0 ? static_cast<unsigned char>(bytes[24]) : -1;
}

// The mean brightness difference of two images over a rectangle.
double difference(const QImage& a, const QImage& b, const QRect& area) {
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            ++n;
        }
    return n ? sum / (3.0 * n) : 0;
}

// Items by name through the visual tree: loaders' items are no QObject children of the window.
QQuickItem* find_item(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_item(child, name)) return found;
    return nullptr;
}

QQuickItem* loaded(QQuickItem* loader) { return loader ? loader->property("item").value<QQuickItem*>() : nullptr; }

QRectF scene_rect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The bus comes before the application: nothing may reach a session bus of the machine's.
class BusFirst : public testing::Environment {
public:
    void SetUp() override {
        ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 1);
        bus_ = std::make_unique<test_support::PrivateBus>();
        ASSERT_TRUE(bus_->ok());
        shared();
    }
    void TearDown() override { bus_.reset(); }

private:
    std::unique_ptr<test_support::PrivateBus> bus_;
};

const auto* const bus_first = testing::AddGlobalTestEnvironment(new BusFirst);

class XvfbExportDialog : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        portal = std::make_unique<test_support::FakePortal>();
        ASSERT_TRUE(portal->registered());
        home = root.path() / "home";
        photos = home / "Photos";
        fs::create_directories(photos);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
        const auto tool = [](const char* program, const fs::path& out, int w, int h) {
            return std::system((std::string(program) + " '" + out.string() + "' " + std::to_string(w) + " " +
                                std::to_string(h) + " >/dev/null").c_str());
        };
        ASSERT_EQ(tool(SAMPLE_PHOTO_TOOL, photos / "DSC_0001.jpg", 640, 426), 0);
        ASSERT_EQ(tool(SAMPLE_PHOTO_TOOL, photos / "DSC_0002.jpg", 600, 400), 0);
        ASSERT_EQ(tool(SAMPLE_DNG_TOOL, photos / "DSC_0003.dng", 600, 400), 0);
        // A PNG of the same scene, upright.
        ASSERT_EQ(tool(SAMPLE_PHOTO_TOOL, root.path() / "upright.jpg", 300, 450), 0);
        ASSERT_TRUE(QImage(QString::fromStdString((root.path() / "upright.jpg").string()))
                        .save(QString::fromStdString((photos / "harbour.png").string())));
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    QQuickItem* item(QQuickItem* scope, const char* name) {
        auto* found = find_item(scope, QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Within the export window (the title bar has an export button of its own).
    QQuickItem* named(const char* name) { return item(find_item(window->contentItem(), "export_host"), name); }

    // Scrolls the options column until the item shows, then clicks its centre.
    void click(QQuickItem* target) {
        ASSERT_TRUE(target);
        auto* scroller = named("options_scroller");
        ASSERT_TRUE(scroller);
        const QRectF view = scene_rect(scroller);
        QRectF r = scene_rect(target);
        bool in_options = false;
        for (QQuickItem* up = target; up && !in_options; up = up->parentItem()) in_options = up == scroller;
        if (in_options && !view.contains(r.center())) {
            const double y = scroller->property("contentY").toDouble() + (r.center().y() - view.center().y());
            const double top = std::clamp(y, 0.0, std::max(0.0, scroller->property("contentHeight").toDouble() - view.height()));
            scroller->setProperty("contentY", top);
            QTest::qWait(50);
            r = scene_rect(target);
        }
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, r.center().toPoint());
        QTest::qWait(80);
    }
    void segment(const char* row, int index) {
        click(item(named(row), QStringLiteral("segment_%1").arg(index).toUtf8().constData()));
    }
    // Replaces a text field's text by typing.
    void type_into(QQuickItem* field, const std::string& text) {
        click(item(field, "input"));
        QTest::keySequence(window.get(), QKeySequence::SelectAll);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        for (char c : text) QTest::keyClick(window.get(), c);
        QTest::qWait(100);
    }
    QString text_of(const char* name) { return named(name)->property("text").toString(); }

    // The title bar's Export: the window opens with its options.
    void open_export_window() {
        window->export_();
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 20s));
        ASSERT_TRUE(test_support::spin_until([&] { return find_item(window->contentItem(), "options_panel"); }, 10s));
        QTest::qWait(400);  // the colour fades
    }
    // The portal's dialog number `call`, answered with `path`.
    void answer(std::size_t call, const fs::path& path) {
        ASSERT_TRUE(test_support::spin_until([&] { return portal->calls.size() == call + 1; }, 20s));
        portal->respond(call, 0, {QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(path.string())).toEncoded())});
    }

    // The window over the photos' folder, then `photo` open in the editor and idle.
    void start_on(const char* photo) {
        ASSERT_NO_FATAL_FAILURE(start());
        window->set_editor_showing(false);
        editor::navigation::open_folder(cell, photos, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == 4; }, 60s));
        window->set_editor_showing(true);
        ASSERT_NO_FATAL_FAILURE(open_photo(photos / photo));
        ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 20s));
    }

    ui::globals::DialogsState& dialogs() { return globals().get<ui::globals::DialogsState>(); }
    ui::globals::EditorState& editor_state() { return globals().get<ui::globals::EditorState>(); }
    ui::globals::SettingsState& options() { return globals().get<ui::globals::SettingsState>(); }

    test_support::TempFolder& root = folder;
    fs::path home, photos;
    std::unique_ptr<test_support::FakePortal> portal;
};

TEST_F(XvfbExportDialog, TheOpenPhotoAndALibrarySelectionExportThroughTheWindow) {
    auto& s = shared();
    // The first photo in the editor.
    ASSERT_NO_FATAL_FAILURE(start_on("DSC_0001.jpg"));

    open_export_window();
    EXPECT_EQ(text_of("export_title").toStdString(), "Export");
    EXPECT_EQ(text_of("export_summary").toStdString(), "640 × 426 → 640 × 426 px · JPEG · sRGB");
    EXPECT_EQ(named("export_button")->property("text").toString().toStdString(), "Export…");
    EXPECT_NE(loaded(named("preview_slot")), nullptr);
    EXPECT_EQ(loaded(named("photo_list_slot")), nullptr);
    // The preview is the photo as the editor shows it, from the render worker.
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().export_preview().isNull(); }, 30s));
    EXPECT_EQ(dialogs().export_preview().size(), QSize(640, 426));
    // The estimate comes once its sample is measured.
    ASSERT_TRUE(test_support::spin_until([&] { return text_of("estimate").startsWith("≈ "); }, 30s));
    const QString jpeg_estimate = text_of("estimate");
    keep_shot(window->grabWindow(), "export_dialog_photo.png");

    // PNG, a custom long side of 512: the summary and the estimate follow.
    segment("format_row", 1);
    EXPECT_EQ(options().export_format(), 1);
    segment("size_choice", 1);
    EXPECT_TRUE(options().export_resize());
    type_into(named("width_field"), "512");
    EXPECT_EQ(options().export_long_edge(), 512);
    EXPECT_EQ(text_of("export_summary").toStdString(), "640 × 426 → 512 × 341 px · PNG · sRGB");
    EXPECT_TRUE(text_of("estimate").startsWith("≈ "));
    EXPECT_NE(text_of("estimate"), jpeg_estimate);
    keep_shot(window->grabWindow(), "export_dialog_png.png");

    // "Export…": the save dialog asks with the window under it; the window goes once a file is
    // chosen, and the file is written.
    const fs::path out = root.path() / "out";
    fs::create_directories(out);
    click(named("export_button"));
    EXPECT_TRUE(dialogs().export_dialog_open());
    answer(0, out / "chosen.png");
    EXPECT_TRUE(test_support::spin_until([&] { return !dialogs().export_dialog_open(); }, 10s));
    EXPECT_EQ(portal->calls[0].method.toStdString(), "SaveFile");
    EXPECT_EQ(portal->calls[0].options.value("current_name").toString().toStdString(), "DSC_0001.png");
    ASSERT_TRUE(test_support::spin_until([&] { return window->status_text().startsWith("Exported "); }, 60s))
        << window->status_text().toStdString() << " / " << dialogs().notice_text().toStdString();
    const QImage single(QString::fromStdString((out / "chosen.png").string()));
    ASSERT_FALSE(single.isNull());
    EXPECT_EQ(single.size(), QSize(512, 341));
    EXPECT_EQ(png_bit_depth(out / "chosen.png"), 16);
    // The options of this export are the settings' now.
    const auto stored = settings::Settings::load_from(root.path() / "config" / "vantrel").export_options;
    EXPECT_EQ(stored.format, vantrel_core::options::ExportFormat::Png);
    EXPECT_EQ(stored.size, vantrel_core::options::ExportSize::long_edge(512));

    // Back in the library: three photos selected, the PNG among them.
    window->set_editor_showing(false);
    std::vector<fs::path> chosen;
    {
        auto e = cell->borrow_mut();
        auto& library = *e->library;
        for (std::size_t row = 0; row < library.view.size(); ++row) {
            const auto& path = library.photos[library.view[row]].path;
            if (path.filename() == "DSC_0002.jpg") continue;
            library.click(static_cast<int>(row), !chosen.empty(), false);
            chosen.push_back(path);
        }
        ASSERT_EQ(library.selected_count(), 3u);
    }
    QTest::qWait(300);
    open_export_window();
    EXPECT_EQ(text_of("export_title").toStdString(), "Export 3 photos");
    EXPECT_EQ(text_of("export_summary").toStdString(), "Long side 512 px · PNG · sRGB");
    EXPECT_EQ(named("export_button")->property("text").toString().toStdString(), "Export to…");
    EXPECT_NE(loaded(named("photo_list_slot")), nullptr);
    EXPECT_EQ(loaded(named("preview_slot")), nullptr);
    EXPECT_TRUE(text_of("estimate").isEmpty());

    // The template, the artist, a large opaque text watermark at the top left.
    type_into(named("template_field"), "{seq}-{name}");
    EXPECT_EQ(options().export_naming().toStdString(), "{seq}-{name}");
    type_into(named("artist_field"), "Ana Tester");
    EXPECT_EQ(options().export_artist().toStdString(), "Ana Tester");
    auto* watermark = loaded(named("watermark_slot"));
    ASSERT_TRUE(watermark);
    click(item(item(watermark, "kind_choice"), "segment_1"));
    EXPECT_EQ(options().watermark_kind(), 1);
    type_into(item(loaded(item(watermark, "text_slot")), "text_field"), "VANTREL");
    options().set_watermark_size(20);
    options().set_watermark_opacity(100);
    click(item(loaded(item(watermark, "placement_slot")), "anchor_cell_0"));
    EXPECT_EQ(options().watermark_anchor(), 0);
    QTest::qWait(300);
    keep_shot(window->grabWindow(), "export_dialog_batch.png");

    // A file with the first photo's name is there already: it stays as it is.
    const fs::path folder = root.path() / "batch";
    fs::create_directories(folder);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        expected.push_back(vantrel_io::export_::expand_name_template("{seq}-{name}", chosen[i].stem().string(),
                                                                     std::nullopt, i + 1, chosen.size()));
    test_support::write_bytes(folder / (expected[0] + ".png"), "not a photo");

    click(named("export_button"));
    EXPECT_TRUE(dialogs().export_dialog_open());
    answer(1, folder);
    EXPECT_TRUE(test_support::spin_until([&] { return !dialogs().export_dialog_open(); }, 10s));
    EXPECT_EQ(portal->calls[1].method.toStdString(), "OpenFile");
    EXPECT_EQ(portal->calls[1].title.toStdString(), "Export to folder");
    EXPECT_TRUE(portal->calls[1].options.value("directory").toBool());
    ASSERT_TRUE(test_support::spin_until([&] { return window->status_text().startsWith("Exported 3 photos to "); }, 120s))
        << window->status_text().toStdString() << " / " << dialogs().notice_text().toStdString();

    EXPECT_EQ(read_all(folder / (expected[0] + ".png")), "not a photo");
    const std::set<std::string> written{expected[0] + ".png", expected[0] + "-2.png", expected[1] + ".png",
                                        expected[2] + ".png"};
    EXPECT_EQ(names_in(folder), written);
    // A long side never enlarges: the 450 px tall PNG stays as it is.
    const std::map<std::string, int> long_sides{{"DSC_0001", 512}, {"DSC_0003", 512}, {"harbour", 450}};
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::string name = expected[i] + (i == 0 ? "-2.png" : ".png");
        const QImage image(QString::fromStdString((folder / name).string()));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(std::max(image.width(), image.height()), long_sides.at(chosen[i].stem().string())) << name;
        EXPECT_EQ(png_bit_depth(folder / name), 16) << name;
        EXPECT_NE(read_all(folder / name).find("Ana Tester"), std::string::npos) << name;
    }
    // The watermark: the first photo again, now with white text in its top-left corner only.
    const QImage marked(QString::fromStdString((folder / (expected[0] + "-2.png")).string()));
    ASSERT_EQ(marked.size(), single.size());
    keep_shot(marked, "export_dialog_batch_first.png");
    EXPECT_GT(difference(marked, single, QRect(12, 12, 100, 60)), 8);
    EXPECT_LT(difference(marked, single, QRect(400, 260, 100, 70)), 3);

    expect_no_validation_messages(s);
}

// While the editor is busy (Show Original held here) Export waits instead of doing nothing: the
// window opens once the editor is idle, and a file chosen while it is busy again is written
// once it is idle, with the outcome over the photo.
TEST_F(XvfbExportDialog, AnExportAskedForWhileTheEditorIsBusyWaitsForIt) {
    auto& s = shared();
    ASSERT_NO_FATAL_FAILURE(start_on("DSC_0002.jpg"));
    const auto hold_original = [&](bool on) {
        editor_state().set_show_original(on ? 1 : 0);
        ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty() != on; }, 10s));
    };

    ASSERT_NO_FATAL_FAILURE(hold_original(true));
    window->export_();
    EXPECT_FALSE(dialogs().export_dialog_open());
    ASSERT_NO_FATAL_FAILURE(hold_original(false));
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 20s)) << "the window never opened";
    ASSERT_TRUE(test_support::spin_until([&] {
        QQuickItem* button = find_item(window->contentItem(), "export_button");
        return button && button->isEnabled() && find_item(window->contentItem(), "options_panel");
    }, 20s));
    QTest::qWait(400);  // the colour fades
    EXPECT_EQ(text_of("export_summary").toStdString(), "600 × 400 → 600 × 400 px · JPEG · sRGB");

    // "Export…"; the save dialog is answered while the editor is busy again.
    const fs::path out = root.path() / "out";
    fs::create_directories(out);
    click(named("export_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return portal->calls.size() == 1; }, 20s));
    ASSERT_NO_FATAL_FAILURE(hold_original(true));
    answer(0, out / "waited.jpg");
    ASSERT_TRUE(test_support::spin_until([&] { return window->status_text().startsWith("Exporting "); }, 20s))
        << window->status_text().toStdString();
    // Several looks at the busy editor later, nothing is written yet.
    QTest::qWait(500);
    EXPECT_FALSE(fs::exists(out / "waited.jpg")) << "written while the editor was busy";

    ASSERT_NO_FATAL_FAILURE(hold_original(false));
    ASSERT_TRUE(test_support::spin_until([&] { return window->status_text().startsWith("Exported "); }, 60s))
        << window->status_text().toStdString() << " / " << dialogs().notice_text().toStdString();
    EXPECT_EQ(QImage(QString::fromStdString((out / "waited.jpg").string())).size(), QSize(600, 400));
    // The outcome over the photo.
    ASSERT_TRUE(test_support::spin_until([&] {
        QQuickItem* pill = find_item(window->contentItem(), "status_toast");
        QQuickItem* text = pill ? find_item(pill, "toast_text") : nullptr;
        return text && text->property("text").toString() == "Exported waited.jpg";
    }, 20s)) << editor_state().status_text().toStdString();
    keep_shot(window->grabWindow(), "export_after_busy.png");
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
