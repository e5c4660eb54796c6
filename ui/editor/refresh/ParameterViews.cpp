// The settings toggles' texts and colours, the LED and the bypass dim, following their parameters.

#include "ParameterViews.h"

#include "processor/params/ParameterIds.h"
#include "ui/editor/EditorButtonColours.h"
#include "ui/kit/Palette.h"

namespace ParamIds = nolSig::ParamIds;

// The parameter pointers stay null until cacheEditorParameters runs; each null parameter reads as
// off.
ParameterViews::ParameterViews (VornaAudioProcessor& p, PanelLayers& l, Widgets widgets)
    : audioProcessor (p)
    , layers (l)
    , w (widgets)
{
}

void ParameterViews::cacheEditorParameters()
{
    auto& state = audioProcessor.getParameterState();

    bypassParameter = state.getParameter (ParamIds::bypassOn);
    filterPlacementParameter = state.getParameter (ParamIds::filterButton);
    phaseFlipParameter = state.getParameter (ParamIds::wetPolarity);
    channelModeParameter = state.getParameter (ParamIds::channelMode);
    limiterParameter = state.getParameter (ParamIds::limiterButton);
    // Non-null only for a choice parameter; the limiter code then reads its index, otherwise it
    // converts the plain value.
    limiterChoice = dynamic_cast<juce::AudioParameterChoice*> (limiterParameter);

    // The opposite of what is true, so that the first refresh sets up every view.
    seenBypassOn = ! isParameterOn (bypassParameter);
    seenFiltersPost = ! isParameterOn (filterPlacementParameter);
    seenPhaseFlip = ! isParameterOn (phaseFlipParameter);
    seenDualMono = ! isParameterOn (channelModeParameter);
    // -1 lies outside 0..2, so the first refresh always writes the limiter text.
    seenLimiterMode = -1;
}

void ParameterViews::refreshParameterViews()
{
    // A change hides or shows the LED; the dim fades only when its shown state differs, so a dim
    // already right is not faded again.
    const bool bypassed = isParameterOn (bypassParameter);

    if (bypassed != seenBypassOn)
    {
        seenBypassOn = bypassed;
        w.ledView.setVisible (! bypassed);

        if (bypassed != layers.isBypassDimShown())
            layers.fadeBypassDim (bypassed);
    }

    const bool post = isParameterOn (filterPlacementParameter);
    const bool flip = isParameterOn (phaseFlipParameter);

    // Filter placement and phase share one update, so a change in either rewrites both buttons.
    if (post != seenFiltersPost || flip != seenPhaseFlip)
    {
        seenFiltersPost = post;
        seenPhaseFlip = flip;
        updatePhaseAndFilterTexts();
    }

    int mode = 0;

    // For example, a choice at index 2, or a plain value converting to 1.6, gives mode 2; with
    // neither parameter the mode is 0.
    if (limiterChoice != nullptr)
        mode = juce::roundToInt (limiterChoice->getIndex());
    else if (limiterParameter != nullptr)
        mode = juce::roundToInt (limiterParameter->convertFrom0to1 (limiterParameter->getValue()));

    // Clamping keeps the mode within the three limiter texts.
    mode = juce::jlimit (0, 2, mode);

    if (mode != seenLimiterMode)
    {
        seenLimiterMode = mode;
        updateLimiterModeText();
    }

    const bool dual = isParameterOn (channelModeParameter);

    if (dual != seenDualMono)
    {
        seenDualMono = dual;
        updateChannelModeText();
    }
}

// Unlike the refresh, sets the footswitch, LED and dim without comparing against seenBypassOn,
// which is left unchanged.
void ParameterViews::showBypassState()
{
    const bool bypassed = isParameterOn (bypassParameter);
    w.bypassButton.setToggleState (bypassed, juce::dontSendNotification);
    w.ledView.setVisible (! bypassed);
    layers.fadeBypassDim (bypassed);
    w.editor.repaint();
}

void ParameterViews::restoreBypass (bool bypassed)
{
    // Writes only when the state differs, notifying the host; does nothing without the parameter.
    if (bypassParameter != nullptr && isParameterOn (bypassParameter) != bypassed)
        bypassParameter->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
}

