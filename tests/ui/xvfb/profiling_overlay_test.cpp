// Under Xvfb, in process: a developer's profiling run (VANTREL_PROFILING) shows the GPU timing
// card over the open photo with the real passes of the editor's device, and figures that follow
// an edit; the benchmark mode shows its notice and then its averages; without the variable
// nothing is timed and the card never shows.
#include <vulkan/vulkan.h>

#include "app/editor/load/open_photo.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/profiling/profiling_session.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/benchmark_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/profiling_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

QQuickItem* item_below(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = item_below(child, name)) return found;
    return nullptr;
}

// The rows of a list as name → {last, average}.
std::map<std::string, std::pair<std::string, std::string>> pass_figures(const ui::globals::RowModel& rows) {
    std::map<std::string, std::pair<std::string, std::string>> out;
    for (const auto& row : rows.rows()) {
        const auto m = row.toMap();
        out[m["name"].toString().toStdString()] = {m["last_ms"].toString().toStdString(), m["avg_ms"].toString().toStdString()};
    }
    return out;
}

bool non_zero(const std::string& ms) { return !ms.empty() && ms != "0.00"; }

// A window with the editor set up, in its own folder, under the given profiling switch.
struct ProfiledWindow : tests::EditorWindow {
    explicit ProfiledWindow(const char* profiling) {
        if (profiling) ::setenv("VANTREL_PROFILING", profiling, 1);
        else ::unsetenv("VANTREL_PROFILING");
        photo = folder.path() / "meadow.jpg";
        EXPECT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 900 600 >/dev/null").c_str()), 0);
        start();
    }
    ~ProfiledWindow() {
        ::unsetenv("VANTREL_PROFILING");
        // The timer leaves the shared device with the editor.
        if (cell) cell->borrow_mut()->profiling.reset();
    }

    void open() { open_photo(photo); }

    ui::globals::ProfilingState& profiling() { return globals().get<ui::globals::ProfilingState>(); }
    QQuickItem* item(const char* name) { return item_below(window->contentItem(), QString::fromUtf8(name)); }
    void keep_shot(const char* name) {
        EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
    }

    std::filesystem::path photo;
};

TEST(XvfbProfiling, TheCardShowsTheRealPassesOfTheOpenPhotoAndFollowsAnEdit) {
    ProfiledWindow run("1");
    EXPECT_TRUE(run.profiling().overlay_visible());
    EXPECT_TRUE(run.gpu->device.profiling());
    // The run says what it is: under the title bar's logo and on the About page.
    EXPECT_TRUE(run.globals().get<ui::globals::SettingsState>().profiling_build());
    auto* label = run.item("profiling_label_place");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->property("item").value<QQuickItem*>(), nullptr);
    EXPECT_EQ(run.item("gpu_timing_panel"), nullptr) << "no card without a photo";
    run.open();
    ASSERT_TRUE(test_support::spin_until([&] { return run.item("gpu_timing_panel") != nullptr; }, 10s));

    auto& develop = run.globals().get<ui::globals::DevelopState>();
    develop.set_exposure(0.8f);
    std::map<std::string, std::pair<std::string, std::string>> passes;
    ASSERT_TRUE(test_support::spin_until([&] {
        passes = pass_figures(*run.profiling().passes());
        return passes.contains("develop") && passes.contains("viewport_tile_pass") &&
               non_zero(passes["develop"].first) && non_zero(passes["viewport_tile_pass"].first);
    }, 30s)) << run.profiling().passes()->count() << " passes";
    EXPECT_GE(run.profiling().slowest_passes()->count(), 1);
    EXPECT_LE(run.profiling().slowest_passes()->count(), 5);
    EXPECT_EQ(run.profiling().timing_rows()->count(), 4);
    const auto gpu_row = run.profiling().timing_rows()->at(0).toMap();
    EXPECT_EQ(gpu_row["label"].toString(), "GPU");
    EXPECT_NE(gpu_row["value"].toString(), "–");
    // The first pass of each group carries its heading.
    const auto first = run.profiling().passes()->at(0).toMap();
    EXPECT_FALSE(first["group_heading"].toString().isEmpty());
    QTest::qWait(600);
    run.keep_shot("profiling_card.png");

    // Another edit: the develop pass runs again.
    const auto runs_before = run.profiling().passes()->rows();
    develop.set_exposure(-0.6f);
    EXPECT_TRUE(test_support::spin_until([&] { return run.profiling().passes()->rows() != runs_before; }, 30s));

    // "Clear" empties the violations and the count.
    run.profiling().clear_limit_violations();
    EXPECT_EQ(run.profiling().limit_violation_count(), 0);
    EXPECT_EQ(run.profiling().limit_violations()->count(), 0);
    // Timestamps, resolves and read-backs raise nothing in the validation layer.
    for (const auto& message : shared().gpu.instance.validation_messages()) ADD_FAILURE() << message;
}

TEST(XvfbProfiling, TheBenchmarkShowsItsNoticeWhileItRunsThenItsAverages) {
    ProfiledWindow run("benchmark");
    auto& benchmark = run.globals().get<ui::globals::BenchmarkState>();
    run.open();
    ASSERT_TRUE(test_support::spin_until([&] {
        return benchmark.running() && benchmark.label().startsWith("Develop chain ") && run.item("benchmark_notice");
    }, 30s)) << benchmark.label().toStdString();
    EXPECT_TRUE(benchmark.label().endsWith("/30")) << benchmark.label().toStdString();
    run.keep_shot("profiling_benchmark_running.png");
    ASSERT_TRUE(test_support::spin_until([&] { return !benchmark.running(); }, 240s)) << benchmark.label().toStdString();
    EXPECT_EQ(run.item("benchmark_notice"), nullptr);
    std::map<std::string, std::pair<std::string, std::string>> passes;
    ASSERT_TRUE(test_support::spin_until([&] {
        passes = pass_figures(*run.profiling().passes());
        return passes.contains("develop") && non_zero(passes["develop"].second);
    }, 10s));
    QTest::qWait(600);
    run.keep_shot("profiling_benchmark_done.png");
}

TEST(XvfbProfiling, WithoutTheSwitchNothingIsTimedOrShown) {
    ProfiledWindow run(nullptr);
    run.open();
    run.globals().get<ui::globals::DevelopState>().set_exposure(0.5f);
    QTest::qWait(1000);
    EXPECT_FALSE(run.gpu->device.profiling());
    EXPECT_FALSE(run.profiling().overlay_visible());
    EXPECT_EQ(run.profiling().passes()->count(), 0);
    EXPECT_EQ(run.item("gpu_timing_panel"), nullptr);
    EXPECT_EQ(run.cell->borrow()->profiling, nullptr);
    EXPECT_FALSE(run.globals().get<ui::globals::SettingsState>().profiling_build());
}

}  // namespace
}  // namespace vantrel
