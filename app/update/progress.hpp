#pragma once
// Download progress: percentages from the download thread, fractions to the caller's callback on
// a thread of its own.
#include "app/update/updater.hpp"
#include "base/channel.hpp"

namespace vantrel::update {

// Clamps each percentage to 0..100 and reports it as 0.0..1.0; returns when every sender is gone.
void download_progress_job(base::Receiver<int> percentages, const Progress& progress);

}  // namespace vantrel::update
