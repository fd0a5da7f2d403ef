#pragma once
#include "support/temp_folder.hpp"

namespace store_test {
using test_support::read_bytes;
using test_support::TempFolder;
using test_support::write_bytes;
}  // namespace store_test
