#pragma once
// Text for TIFF ASCII tags, which hold 7-bit characters and no zero byte.
#include <string>
#include <string_view>

namespace vantrel_io::export_ {

// UTF-8 text transliterated to ASCII ("Zoë Müller" gives "Zoe Muller", "Łódź" gives "Lodz");
// a character without an ASCII form becomes "?" and zero bytes are dropped.
std::string tiff_ascii(std::string_view text);

}  // namespace vantrel_io::export_
