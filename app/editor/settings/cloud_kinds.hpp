#pragma once
// Which kinds of cloud folder the library shows: those the user has not hidden in the settings.
#include "app/settings/settings.hpp"

#include <span>
#include <vector>

namespace vantrel::cloud {

// The settings store a kind as one byte: 0 is OneDrive, any other value iCloud Drive.
using CloudKind = settings::CloudService;

// The kinds, OneDrive first, that `hidden` does not name; repeats in `hidden` count once.
std::vector<CloudKind> visible_kinds(std::span<const CloudKind> hidden);

// The settings apply step's rule: takes the visible kinds for `hidden` into `shown` and tells
// whether they differ, element by element, from what it held (only then are the volumes
// scanned again and the library rebuilt).
bool update_visible_kinds(std::vector<CloudKind>& shown, std::span<const CloudKind> hidden);

}  // namespace vantrel::cloud
