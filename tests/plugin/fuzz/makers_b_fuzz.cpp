// Fuzz target of the smaller makers' decoders (ARRIRAW, MRW, 3FR, DCR, DCS, KDC, ERF, MEF, MOS)
// with their test cameras: detection, the raw image (full and dummy), metadata, XMP and preview.
#include "brisco/decoders/registry.hpp"
#include "plugin/decoders/makers_b_cameras.hpp"
#include "fuzz_support/guard.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisco;
    static const CameraDb cameras = CameraDb::build_from(makers_b::CAMERAS);
    const RawSource file = RawSource::from_vec(std::vector<std::uint8_t>(data, data + size));
    auto decoder = decoders::get_decoder(file, cameras);
    if (!decoder) return 0;
    const decoders::RawDecoder& d = **decoder;
    (void)d.raw_image(file, {}, true);
    // A decoded image tells the guard its size: its tripwire is then its own.
    if (const auto image = d.raw_image(file, {}, false))
        vantrel::fuzz::decoded_whole(image->data.size() * (image->data.is_integer() ? 2 : 4));
    (void)d.raw_metadata(file, {});
    (void)d.xpacket(file, {});
    (void)d.preview_image(file, {});
    (void)d.format_dump();
    return 0;
}
