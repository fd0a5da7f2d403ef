// Fuzzes the edit reader: any input either fails cleanly or gives an edit that writes and
// reads back unchanged.
#include "core/edit/edit.hpp"
#include "core/json/value.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vantrel_core::json::parse(text);
    auto e = vantrel_core::edit::Edit::from_json(text);
    if (!e) return 0;
    auto pretty = e->to_pretty_json();
    if (!pretty) std::abort();
    auto back = vantrel_core::edit::Edit::from_json(*pretty);
    if (!back || !(*back == *e)) std::abort();
    auto again = back->to_pretty_json();
    if (!again || *again != *pretty) std::abort();
    return 0;
}
