/*
 * Drives the saving and loading of Settings through real files in temporary folders, and checks
 * the values that come back, the log lines and what is left on disk. A test typically puts bytes
 * or an awkward object where settings.json belongs, calls load_from or save_to, and looks at the
 * folder again. A load that fails gives the defaults and a save that fails doesn't throw, so
 * failures are looked for in the log and in the optional problem text. Tests of save() and load()
 * set XDG_CONFIG_HOME first, since those calls take no folder.
 */
#include "app/settings/settings.hpp"
#include "base/log.hpp"
#include "app/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vantrel::settings;
using app_test::read_bytes;
using app_test::TempFolder;
using app_test::write_bytes;

constexpr std::string_view target = "vantrel::settings";

TEST(SettingsFile, NoFileGivesTheDefaultsSilently) {
    TempFolder dir;
    // The capture starts before the loads, so that a line logged by either of them would make the
    // last check fail.
    base::log::Capture log;
    EXPECT_EQ(Settings::load_from(dir.path()), Settings::defaults());
    EXPECT_EQ(Settings::load_from(std::nullopt), Settings::defaults());
    EXPECT_TRUE(log.lines().empty());
}

TEST(SettingsFile, SaveCreatesTheFolderAndLoadReadsItBack) {
    TempFolder dir;
    // Neither "deep" nor "vantrel" exists yet, so save_to has to create two levels of folders
    // before it can write.
    const auto config = dir / "deep" / "vantrel";
    Settings s;
    s.show_histogram = false;
    s.device_id = "0123456789abcdef";
    s.save_to(config);
    EXPECT_TRUE(std::filesystem::is_regular_file(config / "settings.json"));
    EXPECT_EQ(Settings::load_from(config), s);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config), {}), 1);
}

TEST(SettingsFile, UnreadableFileIsKeptAsideAndLogged) {
    TempFolder dir;
    const auto file = dir / "settings.json";
    // This is well-formed JSON whose engine name has a capital B. One bad value rejects the whole
    // file: the valid show_histogram isn't taken over either, and the load gives plain defaults.
    const std::string original = R"({"show_histogram": false, "raw_engine": "Brisco"})";
    write_bytes(file, original);
    base::log::Capture log;
    EXPECT_EQ(Settings::load_from(dir.path()), Settings::defaults());
    EXPECT_TRUE(log.contains(target, "Ignoring unreadable settings in " + file.string() + ": unknown variant `Brisco`"));
    EXPECT_TRUE(log.contains(target, (dir / "settings.json.bad").string()));
    EXPECT_EQ(read_bytes(dir / "settings.json.bad"), original);

    // The next save replaces the file; a second bad file never overwrites the first copy.
    Settings::defaults().save_to(dir.path());
    // A number where a boolean belongs makes the file unreadable again. As settings.json.bad is
    // taken by the first copy, this one has to go to settings.json.bad-2.
    write_bytes(file, "{\"show_histogram\": 1}");
    EXPECT_EQ(Settings::load_from(dir.path()), Settings::defaults());
    EXPECT_EQ(read_bytes(dir / "settings.json.bad"), original);
    EXPECT_EQ(read_bytes(dir / "settings.json.bad-2"), "{\"show_histogram\": 1}");
}

TEST(SettingsFile, TextThatIsNotUtf8IsKeptAsideToo) {
    TempFolder dir;
    // The byte 0xFF occurs nowhere in valid UTF-8, so the string can't be read although the JSON
    // around it is well formed.
    write_bytes(dir / "settings.json", "{\"device_id\": \"\xff\"}");
    base::log::Capture log;
    EXPECT_EQ(Settings::load_from(dir.path()), Settings::defaults());
    EXPECT_TRUE(log.contains(target, "Ignoring unreadable settings"));
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.bad"));
}

