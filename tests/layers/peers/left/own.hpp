#pragma once
#include "low/b.hpp"
#include "left/l.hpp"
