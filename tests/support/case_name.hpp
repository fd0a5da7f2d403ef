#pragma once
// Names for the cases of a parameterised table, so that a failing case can be found from its name.
// GoogleTest takes only letters, digits and underscores there; the table index up front keeps two
// cases whose texts read alike apart and lists them in the table's order.
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

// "+200" → "plus200", "-0.30" → "minus0_30", "/p/a/x.jpg" → "p_a_x_jpg", "" → "empty".
inline std::string readable_name(std::string_view text) {
    std::string out;
    auto separate = [&] {
        if (!out.empty() && out.back() != '_') out += '_';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool digit_follows = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (c < 0x80 && std::isalnum(c)) {
            out += static_cast<char>(c);
        } else if (c == '+') {
            separate();
            out += "plus";
        } else if (c == '-' && digit_follows) {
            separate();
            out += "minus";
        } else {
            separate();
        }
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    if (!out.empty() && out.front() == '_') out.erase(0, 1);
    return out.empty() ? "empty" : out;
}

inline std::string case_name(std::size_t index, std::string_view text) {
    std::string out = std::to_string(index);
    if (out.size() < 2) out.insert(0, 1, '0');
    return out + "_" + readable_name(text);
}

}  // namespace test_support
