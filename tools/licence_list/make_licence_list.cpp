// Build step: writes the licence list the program carries, from what the build really links and
// ships. Every shared library the programs ask the loader for, every archive and object their
// links read (outside the build tree) and every shipped data file is traced to its package's
// source; each must have an entry in the sources file (data/licences/sources.toml.in).
// A linked file that no package holds (built into /usr/local or /opt) is known by its file name:
// the library of the sources whose `links` patterns match it, or else "licence unknown".
// Without a package database (no status file, as on a system that isn't Debian, or a status file
// that holds none of the libraries the programs link) nothing can be traced: the list then holds
// every entry and library of the sources file, without package versions, and the linked files
// that no `links` pattern names as "licence unknown". Either way the build goes on, and the step
// says what it couldn't trace in one warning.
//   vantrel_make_licence_list --sources <toml> --status <dpkg status> --info <dpkg info folder>
//       --docs <doc folder> --build-dir <folder> --output <json>
//       [--binary <elf>]... [--links <linker dependency file>]... [--ships <file>]...
// The output is rewritten only when its contents change.
#include "tools/licence_list/by_file_name.hpp"
#include "tools/licence_list/link_inputs.hpp"
#include "tools/licence_list/packages.hpp"

#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace licence_list;
namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text under "## <heading>" up to the next heading of that level, trimmed.
std::string section_of(const std::string& text, const std::string& heading) {
    const std::string mark = "## " + heading + "\n";
    const auto start = text.find(mark);
    if (start == std::string::npos) throw std::runtime_error("no section \"" + heading + "\"");
    const auto body = start + mark.size();
    auto end = text.find("\n## ", body);
    if (end == std::string::npos) end = text.size();
    std::string out = text.substr(body, end - body);
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.front()))) out.erase(0, 1);
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
    return out;
}

std::string folded(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string named(const std::string& name, const std::string& version) {
    return version.empty() ? name : name + " " + version;
}

struct Options {
    fs::path sources, status, info, docs, build_dir, output;
    std::vector<fs::path> binaries, links, ships;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const fs::path value = argv[i + 1];
        if (key == "--sources") o.sources = value;
        else if (key == "--status") o.status = value;
        else if (key == "--info") o.info = value;
        else if (key == "--docs") o.docs = value;
        else if (key == "--build-dir") o.build_dir = value;
        else if (key == "--output") o.output = value;
        else if (key == "--binary") o.binaries.push_back(value);
        else if (key == "--links") o.links.push_back(value);
        else if (key == "--ships") o.ships.push_back(value);
        else throw std::runtime_error("unknown option " + key);
    }
    if (argc % 2 == 0 || o.sources.empty() || o.status.empty() || o.info.empty() || o.docs.empty() || o.output.empty())
        throw std::runtime_error("usage: vantrel_make_licence_list --sources <toml> --status <file> --info <folder> "
                                 "--docs <folder> --build-dir <folder> --output <json> [--binary|--links|--ships <path>]...");
    return o;
}

