#pragma once
#include "mid/m.hpp"
#include "low/b.hpp"
