#include "base/log.hpp"
#include "brisco/camera/dng.hpp"
#include "brisco/contract.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/formats/tiff/reader.hpp"

#include <vector>

namespace brisco::decoders::dng {

void read_color_matrix(std::span<const formats::tiff::Ifd* const> ifds, ColorMatrices& matrices,
                       std::uint16_t illuminant_tag, std::uint16_t matrix_tag) {
    const formats::tiff::TiffEntry* matrix = nullptr;
    for (const auto* ifd : ifds)
        if ((matrix = ifd->get_entry(matrix_tag))) break;
    if (!matrix) return;

    Illuminant illuminant = Illuminant::D65;
    for (const auto* ifd : ifds)
        if (const auto* entry = ifd->get_entry(illuminant_tag)) {
            illuminant = illuminant_from_code(entry->value.force_u16(0)).value_or(Illuminant::D65);
            break;
        }

    const std::uint64_t count = matrix->value.count();
    if (count == 0 || count > 12) {
        base::log::warn("brisco::decoders::dng", "Invalid ColorMatrix dimensions for illuminant {}: length {}",
                        illuminant_name(illuminant), count);
        return;
    }
    std::vector<float> values;
    values.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) values.push_back(matrix->value.force_f32(i));
    matrices[illuminant] = std::move(values);
}

void read_color_matrix(std::span<const formats::tiff::Ifd> ifds, ColorMatrices& matrices,
                       std::uint16_t illuminant_tag, std::uint16_t matrix_tag) {
    std::vector<const formats::tiff::Ifd*> list;
    list.reserve(ifds.size());
    for (const auto& ifd : ifds) list.push_back(&ifd);
    read_color_matrix(list, matrices, illuminant_tag, matrix_tag);
}

BriscoResult<Camera> fallback_camera(const formats::tiff::TiffReader& reader, const CameraDb& cameras,
                                     BriscoError /*earlier*/) {
    if (reader.ifds().empty()) contract_violation("TIFF must have at least one root IFD but the IFD list is empty");
    return camera_for_ifd(cameras, reader.ifds().front(), "");
}

}  // namespace brisco::decoders::dng
