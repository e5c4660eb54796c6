#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace nolRescale
{
// The per-user interface-size file ("<name>.settings" in the "nolSig" folder of the application-data
// folder), shared by every instance and both plug-in formats. It is opened afresh for every read and write.
class InterfaceSizeSettings
{
public:
    explicit InterfaceSizeSettings (juce::String settingsName);

    juce::PropertiesFile::Options getOptions() const;

    // Unset when there is no usable application-data folder: then the size reads as the default and is not saved.
    juce::File getFile() const;

    // The saved size; the default size when the file is missing, damaged or holds anything but a table size.
    int readPercent() const;

    // Writes the size at once; a damaged file is replaced. False when the file cannot be written, and when
    // something other than a regular file the user may write is in its place (left as it is).
    bool writePercent (int percent) const;

    static constexpr const char* percentKey = "percent";

private:
    juce::String name;
};
} // namespace nolRescale
