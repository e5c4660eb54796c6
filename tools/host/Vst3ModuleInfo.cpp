/*
 * Reads a VST3 module's factory directly: the bundle's Linux shared object is opened with dlopen,
 * ModuleEntry runs if exported, GetPluginFactory yields the factory whose vendor and class list
 * are copied into the caller's Vst3ModuleInfo, and then ModuleExit runs and the library is closed.
 * Classes are appended to info's list, not replacing what it already holds.
 */
#include "Vst3ModuleInfo.h"

#include <dlfcn.h>

#include "pluginterfaces/base/ipluginbase.h"

namespace vornaHost
{
namespace
{
juce::File findModuleBinary (const juce::File& bundle)
{
    // Contents/<architecture>-linux/<name>.so
    const auto binaryName = bundle.getFileNameWithoutExtension() + ".so";

    // Each architecture folder is tried in turn and the first holding the binary wins; with none,
    // an empty File comes back.
    for (const auto& entry : juce::RangedDirectoryIterator (bundle.getChildFile ("Contents"), false, "*-linux", juce::File::findDirectories))
        if (entry.getFile().getChildFile (binaryName).existsAsFile())
            return entry.getFile().getChildFile (binaryName);

    return {};
}

uint32_t readBigEndian (const Steinberg::char8* bytes)
{
    const auto* b = reinterpret_cast<const uint8_t*> (bytes);
    // The first byte is the most significant: bytes 01 02 03 04 give 0x01020304.
    return (uint32_t (b[0]) << 24) | (uint32_t (b[1]) << 16) | (uint32_t (b[2]) << 8) | uint32_t (b[3]);
}
} // namespace

bool readVst3ModuleInfo (const juce::File& bundle, Vst3ModuleInfo& info, juce::String& error)
{
    const auto binary = findModuleBinary (bundle);
    // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps the
    // module's symbols out of the global namespace.
    void* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        error = "cannot load " + binary.getFullPathName() + ": " + juce::String (dlerror());
        return false;
    }

    using ModuleEntry = bool (*) (void*);
    using FactoryFunction = Steinberg::IPluginFactory* (*) ();

    auto moduleEntry = reinterpret_cast<ModuleEntry> (dlsym (handle, "ModuleEntry"));
    auto moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (handle, "GetPluginFactory"));

    bool ok = false;

    if (getFactory == nullptr)
        error = "the module exports no GetPluginFactory";
    else if (moduleEntry != nullptr && ! moduleEntry (handle))
        error = "ModuleEntry failed";
    else if (auto* factory = getFactory())
    {
        Steinberg::PFactoryInfo factoryInfo;

        if (factory->getFactoryInfo (&factoryInfo) == Steinberg::kResultOk)
            info.vendor = juce::String::fromUTF8 (factoryInfo.vendor);

        // Classes whose info can't be read are skipped, so the list may be shorter than
        // countClasses.
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo classInfo;

            if (factory->getClassInfo (i, &classInfo) != Steinberg::kResultOk)
                continue;

            Vst3ClassInfo entry;

            for (int word = 0; word < 4; ++word)
                entry.classId[(size_t) word] = readBigEndian (classInfo.cid + word * 4);

            entry.category = juce::String::fromUTF8 (classInfo.category);
            entry.name = juce::String::fromUTF8 (classInfo.name);
            info.classes.push_back (entry);
        }

        // Balances the reference GetPluginFactory handed out, before the module is exited and
        // unloaded.
        factory->release();
        ok = true;
    }
    else
    {
        error = "GetPluginFactory returned nothing";
    }

    // ModuleExit runs on every path after a successful dlopen, and before dlclose unloads the code
    // it lives in.
    if (moduleExit != nullptr)
        moduleExit();

    dlclose (handle);
    return ok;
}
} // namespace vornaHost
