#include "app/reports/scrub_paths.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vantrel::reports {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_alnum(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }

bool opens_path_after(char c) {
    switch (c) {
        case ' ': case '\t': case '\n': case '\r': case '\f': case '\v': case '"': case '\'': case '(': case ',':
        case ':': case ';': case '<': case '=': case '>': case '@': case '[': case '`': case '{': case '|':
            return true;
        default: return false;
    }
}

bool is_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

char to_ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_url_host_char(char c) {
    return is_ascii_alnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '%' || c == '[' || c == ']';
}

bool equals_ascii_lower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (to_ascii_lower(text[i]) != lower[i]) return false;
    return true;
}

// The slash that starts the path of a URL that names a file: "file:///…", "file://localhost/…"
// and the folders of file shares ("smb://server/…", "sftp://host/…"), whose paths name the
// user's files as a local path does. Web URLs keep their paths.
bool file_url_path_at(std::string_view text, std::size_t p) {
    static constexpr std::string_view schemes[] = {"file", "smb", "sftp", "ssh", "ftp", "ftps", "nfs", "afp", "dav", "davs"};
    std::size_t host = p;
    while (host > 0 && is_url_host_char(text[host - 1])) --host;
    if (host < 3 || text.substr(host - 3, 3) != "://") return false;
    std::size_t scheme = host - 3;
    while (scheme > 0 && is_ascii_letter(text[scheme - 1])) --scheme;
    const auto name = text.substr(scheme, host - 3 - scheme);
    for (const auto known : schemes)
        if (equals_ascii_lower(name, known)) return known == "file" || host < p;
    return false;
}

bool path_starts_at(std::string_view text, std::size_t p) {
    if (text.size() - p < 2) return false;
    const char a = text[p], b = text[p + 1];
    // Any slash after a file URL's host starts its path ("file:////nas/…" too).
    if (a == '/' && file_url_path_at(text, p)) return !is_blank(b);
    if (p > 0 && !opens_path_after(text[p - 1])) return false;
    // "//server/share", but not the "//" of a URL after its scheme's colon, nor a "//" comment.
    if (a == '/' && b == '/')
        return (p == 0 || text[p - 1] != ':') && text.size() - p >= 3 && !is_blank(text[p + 2]) && text[p + 2] != '/';
    if (a == '/') return !is_blank(b);
    if (a == '\\') return b == '\\';
    if (a == '~') return is_separator(b);
    return is_ascii_letter(a) && b == ':' && text.size() - p >= 3 && is_separator(text[p + 2]);
}

bool colon_space_at(std::string_view text, std::size_t i) {
    return text[i] == ':' && i + 1 < text.size() && text[i + 1] == ' ';
}

// Ends the search for the last separator (spaces do not). A quote ends it only when it closes the
// one the path was opened with: names hold apostrophes ("Anna's Photos").
bool stops_separator_search(std::string_view text, std::size_t i, char quote) {
    switch (text[i]) {
        case '"': case '\'': return text[i] == quote;
        case '\t': case '\n': case '\r': case '<': case '>': case '`': case '|': return true;
        default: return colon_space_at(text, i);
    }
}

bool ends_path(std::string_view text, std::size_t i, char quote) {
    switch (text[i]) {
        case '\f': case ' ': return true;
        default: return stops_separator_search(text, i, quote);
    }
}

// The quote just before the path, or before the URL whose path it is.
char opening_quote(std::string_view text, std::size_t p) {
    std::size_t start = p;
    if (file_url_path_at(text, p)) {
        while (start > 0 && is_url_host_char(text[start - 1])) --start;
        start -= 3;
        while (start > 0 && is_ascii_letter(text[start - 1])) --start;
    }
    const char before = start > 0 ? text[start - 1] : '\0';
    return before == '"' || before == '\'' ? before : '\0';
}

bool is_trailing_punctuation(char c) {
    return c == ')' || c == ',' || c == '.' || c == ':' || c == ';' || c == ']' || c == '}';
}

// The extension kept after "<path>": one to five letters or digits after the last dot of the
// final component, when that dot does not start it.
std::string_view kept_extension(std::string_view component) {
    const auto dot = component.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    const auto extension = component.substr(dot + 1);
    if (extension.empty() || extension.size() > 5) return {};
    for (char c : extension)
        if (!is_ascii_alnum(c)) return {};
    return component.substr(dot);
}

