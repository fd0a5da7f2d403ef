#pragma once
#include "low/b.hpp"
#include "other/x.hpp"
#include <vector>
