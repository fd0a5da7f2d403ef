#pragma once
// The program's one updater, shared by every thread. Until the update framework is wired in,
// this copy has no manager: it never updates itself and every operation that would need one
// says so.
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace vantrel::update {

struct ReleaseSummary {
    std::string version;
    std::string notes;
};

struct UpdateError {
    std::string message;
};

class Updater {
public:
    virtual ~Updater() = default;
    virtual void run_startup_hooks() = 0;
    virtual bool can_update_itself() = 0;
    virtual std::expected<std::optional<ReleaseSummary>, UpdateError> check() = 0;
    virtual std::expected<void, UpdateError> download(const std::string& version,
                                                      std::function<void(unsigned percent)> progress) = 0;
    virtual std::optional<ReleaseSummary> ready_release() = 0;
    virtual std::expected<void, UpdateError> apply_and_restart(bool restart) = 0;
};

// The process-wide instance.
Updater& updater();

}  // namespace vantrel::update
