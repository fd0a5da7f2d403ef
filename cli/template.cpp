/*
 * Prints the default edit as JSON with a newline added; a failed serialization is an
 * InternalError, not a returned error.
 */
#include "cli/internal_error.hpp"
#include "cli/subcommands.hpp"
#include "records/edit/edit.hpp"

namespace tavik {

base::Result<void> run_template(std::ostream& out) {
    auto text = vantrel_core::edit::Edit::defaults().to_pretty_json();
    if (!text) throw InternalError("edits always serialize");
    *text += '\n';
    out.write(text->data(), static_cast<std::streamsize>(text->size()));
    return {};
}

}  // namespace tavik
