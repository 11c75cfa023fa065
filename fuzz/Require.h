#pragma once
// A fuzz target's property: when it does not hold, the target stops at once, and libFuzzer
// keeps the input that broke it.

inline void Require(bool property)
{
    if (!property)
        __builtin_trap();
}
