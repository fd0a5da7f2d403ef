#include "app/editor/setup_rules.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace vantrel::editor::setup_rules {

ThumbnailThreads thumbnail_threads(std::optional<unsigned> processors) {
    const unsigned n = processors.value_or(4);
    const unsigned workers = n < 4 ? 1 : std::min(n / 4, 3u);
    const unsigned threads = n / 2 >= 3 ? n / 2 : 2;
    return {workers, threads};
}

std::uint64_t thumbnail_cache_limit(std::uint32_t megabytes) {
    return std::max<std::uint64_t>(megabytes, 25) * 1'000'000;
}

std::string_view device_type_text(irisel::gpu::DeviceType type) {
    using irisel::gpu::DeviceType;
    switch (type) {
        case DeviceType::integrated_gpu: return "Integrated GPU";
        case DeviceType::discrete_gpu: return "Discrete GPU";
        case DeviceType::virtual_gpu: return "Virtual GPU";
        case DeviceType::cpu: return "CPU";
        case DeviceType::other: break;
    }
    return "GPU";
}

std::string about_gpu_details(const irisel::gpu::AdapterInfo& info) {
    auto text = fmt::format("{} · {}", device_type_text(info.device_type), info.backend);
    if (!info.driver.empty()) text += fmt::format(" · {} {}", info.driver, info.driver_info);
    return text;
}

FirstOpen first_open(const std::optional<std::filesystem::path>& command_line, bool restore_session,
                     const std::optional<settings::LastSession>& last_session,
                     bool (*in_photo_library)(const std::filesystem::path&)) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (command_line) {
        const auto status = fs::status(*command_line, error);
        if (error) return {};
        if (fs::is_directory(status)) return {FirstOpen::Kind::folder, *command_line, std::nullopt};
        return {FirstOpen::Kind::photo, *command_line, std::nullopt};
    }
    if (!restore_session || !last_session || !fs::is_directory(last_session->folder, error)) return {};
    const auto& session = *last_session;
    std::optional<fs::path> photo;
    if (session.photo && fs::is_regular_file(*session.photo, error) && !in_photo_library(*session.photo))
        photo = session.photo;
    if (photo && session.editing && photo->parent_path() == session.folder)
        return {FirstOpen::Kind::photo, *photo, std::nullopt};
    return {FirstOpen::Kind::folder, session.folder, photo};
}

}  // namespace vantrel::editor::setup_rules
