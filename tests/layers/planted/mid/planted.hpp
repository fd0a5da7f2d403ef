#pragma once
#include "low/b.hpp"
  #  include "high/h.hpp"  // the planted violation
