// app/ui/names.md is the one table of the UI globals' names. These tests hold it against the
// globals themselves (every property and callback listed, nothing extra, every start value) and
// against every QML file of the UI (no member missing from the table, no other spelling).
#include "app/ui/globals/modifier_keys.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <gtest/gtest.h>

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cmath>
#include <map>
#include <vector>

namespace vantrel::ui::globals {
namespace {

// Set by the build as a string literal, so the tests read the source tree whatever directory they
// run in.
const QString source_dir = QStringLiteral(VANTREL_SOURCE_DIR);

// One table row after parsing; the line is kept so that a failure can point into names.md.
struct NameRow {
    QString owner, member, type, start;
    QStringList other_spellings;  // every `name` of the last column
    bool method = false;          // a callback or function
    int line = 0;
};

// Strips one pair of backticks around a cell; the size check keeps a lone backtick from counting
// as both ends.
QString unquote(QString cell) {
    cell = cell.trimmed();
    if (cell.startsWith('`') && cell.endsWith('`') && cell.size() >= 2) cell = cell.mid(1, cell.size() - 2);
    return cell;
}

// Rows of the table: | owner | `member` or `callback(args)` | type | start value | notes |
std::vector<NameRow> read_names() {
    QFile file(source_dir + "/app/ui/names.md");
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
    // function returns the rows.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << "app/ui/names.md is missing";
    std::vector<NameRow> rows;
    QTextStream in(&file);
    static const QRegularExpression spelling("`([a-z_][a-z0-9_]*)`");
    int line_number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++line_number;
        // Keeps only lines that open with a bar and a space, which drops prose and a |---| rule;
        // the column heading goes by its first words.
        if (!line.startsWith("| ") || line.startsWith("| global or root")) continue;
        const QStringList cells = line.split('|');
        // Five columns between outer bars split into seven parts, the first and last of them
        // empty, so cells[1] is the owner.
        if (cells.size() < 7) continue;
        NameRow row;
        row.owner = unquote(cells[1]);
        row.member = unquote(cells[2]);
        row.type = cells[3].trimmed();
        row.start = cells[4].trimmed();
        // Has to be settled before the next line cuts the arguments off, because the parenthesis
        // is one of the signs of a method: `moved(x, y)` is stored as moved.
        row.method = row.member.contains('(') || row.type.startsWith("callback") || row.type.startsWith("function");
        row.member = row.member.section('(', 0, 0);
        // Takes each lower-case word in backticks, whether it is another spelling or just a member
        // the note mentions; the QML test sorts the two apart.
        for (auto it = spelling.globalMatch(cells[5]); it.hasNext();) row.other_spellings << it.next().captured(1);
        row.line = line_number;
        rows.push_back(row);
    }
    return rows;
}

struct Members {
    QSet<QString> properties;
    QSet<QString> methods;
};

// Starts at the offsets of the global's own class, so what QObject brings, such as objectName and
// deleteLater, isn't demanded of the table.
Members members_of(const QObject& global) {
    Members out;
    const QMetaObject* meta = global.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) out.properties << meta->property(i).name();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Signals and slots have other method types and are left out. The set folds overloads of
        // one name into a single entry.
        if (method.methodType() == QMetaMethod::Method && method.access() == QMetaMethod::Public) {
            out.methods << QString::fromLatin1(method.name());
        }
    }
    return out;
}

// gtest builds a new fixture for each test, so the globals still hold their start values and the
// table is read again each time.
class Names : public testing::Test {
protected:
    UiGlobals globals;
    std::vector<NameRow> rows = read_names();

    // The pointers belong to the fixture's globals and are good only as long as the fixture lives.
    std::map<QString, const QObject*> by_name() const {
        std::map<QString, const QObject*> out;
        for (const QObject* global : globals.objects()) {
            // The meta object gives the name with its namespaces; the last section turns
            // vantrel::ui::globals::FilmState into FilmState, as the table writes it.
            out[QString::fromLatin1(global->metaObject()->className()).section("::", -1)] = global;
        }
        return out;
    }
};

