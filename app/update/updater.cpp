/*
 * Creates the shared updater on first use, leaving its manager unopened until an operation needs
 * it.
 */
#include "app/update/updater.hpp"

#include "app/update/feed_updater.hpp"

namespace vantrel::update {

Updater& updater() {
    static FeedUpdater instance([] { return open_manager(release_public_key()); });
    return instance;
}

}  // namespace vantrel::update
