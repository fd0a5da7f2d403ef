#pragma once
// The program's one updater, shared by every thread. A copy that doesn't run from a writable
// AppImage (or whose feed is switched off) has no manager: every operation that would need one
// says "this copy doesn't update itself".
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace vantrel::update {

struct ReleaseSummary {
    std::string version;
    std::string notes;
};

// Download progress as a fraction 0.0..1.0, called on a thread of the updater's own.
using Progress = std::function<void(float fraction)>;

struct UpdateError {
    std::string message;
};

class Updater {
public:
    virtual ~Updater() = default;
    virtual void run_startup_hooks() = 0;
    virtual bool can_update_itself() = 0;
    virtual std::expected<std::optional<ReleaseSummary>, UpdateError> check() = 0;
    virtual std::expected<void, UpdateError> download(const std::string& version, Progress progress) = 0;
    virtual std::optional<ReleaseSummary> ready_release() = 0;
    virtual std::expected<void, UpdateError> apply_and_restart(bool restart) = 0;
};

// The process-wide instance.
Updater& updater();

}  // namespace vantrel::update