// Compares both ways, so that a new member without a row and a row left behind by a removed member
// both fail.
TEST_F(Names, EveryMemberOfEveryGlobalIsListedAndNothingElse) {
    const auto globals_by_name = by_name();
    std::map<QString, Members> listed;
    for (const NameRow& row : rows) {
        if (!globals_by_name.contains(row.owner)) continue;  // the window's root and components
        Members& members = listed[row.owner];
        (row.method ? members.methods : members.properties) << row.member;
    }
    for (const auto& [name, global] : globals_by_name) {
        const Members actual = members_of(*global);
        // A global without a single row gets an empty entry here, and all its members are then
        // reported missing.
        const Members& table = listed[name];
        for (const QString& property : actual.properties) {
            EXPECT_TRUE(table.properties.contains(property)) << name.toStdString() << "." << property.toStdString()
                                                             << " is a property missing from names.md";
        }
        for (const QString& property : table.properties) {
            EXPECT_TRUE(actual.properties.contains(property)) << name.toStdString() << "." << property.toStdString()
                                                              << " is listed but is no property of the global";
        }
        for (const QString& method : actual.methods) {
            EXPECT_TRUE(table.methods.contains(method)) << name.toStdString() << "." << method.toStdString()
                                                        << " is a callback or function missing from names.md";
        }
        for (const QString& method : table.methods) {
            EXPECT_TRUE(actual.methods.contains(method)) << name.toStdString() << "." << method.toStdString()
                                                         << " is listed but the global has no such invokable";
        }
    }
}

// The other tests skip rows whose owner is no global, so a misspelt or removed owner would go
// unnoticed without this check. Only names that end in State are held to it, as the table also
// lists the window's root and components.
TEST_F(Names, EveryGlobalOfTheTableExists) {
    const auto globals_by_name = by_name();
    for (const NameRow& row : rows) {
        if (row.owner.endsWith("State")) {
            EXPECT_TRUE(globals_by_name.contains(row.owner)) << "names.md line " << row.line << ": no global " << row.owner.toStdString();
        }
    }
}

