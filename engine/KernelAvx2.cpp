// The render kernels for CPUs with AVX2 and FMA, chosen at run time. Everything after the pragma is compiled
// for those instruction sets, so nothing but the self-contained kernels may follow it.
#include "RenderLanes.h"

#if defined (__clang__)
 #pragma clang attribute push (__attribute__ ((target ("avx2,fma"))), apply_to = function)
#else
 #pragma GCC target ("avx2,fma")
#endif

#define RENDER_KERNEL_NAMESPACE RenderKernelAvx2
#define RENDER_KERNEL_AVX2 1
#include "RenderKernel.h"

#if defined (__clang__)
 #pragma clang attribute pop
#endif
