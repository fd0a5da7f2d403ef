#pragma once
// What the store thread says to the window, gathered for a test to read.
#include "store/thread/run.hpp"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace store_test {

struct Shown {
    std::mutex mutex;
    std::vector<std::string> notices;  // "title|text"
    std::vector<std::string> statuses;

    vantrel_store::thread::Ui ui() {
        return {[this](std::string title, std::string text) {
                    std::scoped_lock lock(mutex);
                    notices.push_back(title + "|" + text);
                },
                [this](std::string text) {
                    std::scoped_lock lock(mutex);
                    statuses.push_back(std::move(text));
                }};
    }
    std::vector<std::string> take_statuses() {
        std::scoped_lock lock(mutex);
        return std::exchange(statuses, {});
    }
    // Everything said, a line each: "notice <title>|<text>", then "status <text>".
    std::string all() {
        std::scoped_lock lock(mutex);
        std::string out;
        for (const auto& n : notices) out += "notice " + n + "\n";
        for (const auto& s : statuses) out += "status " + s + "\n";
        return out;
    }
};

}  // namespace store_test