// A file name with spaces in it ("IMG 0001.CR3") goes on past the space that ended the path:
// when the last component found has no extension, the first word after it with one (before
// anything that ends the search for separators) ends the name. Without one, the name may be a
// folder's with spaces ("Anna Smith Wedding"): it runs to that end, blanks aside, since a report
// had better lose a few words than keep a name.
bool has_extension(std::string_view text, std::size_t from, std::size_t to) {
    while (to > from && is_trailing_punctuation(text[to - 1])) --to;
    return !kept_extension(text.substr(from, to - from)).empty();
}

std::size_t name_end(std::string_view text, std::size_t component, std::size_t end, std::size_t stop, char quote) {
    if (has_extension(text, component, end)) return end;
    for (std::size_t word = end; word < stop;) {
        while (word < stop && (text[word] == ' ' || text[word] == '\f')) ++word;
        std::size_t word_end = word;
        while (word_end < stop && !ends_path(text, word_end, quote)) ++word_end;
        if (has_extension(text, word, word_end)) return word_end;
        word = word_end;
    }
    while (stop > end && is_blank(text[stop - 1])) --stop;
    return std::max(stop, end);
}

// Calls `edit` with the text and the position after each "://", in order; the edit may change
// the text from that position on.
template <class Edit>
void for_each_url(std::string& text, Edit edit) {
    for (auto scheme_end = text.find("://"); scheme_end != std::string::npos; scheme_end = text.find("://", scheme_end + 3))
        edit(text, scheme_end + 3);
}

}  // namespace

std::string scrub_paths(std::string text) {
    const std::string_view in = text;
    std::string out;
    bool replaced = false;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        if (!path_starts_at(in, i)) {
            ++i;
            continue;
        }
        const std::size_t p = i;
        const char quote = opening_quote(in, p);
        std::size_t last_separator = p;
        std::size_t stop = p;
        for (; stop < in.size() && !stops_separator_search(in, stop, quote); ++stop)
            if (is_separator(in[stop])) last_separator = stop;
        std::size_t end = last_separator + 1;
        while (end < in.size() && !ends_path(in, end, quote)) ++end;
        end = name_end(in, last_separator + 1, end, stop, quote);
        while (end > p && is_trailing_punctuation(in[end - 1])) {
            if (end - 1 == last_separator + 1) {
                end = last_separator + 1;
                break;
            }
            --end;
        }
        if (!replaced) out.reserve(in.size());
        replaced = true;
        out.append(in.substr(copied, p - copied));
        out.append("<path>");
        const auto path = in.substr(p, end - p);
        const auto cut = path.find_last_of("/\\");
        out.append(kept_extension(cut == std::string_view::npos ? path : path.substr(cut + 1)));
        copied = i = end;
    }
    if (!replaced) return text;
    out.append(in.substr(copied));
    return out;
}

std::string strip_url_user_info(std::string text) {
    for_each_url(text, [](std::string& t, std::size_t authority) {
        const auto authority_end = t.find_first_of("/?#@ \t\r\n\"'<>`|", authority);
        if (authority_end == std::string::npos || t[authority_end] != '@') return;
        // The last "@" before the host ends the user info (a password may hold one too).
        auto at = authority_end;
        const auto host_end = t.find_first_of("/?# \t\r\n\"'<>`|", at);
        const auto last_at = t.rfind('@', host_end == std::string::npos ? std::string::npos : host_end - 1);
        if (last_at != std::string::npos && last_at > at) at = last_at;
        t.erase(authority, at + 1 - authority);
    });
    return text;
}

std::string strip_url_queries(std::string text) {
    for_each_url(text, [](std::string& t, std::size_t authority) {
        auto end = t.find_first_of(" \t\r\n\"'<>`|", authority);
        if (end == std::string::npos) end = t.size();
        const auto query = t.find('?', authority);
        if (query == std::string::npos || query >= end) return;
        // Punctuation closing the sentence around the URL stays.
        while (end > query + 1 && is_trailing_punctuation(t[end - 1])) --end;
        t.erase(query, end - query);
    });
    return text;
}

std::string scrub_text(std::string text) {
    return scrub_paths(strip_url_queries(strip_url_user_info(std::move(text))));
}

}  // namespace vantrel::reports
