#pragma once

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace vornaTest
{
// Two VORNA instances loaded from the built VST3 in one host process, as on two tracks of a DAW, with a place
// for an editor window each. No interface-size file is left behind, and the pointer starts off the editors'
// places, wherever an earlier test left it.
class TwoHostedInstances : public ::testing::Test
{
protected:
    // A screen position off both editors, at any size.
    static constexpr juce::Point<int> offTheEditors { 1900, 1180 };

    void SetUp() override
    {
        vornaHost::xscreen::ignoreXErrors();
        vornaHost::xscreen::moveMouse (offTheEditors);
        vornaHost::interfaceSizeFile().deleteFile();

        for (auto& p : plugins)
        {
            juce::String error;
            p = vornaHost::loadPlugin (vornaHost::findVornaBundle(), 48000.0, 512, error);
            ASSERT_NE (p.instance, nullptr) << error;
        }
    }

    void TearDown() override
    {
        for (auto& w : windows)
            w.reset();

        for (auto& p : plugins)
            p.instance.reset();

        vornaHost::interfaceSizeFile().deleteFile();
    }

    // An instance's parameter as the host names it.
    juce::AudioProcessorParameter& parameter (size_t i, const juce::String& name)
    {
        for (auto* p : plugins[i].instance->getParameters())
            if (p->getName (100) == name)
                return *p;

        ADD_FAILURE() << "no parameter " << name;
        return *plugins[i].instance->getParameters().getFirst();
    }

    std::array<vornaHost::LoadedPlugin, 2> plugins;
    std::array<std::unique_ptr<vornaHost::HostedEditorWindow>, 2> windows;
};
} // namespace vornaTest
