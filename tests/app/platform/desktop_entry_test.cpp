// The desktop entry: its text, when it is written, and what runs afterwards.
#include "app/platform/desktop/linux_file_types.hpp"
#include "app/ui/resources/resources.hpp"
#include "base/log.hpp"
#include "fakes.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

namespace entry = vantrel::platform::desktop::linux_file_types;
namespace fs = std::filesystem;
using platform_test::FakeTools;
using platform_test::ScopedEnv;
using test_support::read_bytes;
using test_support::TempFolder;

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. PrintTo shows it in place of the raw bytes, one of which isn't valid UTF-8.
struct ExecCase {
    std::string name;
    std::string appimage;
    std::string exec;
    friend void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }
};

class ExecLine : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecLine, QuotesThenEscapes) { EXPECT_EQ(entry::exec_argument(GetParam().appimage), GetParam().exec); }

// Two steps in a fixed order. Quoting puts a backslash before a quote, backtick, dollar or
// backslash, then escaping doubles every backslash: a"b becomes a\"b and then a\\"b, and a single
// backslash ends up as four. A newline becomes \n only in the second step; the other way round its
// backslash would be doubled as well. A percent sign is doubled because a single one starts a
// field code such as %f, and a byte that isn't UTF-8 becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecLine,
    testing::Values(ExecCase{"plain", "/opt/VANTReL.AppImage", R"("/opt/VANTReL.AppImage")"},
                    ExecCase{"space_quote_dollar", "/a b/\"x\"$y", R"("/a b/\\"x\\"\\$y")"},
                    ExecCase{"backtick", "/a`b", R"("/a\\`b")"},
                    ExecCase{"backslash", "/a\\b", R"("/a\\\\b")"},
                    ExecCase{"percent", "/100%/v", R"("/100%%/v")"},
                    ExecCase{"newline_tab", "/a\nb\tc", R"("/a\nb\tc")"},
                    ExecCase{"invalid_utf8", "/a\xff", "\"/a\xEF\xBF\xBD\""}),
    [](const auto& info) { return info.param.name; });

// The text is compared whole, so the order of the lines and the final newline count too. %f stays
// outside the quotes, as a field code isn't to be used inside a quoted argument.
TEST(EntryText, HoldsEveryLine) {
    EXPECT_EQ(entry::entry_text("/opt/V.AppImage", "/home/ann/.config/vantrel/vantrel.png"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=VANTReL\n"
              "Comment=Photo editor\n"
              "Exec=\"/opt/V.AppImage\" %f\n"
              "Icon=/home/ann/.config/vantrel/vantrel.png\n"
              "Terminal=false\n"
              "Categories=Graphics;Photography;\n"
              "MimeType=image/x-fuji-raf;image/x-adobe-dng;image/x-nikon-nef;image/x-sony-arw;image/x-canon-cr2;"
              "image/x-canon-cr3;image/x-olympus-orf;image/x-panasonic-rw2;image/x-pentax-pef;image/jpeg;image/png;"
              "image/webp;image/tiff;image/bmp;\n");
}

// A home with the fake refresh command, and this test program posing as the AppImage's content.
struct Desktop {
    // The members build on each other in this order: the paths need temp, and the variables need
    // the paths. They go in reverse, so the environment is restored before the folder is dropped.
    TempFolder temp;
    FakeTools tools{temp / "bin"};
    fs::path home = temp / "home";
    fs::path applications = home / ".local/share/applications";
    fs::path entry_file = applications / "vantrel.desktop";
    fs::path icon = home / ".config/vantrel/vantrel.png";
    ScopedEnv home_env{"HOME", home.string()};
    // Unset, so that the default folders under the fake HOME apply and a setting of the user's
    // can't lead the test out of temp.
    ScopedEnv config_env{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnv data_env{"XDG_DATA_HOME", std::nullopt};
    // The folder of the running test binary, which makes APPIMAGE count as this program's own.
    ScopedEnv appdir_env{"APPDIR", fs::read_symlink("/proc/self/exe").parent_path().string()};
    std::optional<ScopedEnv> appimage_env;

    Desktop() {
        // tools already names this folder on PATH, but it must exist before add can write a script
        // into it.
        fs::create_directories(temp / "bin");
        fs::create_directories(home);
        tools.add("update-desktop-database", "exit 0");
        appimage("/opt/apps/VANTReL $1 \"new\" 100%.AppImage");
    }
    // The earlier value is dropped before the new one is set, so each ScopedEnv remembers the
    // variable as it was outside the test. nullopt unsets it.
    void appimage(std::optional<std::string> path) {
        appimage_env.reset();
        appimage_env.emplace("APPIMAGE", std::move(path));
    }
};

TEST(DesktopEntry, WithoutAppImageNothingHappens) {
    Desktop d;
    d.appimage(std::nullopt);
    entry::install_desktop_entry();
    EXPECT_FALSE(fs::exists(d.entry_file));
    EXPECT_FALSE(fs::exists(d.icon));
    EXPECT_FALSE(d.tools.ran("update-desktop-database"));
}

TEST(DesktopEntry, AnotherAppImagesPathIsNotOurs) {
    Desktop d;
    // Covers the one d has set and is dropped before d. First APPDIR names a folder this program
    // doesn't run from, then it is missing altogether; APPIMAGE is set both times and must not be
    // believed.
    ScopedEnv appdir("APPDIR", (d.temp / "other-appimage").string());
    entry::install_desktop_entry();
    EXPECT_FALSE(fs::exists(d.entry_file));
    ScopedEnv no_appdir("APPDIR", std::nullopt);
    entry::install_desktop_entry();
    EXPECT_FALSE(fs::exists(d.entry_file));
}

TEST(DesktopEntry, WritesEntryAndIconThenRefreshesOnlyOnChange) {
    Desktop d;
    base::log::Capture capture;
    entry::install_desktop_entry();
    EXPECT_EQ(read_bytes(d.entry_file), entry::entry_text("/opt/apps/VANTReL $1 \"new\" 100%.AppImage", d.icon));
    // A missing or unreadable file gives a null image of size 0 x 0, so the size check covers that
    // as well.
    const QImage icon(QString::fromStdString(d.icon.string()));
    EXPECT_EQ(icon.size(), QSize(1024, 1024));
    EXPECT_TRUE(icon.hasAlphaChannel());
    // args waits up to 500 times 10 ms for the record, while ran looks just once. A command that
    // never ran gives nullopt, which is unequal to the list.
    EXPECT_EQ(d.tools.args("update-desktop-database"), (std::vector<std::string>{d.applications.string()}));
    EXPECT_TRUE(capture.contains("vantrel::platform::desktop::linux_file_types",
                                 "Desktop entry written: " + d.entry_file.string()));

    // Second start, nothing changed: no write, no command, even with the icon gone.
    d.tools.forget("update-desktop-database");
    // An unchanged entry alone decides that there is nothing to do; if the icon were looked at
    // too, it would come back here.
    fs::remove(d.icon);
    // A file written aside and moved into place would have another inode number, so an equal
    // number shows that the entry wasn't replaced.
    struct stat before {};
    ::stat(d.entry_file.c_str(), &before);
    entry::install_desktop_entry();
    EXPECT_FALSE(fs::exists(d.icon));
    EXPECT_FALSE(d.tools.ran("update-desktop-database"));
    struct stat after {};
    ::stat(d.entry_file.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);

    // The image moved: entry and icon rewritten, the database refreshed again.
    d.appimage("/opt/moved/VANTReL.AppImage");
    entry::install_desktop_entry();
    EXPECT_NE(read_bytes(d.entry_file).find("Exec=\"/opt/moved/VANTReL.AppImage\" %f\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(d.icon));
    EXPECT_TRUE(d.tools.ran("update-desktop-database"));
}

TEST(DesktopEntry, DataHomeDecidesTheApplicationsFolder) {
    Desktop d;
    // Nothing creates this folder beforehand, so the install has to do it.
    ScopedEnv data("XDG_DATA_HOME", (d.temp / "data/share").string());
    entry::install_desktop_entry();
    EXPECT_TRUE(fs::exists(d.temp / "data/share/applications/vantrel.desktop"));
}

TEST(DesktopEntry, ReadOnlyApplicationsFolderKeepsTheIconAndSkipsTheCommand) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Desktop d;
    fs::create_directories(d.applications);
    // Without the write permission the folder can be listed and entered, but no file can be made
    // in it.
    fs::permissions(d.applications, fs::perms::owner_read | fs::perms::owner_exec);
    base::log::Capture capture;
    entry::install_desktop_entry();
    // Given back before the checks, since deleting files from a folder needs the write permission.
    fs::permissions(d.applications, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(d.icon));
    EXPECT_FALSE(fs::exists(d.entry_file));
    EXPECT_FALSE(d.tools.ran("update-desktop-database"));
    EXPECT_TRUE(capture.contains("vantrel::platform::desktop::linux_file_types", "Couldn't write the desktop entry: "));
}

TEST(DesktopEntry, EntryThatCannotBeReplacedKeepsTheIconAndSkipsTheCommand) {
    Desktop d;
    // A folder with something in it stands where the file should go, and a file can't be moved
    // over a folder.
    fs::create_directories(d.entry_file / "in-the-way");
    base::log::Capture capture;
    entry::install_desktop_entry();
    EXPECT_TRUE(fs::exists(d.icon));
    EXPECT_TRUE(fs::is_directory(d.entry_file));
    EXPECT_FALSE(d.tools.ran("update-desktop-database"));
    EXPECT_TRUE(capture.contains("vantrel::platform::desktop::linux_file_types", "Couldn't write the desktop entry: "));
    // Every later start tries again.
    fs::remove_all(d.entry_file);
    entry::install_desktop_entry();
    EXPECT_TRUE(fs::is_regular_file(d.entry_file));
    EXPECT_TRUE(d.tools.ran("update-desktop-database"));
}

TEST(DesktopEntry, ValidatorAcceptsAnAwkwardPath) {
    Desktop d;
    // Holds a space, double quotes, backticks, a dollar, a percent sign and a backslash, the
    // characters that quoting and escaping have to deal with.
    d.appimage("/opt/a b/\"q\"`c`$d%e\\f.AppImage");
    entry::install_desktop_entry();
    // Asked only after the install, so that the install runs with this path even where the
    // validator is missing.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed";
    const std::string command = "desktop-file-validate '" + d.entry_file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
