#include "app/update/package_check.hpp"

namespace vantrel::update {

// The public half of the release key, chosen at build time (VANTREL_UPDATE_PUBLIC_KEY, checked
// there to be 64 hex digits). The private half is kept by whoever publishes releases, never in
// this repository.
const PublicKey& release_public_key() {
    static const PublicKey key = *public_key_from_hex(VANTREL_UPDATE_PUBLIC_KEY);
    return key;
}

}  // namespace vantrel::update
