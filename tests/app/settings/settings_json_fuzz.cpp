// Any input either fails cleanly or gives settings whose file reads back, and whose second
// writing is byte for byte the first.
#include "app/settings/settings.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using vantrel::settings::Settings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto settings = Settings::from_json(text);
    if (!settings) return 0;
    auto written = settings->storable().to_json();
    if (!written) std::abort();
    auto back = Settings::from_json(*written);
    if (!back) std::abort();
    auto again = back->storable().to_json();
    if (!again || *again != *written) std::abort();
    return 0;
}
