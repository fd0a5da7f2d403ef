#pragma once
// The updater over our own feed: check, signed download into the update folder, and the
// install helper started at exit.
#include "app/update/feed.hpp"
#include "app/update/manager.hpp"
#include "app/update/updater.hpp"

#include <functional>
#include <mutex>
#include <optional>

namespace vantrel::update {

class FeedUpdater final : public Updater {
public:
    // `open` runs once, on the first operation that needs the manager.
    explicit FeedUpdater(std::function<std::optional<Manager>()> open) : open_(std::move(open)) {}

    void run_startup_hooks() override;
    bool can_update_itself() override;
    std::expected<std::optional<ReleaseSummary>, UpdateError> check() override;
    std::expected<void, UpdateError> download(const std::string& version, Progress progress) override;
    std::optional<ReleaseSummary> ready_release() override;
    std::expected<void, UpdateError> apply_and_restart(bool restart) override;

private:
    const std::optional<Manager>& manager();

    std::function<std::optional<Manager>()> open_;
    std::once_flag opened_;
    std::optional<Manager> manager_;
    std::mutex found_mutex_;
    std::optional<Release> found_;
};

// The release waiting in the update folder, if its package is there.
std::optional<Release> ready(const Manager& manager);

}  // namespace vantrel::update
