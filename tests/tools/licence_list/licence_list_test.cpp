// The licence list the build wrote into the program, held against the built programs themselves:
// every shared library vantrel, tavik and the RAW plug-in ask the loader for, every archive and
// object the program's link read, and every third-party data file the build ships is named; and
// each of those files is known by its name too, for a system whose packages can't tell.
#include "tools/licence_list/by_file_name.hpp"
#include "tools/licence_list/link_inputs.hpp"
#include "tools/licence_list/packages.hpp"

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace licence_list_test {
namespace {

namespace fs = std::filesystem;
using namespace licence_list;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Entry {
    std::string title, used_by, text;
};

class LicenceList : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto document = nlohmann::json::parse(read_file(VANTREL_LICENCE_LIST));
        entries = new std::vector<Entry>;
        for (const auto& e : document.at("licenses"))
            entries->push_back({e.at("title"), e.at("used_by"), e.at("text")});
        sources = new toml::table(toml::parse_file(VANTREL_LICENCE_SOURCES));
        // Without the package database the build can't trace what it links; the list then holds
        // every library of the sources (the step's own test checks that).
        if (!fs::exists(DPKG_STATUS)) return;
        auto loaded = PackageIndex::load(DPKG_STATUS, DPKG_INFO);
        ASSERT_TRUE(loaded) << loaded.error();
        index = new PackageIndex(std::move(*loaded));
    }

    // The library's display name the sources give a source package.
    static std::optional<std::string> library_name(const std::string& source) {
        if (const auto* array = (*sources)["library"].as_array())
            for (const auto& node : *array) {
                const auto& item = *node.as_table();
                if (item["source"].value_or(std::string()) == source) return item["name"].value_or(source);
            }
        return std::nullopt;
    }
    // An entry of the carried list names it ("Qt Base 6.4.2, Qt Declarative 6.4.2").
    static bool listed(const std::string& name) {
        for (const auto& e : *entries) {
            std::size_t at = 0;
            while ((at = e.used_by.find(name, at)) != std::string::npos) {
                const std::size_t end = at + name.size();
                const bool starts = at == 0 || e.used_by.compare(at - 2, 2, ", ") == 0;
                const bool ends = end == e.used_by.size() || e.used_by[end] == ' ' || e.used_by[end] == ',';
                if (starts && ends) return true;
                at = end;
            }
        }
        return false;
    }
    // The archives and objects the program's link read from outside the build (the shared
    // libraries it names are asked for by the program itself).
    static std::vector<fs::path> system_link_inputs() {
        std::vector<fs::path> out;
        for (const auto& input : dependency_inputs(read_file(PROBE_INPUTS))) {
            if (input.extension() == ".so" || input.string().find(".so.") != std::string::npos) continue;
            const auto in_build = input.lexically_relative(fs::path(VANTREL_BUILD_DIR).lexically_normal());
            if (!input.is_absolute() || (!in_build.empty() && *in_build.begin() != "..")) continue;  // the build's own
            out.push_back(input);
        }
        return out;
    }
    // The package that holds a file reaches the list through its source package.
    static void expect_listed(const std::optional<Package>& package, const std::string& what) {
        ASSERT_TRUE(package) << what << " is in no installed package";
        const auto name = library_name(package->source);
        if (!name) {
            // Not a library: an entry of its own names the package (the fonts).
            bool named = false;
            if (const auto* array = (*sources)["entry"].as_array())
                for (const auto& node : *array) {
                    const auto own = (*node.as_table())["package"].value<std::string>();
                    const auto p = own ? index->package(*own) : std::nullopt;
                    named = named || (p && p->source == package->source);
                }
            EXPECT_TRUE(named) << what << " (" << package->name << ", source " << package->source
                               << ") has no entry in the licence sources";
            return;
        }
        EXPECT_TRUE(listed(*name)) << what << " (" << package->name << "): no entry names " << *name;
    }

    static inline std::vector<Entry>* entries = nullptr;
    static inline toml::table* sources = nullptr;
    static inline PackageIndex* index = nullptr;
};

TEST_F(LicenceList, NamesEverySharedLibraryThePrograms) {
    if (!index) GTEST_SKIP() << "no package database at " << DPKG_STATUS;
    for (const char* binary : {VANTREL_BINARY, TAVIK_BINARY, BRISCO_PLUGIN}) {
        const auto needed = needed_libraries(binary);
        ASSERT_TRUE(needed) << needed.error();
        ASSERT_FALSE(needed->empty()) << binary;
        for (const auto& soname : *needed)
            expect_listed(index->library_owner(soname), soname + " of " + fs::path(binary).filename().string());
    }
}

