#pragma once
// Shared pieces of the thumbnail tests: a delivery that collects messages (the pipeline's own
// injection point), synthetic pixels and edits.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/library/thumbnails/thumbnails.hpp"

namespace thumbnail_testing {

using namespace vantrel::library::thumbnails;

struct Collected {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<ThumbnailMessage> messages;

    Deliver deliver() {
        return [this](ThumbnailMessage m) {
            {
                std::scoped_lock lock(mutex);
                messages.push_back(std::move(m));
            }
            arrived.notify_all();
        };
    }
    std::vector<ThumbnailMessage> snapshot() {
        std::scoped_lock lock(mutex);
        return messages;
    }
    // Waits until `count` messages have arrived; false after the time limit.
    bool wait_for(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(120)) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, limit, [&] { return messages.size() >= count; });
    }
};

inline irisel::RgbaImage8 gradient8(std::uint32_t w, std::uint32_t h) {
    irisel::RgbaImage8 image(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = image.samples.data() + (std::size_t{y} * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max<std::uint32_t>(w - 1, 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max<std::uint32_t>(h - 1, 1));
            p[2] = 96;
            p[3] = 255;
        }
    return image;
}

// A bright radial mask in the middle of the photo.
inline vantrel_core::edit::Edit radial_edit() {
    vantrel_core::edit::Edit edit;
    vantrel_core::edit::Mask mask;
    mask.id = 1;
    mask.kind = vantrel_core::edit::MaskKind::Radial;
    vantrel_core::edit::MaskShape::Radial radial;
    radial.center = {0.5f, 0.5f};
    radial.radius = {0.3f, 0.3f};
    radial.feather = 0.5f;
    mask.shape.value = radial;
    mask.adjust.exposure = 1.5f;
    edit.masks.push_back(mask);
    return edit;
}

}  // namespace thumbnail_testing
