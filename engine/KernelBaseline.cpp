// The render kernels for any x86-64 CPU (SSE2).
#include "RenderLanes.h"

#define RENDER_KERNEL_NAMESPACE RenderKernelBaseline
#include "RenderKernel.h"
