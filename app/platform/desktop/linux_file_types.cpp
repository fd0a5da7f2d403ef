/*
 * Builds the desktop entry in memory and writes it together with its icon when the process runs
 * from an AppImage. The text is compared with the entry on disk first, so an unchanged one ends
 * the work early. Otherwise the icon is written before the entry, which makes the entry the mark
 * of a finished installation: a run that fails halfway leaves no matching entry, and the next run
 * tries again.
 */
#include "app/platform/desktop/linux_file_types.hpp"

#include "app/platform/desktop/child_process.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "core/os/config_dir.hpp"

#include <QFile>

#include <cstdlib>
#include <system_error>

namespace vantrel::platform::desktop::linux_file_types {
namespace {

constexpr const char* kTarget = "vantrel::platform::desktop::linux_file_types";
// Has no final semicolon: entry_text adds the one that closes the list.
constexpr const char* kMimeTypes =
    "image/x-fuji-raf;image/x-adobe-dng;image/x-nikon-nef;image/x-sony-arw;image/x-canon-cr2;"
    "image/x-canon-cr3;image/x-olympus-orf;image/x-panasonic-rw2;image/x-pentax-pef;image/jpeg;"
    "image/png;image/webp;image/tiff;image/bmp";
constexpr std::uint64_t kEntryLimit = 1u << 20;

// The desktop-entry string escapes, applied to a whole value.
std::string string_escaped(std::string_view value) {
    // A single pass over the input, so the backslashes added here are not escaped a second time.
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> icon_bytes() {
    QFile icon(QStringLiteral(":/vantrel/icon-1024.png"));
    if (!icon.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = icon.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void warn(const std::string& error) { base::log::warn(kTarget, "Couldn't write the desktop entry: {}", error); }

// A folder that already exists is a success. A failure is logged here, so the caller only has to
// stop.
bool create_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) warn(base::os_error_text(ec.value()));
    return !ec;
}

}  // namespace

// Example: /a/$x% is quoted to "/a/\$x%", string-escaped to "/a/\\$x%" and ends as "/a/\\$x%%". A
// reader undoes the string escapes before the quoting, so the two steps can't change places. A
// backslash in the path ends up as four.
std::string exec_argument(std::string_view appimage) {
    std::string quoted = "\"";
    // Going byte by byte is enough: in UTF-8 no byte of a multi-byte character equals an ASCII
    // one.
    for (char c : base::lossy_utf8(appimage)) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string out;
    for (char c : string_escaped(quoted)) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

std::string entry_text(std::string_view appimage, const std::filesystem::path& icon) {
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=VANTReL\n";
    text += "Comment=Photo editor\n";
    // %f is added outside exec_argument because its percent sign must stay single to work as the
    // field code for the opened file.
    text += "Exec=" + exec_argument(appimage) + " %f\n";
    text += "Icon=" + string_escaped(base::lossy_utf8(icon.native())) + "\n";
    text += "Terminal=false\n";
    text += "Categories=Graphics;Photography;\n";
    text += "MimeType=";
    text += kMimeTypes;
    text += ";\n";
    return text;
}

void install_desktop_entry() {
    const auto appimage = own_appimage();
    if (!appimage) return;
    const char* home = std::getenv("HOME");
    if (!home) return;
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path data = data_home ? std::filesystem::path(data_home)
                                                 : std::filesystem::path(home) / ".local/share";
    const auto config = vantrel_core::os::config_dir();
    if (!config) return;

    const auto icon = *config / "vantrel.png";
    const auto applications = data / "applications";
    const auto entry = applications / "vantrel.desktop";
    const std::string text = entry_text(*appimage, icon);

    // A moved or renamed AppImage changes the Exec line, so the texts differ and the entry is
    // written again.
    if (auto existing = base::read_file(entry, kEntryLimit); existing && *existing == text) return;

    if (!create_folder(applications) || !create_folder(*config)) return;
    const auto bytes = icon_bytes();
    if (!bytes) return warn("the program's icon is missing from its resources");
    if (auto written = base::write_file_atomic(icon, *bytes); !written) return warn(written.error().full());
    if (auto written = base::write_file_atomic(entry, text); !written) return warn(written.error().full());
    base::log::info(kTarget, "Desktop entry written: {}", base::lossy_utf8(entry.native()));

    // Whether the database could be refreshed changes nothing for us.
    (void)run_waited({"update-desktop-database", applications.native()});
}

}  // namespace vantrel::platform::desktop::linux_file_types
