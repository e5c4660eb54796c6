#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace nolSig::dsp
{
// tanh in single precision without a library call, so that the drive stage vectorises: a short series near 0
// and (1 - e) / (1 + e) with e = exp (-2|x|) elsewhere, exp from a range-reduced polynomial. The error stays
// within a few float steps of std::tanh (below 3e-7 absolute), and the result is exactly +-1 beyond |x| = 9.
inline float fastTanh (float x) noexcept
{
    const float absX = std::fabs (x);
    const float a = absX < 9.0f ? absX : 9.0f;

    // exp (-2a), -18 <= -2a <= 0: 2^n * exp (r) with |r| <= ln 2 / 2.
    const float y = -2.0f * a;
    const int n = (int) (y * 1.44269504f - 0.5f);
    const float nf = (float) n;
    const float r = (y - nf * 0.693359375f) + nf * 2.12194440e-4f;
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const float expR = p * r * r + r + 1.0f;
    const std::int32_t bits = (n + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    const float e = expR * scale;

    const float far = (1.0f - e) / (1.0f + e);
    const float a2 = a * a;
    const float near = a * (1.0f + a2 * (-0.33333333f + a2 * (0.13333333f + a2 * (-0.05396825f + a2 * 0.02186949f))));
    const float t = a < 0.125f ? near : far;
    return std::copysign (t, x);
}
} // namespace nolSig::dsp
