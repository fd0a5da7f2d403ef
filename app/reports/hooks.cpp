/*
 * Decides whether an event may leave and strips it of private details first. The public
 * before_send finds out the consent and passes it with one process-wide filter to the longer form,
 * which clears, scrubs and cuts the fields and then asks the filter. The fingerprint is taken from
 * the scrubbed event, so texts that scrub to the same result count as repeats.
 */
#include "app/reports/hooks.hpp"

#include <cstdlib>
#include <string_view>

#include "app/reports/consent.hpp"
#include "app/reports/scrub_paths.hpp"
#include "app/reports/siphash.hpp"

namespace vantrel::reports {
namespace {

void scrub(std::optional<std::string>& text) {
    if (text) text = scrub_text(std::move(*text));
}

// Both separators count: "/usr/lib/libm.so" becomes "libm.so", and a bare name stays as it is.
void cut_to_file_name(std::optional<std::string>& path) {
    if (!path) return;
    const auto cut = path->find_last_of("/\\");
    if (cut != std::string::npos) path->erase(0, cut + 1);
}

void hash_optional(SipHasher& hasher, const std::optional<std::string>& text) {
    // The leading byte tells an absent text from an empty one. The length is given because a view
    // made from "\0" alone would be empty.
    hasher.write(text ? std::string_view("\1", 1) : std::string_view("\0", 1));
    if (!text) return;
    hasher.write(*text);
    // This byte cannot occur in UTF-8, so "ab" then "c" hashes differently from "a" then "bc".
    hasher.write("\xff");
}

bool reporter_process() { return std::getenv("VANTREL_CRASH_REPORTER") != nullptr; }

}  // namespace

bool RepeatFilter::admit(std::uint64_t fingerprint) {
    std::scoped_lock lock(mutex_);
    if (seen_.size() >= capacity) return false;
    return seen_.insert(fingerprint).second;
}

std::uint64_t fingerprint(const Event& event) {
    SipHasher hasher(0, 0, 1, 3);
    for (const auto& exception : event.exceptions) {
        hash_optional(hasher, exception.type);
        hash_optional(hasher, exception.value);
    }
    hash_optional(hasher, event.message);
    hash_optional(hasher, event.logentry_message);
    return hasher.finish();
}

std::optional<Event> before_send(Event event, bool consented, RepeatFilter& filter) {
    if (!consented) return std::nullopt;
    event.server_name.reset();
    event.user.reset();
    event.request.reset();
    scrub(event.message);
    scrub(event.logentry_message);
    scrub(event.culprit);
    for (auto& exception : event.exceptions) scrub(exception.value);
    for (auto& breadcrumb : event.breadcrumbs) scrub(breadcrumb.message);
    // The crash record travels as an attachment: its texts are scrubbed like every other one.
    for (auto& attachment : event.attachments) attachment.content = scrub_text(std::move(attachment.content));
    for (auto& image : event.debug_images) {
        if (image.kind != "elf") continue;
        cut_to_file_name(image.code_file);
        cut_to_file_name(image.debug_file);
    }
    for (auto& frame : event.frames) cut_to_file_name(frame.package);
    // Asked last, since admit uses up one of the filter's places: an event refused for want of
    // consent must not take one.
    if (!filter.admit(fingerprint(event))) return std::nullopt;
    return event;
}

std::optional<Event> before_send(Event event) {
    static RepeatFilter filter;
    const bool consented = reporter_process() ? consent() : consent_flag();
    return before_send(std::move(event), consented, filter);
}

Breadcrumb before_breadcrumb(Breadcrumb breadcrumb) {
    scrub(breadcrumb.message);
    return breadcrumb;
}

}  // namespace vantrel::reports