int ParameterViews::mainBusChannels (const juce::AudioProcessor::BusesLayout& layout, bool input)
{
    const auto& buses = input ? layout.inputBuses : layout.outputBuses;
    // The first bus in the layout is the main one; its channel count is the result.
    return buses.isEmpty() ? 0 : buses.getReference (0).size();
}

bool ParameterViews::isParameterOn (const juce::RangedAudioParameter* parameter)
{
    // A normalised value above 0.5 counts as on.
    return parameter != nullptr && parameter->getValue() > 0.5f;
}

//==============================================================================
void ParameterViews::updateChannelModeText()
{
    const auto layout = audioProcessor.getBusesLayout();
    // Stereo only when both main buses have two channels; 1-in/1-out or 1-in/2-out both show
    // "MONO".
    const bool stereo = mainBusChannels (layout, true) == 2 && mainBusChannels (layout, false) == 2;

    // The parameter decides when there is one; the toggle state only stands in for a missing parameter.
    const bool dual = channelModeParameter != nullptr ? isParameterOn (channelModeParameter)
                                                      : w.channelModeButton.getToggleState();
    w.channelModeButton.setToggleState (dual, juce::dontSendNotification);

    // On a non-stereo bus the button takes no clicks and always reads "MONO", though its toggle
    // state still follows the parameter.
    if (! stereo)
    {
        w.channelModeButton.setInterceptsMouseClicks (false, false);
        w.channelModeButton.setClickingTogglesState (false);
        w.channelModeButton.setHoverHighlightEnabled (false);
        w.channelModeButton.setPanelStyle (false);
        w.channelModeButton.resetHover();
        w.channelModeButton.setButtonText ("MONO");
        w.channelModeButton.setCustomColours (juce::Colour (palette::charcoal).withAlpha ((juce::uint8) 0x8c),
                                              juce::Colour (palette::silver));
    }
    else
    {
        w.channelModeButton.setInterceptsMouseClicks (true, true);
        w.channelModeButton.setClickingTogglesState (true);
        w.channelModeButton.setHoverHighlightEnabled (false);
        w.channelModeButton.setPanelStyle (true);

        if (dual)
        {
            w.channelModeButton.setButtonText ("DUAL MONO");
            w.channelModeButton.setCustomColours (juce::Colour (palette::paleGrey), juce::Colours::black);
        }
        else
        {
            w.channelModeButton.setButtonText ("STEREO");
            w.channelModeButton.setCustomColours (juce::Colour (palette::charcoal), juce::Colours::white);
        }
    }

    w.channelModeButton.repaint();
}

void ParameterViews::updatePhaseAndFilterTexts()
{
    const bool post = isParameterOn (filterPlacementParameter);
    const bool flip = isParameterOn (phaseFlipParameter);

    w.filterPlacementButton.setButtonText (post ? "FILTERS: POST" : "FILTERS: PRE");
    w.filterPlacementButton.setCustomColours (post ? juce::Colour (palette::paleGrey) : juce::Colour (palette::charcoal), juce::Colours::white);

    w.phaseButton.setButtonText (flip ? "PH 180" : "PH 0");
    w.phaseButton.setCustomColours (flip ? juce::Colour (palette::paleGrey) : juce::Colour (palette::charcoal), juce::Colours::white);
}

void ParameterViews::updateLimiterModeText()
{
    int mode = 0;

    if (limiterChoice != nullptr)
        mode = limiterChoice->getIndex();
    else if (limiterParameter != nullptr)
        mode = juce::roundToInt (limiterParameter->convertFrom0to1 (limiterParameter->getValue()));

    mode = juce::jlimit (0, 2, mode);

    // The clamped mode indexes these texts: 0 "OFF", 1 "SAFE", 2 "AGGRO".
    static const char* const texts[] = { "OFF", "SAFE", "AGGRO" };
    const auto colours = getLimiterModeColours (mode);
    w.limiterModeButton.setButtonText (texts[mode]);
    w.limiterModeButton.setCustomColours (colours.first, colours.second);
}
