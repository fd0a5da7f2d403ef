#pragma once
// The start's word on an edit journal with damaged lines: how many couldn't be taken in, whose
// they were where that can still be read, and where the journal is kept.
#include "store/catalog/catalog.hpp"
#include "store/thread/open_texts.hpp"

namespace vantrel_store::thread {

Paragraph journal_damaged_paragraph(const catalog::Catalog::JournalKeptAside& kept);

}  // namespace vantrel_store::thread
