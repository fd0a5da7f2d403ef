// Text that comes from outside (file and folder names, Exif and metadata fields, preset and LUT
// names, errors that quote them) is never read as markup: in its automatic form a Text shows
// tags as formatting and fetches the source of an <img>, a request the user never made. So every
// Text of the UI whose text is not one fixed literal is plain text, and no Text asks for another
// form. The scan reads every QML file of app/ui.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path ui_dir = fs::path(VANTREL_SOURCE_DIR) / "app" / "ui";

// The object types that draw a text with a choice of format.
const std::vector<std::string> text_types{"Text", "Label", "TextEdit", "TextArea"};

struct TextItem {
    std::string where;  // "library/CardFact.qml:27"
    std::string name;   // its objectName, else its id, else empty
    std::string text;   // the right-hand side of its `text:` binding, empty when it has none
    std::optional<std::string> format;
    bool literal = false;  // the text is one string literal
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The source with comments blanked and the insides of string literals replaced by '_', so that
// braces, colons and quotes in them don't count; line breaks stay where they were.
std::string code_only(const std::string& source) {
    std::string code = source;
    const std::size_t n = source.size();
    std::size_t i = 0;
    auto blank = [&](std::size_t from, std::size_t to, char with) {
        for (std::size_t k = from; k < to && k < n; ++k)
            if (code[k] != '\n') code[k] = with;
    };
    while (i < n) {
        if (source.compare(i, 2, "//") == 0) {
            const std::size_t end = std::min(source.find('\n', i), n);
            blank(i, end, ' ');
            i = end;
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t close = source.find("*/", i + 2);
            const std::size_t end = close == std::string::npos ? n : close + 2;
            blank(i, end, ' ');
            i = end;
        } else if (source[i] == '"' || source[i] == '\'' || source[i] == '`') {
            const char quote = source[i];
            std::size_t k = i + 1;
            while (k < n && source[k] != quote) k += source[k] == '\\' ? 2 : 1;
            blank(i + 1, k, '_');
            i = k + 1;
        } else {
            ++i;
        }
    }
    return code;
}

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n;");
    return s.substr(first, last - first + 1);
}

// The statements of an object's own body (nested objects left out), one per line or ";".
std::vector<std::pair<std::string, std::string>> own_statements(const std::string& code, const std::string& source,
                                                                 std::size_t open, std::size_t close) {
    std::vector<std::pair<std::string, std::string>> out;  // (code, source) of each statement
    int depth = 0;
    std::string code_piece, source_piece;
    for (std::size_t k = open + 1; k < close; ++k) {
        const char c = code[k];
        if (c == '{') ++depth;
        if (depth == 0 || (depth == 1 && c == '{')) {
            if (c == '\n' || c == ';') {
                out.emplace_back(code_piece, source_piece);
                code_piece.clear();
                source_piece.clear();
            } else {
                code_piece += c;
                source_piece += source[k];
            }
        }
        if (c == '}') --depth;
    }
    out.emplace_back(code_piece, source_piece);
    return out;
}

std::optional<std::string> binding(const std::string& statement, const std::string& property) {
    const std::string s = trimmed(statement);
    if (!s.starts_with(property)) return std::nullopt;
    const std::string rest = trimmed(s.substr(property.size()));
    if (!rest.starts_with(':')) return std::nullopt;
    return trimmed(rest.substr(1));
}

std::vector<TextItem> text_items_of(const fs::path& file) {
    const std::string source = read_file(file);
    const std::string code = code_only(source);
    const std::string relative = fs::relative(file, ui_dir).generic_string();
    std::vector<TextItem> items;
    for (const std::string& type : text_types) {
        for (std::size_t at = code.find(type); at != std::string::npos; at = code.find(type, at + 1)) {
            if (at > 0 && is_name_char(code[at - 1])) continue;
            std::size_t open = at + type.size();
            while (open < code.size() && (code[open] == ' ' || code[open] == '\t')) ++open;
            if (open >= code.size() || code[open] != '{') continue;
            int depth = 0;
            std::size_t close = open;
            for (; close < code.size(); ++close) {
                if (code[close] == '{') ++depth;
                if (code[close] == '}' && --depth == 0) break;
            }
            TextItem item;
            item.where = relative + ":" + std::to_string(1 + std::count(source.begin(), source.begin() + at, '\n'));
            std::string id;
            for (const auto& [statement, original] : own_statements(code, source, open, close)) {
                if (auto v = binding(statement, "text")) {
                    item.text = trimmed(original.substr(original.find(':') + 1));
                    item.literal = v->size() >= 2 && (v->front() == '"' || v->front() == '\'') &&
                                   v->back() == v->front() && v->find_first_not_of('_', 1) == v->size() - 1;
                }
                if (auto v = binding(statement, "textFormat")) item.format = *v;
                if (auto v = binding(original, "objectName")) item.name = *v;
                if (auto v = binding(statement, "id"); v && id.empty()) id = *v;
            }
            if (item.name.empty()) item.name = id;
            items.push_back(std::move(item));
        }
    }
    return items;
}

std::vector<TextItem> all_text_items() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(ui_dir))
        if (entry.is_regular_file() && entry.path().extension() == ".qml") files.push_back(entry.path());
    std::ranges::sort(files);
    std::vector<TextItem> items;
    for (const auto& file : files)
        for (auto& item : text_items_of(file)) items.push_back(std::move(item));
    return items;
}

bool is_plain(const std::string& format) { return format == "Text.PlainText" || format == "TextEdit.PlainText"; }

TEST(PlainTexts, EveryTextThatShowsDataIsPlain) {
    std::vector<std::string> faults;
    for (const TextItem& item : all_text_items()) {
        if (item.format && !is_plain(*item.format))
            faults.push_back(item.where + " asks for " + *item.format);
        else if (!item.format && !item.literal)
            faults.push_back(item.where + " (" + (item.name.empty() ? "unnamed" : item.name) + ") shows `" +
                             (item.text.empty() ? "what its users give it" : item.text) + "` without Text.PlainText");
    }
    std::string list;
    for (const auto& f : faults) list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts may be read as markup:" << list;
}

// The scan sees the texts that show a memory card's Exif fields, the grid's file names and other
// outside data, so it can't pass by finding nothing.
TEST(PlainTexts, TheScanFindsTheTextsOfOutsideData) {
    const auto items = all_text_items();
    struct Shown {
        const char* file;
        const char* binding;  // a piece of its text binding
    };
    for (const Shown& shown : {Shown{"library/CardImportPanel.qml", "panel.text_of(\"cameras\")"},
                               Shown{"library/CardFact.qml", "root.value_text"},
                               Shown{"library/ThumbnailCaption.qml", "caption.item.name"},
                               Shown{"dialogs/FileInfoRow.qml", "row.entry.value"},
                               Shown{"canvas/LoadingOverlay.qml", "overlay.photo_name"},
                               Shown{"presets/PresetRow.qml", "row.item.name"}}) {
        EXPECT_TRUE(std::ranges::any_of(items, [&](const TextItem& item) {
            return item.where.starts_with(std::string(shown.file) + ":") && !item.literal &&
                   item.text.find(shown.binding) != std::string::npos;
        })) << shown.file << " showing " << shown.binding;
    }
    EXPECT_GT(std::ranges::count_if(items, [](const TextItem& item) { return !item.literal; }), 100);
}

}  // namespace
