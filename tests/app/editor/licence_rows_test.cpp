/*
 * Checks the path of the licence texts from a JSON document to the dialog. licence_rows puts the
 * program's own licence before the document's entries and fills in the version, and show_licences
 * hands such rows to the dialog's state and opens it. The list carried as a resource is checked as
 * well, since the dialog depends on it.
 */
#include "app/editor/about/licence_rows.hpp"
#include "app/editor/about/show_licences.hpp"
#include "app/ui/globals/dialogs_state.hpp"

#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace licence_rows_test {

using vantrel::editor::about::LicenceRow;
using vantrel::editor::about::licence_rows;

TEST(LicenceRows, OwnLicenceFirstThenTheDocumentsEntries) {
    // The entries cover a placeholder that occurs twice, a text that isn't a string and missing
    // fields. Unusable fields become empty, but the entry keeps its row.
    const char* document = R"({"licenses": [
        {"title": "GNU Lesser General Public License v2.1", "used_by": "a decoder", "text": "Version <version>, and <version>."},
        {"title": "MIT License", "text": 7},
        {"used_by": "nothing"}
    ]})";
    // The blank space around our own text is trimmed, leaving "Ours."
    const auto rows = licence_rows(document, "\n  Ours.\n\n", "1.1.1");
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (std::vector<LicenceRow>{{"VANTReL License", "VANTReL", "Ours."},
                                              {"GNU Lesser General Public License v2.1", "a decoder", "Version 1.1.1, and 1.1.1."},
                                              {"MIT License", "", ""},
                                              {"", "nothing", ""}}));
}

TEST(LicenceRows, ADocumentWithoutAListGivesOnlyOurOwn) {
    // All three are valid JSON, so they count as an empty list rather than an error.
    for (const char* document : {"{}", R"({"licenses": 3})", "[]"}) {
        const auto rows = licence_rows(document, "Ours.", "1.1.1");
        ASSERT_TRUE(rows) << document;
        EXPECT_EQ(rows->size(), 1u) << document;
    }
}

TEST(LicenceRows, AnUnreadableDocumentIsAnError) {
    // Text that is cut off or empty can't be parsed, and then not even our own row is returned.
    EXPECT_FALSE(licence_rows("{\"licenses\": [", "Ours.", "1.1.1"));
    EXPECT_FALSE(licence_rows("", "Ours.", "1.1.1"));
}

// The list the build writes into the program.
TEST(LicenceRows, TheCarriedListNamesEveryEntryWithItsText) {
    QFile file(":/vantrel/licences/licences.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // parse throws on malformed text and at throws on a missing key, so either fails the test.
    const auto document = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    const auto& list = document.at("licenses");
    ASSERT_GT(list.size(), 20u);
    for (const auto& entry : list) {
        EXPECT_FALSE(entry.at("title").get<std::string>().empty());
        EXPECT_FALSE(entry.at("text").get<std::string>().empty()) << entry.at("title");
    }
    EXPECT_EQ(list.front().at("title"), "SIL Open Font License 1.1");
    QFile own(":/vantrel/licences/vantrel.txt");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_FALSE(own.readAll().trimmed().isEmpty());
}

}  // namespace licence_rows_test

namespace licence_rows_test {

// The window's list is built on the first opening and kept for the next ones.
TEST(ShowLicences, BuildsTheListOnceThenOpens) {
    vantrel::ui::globals::DialogsState state(nullptr);
    vantrel::editor::about::show_licences(state);
    EXPECT_TRUE(state.licences_open());
    ASSERT_GT(state.licences()->count(), 20);
    const QVariantMap own = state.licences()->at(0).toMap();
    EXPECT_EQ(own.value("title").toString(), "VANTReL License");
    EXPECT_EQ(own.value("used_by").toString(), "VANTReL");
    EXPECT_FALSE(own.value("text").toString().isEmpty());

    // The changed title is a marker: building the list again would bring the real title back.
    state.licences()->set_row(0, QVariantMap{{"title", "kept"}});
    // Closed first, so that the open state seen below comes from the second call.
    state.set_licences_open(false);
    vantrel::editor::about::show_licences(state);
    EXPECT_TRUE(state.licences_open());
    EXPECT_EQ(state.licences()->at(0).toMap().value("title").toString(), "kept");
}

}  // namespace licence_rows_test
