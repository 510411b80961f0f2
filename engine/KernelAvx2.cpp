// The render kernels for CPUs with AVX2 and FMA, chosen at run time. Everything after the pragma is compiled
// for those instruction sets, so nothing but the self-contained kernels may follow it.
#include "RenderLanes.h"

#pragma GCC target ("avx2,fma")

#define RENDER_KERNEL_NAMESPACE RenderKernelAvx2
#define RENDER_KERNEL_FMA 1
#include "RenderKernel.h"
