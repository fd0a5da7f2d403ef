#pragma once
// The shared thumbnail state for code that also uses Qt's keywords: an engine record it includes
// has a member named `slots`, which Qt defines as a macro, so the macro is put aside meanwhile.
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/thumbnails.hpp"
#pragma pop_macro("slots")
