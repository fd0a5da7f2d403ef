#pragma once
// Many photos' writes in one transaction: the database commits once, and the journals' lines
// reach the disk with one flush each, just before that commit, instead of two flushes a photo.
// One photo's writes that fail are undone alone; a batch that can't be committed is undone whole.
#include "base/error.hpp"
#include "store/catalog/catalog.hpp"

namespace vantrel_store::catalog {

class WriteBatch {
public:
    static base::Result<WriteBatch> begin(Catalog& catalog);
    WriteBatch(WriteBatch&& other) noexcept : catalog_(std::exchange(other.catalog_, nullptr)) {}
    WriteBatch& operator=(WriteBatch&&) = delete;
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    // Not committed: all of it is undone.
    ~WriteBatch();

    // Where one photo's writes begin; `undo_photo` takes them back, `keep_photo` keeps them.
    base::Result<void> begin_photo();
    void keep_photo();
    void undo_photo();
    // False once the database has given up the transaction itself (some failures end it).
    bool intact() const;
    // The journals flushed to disk, then the commit; on failure nothing of the batch is kept.
    base::Result<void> commit();

private:
    explicit WriteBatch(Catalog& catalog) : catalog_(&catalog) {}
    void end();

    Catalog* catalog_;
};

}  // namespace vantrel_store::catalog
