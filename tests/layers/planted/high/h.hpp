#pragma once
#include "mid/m.hpp"
#include "low/raised.hpp"
