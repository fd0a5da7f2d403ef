// Reading the camera database's TOML text. The text ships inside the plug-in, so it is read
// strictly: every deviation from the schema is reported with a message naming it.
#include "brisco/camera/camera_db.hpp"
#include "brisco/contract.hpp"

#include <toml++/toml.h>

#include <cstdio>
#include <sstream>

namespace brisco {
namespace {

using Fault = std::unexpected<std::string>;
using Step = std::expected<void, std::string>;

Fault fault(std::string text) { return Fault(std::move(text)); }

std::expected<std::string, std::string> string_of(const toml::node& node, std::string_view key) {
    if (const auto* s = node.as_string()) return s->get();
    return fault(fmt::format("{} must be a string", key));
}

std::expected<std::int64_t, std::string> integer_of(const toml::node& node, std::string_view key) {
    if (const auto* i = node.as_integer()) return i->get();
    return fault(fmt::format("{} must be an integer", key));
}

std::expected<const toml::array*, std::string> array_of(const toml::node& node, std::string_view key) {
    if (const auto* a = node.as_array()) return a;
    return fault(fmt::format("{} must be an array", key));
}

std::expected<std::array<std::uint64_t, 4>, std::string> margins(const toml::node& node, std::string_view key) {
    auto a = array_of(node, key);
    if (!a) return fault(a.error());
    if ((*a)->size() > 4) return fault(fmt::format("{} values must be at most four integers", key));
    std::array<std::uint64_t, 4> out{};
    for (std::size_t i = 0; i < (*a)->size(); ++i) {
        const auto* v = (**a)[i].as_integer();
        if (!v) return fault(fmt::format("{} values must be integers", key));
        out[i] = static_cast<std::uint64_t>(v->get());
    }
    return out;
}

std::expected<std::array<std::uint64_t, 2>, std::string> band(const toml::node& node, std::string_view key) {
    auto a = array_of(node, key);
    if (!a) return fault(a.error());
    std::array<std::uint64_t, 2> out{};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* v = i < (*a)->size() ? (**a)[i].as_integer() : nullptr;
        if (!v) return fault(fmt::format("{}[{}] must be an integer", key, i));
        out[i] = static_cast<std::uint64_t>(v->get());
    }
    return out;
}

std::expected<formats::tiff::Rational, std::string> rational(const toml::node& node) {
    const auto* a = node.as_array();
    if (!a) return fault("must be array");
    std::uint32_t parts[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* v = i < a->size() ? (*a)[i].as_integer() : nullptr;
        if (!v) return fault("must be integer");
        parts[i] = static_cast<std::uint32_t>(v->get());
    }
    return formats::tiff::Rational{parts[0], parts[1]};
}

ParamValue param_of(const toml::node& node) {
    if (const auto* i = node.as_integer()) return i->get();
    if (const auto* f = node.as_floating_point()) return f->get();
    if (const auto* b = node.as_boolean()) return b->get();
    if (const auto* s = node.as_string()) return s->get();
    std::ostringstream text;
    node.visit([&](const auto& n) { text << toml::toml_formatter(n); });
    return OtherParam{text.str()};
}

Step apply_matrices(Camera& camera, const toml::node& node) {
    const auto* table = node.as_table();
    if (!table) {
        // The one fault that doesn't stop the build: the definition just has no matrix.
        std::fprintf(stderr, "Invalid matrix spec for %s\n", camera.clean_model.c_str());
        return {};
    }
    for (auto&& [name, value] : *table) {
        auto illuminant = illuminant_from_name(name.str());
        if (!illuminant) return fault(fmt::format("invalid illuminant string in color_matrix: {}", illuminant.error()));
        const auto* a = value.as_array();
        if (!a) return fault("color matrix must be array");
        std::vector<float> matrix;
        matrix.reserve(a->size());
        for (const auto& v : *a) {
            const auto* f = v.as_floating_point();
            if (!f) return fault("color matrix values must be float");
            matrix.push_back(static_cast<float>(f->get()));
        }
        camera.color_matrix[*illuminant] = std::move(matrix);
    }
    if (camera.color_matrix.empty()) return fault("assertion failed: !self.color_matrix.is_empty()");
    return {};
}

Step apply_key(Camera& camera, std::string_view key, const toml::node& node) {
    auto set_text = [&](std::string& field) -> Step {
        auto s = string_of(node, key);
        if (!s) return fault(s.error());
        field = std::move(*s);
        return {};
    };
    auto set_number = [&](std::uint64_t& field) -> Step {
        auto i = integer_of(node, key);
        if (!i) return fault(i.error());
        field = static_cast<std::uint64_t>(*i);
        return {};
    };
    auto set_level = [&](std::optional<std::vector<std::uint32_t>>& field) -> Step {
        auto i = integer_of(node, key);
        if (!i) return fault(i.error());
        field = std::vector<std::uint32_t>{static_cast<std::uint32_t>(*i)};
        return {};
    };

    if (key == "make") return set_text(camera.make);
    if (key == "model") return set_text(camera.model);
    if (key == "mode") return set_text(camera.mode);
    if (key == "clean_make") return set_text(camera.clean_make);
    if (key == "clean_model") return set_text(camera.clean_model);
    if (key == "remark") {
        std::string text;
        if (auto s = set_text(text); !s) return s;
        camera.remark = std::move(text);
        return {};
    }
    if (key == "color_pattern") {
        auto s = string_of(node, key);
        if (!s) return fault(s.error());
        auto cfa = Cfa::parse(*s);
        if (!cfa) return fault(cfa.error().message());
        camera.color_pattern = std::move(*cfa);
        return {};
    }
    if (key == "plane_color") {
        auto s = string_of(node, key);
        if (!s) return fault(s.error());
        auto colors = Cfa::parse_colors(*s);
        if (!colors) return fault(colors.error().message());
        camera.plane_color = std::move(*colors);
        return {};
    }
    if (key == "bps") {
        std::uint64_t v = 0;
        if (auto s = set_number(v); !s) return s;
        camera.bps = v;
        return {};
    }
    if (key == "real_bps") return set_number(camera.real_bps);
    if (key == "filesize") return set_number(camera.filesize);
    if (key == "raw_width") return set_number(camera.raw_width);
    if (key == "raw_height") return set_number(camera.raw_height);
    if (key == "highres_width") return set_number(camera.highres_width);
    if (key == "whitepoint") return set_level(camera.whitepoint);
    if (key == "blackpoint") return set_level(camera.blackpoint);
    if (key == "blackareah" || key == "blackareav") {
        auto b = band(node, key);
        if (!b) return fault(b.error());
        (key == "blackareah" ? camera.blackareah : camera.blackareav) = *b;
        return {};
    }
    if (key == "active_area" || key == "crop_area") {
        auto m = margins(node, key);
        if (!m) return fault(m.error());
        (key == "active_area" ? camera.active_area : camera.crop_area) = *m;
        return {};
    }
    if (key == "hints") {
        auto a = array_of(node, key);
        if (!a) return fault(a.error());
        std::vector<std::string> hints;
        for (const auto& h : **a) {
            const auto* s = h.as_string();
            if (!s) return fault("hints must be a string");
            hints.push_back(s->get());
        }
        camera.hints = std::move(hints);
        return {};
    }
    if (key == "color_matrix") return apply_matrices(camera, node);
    if (key == "params") {
        const auto* t = node.as_table();
        if (!t) return fault(fmt::format("{} must be a table", key));
        for (auto&& [name, value] : *t) camera.params[std::string(name.str())] = param_of(value);
        return {};
    }
    if (key == "default_scale") {
        auto a = array_of(node, key);
        if (!a) return fault(a.error());
        std::array<formats::tiff::Rational, 2> scale{};
        for (std::size_t i = 0; i < 2; ++i) {
            if (i >= (*a)->size()) return fault("must be array");
            auto r = rational((**a)[i]);
            if (!r) return fault(r.error());
            scale[i] = *r;
        }
        camera.default_scale = scale;
        return {};
    }
    if (key == "best_quality_scale") {
        auto a = array_of(node, key);
        if (!a) return fault(a.error());
        auto r = rational(node);
        if (!r) return fault(r.error());
        camera.best_quality_scale = *r;
        return {};
    }
    if (key == "modes" || key == "model_aliases") return {};
    return fault(fmt::format("Unknown key: {}", key));
}

std::expected<const toml::array*, std::string> optional_array(const toml::table& table, std::string_view key,
                                                              std::string_view message) {
    const auto* node = table.get(key);
    if (!node) return nullptr;
    if (const auto* a = node->as_array()) return a;
    return fault(std::string(message));
}

// Applies each key of one camera or mode table; the order of the keys doesn't matter.
Step from_toml(Camera& camera, const toml::table& table) {
    for (auto&& [key, value] : table)
        if (auto s = apply_key(camera, key.str(), value); !s) return s;
    return {};
}

}  // namespace

