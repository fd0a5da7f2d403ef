// Text that comes from outside (file and folder names, Exif and metadata fields, preset and LUT
// names, errors that quote them) is never read as markup: in its automatic form a text shows
// tags as formatting and fetches the source of an <img>, a request the user never made. So every
// text of the UI whose text is not one fixed literal is plain text, and no text asks for another
// form. The scan reads every QML file of app/ui and the QML that app's C++ holds in strings, and
// knows each kind of object that draws a text: the Qt Quick texts with their format, and the
// controls and dialogs of Qt Quick Controls and Qt Quick Dialogs, whose styles draw their texts
// in the automatic form unless the object gives its own content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path app_dir = fs::path(VANTREL_SOURCE_DIR) / "app";
const fs::path ui_dir = app_dir / "ui";

// Objects with a text and a choice of its format.
const std::vector<std::string> format_types{"Text", "Label", "TextEdit", "TextArea"};

// Objects of Qt Quick Controls whose style draws a property as an automatic text, and the
// property through which the object gives its own content instead.
struct StyledText {
    std::string type;
    std::string property;  // what is drawn
    std::string own;       // what replaces the style's drawing
    std::string what = "its text";
};
const std::vector<StyledText> styled_texts{
    {"Button", "text", "contentItem"},        {"ToolButton", "text", "contentItem"},
    {"RoundButton", "text", "contentItem"},   {"DelayButton", "text", "contentItem"},
    {"CheckBox", "text", "contentItem"},      {"RadioButton", "text", "contentItem"},
    {"Switch", "text", "contentItem"},        {"ItemDelegate", "text", "contentItem"},
    {"CheckDelegate", "text", "contentItem"}, {"RadioDelegate", "text", "contentItem"},
    {"SwitchDelegate", "text", "contentItem"}, {"SwipeDelegate", "text", "contentItem"},
    {"TabButton", "text", "contentItem"},     {"MenuItem", "text", "contentItem"},
    {"MenuBarItem", "text", "contentItem"},   {"ToolTip", "text", "contentItem"},
    {"Dialog", "title", "header", "its title"}, {"Page", "title", "header", "its title"},
    {"GroupBox", "title", "label", "its title"},
    // The bar draws its menus' titles, a combo box its rows, through their delegates.
    {"MenuBar", "delegate", "delegate", "its menus' titles"}, {"ComboBox", "delegate", "delegate", "its rows"},
    // An action's text is drawn by whatever shows the action.
    {"Action", "text", ""},
};

// Qt Quick Dialogs draw their texts, and the names of the files they list, in Qt's own
// delegates: nothing in QML makes them plain. A message dialog has no place here (the program's
// prompts are its own); the file dialogs of the last chooser are made plain by the program when
// they open, which the whole-window test of that chooser checks.
const std::vector<std::string> dialog_types{"MessageDialog", "FileDialog", "FolderDialog", "FontDialog", "ColorDialog"};
struct KeptPlainElsewhere {
    std::string file;
    std::string type;
};
const std::vector<KeptPlainElsewhere> kept_plain_elsewhere{{"platform/desktop/dialogs/qt_chooser.cpp", "FileDialog"},
                                                           {"platform/desktop/dialogs/qt_chooser.cpp", "FolderDialog"}};

// One piece of QML: a file of app/ui, or a string of app's C++.
struct Source {
    std::string file;  // relative to app/, "ui/library/CardFact.qml"
    int first_line = 1;
    std::string qml;
};

struct Fault {
    std::string where;  // "ui/library/CardFact.qml:27"
    std::string what;
};

