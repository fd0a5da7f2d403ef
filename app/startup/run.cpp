#include "app/startup/run.hpp"

#include "app/startup/qt_gpu.hpp"
#include "app/ui/main_window.hpp"
#include "base/log.hpp"
#include "engine/context.hpp"

#include <QGuiApplication>
#include <QQmlEngine>

#include <cstdio>

namespace vantrel::startup {

int run(int argc, char** argv, char**) {
    (void)argc;
    auto gpu = irisel::request_gpu();
    if (!gpu) {
        std::fprintf(stderr, "no gpu\n");
        return 1;
    }
    const bool vulkan = platform_has_vulkan();
    select_qt_backend(vulkan);
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    std::unique_ptr<SharedGpu> shared;
    if (vulkan) {
        auto made = SharedGpu::create(*gpu);
        if (!made) {
            std::fprintf(stderr, "Error: %s\n", made.error().c_str());
            return 1;
        }
        shared = std::move(*made);
    }
    ui::MainWindowRoot::set_attributes_hook([&](QQuickWindow& w) {
        if (shared) shared->apply(w);
        else request_alpha(w);
    });
    QQmlEngine engine;
    auto window = ui::make_main_window(engine);
    if (!window) {
        std::fprintf(stderr, "Error: %s\n", window.error().c_str());
        return 1;
    }
    (*window)->show();
    const int status = app.exec();
    delete *window;
    return status;
}

}  // namespace vantrel::startup
