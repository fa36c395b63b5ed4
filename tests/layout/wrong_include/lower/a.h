// The lower layer, which includes the upper one it may not reach.
#pragma once
#include "upper/b.h"
