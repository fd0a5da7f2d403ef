#pragma once
#include "low/b.hpp"
#include "right/r.hpp"  // the planted violation
