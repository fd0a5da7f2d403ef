/*
 * Runs a batch as one immediate transaction and holds the catalog in a matching state meanwhile:
 * both journals defer their flushes and marks gather in `marks_held`. Each photo's writes sit in a
 * savepoint that `begin_photo` opens and `keep_photo` or `undo_photo` closes. `commit` or the
 * destructor leaves that state through `end`, after which `catalog_` is null and nothing remains
 * to undo.
 */
#include "store/catalog/write_batch.hpp"

#include "base/log.hpp"

namespace vantrel_store::catalog {

base::Result<WriteBatch> WriteBatch::begin(Catalog& catalog) {
    if (catalog.read_only) return base::fail(std::string(read_only_text));
    if (auto r = catalog.connection.execute_batch("BEGIN IMMEDIATE;"); !r) return std::unexpected(r.error());
    // Set only once BEGIN has succeeded, so a failed start leaves no catalog state to reset.
    catalog.journal.defer_flush(true);
    catalog.history_journal.defer_flush(true);
    catalog.marks_held.emplace();
    return WriteBatch(catalog);
}

WriteBatch::~WriteBatch() {
    if (!catalog_) return;
    // ROLLBACK is an error with no transaction open, but `end` must run either way or the journals
    // would stay deferred.
    if (intact())
        if (auto r = catalog_->connection.execute_batch("ROLLBACK;"); !r)
            base::log::warn(log_target, "A batch of writes wasn't undone: {}", r.error().full());
    end();
}

void WriteBatch::end() {
    catalog_->journal.defer_flush(false);
    catalog_->history_journal.defer_flush(false);
    catalog_->marks_held.reset();
    catalog_->marks_journaled.clear();
    catalog_ = nullptr;
}

base::Result<void> WriteBatch::begin_photo() { return catalog_->connection.execute_batch("SAVEPOINT photo;"); }

void WriteBatch::keep_photo() {
    if (intact()) (void)catalog_->connection.execute_batch("RELEASE photo;");
}

void WriteBatch::undo_photo() {
    // ROLLBACK TO leaves the savepoint itself open; RELEASE takes it off the stack.
    if (intact()) (void)catalog_->connection.execute_batch("ROLLBACK TO photo; RELEASE photo;");
}

bool WriteBatch::intact() const {
    // SQLite's autocommit flag is 0 only inside a transaction.
    return catalog_ && catalog_->connection.is_open() && sqlite3_get_autocommit(catalog_->connection.handle()) == 0;
}

base::Result<void> WriteBatch::commit() {
    if (!intact()) return base::fail("the database gave up the batch");
    // What the database commits must be in the journals first: a crash between the two leaves
    // it there for the next open.
    // The batch's marks go in one line: a kill leaves all of them in the journal or none.
    if (catalog_->marks_held && !catalog_->marks_held->empty())
        if (auto r = catalog_->journal.append_line(checked_line(marks_change_json(*catalog_->marks_held))); !r)
            return base::fail("couldn't write the edit journal", r.error());
    if (auto r = catalog_->journal.sync(); !r) return base::fail("couldn't write the edit journal", r.error());
    if (auto r = catalog_->history_journal.sync(); !r) return base::fail("couldn't write the history journal", r.error());
    file_io::crash_point("batch-journaled");
    // A failure returns before `end`, so the destructor still rolls back.
    if (auto r = catalog_->connection.execute_batch("COMMIT;"); !r) return std::unexpected(r.error());
    end();
    return {};
}

}  // namespace vantrel_store::catalog
