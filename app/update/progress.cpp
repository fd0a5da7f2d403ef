/*
 * Turns queued percentages into fractions for the caller, draining the channel even when no
 * callback is set.
 */
#include "app/update/progress.hpp"

#include <algorithm>

namespace vantrel::update {

void download_progress_job(base::Receiver<int> percentages, const Progress& progress) {
    while (auto percent = percentages.recv())
        if (progress) progress(static_cast<float>(std::clamp(*percent, 0, 100)) / 100.0f);
}

}  // namespace vantrel::update
