/*
 * Looks up camera definitions by name or file size, first among the parsed ones in the database's
 * own maps, then through the line index, which parses a block on demand. The process-wide database
 * is built once from the embedded text, by the index if the scan accepts that text and by a full
 * parse otherwise. Directory look-ups read Make and Model, drop trailing white space and then need
 * an exact match.
 */
#include "brisco/camera/camera_db.hpp"
#include "brisco/camera/camera_index.hpp"

#include "base/log.hpp"
#include "base/unicode.hpp"
#include "brisco/contract.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/formats/tiff/tags.hpp"

#include <functional>
#include <mutex>

extern "C" {
// Only the addresses of these two symbols matter: they bound the embedded text, and its length is
// their difference.
extern const char brisco_cameras_toml_start[];
extern const char brisco_cameras_toml_end[];
}

namespace brisco {
namespace {

// Trailing white space (Unicode's property) removed, leading kept.
std::string_view trim_end(std::string_view text) {
    // The trimmed view points into text, so its distance from the start restores the leading part:
    // two spaces, "AB", two spaces gives offset 2 plus size 2, thus the first 4 characters.
    const auto trimmed = base::trim_white_space(text);
    // Nothing but white space returns early, so the subtraction below never relies on where an
    // empty view points.
    if (trimmed.empty()) return {};
    return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

// An absent tag and a value that isn't text are reported as different errors.
BriscoResult<std::string> name_of(const formats::tiff::Ifd& ifd, std::uint16_t tag, std::string_view tag_name) {
    const auto* entry = ifd.get_entry(tag);
    if (!entry) return std::unexpected(BriscoError::missing_tag(tag_name));
    auto text = entry->value.as_string();
    if (!text) return std::unexpected(BriscoError(text.error()));
    return std::string(trim_end(*text));
}

}  // namespace

std::size_t CameraDb::KeyHash::operator()(const Key& k) const {
    const std::hash<std::string> h;
    // The multipliers make the fields count differently; with a plain exclusive or, an equal make
    // and model would cancel out.
    return h(k.make) ^ (h(k.model) * 31) ^ (h(k.mode) * 1009);
}

std::string_view embedded_cameras_toml() {
    return std::string_view(brisco_cameras_toml_start,
                            static_cast<std::size_t>(brisco_cameras_toml_end - brisco_cameras_toml_start));
}

const CameraDb& CameraDb::global() {
    // A fault leaves the flag unset, so the next caller meets the same fault instead of a
    // half-built database.
    static std::once_flag once;
    // Never deleted, so references to the database and its definitions stay valid until the
    // process ends.
    static CameraDb* db = nullptr;
    std::call_once(once, [] {
        // Indexing in place needs no copy, since the embedded text lasts as long as the module.
        auto quick = indexed_in_place(embedded_cameras_toml());
        db = new CameraDb(quick ? std::move(*quick) : build());
    });
    return *db;
}

CameraDb CameraDb::build() { return build_from(embedded_cameras_toml()); }

CameraDb CameraDb::build_from(std::string_view toml_text) {
    auto db = parse(toml_text);
    if (!db) contract_violation(db.error());
    return std::move(*db);
}

void CameraDb::insert(Camera camera) {
    // Zero means the definition has no file size. This map gets its own copy, and the key is built
    // from copies as well, because the last step moves the camera away.
    if (camera.filesize != 0) by_size_.insert_or_assign(camera.filesize, camera);
    Key key{camera.make, camera.model, camera.mode};
    cameras_.insert_or_assign(std::move(key), std::move(camera));
}

BriscoResult<Camera> CameraDb::find(std::string_view make, std::string_view model, std::string_view mode) const {
    Key key{std::string(make), std::string(model), std::string(mode)};
    // The database's own definitions come first, so one added with insert() hides an indexed one
    // of the same name.
    if (auto it = cameras_.find(key); it != cameras_.end()) return it->second;
    if (index_)
        if (const auto* block = index_->block_for(key)) return block->find(make, model, mode);
    return std::unexpected(BriscoError(BriscoError::Unsupported{"Unknown camera", std::string(model),
                                                                std::string(make), std::string(mode)}));
}

std::optional<Camera> CameraDb::find_by_filesize(std::uint64_t size) const {
    // Same precedence as in find(): inserted definitions before indexed ones.
    if (auto it = by_size_.find(size); it != by_size_.end()) return it->second;
    if (index_)
        if (const auto* block = index_->block_for(size)) return block->find_by_filesize(size);
    return std::nullopt;
}

BriscoResult<Camera> camera_for_ifd(const CameraDb& cameras, const formats::tiff::Ifd& ifd, std::string_view mode) {
    using formats::tiff::TiffCommonTag;
    auto make = name_of(ifd, static_cast<std::uint16_t>(TiffCommonTag::Make), "Make");
    if (!make) return std::unexpected(make.error());
    auto model = name_of(ifd, static_cast<std::uint16_t>(TiffCommonTag::Model), "Model");
    if (!model) return std::unexpected(model.error());
    return cameras.find(*make, *model, mode);
}

std::optional<std::string> ifd_make(const formats::tiff::Ifd& ifd) {
    const auto* entry = ifd.get_entry(static_cast<std::uint16_t>(formats::tiff::TiffCommonTag::Make));
    if (!entry) return std::nullopt;
    // Unlike name_of(), a Make that can't be read as text counts as absent rather than as an
    // error.
    auto text = entry->value.as_string();
    if (!text) return std::nullopt;
    return std::string(trim_end(*text));
}

}  // namespace brisco
