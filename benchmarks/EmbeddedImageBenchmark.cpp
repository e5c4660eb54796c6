// Decoding the 1024 x 1056 background, which the first editor of a process waits for: read straight from its
// stored pixel data (what the editor does) and through the framework's PNG decoder. Each iteration decodes
// into a fresh image, as a first open does.

#include "BinaryData.h"
#include "ui/kit/EmbeddedImage.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_BackgroundDecodeStored (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (decodeStoredPng (BinaryData::PEDALS_BG_png, (size_t) BinaryData::PEDALS_BG_pngSize));
}

void BM_BackgroundDecodeFramework (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::ImageFileFormat::loadFrom (BinaryData::PEDALS_BG_png, (size_t) BinaryData::PEDALS_BG_pngSize));
}
} // namespace

BENCHMARK (BM_BackgroundDecodeStored)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BackgroundDecodeFramework)->Unit (benchmark::kMillisecond);
