#include "app/update/updater.hpp"

namespace vantrel::update {
namespace {

constexpr const char* kNoManager = "this copy doesn't update itself";

class WithoutManager final : public Updater {
public:
    void run_startup_hooks() override {}
    bool can_update_itself() override { return false; }
    std::expected<std::optional<ReleaseSummary>, UpdateError> check() override {
        return std::unexpected(UpdateError{kNoManager});
    }
    std::expected<void, UpdateError> download(const std::string&, std::function<void(unsigned)>) override {
        return std::unexpected(UpdateError{kNoManager});
    }
    std::optional<ReleaseSummary> ready_release() override { return std::nullopt; }
    std::expected<void, UpdateError> apply_and_restart(bool) override {
        return std::unexpected(UpdateError{kNoManager});
    }
};

}  // namespace

Updater& updater() {
    static WithoutManager instance;
    return instance;
}

}  // namespace vantrel::update
