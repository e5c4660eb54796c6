#pragma once

#include "processor/VornaAudioProcessor.h"

#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets: a temporary HOME (so that nothing is written outside it), the framework's
// runtime and one prepared processor that lives for the whole run.
namespace vornaFuzz
{
// Call first, from LLVMFuzzerInitialize: sets HOME to a fresh temporary folder, removed at exit.
void initialise();

juce::File home();

VornaAudioProcessor& processor();

// Runs a block of a fixed test signal through the processor and stops the run (a finding) when any
// output sample is not finite.
void processAndCheck (VornaAudioProcessor& processor);

// Replaces the file with exactly these bytes.
void writeFile (const juce::File& file, const std::uint8_t* data, std::size_t size);
} // namespace vornaFuzz

// Every target defines this; the framework is set up before it first runs.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);
