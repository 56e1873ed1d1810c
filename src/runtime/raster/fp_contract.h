// Included first by the rasteriser's sources: the compiler must not fuse a
// multiply and an add into one instruction, which rounds differently and
// would let hosts with and without fused multiply-add cover different pixels.
// GCC already keeps them apart in ISO mode (-std=c++17, no GNU extensions).
#pragma once

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif
