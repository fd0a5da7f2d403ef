// Build step: writes the licence list the program carries, from our list of what it is built
// with. Texts come from the Debian packages' copyright files (or a named file), versions from
// the package database.
//   vantrel_make_licence_list <sources.toml> <dpkg status file> <doc folder> <output.json>
#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Returns the bytes unchanged. A file that cannot be opened throws, which main turns into exit
// status 1; an empty one gives an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Installed packages' versions from the database's stanzas.
std::map<std::string, std::string> package_versions(const std::string& status_path) {
    std::map<std::string, std::string> versions;
    std::istringstream in(read_file(status_path));
    std::string line, package, version;
    bool installed = false;
    // Ends a stanza: the version is kept only for a named, installed package, and a later stanza
    // of the same name replaces an earlier one. All three fields are then cleared, so that a
    // stanza lacking one cannot inherit it from the stanza before.
    auto flush = [&] {
        if (!package.empty() && installed && !version.empty()) versions[package] = version;
        package.clear();
        version.clear();
        installed = false;
    };
    while (std::getline(in, line)) {
        // The space in " installed" matters: "install ok installed" counts, while a state of
        // "not-installed" or "config-files" does not.
        if (line.empty()) flush();
        else if (line.starts_with("Package: ")) package = line.substr(9);
        else if (line.starts_with("Version: ")) version = line.substr(9);
        else if (line.starts_with("Status: ")) installed = line.ends_with(" installed");
    }
    // The last stanza may end with the file instead of a blank line. After a blank line this does
    // nothing, as the name is already cleared.
    flush();
    return versions;
}

// The upstream part of a Debian version: no epoch, no revision, no repack suffix.
std::string upstream(std::string version) {
    // The steps run from the outside in: "1:2.3.4+dfsg-5" becomes "2.3.4+dfsg-5", then
    // "2.3.4+dfsg", then "2.3.4".
    if (auto colon = version.find(':'); colon != std::string::npos) version.erase(0, colon + 1);
    // The revision follows the last hyphen; earlier ones belong to the upstream version and stay.
    if (auto dash = version.rfind('-'); dash != std::string::npos) version.erase(dash);
    if (auto cut = version.find_first_of("+~"); cut != std::string::npos) version.erase(cut);
    for (std::string_view repack : {".dfsg", ".ds"})
        if (version.ends_with(repack)) version.erase(version.size() - repack.size());
    return version;
}

struct Source {
    std::string version;
    std::string text;
};

Source source_of(const toml::table& item, const std::map<std::string, std::string>& versions, const std::string& docs) {
    Source s;
    if (auto package = item["package"].value<std::string>()) {
        auto it = versions.find(*package);
        if (it == versions.end()) throw std::runtime_error("package " + *package + " is not installed");
        s.version = upstream(it->second);
        s.text = read_file(docs + "/" + *package + "/copyright");
    }
    if (auto version = item["version"].value<std::string>()) s.version = *version;
    if (auto file = item["file"].value<std::string>()) s.text = read_file(*file);
    // Reached by an entry with neither package nor file, or by an empty file; the whole run then
    // fails rather than listing a licence without its text.
    if (s.text.empty()) throw std::runtime_error("an entry has no licence text");
    return s;
}

std::string folded(std::string text) {
    // tolower is undefined for negative values, which a plain char gives for bytes above 0x7F,
    // hence the cast to unsigned char.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An entry taken from a file may have no version; its name then stands without a trailing space.
std::string named(const std::string& name, const std::string& version) {
    return version.empty() ? name : name + " " + version;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: vantrel_make_licence_list <sources.toml> <dpkg status> <doc folder> <output.json>\n";
        return 2;
    }
    try {
        const toml::table sources = toml::parse_file(argv[1]);
        const auto versions = package_versions(argv[2]);
        const std::string docs = argv[3];
        nlohmann::ordered_json list = nlohmann::ordered_json::array();

        // Hand-written entries, in the order written.
        if (const auto* entries = sources["entry"].as_array()) {
            for (const auto& node : *entries) {
                const auto& item = *node.as_table();
                const Source s = source_of(item, versions, docs);
                list.push_back({{"title", item["title"].value_or(std::string())},
                                {"used_by", named(item["used_by"].value_or(std::string()), s.version)},
                                {"text", s.text}});
            }
        }

        // Libraries: one entry per distinct text, by licence title, naming every library it covers.
        struct Group {
            std::string title, text;
            std::vector<std::string> users;
        };
        std::vector<Group> groups;
        if (const auto* libraries = sources["library"].as_array()) {
            for (const auto& node : *libraries) {
                const auto& item = *node.as_table();
                const Source s = source_of(item, versions, docs);
                const std::string title = item["licence"].value_or(std::string());
                const std::string user = named(item["name"].value_or(std::string()), s.version);
                auto same = std::find_if(groups.begin(), groups.end(),
                                         [&](const Group& g) { return g.title == title && g.text == s.text; });
                if (same == groups.end()) groups.push_back({title, s.text, {user}});
                else same->users.push_back(user);
            }
        }
        // Sorts without regard to ASCII case. Groups with equal titles keep the order in which
        // their first library was listed, so the same input gives the same output.
        std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return folded(a.title) < folded(b.title); });
        for (const auto& g : groups) {
            std::string users;
            for (const auto& u : g.users) users += (users.empty() ? "" : ", ") + u;
            list.push_back({{"title", g.title}, {"used_by", users}, {"text", g.text}});
        }

        const nlohmann::ordered_json document{{"licenses", list}};
        // Opened only once every entry has been collected, so a missing package or text leaves an
        // earlier output file as it was.
        std::ofstream out(argv[4], std::ios::binary);
        out << document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        // A failed open also ends up here, because writing to a failed stream leaves it failed.
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[4]);
    } catch (const std::exception& error) {
        std::cerr << "vantrel_make_licence_list: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