struct TextItem {
    std::string where;
    std::string name;  // its objectName, else its id, else empty
    std::string text;  // the right-hand side of its `text:` binding, empty when it has none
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

// A binding's right-hand side (in its code form) that is one string literal.
bool is_literal(const std::string& v) {
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front() &&
           v.find_first_not_of('_', 1) == v.size() - 1;
}

struct Object {
    std::size_t at = 0;  // where its type name stands
    std::size_t open = 0, close = 0;
    bool root = false;
};

// Every object of the type in the code: "Type {", not "Type.X" nor "MyType {".
std::vector<Object> objects_of(const std::string& code, const std::string& type) {
    std::vector<Object> out;
    const std::size_t root_open = code.find('{');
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
        out.push_back({at, open, close, open == root_open});
    }
    return out;
}

std::set<std::string> imports_of(const std::string& code) {
    std::set<std::string> out;
    for (std::size_t at = code.find("import "); at != std::string::npos; at = code.find("import ", at + 1)) {
        if (at > 0 && code[at - 1] != '\n') continue;
        std::size_t end = at + 7;
        while (end < code.size() && !std::isspace(static_cast<unsigned char>(code[end]))) ++end;
        out.insert(code.substr(at + 7, end - at - 7));
    }
    return out;
}

// The names of the program's own components (they take the place of Qt's of the same name).
const std::set<std::string>& own_components() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(ui_dir))
            if (entry.is_regular_file() && entry.path().extension() == ".qml") out.insert(entry.path().stem().string());
        return out;
    }();
    return names;
}

std::string where(const Source& source, std::size_t at) {
    return source.file + ":" +
           std::to_string(source.first_line + std::count(source.qml.begin(), source.qml.begin() + at, '\n'));
}

