#pragma once
// Above its folder: may include the middle layer.
#include "mid/m.hpp"