std::expected<CameraDb, std::string> CameraDb::parse(std::string_view text) {
    toml::table root;
    try {
        root = toml::parse(text, std::string_view("cameras.toml"));
    } catch (const toml::parse_error& e) {
        std::ostringstream where;
        where << e.source().begin;
        return fault(fmt::format("Error parsing cameras.toml: {} at {}", e.description(), where.str()));
    }
    const auto* cameras_node = root.get("cameras");
    if (!cameras_node) return fault("cameras.toml missing 'cameras' key");
    const auto* cameras = cameras_node->as_array();
    if (!cameras) return fault("'cameras' must be an array");

    CameraDb db;
    for (const auto& element : *cameras) {
        const auto* table = element.as_table();
        if (!table) return fault("each camera entry must be a table");
        std::vector<const toml::table*> tables{table};
        auto modes = optional_array(*table, "modes", "'modes' must be an array");
        if (!modes) return fault(modes.error());
        if (*modes)
            for (const auto& m : **modes) {
                const auto* mt = m.as_table();
                if (!mt) return fault("each mode entry must be a table");
                tables.push_back(mt);
            }

        Camera base;
        if (auto s = from_toml(base, *table); !s) return fault(s.error());

        std::vector<std::pair<std::string, std::string>> names{{base.model, base.clean_model}};
        auto aliases = optional_array(*table, "model_aliases", "'model_aliases' must be an array");
        if (!aliases) return fault(aliases.error());
        if (*aliases)
            for (const auto& a : **aliases) {
                const auto* pair = a.as_array();
                const toml::node* name = pair && pair->size() > 0 ? &(*pair)[0] : nullptr;
                const toml::node* clean = pair && pair->size() > 1 ? &(*pair)[1] : nullptr;
                if (!name || !name->is_string()) return fault("model alias name must be a string");
                if (!clean || !clean->is_string()) return fault("model alias clean_name must be a string");
                names.emplace_back(name->as_string()->get(), clean->as_string()->get());
            }

        for (const auto& [model, clean_model] : names)
            for (const auto* t : tables) {
                Camera camera = base;
                if (auto s = from_toml(camera, *t); !s) return fault(s.error());
                camera.model = model;
                camera.clean_model = clean_model;
                db.insert(std::move(camera));
            }
    }
    return db;
}

}  // namespace brisco