bool inside(const fs::path& path, const fs::path& folder) {
    if (folder.empty()) return false;
    const auto rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

// A library's text when no copyright file could be read: its licence by name.
std::string untraced_text(const std::string& title) {
    return title + "\n\nThe build read no package that holds what is named above, so the licence's full text was "
                   "not collected; it comes with each of them.";
}

constexpr const char* kUnknown = "licence unknown";
const std::string kUnknownText =
    "The build read no package that holds the files named above, and none of the libraries it knows of "
    "names them, so their licence is not known here: see what came with each of them.";

// What the build uses of one source package: the packages it came through.
struct Use {
    std::set<std::string> packages;
    std::vector<std::string> through;  // what brought it in, for messages
};

// One file the programs link: a shared library by the name the loader is asked for, or an archive
// or object by its path.
struct Linked {
    std::string name;  // the file name, to be known by when no package holds it
    std::string what;  // for messages
    std::optional<Package> owner;
};

std::string joined(const std::vector<std::string>& items, const std::string& separator = ", ") {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parse(argc, argv);
        const toml::table sources = toml::parse_file(o.sources.string());
        const std::string sources_name = o.sources.filename().string();
        // What the step couldn't trace, said in one warning at the end.
        std::vector<std::string> warnings;
        std::optional<PackageIndex> index;
        std::error_code absent;
        if (fs::exists(o.status, absent) || absent) {
            auto loaded = PackageIndex::load(o.status, o.info);
            if (!loaded) throw std::runtime_error(loaded.error());
            index = std::move(*loaded);
        }

        std::vector<Linked> linked;
        bool any_library_owned = false;
        for (const auto& binary : o.binaries) {
            auto needed = needed_libraries(binary);
            if (!needed) throw std::runtime_error(needed.error());
            for (const auto& soname : *needed) {
                auto owner = index ? index->library_owner(soname) : std::nullopt;
                any_library_owned = any_library_owned || owner;
                linked.push_back({soname, soname + " of " + binary.filename().string(), std::move(owner)});
            }
        }
        // A status file that holds none of the libraries the programs ask for, not even the C
        // library, belongs to another system (one that carries dpkg beside its own packages).
        if (index && !o.binaries.empty() && !any_library_owned) {
            index.reset();
            warnings.push_back("the package database (" + o.status.string() +
                               ") holds none of the libraries the programs link, so it isn't this system's: the "
                               "licence list names every library of " + sources_name + ", without versions");
        } else if (!index) {
            warnings.push_back("no package database (" + o.status.string() + "): the licence list names every library of " +
                               sources_name + ", without versions");
        }
        for (const auto& depfile : o.links) {
            for (const auto& input : dependency_inputs(read_file(depfile))) {
                if (input.extension() == ".so" || input.string().find(".so.") != std::string::npos) continue;
                if (!input.is_absolute() || inside(input, o.build_dir)) continue;  // our own
                linked.push_back({input.filename().string(), input.string(), index ? index->owner(input) : std::nullopt});
            }
        }

        // Every source package the build uses, and what brought it in; the libraries of the
        // sources known only by a file name, and the files not even so.
        std::map<std::string, Use> used;
        const auto note = [&](const Package& p, const std::string& what) {
            auto& use = used[p.source];
            use.packages.insert(p.name);
            use.through.push_back(what + " (" + p.name + ")");
        };
        std::set<std::string> by_name;
        std::vector<std::string> unknown;
        std::vector<std::string> untraced;
        for (const auto& file : linked) {
            if (file.owner) {
                note(*file.owner, file.what);
                continue;
            }
            const auto* library = library_by_file_name(sources, file.name);
            if (library) by_name.insert((*library)["source"].value_or(std::string()));
            else if (std::find(unknown.begin(), unknown.end(), file.name) == unknown.end()) unknown.push_back(file.name);
            const std::string as = library ? (*library)["name"].value_or(std::string("?")) : '"' + std::string(kUnknown) + '"';
            // Without a database every library of the sources is listed anyway.
            if (index) untraced.push_back(file.what + " (as " + as + ")");
            else if (!library) untraced.push_back(file.what);
        }
        if (!untraced.empty())
            warnings.push_back((index ? "linked, but in no package of " + o.status.string() + ", so known by file name: "
                                      : "no library of " + sources_name + " names these linked files, listed as \"" +
                                            kUnknown + "\": ") +
                               joined(untraced));

        // Shipped data: a file of a package counts as that package's use; our own files need an
        // entry that names them.
        std::vector<const toml::table*> entries;
        if (const auto* array = sources["entry"].as_array())
            for (const auto& node : *array) entries.push_back(node.as_table());
        std::set<const toml::table*> shipping;
        std::vector<std::string> unclaimed;
        for (const auto& file : o.ships) {
            if (auto owner = index ? index->owner(file) : std::nullopt) {
                note(*owner, file.string());
                continue;
            }
            const std::string name = file.filename().string();
            bool claimed = false;
            for (const auto* entry : entries)
                if (const auto* patterns = (*entry)["ships"].as_array())
                    for (const auto& pattern : *patterns)
                        if (auto text = pattern.value<std::string>(); text && fnmatch(text->c_str(), name.c_str(), 0) == 0) {
                            shipping.insert(entry);
                            claimed = true;
                        }
            // Without the database a file of the system (a font) can't be traced; the entry that
            // names its package is listed anyway.
            if (!claimed && index) unclaimed.push_back(file.string());
        }
        if (!unclaimed.empty()) {
            std::string list;
            for (const auto& u : unclaimed) list += "\n  " + u;
            throw std::runtime_error("shipped, but no entry in " + sources_name + " names it:" + list);
        }

        const auto copyright = [&](const std::string& package) { return read_file(o.docs / package / "copyright"); };
        const auto has_copyright = [&](const std::string& package) {
            std::error_code error;
            return !package.empty() && fs::exists(o.docs / package / "copyright", error);
        };
        nlohmann::ordered_json list = nlohmann::ordered_json::array();

        // Hand-written entries, in the order written. An entry that covers shipped files is
        // listed only while the build ships one of them.
        std::set<std::string> entry_sources;
        for (const auto* entry : entries) {
            const auto& e = *entry;
            if (e["ships"].as_array() && !shipping.contains(entry)) continue;
            std::string version = e["version"].value_or(std::string());
            std::string text;
            if (auto package = e["package"].value<std::string>(); package && index) {
                const auto p = index->package(*package);
                if (!p) throw std::runtime_error("package " + *package + " is not installed");
                if (version.empty()) version = upstream_version(p->version);
                text = copyright(*package);
                entry_sources.insert(p->source);
            } else if (package) {
                text = has_copyright(*package) ? copyright(*package) : untraced_text(e["title"].value_or(std::string()));
            }
            if (auto file = e["file"].value<std::string>()) {
                text = read_file(*file);
                if (auto heading = e["section"].value<std::string>()) text = section_of(text, *heading);
            }
            if (text.empty()) throw std::runtime_error("an entry has no licence text");
            list.push_back({{"title", e["title"].value_or(std::string())},
                            {"used_by", named(e["used_by"].value_or(std::string()), version)},
                            {"text", text}});
        }

        // Libraries: every source package the build uses (and the compiled-in ones), one entry
        // per distinct text, by licence, naming each library it covers.
        struct Group {
            std::string title, text;
            std::vector<std::string> users;
        };
        std::vector<Group> groups;
        const auto add = [&](const std::string& title, const std::string& text, const std::string& user) {
            auto same = std::find_if(groups.begin(), groups.end(),
                                     [&](const Group& g) { return g.title == title && g.text == text; });
            if (same == groups.end()) groups.push_back({title, text, {user}});
            else same->users.push_back(user);
        };
        std::set<std::string> listed;
        if (const auto* array = sources["library"].as_array()) {
            for (const auto& node : *array) {
                const auto& item = *node.as_table();
                const std::string source = item["source"].value_or(std::string());
                const auto use = used.find(source);
                const std::string title = item["licence"].value_or(std::string());
                if (!index) {
                    // Every library of the sources, by name and licence.
                    const std::string package = item["package"].value_or(std::string());
                    add(title, has_copyright(package) ? copyright(package) : untraced_text(title),
                        named(item["name"].value_or(source), item["version"].value_or(std::string())));
                    continue;
                }
                const bool compiled_in = item["compiled_in"].value_or(false);
                const bool known_by_name = by_name.contains(source);
                if (use == used.end() && !compiled_in && !known_by_name) continue;
                listed.insert(source);
                const std::string name = item["name"].value_or(source);
                std::string package = item["package"].value_or(std::string());
                if (use == used.end()) {
                    // Compiled in, or linked from outside the packages: its package may be missing
                    // too (headers or a library built by hand), and the sources give what is known.
                    if (package.empty() && !known_by_name) throw std::runtime_error("the compiled-in " + source + " names no package");
                    const auto p = package.empty() ? std::nullopt : index->package(package);
                    if (p) {
                        add(title, copyright(package), named(name, item["version"].value_or(upstream_version(p->version))));
                        continue;
                    }
                    if (!known_by_name)
                        warnings.push_back("package " + package + " is not installed, so " + name + " is listed from " + sources_name);
                    add(title, has_copyright(package) ? copyright(package) : untraced_text(title),
                        named(name, item["version"].value_or(std::string())));
                    continue;
                }
                if (package.empty()) {
                    // The first package it came through that carries a copyright file.
                    for (const auto& p : use->second.packages)
                        if (fs::exists(o.docs / p / "copyright")) {
                            package = p;
                            break;
                        }
                    if (package.empty()) throw std::runtime_error("no copyright file for the source package " + source);
                }
                const auto p = index->package(package);
                if (!p) throw std::runtime_error("package " + package + " is not installed");
                const std::string version = item["version"].value_or(upstream_version(p->version));
                add(title, copyright(package), named(name, version));
            }
        }
        for (const auto& file : unknown) add(kUnknown, kUnknownText, file);
        std::string missing;
        for (const auto& [source, use] : used)
            if (!listed.contains(source) && !entry_sources.contains(source))
                missing += "\n  " + source + ", through " + use.through.front() +
                           (use.through.size() > 1 ? " and " + std::to_string(use.through.size() - 1) + " more" : "");
        if (!missing.empty())
            throw std::runtime_error("the build uses these source packages, which have no [[library]] entry in " +
                                     sources_name + ":" + missing);
        if (!warnings.empty()) std::cerr << "vantrel_make_licence_list: warning: " << joined(warnings, "; ") << '\n';
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& b) { return folded(a.title) < folded(b.title); });
        for (const auto& g : groups) list.push_back({{"title", g.title}, {"used_by", joined(g.users)}, {"text", g.text}});

        const nlohmann::ordered_json document{{"licenses", list}};
        const std::string written = document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
        std::string before;
        try {
            before = read_file(o.output);
        } catch (const std::exception&) {
        }
        if (before != written) {
            // Unchanged contents keep their time, so nothing downstream is rebuilt.
            const fs::path temporary = o.output.string() + ".new";
            {
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                out << written;
                if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
            }
            fs::rename(temporary, o.output);
        }
    } catch (const std::exception& error) {
        std::cerr << "vantrel_make_licence_list: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
