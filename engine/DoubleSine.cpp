// The lane types never cross a call boundary (every function taking them is inlined), so their ABI does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "DoubleSine.h"

void DoubleSine::sines (const double* arguments, double* sines, int count) noexcept
{
    fill<4> (arguments, sines, count);   // two registers of the baseline instruction set: two independent chains
}