std::vector<TextItem> format_items_of(const Source& source) {
    const std::string code = code_only(source.qml);
    std::vector<TextItem> items;
    for (const std::string& type : format_types) {
        for (const Object& object : objects_of(code, type)) {
            TextItem item;
            item.where = where(source, object.at);
            std::string id;
            for (const auto& [statement, original] : own_statements(code, source.qml, object.open, object.close)) {
                if (auto v = binding(statement, "text")) {
                    item.text = trimmed(original.substr(original.find(':') + 1));
                    item.literal = is_literal(*v);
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

bool is_plain(const std::string& format) { return format == "Text.PlainText" || format == "TextEdit.PlainText"; }

std::vector<Fault> faults_of(const Source& source) {
    std::vector<Fault> faults;
    for (const TextItem& item : format_items_of(source)) {
        if (item.format && !is_plain(*item.format))
            faults.push_back({item.where, "asks for " + *item.format});
        else if (!item.format && !item.literal)
            faults.push_back({item.where, "(" + (item.name.empty() ? "unnamed" : item.name) + ") shows `" +
                                              (item.text.empty() ? "what its users give it" : item.text) +
                                              "` without Text.PlainText"});
    }
    const std::string code = code_only(source.qml);
    const auto imports = imports_of(code);
    const bool controls = imports.contains("QtQuick.Controls");
    const bool dialogs = imports.contains("QtQuick.Dialogs");
    if (controls) {
        for (const StyledText& styled : styled_texts) {
            if (own_components().contains(styled.type)) continue;
            for (const Object& object : objects_of(code, styled.type)) {
                std::optional<std::string> shown;
                bool own = false;
                for (const auto& [statement, original] : own_statements(code, source.qml, object.open, object.close)) {
                    if (auto v = binding(statement, styled.property)) shown = *v;
                    if (!styled.own.empty() && binding(statement, styled.own)) own = true;
                }
                // Without a binding the object shows nothing, unless it is a component whose
                // users give it the text.
                if (own || (shown ? is_literal(*shown) : !object.root)) continue;
                faults.push_back({where(source, object.at), styled.type + " draws " + (shown ? "`" + *shown + "`" : styled.what) +
                                                                " as markup" +
                                                                (styled.own.empty() ? "" : " (no " + styled.own + " of its own)")});
            }
        }
        // The attached tool tip of any object.
        for (std::size_t at = code.find("ToolTip.text"); at != std::string::npos; at = code.find("ToolTip.text", at + 1)) {
            const std::size_t end = code.find('\n', at);
            if (auto v = binding(code.substr(at, end - at), "ToolTip.text"); v && !is_literal(*v))
                faults.push_back({where(source, at), "ToolTip.text draws `" + *v + "` as markup"});
        }
    }
    if (dialogs) {
        for (const std::string& type : dialog_types) {
            const bool kept = std::ranges::any_of(kept_plain_elsewhere, [&](const KeptPlainElsewhere& k) {
                return k.file == source.file && k.type == type;
            });
            if (kept) continue;
            for (const Object& object : objects_of(code, type))
                faults.push_back({where(source, object.at), type + " draws its texts as markup"});
        }
    }
    return faults;
}

// The QML held in a C++ file's string literals: raw strings, and runs of adjacent ordinary
// literals with their escapes read.
std::vector<Source> qml_in_cpp(const fs::path& file) {
    const std::string text = read_file(file);
    const std::string relative = fs::relative(file, app_dir).generic_string();
    std::vector<Source> out;
    std::size_t i = 0;
    const auto line_at = [&](std::size_t at) { return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')); };
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            i = std::min(text.find('\n', i), text.size());
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (text.compare(i, 3, "R\"(") == 0) {
            const std::size_t end = text.find(")\"", i + 3);
            if (end == std::string::npos) break;
            out.push_back({relative, line_at(i), text.substr(i + 3, end - i - 3)});
            i = end + 2;
        } else if (text[i] == '\'' && (i == 0 || !is_name_char(text[i - 1]))) {
            // A character literal ('a', '\''), not a digit separator (1'000).
            const std::size_t end = i + 2 < text.size() ? text.find('\'', i + (text[i + 1] == '\\' ? 3 : 2)) : std::string::npos;
            if (end == std::string::npos) break;
            i = end + 1;
        } else if (text[i] == '"') {
            const std::size_t start = i;
            std::string literal;
            while (i < text.size() && text[i] == '"') {
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] != '\\') {
                        literal += text[i];
                        continue;
                    }
                    const char e = text[++i];
                    literal += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
                ++i;
                while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            }
            out.push_back({relative, line_at(start), std::move(literal)});
        } else {
            ++i;
        }
    }
    std::erase_if(out, [](const Source& s) { return s.qml.find("import Qt") == std::string::npos &&
                                                    s.qml.find("import Vantrel") == std::string::npos; });
    return out;
}

std::vector<Source> all_sources() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(app_dir)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".qml" || extension == ".cpp" || extension == ".hpp"))
            files.push_back(entry.path());
    }
    std::ranges::sort(files);
    std::vector<Source> sources;
    for (const auto& file : files) {
        if (file.extension() == ".qml") {
            sources.push_back({fs::relative(file, app_dir).generic_string(), 1, read_file(file)});
        } else {
            for (auto& source : qml_in_cpp(file)) sources.push_back(std::move(source));
        }
    }
    return sources;
}

TEST(PlainTexts, EveryTextThatShowsDataIsPlain) {
    std::string list;
    std::size_t count = 0;
    for (const Source& source : all_sources())
        for (const Fault& fault : faults_of(source)) {
            list += "\n  " + fault.where + " " + fault.what;
            ++count;
        }
    EXPECT_EQ(count, 0u) << count << " texts may be read as markup:" << list;
}

