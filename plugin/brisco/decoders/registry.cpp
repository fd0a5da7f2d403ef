#include "brisco/decoders/registry.hpp"

#include "base/log.hpp"
#include "base/unicode.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/formats/tiff/tags.hpp"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace brisco::decoders {

namespace {

constexpr std::string_view REGISTRY_TARGET = "brisco::decoders";

constexpr std::uint16_t TAG_MAKE = 0x010F;
constexpr std::uint16_t TAG_MODEL = 0x0110;
constexpr std::uint16_t TAG_SOFTWARE = 0x0131;
constexpr std::uint16_t TAG_DNG_VERSION = 0xC612;

bool bytes_at(const RawSource& file, std::size_t offset, std::string_view expected) {
    const auto view = file.subview(offset, expected.size());
    return view && std::memcmp(view->data(), expected.data(), expected.size()) == 0;
}

// Trailing white space (Unicode's property: a make may end in a no-break space) removed,
// leading kept.
std::string_view trim_end(std::string_view text) {
    const auto trimmed = base::trim_white_space(text);
    if (trimmed.empty()) return {};
    return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

std::optional<std::string_view> first_text(const TiffReader& tiff, std::uint16_t tag) {
    const auto* entry = tiff.get_entry(tag);
    if (!entry) return std::nullopt;
    auto text = entry->value.as_string();
    if (!text) return std::nullopt;
    return *text;
}

struct MakeRoute {
    std::string_view make;
    TiffConstructor build;
};

// Exact, case-sensitive makes.
constexpr MakeRoute MAKE_ROUTES[] = {
    {"SONY", new_arw},
    {"Leaf", new_iiq},
    {"Canon", new_cr2},
    {"KODAK", new_dcs},
    {"Kodak", new_dcr},
    {"LEICA", new_rw2},
    {"NIKON", new_nef},
    {"Nikon", new_nef},
    {"PENTAX", new_pef},
    {"SAMSUNG", new_srw},
    {"Phase One", new_iiq},
    {"Panasonic", new_rw2},
    {"Hasselblad", new_tfr},
    {"Phase One A/S", new_iiq},
    {"LEICA CAMERA AG", new_rw2},
    {"SEIKO EPSON CORP.", new_erf},
    {"NIKON CORPORATION", new_nef},
    {"PENTAX Corporation", new_pef},
    {"Mamiya-OP Co.,Ltd.", new_mef},
    {"OLYMPUS CORPORATION", new_orf},
    {"OM Digital Solutions", new_orf},
    {"OLYMPUS IMAGING CORP.", new_orf},
    {"EASTMAN KODAK COMPANY", new_kdc},
    {"Eastman Kodak Company", new_kdc},
    {"OLYMPUS OPTICAL CO.,LTD", new_orf},
    {"RICOH IMAGING COMPANY, LTD.", new_pef},
};

// Steps 10 to 13 for a TIFF structure; nothing when the structure names no decoder.
std::optional<DecoderResult> from_tiff(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    if (tiff.has_entry(TAG_DNG_VERSION)) return new_dng(file, std::move(tiff), cameras);
    if (first_text(tiff, TAG_MODEL) == std::optional<std::string_view>("DCS560C"))
        return new_cr2(file, std::move(tiff), cameras);
    if (const auto raw_make = first_text(tiff, TAG_MAKE)) {
        const std::string make(trim_end(*raw_make));
        for (const auto& route : MAKE_ROUTES)
            if (route.make == make) return route.build(file, std::move(tiff), cameras);
        const std::string model(first_text(tiff, TAG_MODEL).value_or(""));
        return std::unexpected(BriscoError(BriscoError::Unsupported{
            fmt::format("Couldn't find a decoder for make \"{}\"", make), model, make, ""}));
    }
    if (tiff.has_entry(TAG_SOFTWARE) && first_text(tiff, TAG_SOFTWARE) == std::optional<std::string_view>("Camera Library"))
        return new_mos(file, std::move(tiff), cameras);
    return std::nullopt;
}

}  // namespace

bool is_mrw(const RawSource& file) {
    const auto view = file.subview(0, 4);
    if (!view) {
        base::log::error("brisco::decoders::mrw", "is_mrw() error: {}", view.error().message);
        return false;
    }
    if (std::memcmp(view->data(), "\0MRM", 4) == 0) return true;
    base::log::debug("brisco::decoders::mrw", "MRW: File MAGIC not found");
    return false;
}

bool is_raf(const RawSource& file) { return bytes_at(file, 0, "FUJIFILM"); }
bool is_ari(const RawSource& file) { return bytes_at(file, 0, "ARRI"); }
bool is_qtk(const RawSource& file) { return bytes_at(file, 0, "qktk") || bytes_at(file, 0, "qktn"); }
bool is_crw(const RawSource& file) { return bytes_at(file, 6, "HEAPCCDR"); }
bool is_x3f(const RawSource& file) { return bytes_at(file, 0, "FOVb"); }

bool is_exif(const RawSource& file) {
    const auto view = file.subview(0, 4);
    if (!view) {
        base::log::error("brisco::formats::jfif", "is_exif(): {}", view.error().message);
        return false;
    }
    return std::memcmp(view->data(), "\xFF\xD8\xFF\xE1", 4) == 0;
}

DecoderResult get_decoder(const RawSource& file, const CameraDb& cameras) {
    if (is_mrw(file)) return new_mrw(file, cameras);
    if (is_raf(file)) return new_raf(file, cameras);
    if (is_ari(file)) return new_ari(file, cameras);
    if (is_qtk(file)) return new_qtk(file, cameras);
    if (is_crw(file)) return new_crw(file, cameras);
    if (is_exif(file)) {
        auto jfif = formats::jfif::Jfif::create(file);
        if (!jfif) return std::unexpected(BriscoError::decoder_failed(jfif.error().message()));
        if (const auto* exif = jfif->exif()) {
            if (const auto make = ifd_make(*exif)) {
                if (*make == "Konica Minolta Photo Imaging, Inc.") return new_mrw_jfif(file, std::move(*jfif), cameras);
                base::log::warn(REGISTRY_TARGET, "Unknown make for EXIF file: {}", *make);
            }
        }
    }
    if (is_x3f(file)) return new_x3f(file, cameras);
    {
        Cursor cursor(file.bytes());
        auto bmff = formats::bmff::Bmff::create(cursor);
        if (!bmff)
            base::log::debug(REGISTRY_TARGET, "It's not a BMFF file: {}", bmff.error().message());
        else if (formats::bmff::has_brand(*bmff, "crx "))
            return new_cr3(file, std::move(*bmff), cameras);
        // A CR3 whose box tree doesn't read (stripped of its boxes, cut short) is still a CR3 by
        // its file-type box; this build decodes no CR3 either way.
        if (!bmff && bytes_at(file, 4, "ftypcrx ")) return std::unexpected(BriscoError::not_in_this_build("CR3"));
    }
    {
        Cursor cursor(file.bytes());
        auto tiff = TiffReader::create(cursor, false);
        if (!tiff) {
            base::log::debug(REGISTRY_TARGET, "File is not a tiff file: {}", tiff.error().message());
        } else {
            base::log::debug(REGISTRY_TARGET, "File is a TIFF file!");
            if (auto built = from_tiff(file, std::move(*tiff), cameras)) return std::move(*built);
        }
    }
    if (auto camera = cameras.find_by_filesize(file.len())) return new_nkd(file, std::move(*camera));
    return std::unexpected(BriscoError(BriscoError::Unsupported{"No decoder found", "", "", ""}));
}

}  // namespace brisco::decoders
