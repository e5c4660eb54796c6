#pragma once

#include "processor/dsp/TptFilter.h"

namespace nolSig::dsp
{
// The coefficients of the filters retuned while they play, from one sample of a block on: while Tone or Mode
// ramps they change every 32 samples, so a block is a short list of these.
struct CoefficientSegment
{
    int start = 0;
    TptFilter::Coefficients modeHighPass, toneLowPass;
};
} // namespace nolSig::dsp