TEST_F(LicenceList, NamesEveryArchiveAndObjectTheProgramsLinkRead) {
    if (!index) GTEST_SKIP() << "no package database at " << DPKG_STATUS;
    ASSERT_FALSE(dependency_inputs(read_file(PROBE_INPUTS)).empty());
    const auto system = system_link_inputs();
    for (const auto& input : system) expect_listed(index->owner(input), input.string());
    EXPECT_GT(system.size(), 0u) << "the C runtime's objects at least";
}

TEST_F(LicenceList, NamesEveryShippedDataSet) {
    if (!index) GTEST_SKIP() << "no package database at " << DPKG_STATUS;
    std::string all = SHIPPED_DATA;
    std::vector<fs::path> shipped;
    for (std::size_t start = 0; start <= all.size();) {
        const auto bar = all.find('|', start);
        const auto end = bar == std::string::npos ? all.size() : bar;
        if (end > start) shipped.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_GE(shipped.size(), 3u) << "the camera and lens databases and the icons at least";
    for (const auto& file : shipped) {
        if (auto package = index->owner(file)) {
            expect_listed(package, file.string());
            continue;
        }
        // Our own copy of outside data: an entry that ships it is in the list.
        bool found = false;
        const std::string name = file.filename().string();
        if (const auto* array = (*sources)["entry"].as_array())
            for (const auto& node : *array) {
                const auto& item = *node.as_table();
                const auto* patterns = item["ships"].as_array();
                if (!patterns) continue;
                for (const auto& pattern : *patterns) {
                    const auto text = pattern.value<std::string>();
                    if (!text || fnmatch(text->c_str(), name.c_str(), 0) != 0) continue;
                    const std::string used_by = item["used_by"].value_or(std::string());
                    for (const auto& e : *entries) found = found || e.used_by.starts_with(used_by);
                }
            }
        EXPECT_TRUE(found) << file << " is shipped but not in the licence list";
    }
}

// Without Debian's database (or for a library built by hand) the step knows a linked file by its
// name alone: the library its package comes from names it, or the list would call it "licence
// unknown" wherever the packages can't tell.
TEST_F(LicenceList, KnowsEveryLinkedFileByTheNamesOfItsLibrary) {
    if (!index) GTEST_SKIP() << "no package database at " << DPKG_STATUS;
    std::vector<std::pair<std::string, std::optional<Package>>> files;
    for (const char* binary : {VANTREL_BINARY, TAVIK_BINARY, BRISCO_PLUGIN}) {
        const auto needed = needed_libraries(binary);
        ASSERT_TRUE(needed) << needed.error();
        for (const auto& soname : *needed) files.emplace_back(soname, index->library_owner(soname));
    }
    for (const auto& input : system_link_inputs()) files.emplace_back(input.filename().string(), index->owner(input));
    ASSERT_GT(files.size(), 20u);
    for (const auto& [name, package] : files) {
        ASSERT_TRUE(package) << name << " is in no installed package";
        const auto* library = library_by_file_name(*sources, name);
        ASSERT_NE(library, nullptr) << name << " (" << package->name << ", source " << package->source
                                    << "): no library of the licence sources names it in `links`";
        EXPECT_EQ((*library)["source"].value_or(std::string()), package->source) << name;
    }
}

// The data the RAW plug-in carries needs its attribution: the two databases come with their
// licence, where they come from and what was changed.
TEST_F(LicenceList, TheDatabasesCarryTheirAttribution) {
    for (const char* file : {"cameras.toml", "lenses.toml"}) {
        const Entry* entry = nullptr;
        for (const auto& e : *entries)
            if (e.used_by.find(file) != std::string::npos) entry = &e;
        ASSERT_NE(entry, nullptr) << file;
        EXPECT_EQ(entry->title, "Creative Commons Attribution-ShareAlike 3.0 Unported");
        EXPECT_NE(entry->text.find("https://creativecommons.org/licenses/by-sa/3.0/"), std::string::npos) << file;
        EXPECT_NE(entry->text.find("adaptation"), std::string::npos) << file;
    }
    EXPECT_TRUE(listed("libxcb")) << "vantrel links it directly";
}

}  // namespace
}  // namespace licence_list_test