// The start value column: numbers, true/false, "text", #rrggbb with an optional "alpha xx",
// lists as [row, row]; `binding ...` and empty cells are not compared.
std::optional<std::string> start_mismatch(const NameRow& row, const QVariant& value) {
    // What follows a ";" or opens a parenthesis is a remark.
    QString start = row.start.section(';', 0, 0).trimmed();
    // A quoted text may hold a parenthesis of its own, so only unquoted cells are cut there.
    if (!start.startsWith('"') && start.contains(" (")) start = start.section(" (", 0, 0).trimmed();
    // Reads start when called, so the message shows the table's value with its remark already
    // removed.
    auto fail = [&](const QString& actual) {
        return std::optional<std::string>((row.owner + "." + row.member + " starts at " + actual + ", the table says " + start).toStdString());
    };
    if (start.startsWith('[')) {
        auto* model = value.value<RowModel*>();
        if (!model) return fail("no list");
        // Group 1 takes a quoted text, group 2 a bare number: ["a", 2] gives the text a and the
        // number 2.
        static const QRegularExpression item(R"re("([^"]*)"|(-?[0-9.]+))re");
        QVariantList expected;
        for (auto it = item.globalMatch(start); it.hasNext();) {
            const auto match = it.next();
            // A group that took no part is null, while "" is empty but not null; testing for empty
            // would turn an empty text into a number.
            if (!match.captured(1).isNull()) expected << match.captured(1);
            else expected << match.captured(2).toDouble();
        }
        const QVariantList& actual = model->rows();
        if (actual.size() != expected.size()) return fail(QString("%1 rows").arg(actual.size()));
        for (qsizetype i = 0; i < actual.size(); ++i) {
            if (expected[i].typeId() == QMetaType::Double) {
                // The tolerance lets the table round its list numbers: 0.33 stands for a third.
                if (std::abs(actual[i].toDouble() - expected[i].toDouble()) > 0.01) return fail(actual[i].toString());
            } else if (actual[i].toString() != expected[i].toString()) {
                return fail(actual[i].toString());
            }
        }
        return std::nullopt;
    }
    // The word stands for an empty text only where the property is a string.
    if (start == "empty" && value.typeId() == QMetaType::QString) {
        return value.toString().isEmpty() ? std::nullopt : fail(value.toString());
    }
    if (value.typeId() == qMetaTypeId<ModifierKeys>()) {
        const auto keys = value.value<ModifierKeys>();
        // Both keys are tested first, since either single test would also be true then.
        const QString actual = keys.control && keys.shift ? "control + shift" : keys.control ? "control" : keys.shift ? "shift" : "none";
        return actual == start ? std::nullopt : fail(actual);
    }
    if (start.startsWith('"')) {
        const QString text = start.mid(1, start.size() - 2);
        return value.toString() == text ? std::nullopt : fail('"' + value.toString() + '"');
    }
    if (start == "true" || start == "false") {
        return value.toBool() == (start == "true") ? std::nullopt : fail(value.toBool() ? "true" : "false");
    }
    if (start.startsWith('#')) {
        QColor expected(start.left(7));
        // The marker is 8 characters long and two hex digits follow it: "#102030 alpha 0x80" gives
        // an alpha of 128. Without it the expected colour is opaque.
        const int alpha_at = start.indexOf("alpha 0x");
        if (alpha_at >= 0) expected.setAlpha(start.mid(alpha_at + 8, 2).toInt(nullptr, 16));
        const QColor actual = value.value<QColor>();
        return actual == expected ? std::nullopt : fail(actual.name(QColor::HexArgb));
    }
    bool is_number = false;
    const double number = start.toDouble(&is_number);
    if (is_number) {
        // Floats compare as the float the table's number gives.
        const bool equal = value.typeId() == QMetaType::Float ? value.toFloat() == static_cast<float>(number)
                                                               : value.toDouble() == number;
        return equal ? std::nullopt : fail(value.toString());
    }
    // A form that no branch above knows also ends here as no mismatch, so a new kind of start
    // value needs a branch of its own.
    return std::nullopt;
}

TEST_F(Names, StartValuesAreThoseOfTheTable) {
    const auto globals_by_name = by_name();
    int compared = 0;
    for (const NameRow& row : rows) {
        if (!globals_by_name.contains(row.owner) || row.method || row.start.isEmpty()) continue;
        const QVariant value = globals_by_name.at(row.owner)->property(row.member.toLatin1().constData());
        // QObject::property gives an invalid value for a name it doesn't know, which would
        // otherwise convert to 0, false or empty and might pass.
        ASSERT_TRUE(value.isValid()) << row.owner.toStdString() << "." << row.member.toStdString();
        if (const auto mismatch = start_mismatch(row, value)) ADD_FAILURE() << "names.md line " << row.line << ": " << *mismatch;
        ++compared;
    }
    // Guards the loop itself: with a table that failed to open or parse, no row would be compared
    // and the test would pass.
    EXPECT_GT(compared, 300);
}

TEST_F(Names, QmlFilesUseOnlyListedNames) {
    std::map<QString, QSet<QString>> listed;
    std::map<QString, std::map<QString, QString>> other;  // owner → other spelling → name
    for (const NameRow& row : rows) {
        listed[row.owner] << row.member;
        for (const QString& spelling : row.other_spellings) other[row.owner][spelling] = row.member;
    }
    const auto globals_by_name = by_name();
    // Works on the plain text of the file, so names in QML comments and strings count too.
    // FilmState.vendor_name gives FilmState and vendor_name.
    static const QRegularExpression use(R"(\b([A-Z][A-Za-z]*State)\.([a-z_][a-z0-9_]*)\b)");
    QDirIterator files(source_dir + "/app/ui", {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    int scanned = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        ++scanned;
        for (auto it = use.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            const QString owner = match.captured(1);
            const QString member = match.captured(2);
            // Other types whose names end in State are not the table's business.
            if (!globals_by_name.contains(owner)) continue;
            const std::string where = QDir(source_dir).relativeFilePath(path).toStdString();
            // A word from the notes is a wrong spelling only if it isn't also a listed member of
            // the same global; a note may well mention a real one.
            if (other[owner].contains(member) && !listed[owner].contains(member)) {
                ADD_FAILURE() << where << ": " << owner.toStdString() << "." << member.toStdString() << " is spelt "
                              << other[owner][member].toStdString();
            } else {
                EXPECT_TRUE(listed[owner].contains(member)) << where << ": " << owner.toStdString() << "."
                                                            << member.toStdString() << " is not in names.md";
            }
        }
    }
    // A wrong source directory would find no file, and the test would pass without having read
    // anything.
    EXPECT_GT(scanned, 0);
}

}  // namespace
}  // namespace vantrel::ui::globals
