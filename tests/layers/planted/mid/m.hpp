#pragma once
#include "low/a.hpp"
#include "mid/planted.hpp"
