// The allocation counter of the tween tests, built into this program too.
#include "engine/tween/alloc_counter.cpp"
