#pragma once
// What is said when changes start to wait for a catalog that can't take them: counted as every
// text of the store counts them, the photo named when there is one.
#include "store/catalog/change_count.hpp"

#include <string>
#include <string_view>

namespace vantrel_store::thread {

struct WaitingNotice {
    std::string title;
    std::string text;
};

// `first` is the path of a photo whose change waits, named when it is the only one; `cause` why
// the catalog didn't take it.
WaitingNotice waiting_notice(const catalog::ChangeCount& waits, std::string_view first, std::string_view cause);

}  // namespace vantrel_store::thread
