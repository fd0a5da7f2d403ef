/*
 * Writes a count with commas between groups of three digits, and can add its singular or plural
 * word.
 */
#include "base/count_text.hpp"

namespace base {

std::string grouped(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 10000, three digits remain at index 2, giving "10,000"; `i > 0` keeps 100 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
    std::string out = grouped(n);
    out += ' ';
    out += n == 1 ? one : many;
    return out;
}

}  // namespace base
