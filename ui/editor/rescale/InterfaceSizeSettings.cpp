#include "InterfaceSizeSettings.h"

#include "SizeTable.h"
#include "processor/platform/Platform.h"
#include "processor/presets/SafeFileWrite.h"
#include "processor/presets/SettingsFileNames.h"
#include "processor/state/OutsideXml.h"
#include "processor/state/Utf8Text.h"

namespace nolRescale
{
namespace
{
// Far above what the file ever holds.
constexpr size_t maxSettingsBytes = 64 * 1024;

// True when some element holds an element after text ("<a>t<b/></a>"). The framework writes a value that
// holds elements back out as single-line text, and for such an element it writes a null line ending: a
// crash inside its properties reader.
bool hasElementAfterText (const juce::XmlElement& element)
{
    bool afterText = false;

    for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
        {
            afterText = true;
            continue;
        }

        if (afterText || hasElementAfterText (*child))
            return true;
    }

    return false;
}

// The framework's properties reader trusts the file: it parses any bytes as text, loads a DTD's external
// entities, takes anything else for its binary format, never returns from a processing instruction inside
// an element, reads past the end of a character reference cut short and crashes on an element after text.
// Only a small regular file of valid UTF-8 that starts as XML and that VORNA's own XML check accepts, with
// no element after text, is handed to it.
bool isSafeToLoad (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! nolSig::platform::readRegularFile (file, maxSettingsBytes, bytes))
        return false;

    juce::String text;

    if (! nolSig::text::textFromUtf8 (bytes.getData(), bytes.getSize(), text) || ! text.trimStart().startsWithChar ('<'))
        return false;

    const auto xml = nolSig::text::parseOutsideXml (text);
    return xml != nullptr && ! hasElementAfterText (*xml);
}

int parsePercent (const juce::String& value)
{
    const auto text = value.trim();

    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
        return defaultSize;

    const auto percent = text.getIntValue();
    return isTableSize (percent) ? percent : defaultSize;
}
} // namespace

InterfaceSizeSettings::InterfaceSizeSettings (juce::String settingsName)
    : name (std::move (settingsName))
{
}

juce::PropertiesFile::Options InterfaceSizeSettings::getOptions() const
{
    juce::PropertiesFile::Options options;
    options.applicationName = name;
    options.filenameSuffix = nolSig::presets::interfaceSizeSettingsSuffix;
    options.folderName = nolSig::presets::makerFolderName;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File InterfaceSizeSettings::getFile() const
{
    // The framework's default location differs per platform from the folder the presets live in.
    const auto appData = nolSig::platform::getUserApplicationDataDirectory();

    if (! appData.has_value())
        return {};

    const auto options = getOptions();
    return appData->getChildFile (options.folderName).getChildFile (options.applicationName + "." + options.filenameSuffix);
}

int InterfaceSizeSettings::readPercent() const
{
    const auto file = getFile();

    if (! isSafeToLoad (file))
        return defaultSize;

    juce::PropertiesFile properties (file, getOptions());
    return parsePercent (properties.getValue (percentKey));
}

bool InterfaceSizeSettings::writePercent (int percent) const
{
    const auto file = getFile();

    // Only a regular file the user may write is replaced, or a new one made: a link, a FIFO, a folder or a
    // read-only file in its place is theirs and stays as it is.
    if (file == juce::File() || ! nolSig::presets::isReplaceableByUser (file))
        return false;

    // A plain property set: a changed PropertiesFile would save itself the framework's way when it goes. A
    // damaged file reads as the default size anyway and is replaced whole.
    juce::PropertySet values;

    if (isSafeToLoad (file))
        values.addAllPropertiesFrom (juce::PropertiesFile (file, getOptions()));

    values.setValue (percentKey, percent);
    const auto document = values.createXml ("PROPERTIES");

    // Through the same safe write as every other file VORNA replaces (the framework's own save would drop the
    // file's permissions and not flush its folder).
    return file.getParentDirectory().createDirectory().wasOk() && nolSig::presets::writeViaTemporaryFile (file, [&] (juce::OutputStream& out) { document->writeTo (out, {}); }) == nolSig::presets::TemporaryWriteResult::ok;
}
} // namespace nolRescale