// A file that is there and can't be read is never written over, and it is said once: a folder,
// FIFO or device in its place is left as it is (no save replaces it), a file too large to be ours
// is renamed aside whole, and text that doesn't read is copied aside. The run has the defaults.
TEST(SettingsFile, WhatCantBeReadIsNeverWrittenOver) {
    namespace fs = std::filesystem;
    // What the load does with the unreadable object; it selects the checks made after the next
    // save.
    enum class Kept { left, renamed, copied };
    struct Case {
        const char* what;
        // Called with a path where nothing exists yet, since the folder is new for each case.
        std::function<void(const fs::path&)> make;
        // Only the start of the reason: it is searched for after "(" in the problem text and after
        // ": " in the log, so the list of accepted names that follows `Brisco` needn't be repeated
        // here.
        std::string reason;
        Kept kept;
    };
    const std::string text = R"({"show_histogram": false, "raw_engine": "Brisco"})";
    // 16 << 20 is 16777216, the limit named in the message; one byte more is the smallest size
    // that goes over it.
    const std::uint64_t too_large = (std::uint64_t{16} << 20) + 1;
    const std::vector<Case> cases{
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory (os error 21)", Kept::left},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file",
         Kept::left},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file",
         Kept::left},
        {"larger than the cap",
         [&](const fs::path& p) {
             write_bytes(p, "{}");
             // Growing the file fills it with zero bytes after "{}", which gives the size without
             // writing 16 MiB by hand.
             fs::resize_file(p, too_large);
         },
         "the file is larger than 16777216 bytes", Kept::renamed},
        {"text that doesn't read", [&](const fs::path& p) { write_bytes(p, text); }, "unknown variant `Brisco`",
         Kept::copied},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const auto file = dir / "settings.json";
        c.make(file);
        // symlink_status looks at the link itself. With status, the link to /dev/zero would count
        // as a character device, and the later comparison couldn't tell whether the link had been
        // replaced.
        const auto type = fs::symlink_status(file).type();
        base::log::Capture log;
        std::optional<std::string> problem;
        EXPECT_EQ(Settings::load_from(dir.path(), &problem), Settings::defaults()) << c.what;
        // This has to be an ASSERT, because the checks below dereference problem.
        ASSERT_TRUE(problem) << c.what;
        EXPECT_NE(problem->find("The settings in " + file.string() + " can't be read (" + c.reason),
                  std::string::npos)
            << c.what << ": " << *problem;
        EXPECT_TRUE(log.contains(target, "Ignoring unreadable settings in " + file.string() + ": " + c.reason)) << c.what;

        // Differs from the defaults, so a load that equals it proves that the save was written; a
        // load that had failed again would give the defaults.
        Settings changed;
        changed.show_histogram = false;
        changed.save_to(dir.path());
        const auto bad = dir / "settings.json.bad";
        switch (c.kept) {
        case Kept::left:
            EXPECT_EQ(fs::symlink_status(file).type(), type) << c.what;
            // Asks about the entry itself, so even a dangling link under the .bad name would be
            // found.
            EXPECT_FALSE(fs::exists(fs::symlink_status(bad))) << c.what;
            EXPECT_NE(problem->find("It is left as it is"), std::string::npos) << c.what;
            break;
        case Kept::renamed:
            // The full 16777217 bytes are there, so the file was moved without being cut at the
            // limit.
            EXPECT_EQ(fs::file_size(bad), too_large) << c.what;
            EXPECT_EQ(Settings::load_from(dir.path()), changed) << c.what;
            break;
        case Kept::copied:
            EXPECT_EQ(read_bytes(bad), text) << c.what;
            EXPECT_EQ(Settings::load_from(dir.path()), changed) << c.what;
            break;
        }
        if (c.kept != Kept::left) {
            EXPECT_NE(problem->find("The file is kept as " + bad.string() + "."), std::string::npos) << c.what;
        }
    }
}

// The load moves a quality outside 1 to 100 to the nearer end: 0 becomes 1, 250 becomes 100, and
// 73 stays. The rest of the file is still accepted, unlike with a value of the wrong type.
TEST(SettingsFile, JpegQualityIsBroughtIntoRange) {
    TempFolder dir;
    write_bytes(dir / "settings.json", R"({"export": {"jpeg_quality": 0}})");
    EXPECT_EQ(Settings::load_from(dir.path()).export_options.jpeg_quality, 1);
    write_bytes(dir / "settings.json", R"({"export": {"jpeg_quality": 250}})");
    EXPECT_EQ(Settings::load_from(dir.path()).export_options.jpeg_quality, 100);
    write_bytes(dir / "settings.json", R"({"export": {"jpeg_quality": 73}})");
    EXPECT_EQ(Settings::load_from(dir.path()).export_options.jpeg_quality, 73);
}

TEST(SettingsFile, UnknownKeysAreGoneAfterTheNextSave) {
    TempFolder dir;
    write_bytes(dir / "settings.json", R"({"show_histogram": false, "future": {"list": [1, 2]}})");
    // The unknown key doesn't make the load fail, but Settings has no place to hold it, so the
    // save that follows can't write it back.
    Settings s = Settings::load_from(dir.path());
    EXPECT_FALSE(s.show_histogram);
    s.save_to(dir.path());
    const auto text = read_bytes(dir / "settings.json");
    EXPECT_EQ(text.find("future"), std::string::npos);
    EXPECT_NE(text.find("\"show_histogram\": false"), std::string::npos);
}

TEST(SettingsFile, ReadOnlyFileIsReplacedByTheRename) {
    TempFolder dir;
    Settings::defaults().save_to(dir.path());
    // Opening this file for writing would be refused to an ordinary user. Renaming a new file over
    // it needs write permission on the folder only, which is why the save can still succeed.
    std::filesystem::permissions(dir / "settings.json", std::filesystem::perms::owner_read);
    Settings s;
    s.crash_reports = true;
    s.save_to(dir.path());
    EXPECT_TRUE(Settings::load_from(dir.path()).crash_reports);
}

