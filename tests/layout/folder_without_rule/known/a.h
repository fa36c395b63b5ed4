// A folder the rules know.
#pragma once