// The scan sees the texts that show a memory card's Exif fields, the grid's file names and other
// outside data, in QML files and in C++, so it can't pass by finding nothing.
TEST(PlainTexts, TheScanFindsTheTextsOfOutsideData) {
    std::vector<TextItem> items;
    for (const Source& source : all_sources())
        for (auto& item : format_items_of(source)) items.push_back(std::move(item));
    struct Shown {
        const char* file;
        const char* binding;  // a piece of its text binding
    };
    for (const Shown& shown : {Shown{"ui/library/CardImportPanel.qml", "panel.text_of(\"cameras\")"},
                               Shown{"ui/library/CardFact.qml", "root.value_text"},
                               Shown{"ui/library/ThumbnailCaption.qml", "caption.item.name"},
                               Shown{"ui/dialogs/FileInfoRow.qml", "row.entry.value"},
                               Shown{"ui/canvas/LoadingOverlay.qml", "overlay.photo_name"},
                               Shown{"ui/presets/PresetRow.qml", "row.item.name"},
                               Shown{"ui/chrome/AppMenuBar.qml", "item.text"},
                               Shown{"platform/desktop/dialogs/qt_chooser.cpp", "question.text"}}) {
        EXPECT_TRUE(std::ranges::any_of(items, [&](const TextItem& item) {
            return item.where.starts_with(std::string(shown.file) + ":") && !item.literal &&
                   item.text.find(shown.binding) != std::string::npos;
        })) << shown.file << " showing " << shown.binding;
    }
    EXPECT_GT(std::ranges::count_if(items, [](const TextItem& item) { return !item.literal; }), 100);
}

// Each kind of object that draws a text is caught when it shows data as markup, and passes when
// its text is a literal or it draws the text itself.
TEST(PlainTexts, EachKindOfTextIsCaught) {
    struct Case {
        const char* qml;
        std::size_t faults;
    };
    const char* controls = "import QtQuick\nimport QtQuick.Controls\n";
    for (const Case& c : {
             Case{"Item {\n Text { text: photo.name }\n}", 1},
             Case{"Item {\n Text { text: photo.name; textFormat: Text.PlainText }\n}", 0},
             Case{"Item {\n Text { text: \"Open\"; textFormat: Text.RichText }\n}", 1},
             Case{"Item {\n CheckBox { text: photo.name }\n}", 1},
             Case{"Item {\n CheckBox { text: \"Open\" }\n CheckBox { }\n}", 0},
             Case{"Item {\n CheckBox { text: photo.name; contentItem: Text { text: parent.text; textFormat: Text.PlainText } }\n}", 0},
             // The program's own Button is scanned in its own file, whatever is imported.
             Case{"Item {\n Button { text: photo.name }\n}", 0},
             Case{"MenuItem {\n}", 1},
             Case{"Item {\n ToolTip { text: error.text }\n}", 1},
             Case{"Item {\n MouseArea { ToolTip.text: photo.name }\n ToolTip.text: \"Close\"\n}", 1},
             Case{"Dialog {\n title: photo.name\n}", 1},
             Case{"Dialog {\n title: photo.name\n header: Label { text: title; textFormat: Text.PlainText }\n}", 0},
             Case{"MenuBar {\n}", 1},
             Case{"Item {\n Action { text: preset.name }\n}", 1},
         }) {
        EXPECT_EQ(faults_of({"ui/Case.qml", 1, std::string(controls) + c.qml}).size(), c.faults) << c.qml;
    }
    // Without the controls imported a CheckBox is no control of Qt's; a dialog of Qt Quick
    // Dialogs draws its texts as markup.
    EXPECT_TRUE(faults_of({"ui/Case.qml", 1, "import QtQuick\nItem {\n CheckBox { text: photo.name }\n}"}).empty());
    EXPECT_EQ(faults_of({"ui/Case.qml", 1, "import QtQuick.Dialogs\nMessageDialog {\n text: photo.name\n}"}).size(), 1u);
    // QML held in C++ is read like a file.
    const auto held = [] {
        const fs::path file = fs::temp_directory_path() / "plain_texts_held.cpp";
        std::ofstream(file) << "auto q = R\"(import QtQuick\nText {}\n)\";\nauto p = \"import QtQuick\\n\"\n  \"Text {}\\n\";\n";
        auto sources = qml_in_cpp(file);
        fs::remove(file);
        return sources;
    }();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(faults_of(held[0]).size(), 1u);
    EXPECT_EQ(faults_of(held[1]).size(), 1u);
}

}  // namespace
