#pragma once
// The camera database: definitions by (make, model, mode) and by the size of headerless files,
// from the embedded cameras.toml. The process's database only indexes where each definition lies
// and parses a definition when it is first looked up, so loading the plug-in parses no text.
#include "brisco/camera/camera.hpp"
#include "brisco/error.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace brisco {

namespace formats::tiff {
class Ifd;
}

class CameraDb {
public:
    // The process's database from the embedded text, built on first use. A fault of the text is a
    // broken invariant (ContractViolation); the database then stays unbuilt.
    static const CameraDb& global();
    // The embedded text, strictly.
    static CameraDb build();
    // Any text, strictly: a schema fault is a broken invariant naming the fault.
    static CameraDb build_from(std::string_view toml_text);
    // Any text; a schema fault comes back as its message.
    static std::expected<CameraDb, std::string> parse(std::string_view toml_text);
    // Any text, indexed by a scan of its lines; each definition is parsed on its first look-up
    // (a schema fault then is a broken invariant). Nothing when a line is beyond the scan (a value
    // over several lines, a table of another name): such a text must be parsed whole.
    static std::optional<CameraDb> indexed(std::string_view toml_text);
    // The same for a text that outlives the database (the embedded one), which is not copied.
    static std::optional<CameraDb> indexed_in_place(std::string_view lasting_text);

    // A copy of the definition stored under exactly these texts; "Unknown camera" otherwise.
    BriscoResult<Camera> find(std::string_view make, std::string_view model, std::string_view mode) const;
    // The definition of headerless files of this length.
    std::optional<Camera> find_by_filesize(std::uint64_t size) const;

    std::size_t size() const;
    std::size_t filesize_count() const;
    // Every (make, model, mode) the database answers, in no order.
    std::vector<std::tuple<std::string, std::string, std::string>> names() const;

    // Inserts a definition under its own (make, model, mode); a later one replaces an earlier one.
    void insert(Camera camera);

private:
    struct Key {
        std::string make, model, mode;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Index;
    static std::optional<CameraDb> index_text(std::shared_ptr<Index> index);
    std::unordered_map<Key, Camera, KeyHash> cameras_;
    std::unordered_map<std::uint64_t, Camera> by_size_;
    // Definitions not yet parsed; the ones inserted above win over them.
    std::shared_ptr<const Index> index_;
};

// The embedded cameras.toml.
std::string_view embedded_cameras_toml();

// The definition for the Make and Model of one directory (its own entries only) and a mode.
BriscoResult<Camera> camera_for_ifd(const CameraDb& cameras, const formats::tiff::Ifd& ifd, std::string_view mode);
// The Make text of a directory: the first string of an ASCII Make entry, trailing white space
// removed; nothing otherwise.
std::optional<std::string> ifd_make(const formats::tiff::Ifd& ifd);

}  // namespace brisco
