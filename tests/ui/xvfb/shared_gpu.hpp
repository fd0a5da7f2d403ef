#pragma once
// The Xvfb tests run in one process: one application and one shared device for all of them, as
// in vantrel itself.
#include <vulkan/vulkan.h>

#include "app/startup/qt_gpu.hpp"
#include "app/ui/window/main_window_root.hpp"

#include <QGuiApplication>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vantrel {

// One application and one shared device for the program, as in vantrel itself.
struct Shared {
    irisel::GpuHandles gpu;
    std::unique_ptr<startup::SharedGpu> qt_gpu;
};

inline Shared& shared() {
    static Shared* s = [] {
        auto gpu = irisel::request_gpu();
        if (!gpu) {
            ADD_FAILURE() << "no GPU: " << gpu.error().message();
            std::abort();
        }
        startup::select_qt_backend(true);
        static int argc = 1;
        static char name[] = "ui_xvfb_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        auto made = startup::SharedGpu::create(*gpu);
        if (!made) std::abort();
        auto* out = new Shared{*gpu, std::move(*made)};
        ui::MainWindowRoot::set_attributes_hook([out](QQuickWindow& w) { out->qt_gpu->apply(w); });
        return out;
    }();
    return *s;
}

}  // namespace vantrel
