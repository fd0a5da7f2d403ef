#include "app/update/package_check.hpp"

namespace vantrel::update {

// The public half of the release key. The private half is kept by whoever publishes releases,
// never in this repository; replacing the key pair means replacing this value.
const PublicKey& release_public_key() {
    static const PublicKey key = *public_key_from_hex("6b4e64692b0d1e6675f6c8ee6f95e80cd501748aceaca0eb9b5c226e60d5b820");
    return key;
}

}  // namespace vantrel::update
