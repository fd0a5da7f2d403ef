#pragma once
// Personal data leaves no report: file-system paths become "<path>" (keeping a short file
// extension), and the user name and password and the query of a URL are dropped.
#include <string>

namespace vantrel::reports {

// Replaces every path in the text, and the path of a file URL or of a file share's URL
// ("smb://nas/…"), by "<path>", followed by "." and the extension of its last component when that
// has one to five ASCII letters or digits after a dot that does not start it. A last component
// without an extension runs on to the first word after it that has one ("IMG 0001.CR3"). A text
// without a path comes back as the same object (nothing is allocated).
std::string scrub_paths(std::string text);

// Drops the user-info part ("user:password@") of every URL in the text; a text without one
// comes back as the same object.
std::string strip_url_user_info(std::string text);

// Drops the query ("?…", up to the end of the URL) of every URL in the text; a text without one
// comes back as the same object.
std::string strip_url_queries(std::string text);

// All of the above: what the hooks apply to every text they send.
std::string scrub_text(std::string text);

}  // namespace vantrel::reports
