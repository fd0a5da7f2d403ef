#include "app/editor/viewport/geometry.hpp"

#include "app/editor/frame/present.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace vantrel::editor {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// Logical margin around the fitted photo: wider while the crop tool shows the whole photo.
float margin(const Editor& editor) { return editor.tool == Tool::Crop ? 64.0f : 32.0f; }

float at_least_one_u32(float v) {
    const float r = std::round(v);
    if (!(r >= 1)) return 1;
    return std::min(r, 4'294'967'040.0f);
}

// Canvas less the covered strips, each axis at least 1 pixel, then less the margins.
std::pair<float, float> available(const Editor& editor, float m) {
    const float cw = static_cast<float>(editor.viewport_size[0]), ch = static_cast<float>(editor.viewport_size[1]);
    const float aw = std::max(std::max(cw - static_cast<float>(editor.viewport_size[2]), 0.0f), 1.0f);
    const float ah = std::max(std::max(ch - static_cast<float>(editor.viewport_size[3]), 0.0f), 1.0f);
    return {std::max(std::max(aw - 2 * m, 0.0f), 1.0f), std::max(std::max(ah - 2 * m, 0.0f), 1.0f)};
}

float max_nan_first(float a, float b) { return std::isnan(b) ? a : std::max(a, b); }
float min_nan_first(float a, float b) { return std::isnan(b) ? a : std::min(a, b); }

void set_view(Editor& editor, const ViewTransform& view) {
    editor.pan = {view.origin_x, view.origin_y};
    editor.zoom = view.scale;
    editor.rotation = view.angle;
}

bool same_view(const ViewTransform& a, const ViewTransform& b) {
    return a.origin_x == b.origin_x && a.origin_y == b.origin_y && a.scale == b.scale && a.angle == b.angle;
}

}  // namespace

float scale_factor(const Editor& editor) {
    if (std::this_thread::get_id() != editor.ui_thread || !editor.window) return 1.0f;
    return static_cast<float>(editor.window->devicePixelRatio());
}

float crop_angle(const vantrel_core::edit::Crop& crop) {
    return (static_cast<float>(crop.quarter) * 90.0f + crop.straighten) * kRadiansPerDegree;
}