TEST(SettingsFile, FolderWithoutWritePermissionLogsAndKeepsTheFile) {
    // Permission bits don't stop root, so the save below would succeed and the test would fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    TempFolder dir;
    Settings::defaults().save_to(dir.path());
    const auto before = read_bytes(dir / "settings.json");
    // Read and execute still let the folder be listed and its files opened, but nothing in it can
    // be created, renamed or removed.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    base::log::Capture log;
    Settings s;
    s.crash_reports = true;
    s.save_to(dir.path());
    EXPECT_TRUE(log.contains(target, "Could not save settings to " + (dir / "settings.json").string() + ": "));
    // Write permission is given back before the test ends, since the folder can't be emptied
    // without it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(read_bytes(dir / "settings.json"), before);
}

// Failures any user meets: the folder is a file, or the file's name is taken by a folder.
TEST(SettingsFile, FailedSavesAreLoggedAndLeaveWhatWasThere) {
    TempFolder dir;
    write_bytes(dir / "not-a-folder", "x");
    base::log::Capture log;
    Settings::defaults().save_to(dir / "not-a-folder");
    EXPECT_TRUE(log.contains(target, "Could not save settings to " + (dir / "not-a-folder" / "settings.json").string()));
    EXPECT_EQ(read_bytes(dir / "not-a-folder"), "x");

    // A regular file can't be renamed over a folder, so this save has to fail too. This folder and
    // not-a-folder are the two entries counted at the end.
    std::filesystem::create_directory(dir / "settings.json");
    log.clear();
    Settings::defaults().save_to(dir.path());
    EXPECT_TRUE(log.contains(target, "Could not save settings to " + (dir / "settings.json").string() + ": "));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "settings.json"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(SettingsFile, PathsThatAreNotUtf8NoLongerStopTheSave) {
    TempFolder dir;
    Settings s;
    // JSON text must be UTF-8, so this path can't be stored. The save leaves out that one setting,
    // logs its name and writes the others: show_histogram still comes back false.
    s.fuji_lut_dir = std::filesystem::path("/luts/\xff");
    s.show_histogram = false;
    base::log::Capture log;
    s.save_to(dir.path());
    EXPECT_TRUE(log.contains(target, "fuji_lut_dir"));
    const Settings back = Settings::load_from(dir.path());
    EXPECT_FALSE(back.fuji_lut_dir);
    EXPECT_FALSE(back.show_histogram);
}

// The file goes into a "vantrel" folder below XDG_CONFIG_HOME. setenv acts on the whole process
// and the value stays set after the test.
TEST(SettingsFile, EnvironmentDecidesTheConfigurationFolder) {
    TempFolder dir;
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    Settings s;
    s.check_for_updates = false;
    s.save();
    EXPECT_TRUE(std::filesystem::exists(dir / "vantrel" / "settings.json"));
    EXPECT_FALSE(Settings::load().check_for_updates);
}

// A save handed to a job thread is ordered as it was asked for: run after a later save was
// written, it is dropped, never written over the later one; run first, the later one follows it.
TEST(SettingsFile, ASaveWrittenLateNeverReplacesALaterOne) {
    TempFolder dir;
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    for (const bool later_written_first : {true, false}) {
        SCOPED_TRACE(later_written_first ? "the later save written first" : "in the order asked");
        Settings earlier;
        earlier.show_histogram = false;
        // The place in the order is taken by this call, not when the returned function runs. That
        // is what lets save_earlier() be recognised as outdated after later.save().
        const auto save_earlier = earlier.save_later();
        // A copy with one more change, so a file holding only the earlier save differs from it in
        // check_for_updates.
        Settings later = earlier;
        later.check_for_updates = false;
        if (later_written_first) {
            later.save();
            save_earlier();
        } else {
            save_earlier();
            later.save();
        }
        EXPECT_EQ(Settings::load(), later);
    }
}

TEST(SettingsFile, ALeftoverTemporaryFileDoesNotStopTheNextSave) {
    TempFolder dir;
    // Stands for a save that was cut off halfway. The next one has to get past the existing name
    // and must not let the half-written text into settings.json.
    write_bytes(dir / "settings.json.tmp", "{\"half\": ");
    Settings s;
    s.show_histogram = false;
    s.save_to(dir.path());
    EXPECT_EQ(Settings::load_from(dir.path()), s);
}

// Display-check mode lasts for the rest of the process; this test runs in its own process.
TEST(SettingsFile, DisplayCheckModeSavesNothing) {
    TempFolder dir;
    disable_saving();
    Settings::defaults().save_to(dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
}

}  // namespace

#include "app/settings/device_id.hpp"

namespace {

// find_first_not_of gives npos only if all characters are in the set, so capital hex digits would
// fail as well. Two calls in a row must give different ids.
TEST(DeviceId, SixteenLowercaseHexDigitsAndFresh) {
    const std::string a = vantrel::settings::new_device_id();
    const std::string b = vantrel::settings::new_device_id();
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

}  // namespace
