// The upper layer: it may include the lower one.
#pragma once
#include "lower/a.h"