Bounds photo_bounds(const Editor& editor) {
    const auto& crop = editor.edit.crop;
    if (editor.tool != Tool::Crop) return {crop.rect.x0, crop.rect.y0, crop.rect.x1, crop.rect.y1};
    const auto trunc = [](float v) {
        if (!(v > 0)) return 0.0f;
        return std::floor(std::min(v, 4'294'967'040.0f));
    };
    const float w = trunc(crop.image[0]), h = trunc(crop.image[1]);
    const float cx = w / 2, cy = h / 2, a = crop_angle(crop);
    const float c = std::cos(a), s = std::sin(a);
    Bounds b{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
             -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
        const float dx = x - cx, dy = y - cy;
        const float px = cx + dx * c - dy * s, py = cy + dx * s + dy * c;
        if (!std::isnan(px)) b.min_x = std::min(b.min_x, px), b.max_x = std::max(b.max_x, px);
        if (!std::isnan(py)) b.min_y = std::min(b.min_y, py), b.max_y = std::max(b.max_y, py);
    }
    return b;
}

std::optional<ViewTransform> viewport_transform(const Editor& editor) {
    if (!editor.open) return std::nullopt;
    const Bounds b = photo_bounds(editor);
    const float bw = at_least_one_u32(b.max_x - b.min_x), bh = at_least_one_u32(b.max_y - b.min_y);
    const float m = std::round(margin(editor) * scale_factor(editor));
    const auto [aw, ah] = available(editor, m);
    const float s = max_nan_first(bw / aw, bh / ah);
    return ViewTransform{b.min_x + (bw - aw * s) * 0.5f - m * s, b.min_y + (bh - ah * s) * 0.5f - m * s, s,
                         crop_angle(editor.edit.crop)};
}

bool fit_view(Editor& editor) {
    const auto fitted = viewport_transform(editor);
    if (!fitted) return false;
    set_view(editor, *fitted);
    editor.fit = true;
    return true;
}

ViewTransform current_view(const Editor& editor) {
    return {editor.pan[0], editor.pan[1], editor.zoom, editor.rotation};
}

void zoom_to(Editor& editor, float scale, float x, float y) {
    const auto fitted = viewport_transform(editor);
    if (!fitted) return;
    const float clamped = std::min(std::max(fitted->scale, 1.0f), std::max(0.0625f, scale));
    const ViewTransform old = current_view(editor);
    if (fitted->scale >= 1 && clamped >= 0.999f * fitted->scale) {
        const bool was_fit = editor.fit;
        set_view(editor, *fitted);
        editor.fit = true;
        if (!(same_view(old, *fitted) && was_fit)) editor.view_changed = true;
        return;
    }
    const float k = old.scale / clamped;
    const float next = old.scale / k;
    clamp_pan(editor, {x * old.scale + old.origin_x - x * next, y * old.scale + old.origin_y - y * next, next, old.angle});
}

void clamp_pan(Editor& editor, const ViewTransform& proposed) {
    if (!editor.open) return;
    const Bounds b = photo_bounds(editor);
    const float s = proposed.scale;
    const float keep_x = min_nan_first(96 * s, (b.max_x - b.min_x) / 2);
    const float keep_y = min_nan_first(96 * s, (b.max_y - b.min_y) / 2);
    const float cw = static_cast<float>(editor.viewport_size[0]), ch = static_cast<float>(editor.viewport_size[1]);
    const float x = std::min(b.max_x - keep_x, std::max(b.min_x + keep_x - cw * s, proposed.origin_x));
    const float y = std::min(b.max_y - keep_y, std::max(b.min_y + keep_y - ch * s, proposed.origin_y));
    const ViewTransform next{x, y, s, editor.rotation};
    const bool unchanged = same_view(current_view(editor), next) && !editor.fit;
    set_view(editor, next);
    editor.fit = false;
    if (!unchanged) editor.view_changed = true;
}

Placement place_picture(const Editor& editor, std::uint32_t width, std::uint32_t height, float factor) {
    const float iw = static_cast<float>(std::max(width, 1u)), ih = static_cast<float>(std::max(height, 1u));
    float t = 1, px = 0, py = 0, pw = iw, ph = ih;
    bool placed = false;
    if (const auto& kept = editor.viewport_geometry) {
        const float r = iw / ih;
        float kw = static_cast<float>(kept->width), kh = static_cast<float>(kept->height);
        bool take = std::abs((kw / std::max(1.0f, kh)) / r - 1) < 0.02f;
        if (!take && std::abs((kh / std::max(1.0f, kw)) / r - 1) < 0.02f) {
            std::swap(kw, kh);
            take = true;
        }
        if (take) {
            const auto [aw, ah] = available(editor, 0);
            t = kept->zoom;
            px = kept->centre_x * kw - 0.5f * aw * t;
            py = kept->centre_y * kh - 0.5f * ah * t;
            pw = kw, ph = kh;
            placed = true;
        }
    }
    if (!placed) {
        const float m = std::round(margin(editor) * factor);
        const auto [aw, ah] = available(editor, m);
        t = std::max(iw / aw, ih / ah);
        px = (iw - t * aw) * 0.5f - t * m;
        py = (ih - t * ah) * 0.5f - t * m;
    }
    const double d = static_cast<double>(t) * factor;
    return {-px / d, -py / d, pw / d, ph / d};
}

void push_viewport_geometry(Editor& editor, ui::MainWindowRoot& window, const QImage& image) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    const auto place = place_picture(editor, static_cast<std::uint32_t>(std::max(image.width(), 1)),
                                     static_cast<std::uint32_t>(std::max(image.height(), 1)), scale_factor(editor));
    state.set_placeholder_x(place.x);
    state.set_placeholder_y(place.y);
    state.set_placeholder_width(place.width);
    state.set_placeholder_height(place.height);
    if (editor.gpu && !image.isNull())
        frame::show_texture(window, "placeholder_image", *editor.gpu, frame::upload_image(*editor.gpu, image));
}

}  // namespace vantrel::editor
