// The kit's gallery sheets. Animated states are reached by stepping each widget's own clock.

#include "GallerySheet.h"

#include "BinaryData.h"
#include "ui/kit/BarButton.h"
#include "ui/kit/EphemeralOverlay.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/GlassPanel.h"
#include "ui/kit/IOVerticalSlider.h"
#include "ui/kit/InfoPanel.h"
#include "ui/kit/InteractiveSlider.h"
#include "ui/kit/MsDelayForPhaseControl.h"
#include "ui/kit/NolSigHitboxLNF.h"
#include "ui/kit/NolSigPanelToggleHitboxButton.h"
#include "ui/kit/NolSigWhiteSmallKnobVectorLNF.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PhatLookAndFeel.h"
#include "ui/kit/SimpleVUMeter.h"
#include "ui/kit/SmallKnobTextOverlay.h"
#include "ui/kit/ToggleImageButton.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// One clock for every widget of the gallery; widgets are stepped by moving it.
juce::uint32 galleryNow = 100000;
// Every widget given this source reads galleryNow when it is called, so raising the variable moves
// them all. The value only grows, and each sheet starts from wherever earlier sheets left it.
MillisecondClock::Source galleryClock()
{
    return [] { return galleryNow; };
}

juce::Image background()
{
    return juce::ImageCache::getFromMemory (BinaryData::PEDALS_BG_png, BinaryData::PEDALS_BG_pngSize);
}

// Draws part of the pedal's artwork (given in the 1024 x 1056 image's pixels) into an area.
void drawArtwork (juce::Graphics& g, juce::Rectangle<int> target, juce::Rectangle<int> source)
{
    // The source rectangle is scaled to fill the target exactly, so a different aspect ratio
    // stretches the artwork.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (background(), target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

std::unique_ptr<BarButton> makeBarButton (const juce::String& text, std::function<void (BarButton&)> setUp, float hover = 0.0f)
{
    // setUp runs on the finished button before the hover level is applied, as the last step before
    // the button is returned.
    auto button = std::make_unique<BarButton> (text, getMontserratMediumFont (13.0f));
    setUp (*button);
    button->jumpHoverTo (hover);
    return button;
}

std::unique_ptr<GallerySheet> barButtons()
{
    // Thirteen buttons in four columns make four rows, and every widget fits inside its 150 x 50
    // cell.
    auto sheet = std::make_unique<GallerySheet> (150, 50, 4);
    auto topBar = [] (BarButton& b) { b.topBarStyle = true; };

    sheet->add (makeBarButton ("Default", topBar), "top bar", 120, 28);
    sheet->add (makeBarButton ("Default", topBar, 1.0f), "top bar, hovered", 120, 28);
    sheet->add (makeBarButton ("A", [] (BarButton& b) { b.topBarStyle = true; b.setActive (true); b.setRoundedCorners (true, false, false, true); }), "active, left corners", 40, 28);
    sheet->add (makeBarButton (
                    "B", [] (BarButton& b) { b.topBarStyle = true; b.setRoundedCorners (false, true, true, false); }, 0.5f),
                "right corners, half hover", 40, 28);
    sheet->add (makeBarButton ("Preset", [] (BarButton&) {}), "bar", 120, 28);
    sheet->add (makeBarButton (
                    "Preset", [] (BarButton&) {}, 1.0f),
                "bar, hover outline", 120, 28);
    sheet->add (makeBarButton ("Disabled", [] (BarButton& b) { b.setEnabled (false); }), "bar, disabled", 120, 28);
    sheet->add (makeBarButton ("Outlined", [] (BarButton& b) { b.drawOutline = true; b.lightText = true; }), "outline, light text", 120, 28);
    // The chained assignment sets all three flags to true.
    sheet->add (makeBarButton ("OK", [] (BarButton& b) { b.filledStyle = b.accentHover = b.lightText = true; }), "filled (dialog)", 110, 32);
    sheet->add (makeBarButton (
                    "OK", [] (BarButton& b) { b.filledStyle = b.accentHover = b.lightText = true; }, 1.0f),
                "filled, accent hover", 110, 32);
    sheet->add (makeBarButton (
                    "Save", [] (BarButton& b) { b.filledStyle = true; b.setCustomColours (juce::Colours::white, juce::Colours::black); b.setPanelStyle (true); }, 0.6f),
                "white fill, panel style", 110, 32);
    sheet->add (makeBarButton (
                    "Copy A to B", [] (BarButton& b) { b.topBarStyle = b.lightText = true; b.justification = juce::Justification::centredLeft; b.textInset = 16; }, 1.0f),
                "state menu item", 130, 30);
    sheet->add (makeBarButton ("A preset name far too long to fit", topBar), "ellipsis", 120, 28);
    return sheet;
}

std::unique_ptr<GallerySheet> glassPanels()
{
    auto sheet = std::make_unique<GallerySheet> (260, 200, 2);

    auto& info = sheet->add (std::make_unique<InfoPanel>(), "info panel over the pedal", 220, 150);
    juce::ignoreUnused (info);
    // A backdrop attaches to the last cell added, so each call must directly follow its own add.
    // This one draws the artwork 20 pixels beyond the panel on every side.
    sheet->setCellBackdrop ([] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b.expanded (20), { 240, 180, 540, 400 }); });

    struct Flat : public juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            // Draws the default style straight into the component's bounds, showing the style on
            // its own.
            auto style = getDefaultGlassPanelStyle();
            drawGlassPanel (g, getLocalBounds().toFloat(), style);
        }
    };

    sheet->add (std::make_unique<Flat>(), "default style (radius 18)", 220, 150);
    sheet->setCellBackdrop ([] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b.expanded (20), { 0, 0, 1024, 560 }); });
    return sheet;
}

std::unique_ptr<InteractiveSlider> makeKnob (double value, const char* type, const char* image, bool showValue)
{
    auto knob = std::make_unique<InteractiveSlider>();
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // The start and end angles span 1.5 pi, a 270 degree sweep that leaves the bottom quarter
    // open; true stops dragging at either end.
    knob->setRotaryParameters (1.25f * pi, 2.75f * pi, true); // the framework measures clockwise from 12 o'clock
    knob->setRange (0.0, 10.0, 0.1);
    knob->setValue (value);
    // Set as component properties; when the image is null, the knob_image property is not set at
    // all.
    knob->getProperties().set ("knob_type", type);

    if (image != nullptr)
        knob->getProperties().set ("knob_image", image);

    knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob->setAlwaysShowValue (showValue);
    return knob;
}

std::unique_ptr<GallerySheet> knobs()
{
    auto sheet = std::make_unique<GallerySheet> (130, 110, 4);
    // The sheet keeps this look-and-feel because it destroys its looks after its cells, so the
    // look outlives every knob that points at it.
    auto& phat = sheet->keep (std::make_unique<PhatLookAndFeel>());
    const juce::Rectangle<int> driveCap (322, 226, 156, 156);

    for (double value : { 0.0, 5.0, 10.0 })
    {
        // juce::String (value, 1) gives one decimal place, producing captions such as "pedal knob
        // 5.0".
        auto& knob = sheet->add (makeKnob (value, "od", nullptr, false), "pedal knob " + juce::String (value, 1), 78, 78);
        knob.setLookAndFeel (&phat);
        // Each knob's backdrop is the same region of the artwork, drawn to exactly the knob's
        // bounds.
        sheet->setCellBackdrop ([driveCap] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b, driveCap); });
    }

    auto& shown = sheet->add (makeKnob (7.3, "od", nullptr, true), "pedal knob, value shown", 78, 78);
    shown.setLookAndFeel (&phat);
    sheet->setCellBackdrop ([driveCap] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b, driveCap); });

    for (double value : { 0.0, 5.0, 10.0 })
    {
        auto& knob = sheet->add (makeKnob (value, "white", "pedals_white", false), "white knob " + juce::String (value, 1), 64, 64);
        knob.setLookAndFeel (&phat);
    }

    auto& whiteShown = sheet->add (makeKnob (2.5, "white", "pedals_white", true), "white knob, value shown", 64, 64);
    whiteShown.setLookAndFeel (&phat);
    // Overrides the white text that makeKnob sets, and changes the value font height, for this one
    // knob.
    whiteShown.setColour (juce::Slider::textBoxTextColourId, juce::Colour (palette::charcoal));
    whiteShown.valueFontHeight = 15.0f;

    for (double value : { 0.0, 5.0, 10.0 })
    {
        auto& knob = sheet->add (makeKnob (value, "white", nullptr, false), "small vector knob " + juce::String (value, 1), 44, 44);
        // The shared look-and-feel comes from a function rather than from keep, so the sheet
        // doesn't own it.
        knob.setLookAndFeel (&getSharedWhiteSmallKnobLookAndFeel());
    }

    auto& saturation = sheet->add (makeKnob (6.4, "white", nullptr, true), "small knob, value shown", 44, 44);
    saturation.setLookAndFeel (&getSharedWhiteSmallKnobLookAndFeel());
    saturation.setColour (juce::Slider::textBoxTextColourId, juce::Colour (palette::charcoal));
    saturation.valueFontHeight = 13.0f;
    return sheet;
}

std::unique_ptr<SimpleVUMeter> makeMeter (float level)
{
    auto meter = std::make_unique<SimpleVUMeter>();
    meter->setVisible (true); // a hidden meter does not move
    meter->setClock (galleryClock());
    // A constant level, plus a second source that always returns true.
    meter->setSources ([level] { return level; }, [] { return true; });

    // 200 ticks, each 16 ms apart, give the meter 3200 ms of clock time before the snapshot. This
    // also moves the clock for every other widget.
    for (int i = 0; i < 200; ++i)
    {
        galleryNow += 16;
        meter->tick();
    }

    return meter;
}

std::unique_ptr<IOVerticalSlider> makeIoSlider (const juce::String& label, double value, bool hovered, bool showValue)
{
    auto slider = std::make_unique<IOVerticalSlider> (label);
    slider->setClock (galleryClock());
    slider->setRange (-30.0, 30.0, 0.1);
    slider->textFromValueFunction = [] (double v) { return juce::String (v, 1) + " dB"; };
    slider->setValue (value);
    // The size is set before getGeometry supplies the thumb centre, and that centre is used as the
    // mouse position.
    slider->setSize (68, 252);

    if (hovered || showValue)
    {
        const auto pos = slider->getGeometry().thumbCentre;
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto now = juce::Time::getCurrentTime();
        // A synthetic event at the thumb centre. The left-button modifier is set only when the
        // value is to be shown, so the event looks like a press.
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), pos, showValue ? mods : juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  slider.get(), slider.get(), now, pos, now, 1, false);
        // mouseEnter is always sent and mouseDown only for showValue. The clock then moves 300 ms,
        // and one tick hands that time to the slider.
        slider->mouseEnter (e);

        if (showValue)
            slider->mouseDown (e);

        galleryNow += 300;
        slider->tick (galleryNow);
    }

    return slider;
}

// A slider with its meter behind it, as the editor places them.
struct SliderWithMeter : public juce::Component
{
    std::unique_ptr<SimpleVUMeter> meter;
    std::unique_ptr<IOVerticalSlider> slider;

    void resized() override
    {
        meter->setBounds (26, 16, 16, 148); // ends above the label
        slider->setBounds (getLocalBounds());
    }
};

struct MeterRow : public juce::Component
{
    std::vector<std::unique_ptr<SimpleVUMeter>> meters;

    void resized() override
    {
        // Each meter is 12 pixels wide and starts 18 pixels after the one before. Five meters span
        // 4 x 18 + 12 = 84 pixels, the width the sheet gives the row.
        for (size_t i = 0; i < meters.size(); ++i)
            meters[i]->setBounds ((int) i * 18, 0, 12, getHeight());
    }
};

std::unique_ptr<GallerySheet> ioSlidersAndMeters()
{
    auto sheet = std::make_unique<GallerySheet> (110, 270, 5);
    const juce::Rectangle<int> slot (68, 312, 136, 504);

    struct Case
    {
        const char* caption;
        const char* label;
        double value;
        bool hovered, showValue;
        float level;
    };

    // Each case gives the caption, the slider label, the value, the hovered and showValue flags,
    // and the meter level.
    for (const auto& c : { Case { "IN, idle", "IN", 0.0, false, false, 0.0f }, Case { "IN, hovered", "IN", 12.0, true, false, 0.35f },
                           Case { "OUT, dragging", "OUT", -7.5, true, true, 0.7f }, Case { "OUT, -30 dB", "OUT", -30.0, false, false, 1.0f } })
    {
        auto cell = std::make_unique<SliderWithMeter>();
        cell->meter = makeMeter (c.level);
        cell->slider = makeIoSlider (c.label, c.value, c.hovered, c.showValue);
        // The meter is added first, so the slider paints over it.
        cell->addAndMakeVisible (*cell->meter);
        cell->addAndMakeVisible (*cell->slider);
        sheet->add (std::move (cell), c.caption, 68, 252);
        // The same slot of the artwork sits behind each of the four slider cells.
        sheet->setCellBackdrop ([slot] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b, slot); });
    }

    auto row = std::make_unique<MeterRow>();

    for (float level : { 0.02f, 0.25f, 0.6f, 0.9f, 1.0f })
    {
        row->meters.push_back (makeMeter (level));
        row->addAndMakeVisible (*row->meters.back());
    }

    sheet->add (std::move (row), "meters 2% .. 100%", 84, 240);
    return sheet;
}

std::unique_ptr<MsDelayForPhaseControl> makeDelayBox (float ms, bool hovered, bool dragging)
{
    auto box = std::make_unique<MsDelayForPhaseControl>();
    box->setClock (galleryClock());
    // The getter returns the fixed ms value; the other three callbacks do nothing.
    box->setCallbacks ([ms] { return ms; }, [] (float) {}, [] {}, [] {});

    const auto now = juce::Time::getCurrentTime();
    // An event at the box's origin. It always carries the left-button flag, but is only passed to
    // mouseDown when dragging.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              box.get(), box.get(), now, {}, now, 1, false);

    // Hovering moves the clock 300 ms and ticks once; dragging sends mouseDown with no enter and
    // no tick.
    if (hovered)
    {
        box->mouseEnter (e);
        galleryNow += 300;
        box->tick (galleryNow);
    }

    if (dragging)
        box->mouseDown (e);

    return box;
}

std::unique_ptr<GallerySheet> delayBoxes()
{
    auto sheet = std::make_unique<GallerySheet> (120, 50, 5);
    sheet->add (makeDelayBox (0.0f, false, false), "0 ms", 84, 30);
    sheet->add (makeDelayBox (0.0f, true, false), "0 ms, hovered", 84, 30);
    sheet->add (makeDelayBox (1.25f, false, false), "1.25 ms", 84, 30);
    sheet->add (makeDelayBox (6.0f, true, false), "6 ms, hovered", 84, 30);
    sheet->add (makeDelayBox (3.4f, false, true), "dragging", 84, 30);
    return sheet;
}

std::unique_ptr<GallerySheet> overlaysAndToggles()
{
    auto sheet = std::make_unique<GallerySheet> (150, 110, 4);
    auto& hitboxLook = sheet->keep (std::make_unique<NolSigHitboxLNF>());
    const juce::Rectangle<int> footswitch (470, 820, 116, 116), modeSwitch (472, 682, 80, 80), levelKnob (546, 226, 156, 156);

    // The alpha also picks the mode: above 0.5 gives a black fade-in to that alpha, and anything
    // else gives a flash.
    for (auto [caption, alpha] : { std::pair { "flash overlay at peak", 0.2f }, std::pair { "bypass dim (fade-in 0.72)", 0.72f } })
    {
        auto overlay = std::make_unique<EphemeralOverlay>();
        overlay->setClock (galleryClock());

        if (alpha > 0.5f)
        {
            overlay->colour = juce::Colours::black;
            overlay->fadeIn (alpha);
        }
        else
        {
            overlay->flash (50, 300, alpha, 1);
        }

        // A fade-in gets 250 ms on the clock before its tick and a flash gets 50 ms, which equals
        // the first argument passed to flash.
        galleryNow += overlay->getMode() == EphemeralOverlay::fadeInMode ? 250 : 50;
        overlay->tick (galleryNow);
        sheet->add (std::move (overlay), caption, 130, 90);
        sheet->setCellBackdrop ([] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b, { 300, 200, 440, 300 }); });
    }

    // Only offImage is set, from the embedded PNG. "on" sets the toggle state without notifying,
    // "pressed" forces buttonDown, and "onlyWhenDown" sets drawOnlyWhenDown.
    auto makeToggle = [] (const char* name, const char* data, int size, bool on, bool pressed, bool onlyWhenDown) {
        auto button = std::make_unique<ToggleImageButton> (name);
        button->offImage = juce::ImageCache::getFromMemory (data, size);
        button->drawOnlyWhenDown = onlyWhenDown;
        button->setToggleState (on, juce::dontSendNotification);

        if (pressed)
            button->setState (juce::Button::buttonDown);

        return button;
    };

    sheet->add (makeToggle ("mode", BinaryData::ZEB_PEDALS_OD_SWITCH_png, BinaryData::ZEB_PEDALS_OD_SWITCH_pngSize, false, false, false), "mode switch", 40, 40);
    sheet->setCellBackdrop ([modeSwitch] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b, modeSwitch); });
    sheet->add (makeToggle ("footswitch", BinaryData::ZEB_PEDALS_OD_TOGGLE_png, BinaryData::ZEB_PEDALS_OD_TOGGLE_pngSize, false, true, true), "footswitch, pressed", 58, 58);
    sheet->setCellBackdrop ([footswitch] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b, footswitch); });

    for (auto [caption, dragging] : { std::pair { "small knob label", false }, std::pair { "small knob value", true } })
    {
        // This slider is never added as a child. It only supplies the range and value the overlay
        // reads, and it is the slider passed to the paint call.
        auto knob = std::make_unique<juce::Slider>();
        knob->setRange (20.0, 20000.0);
        knob->setValue (1200.0);

        struct KnobWithText : public juce::Component
        {
            std::unique_ptr<juce::Slider> slider;
            SmallKnobTextOverlay text;
            void resized() override { text.setBounds (getLocalBounds()); }
            void paint (juce::Graphics& g) override
            {
                // Draws at a fixed proportion of 0.4, not the slider's value, in a 44 x 44 square
                // at x 26; 26 + 44 + 26 = 96 centres it in the cell's width.
                getSharedWhiteSmallKnobLookAndFeel().drawRotarySlider (g, 26, 0, 44, 44, 0.4f, 1.25f * pi, 2.75f * pi, *slider);
            }
        };

        auto cell = std::make_unique<KnobWithText>();
        cell->slider = std::move (knob);
        // The overlay's pointer targets a slider owned by the same cell, so both are destroyed
        // together.
        cell->text.slider = cell->slider.get();
        cell->text.labelText = "HPF";
        cell->addAndMakeVisible (cell->text);

        if (dragging)
            cell->text.dragStarted();

        auto& added = sheet->add (std::move (cell), caption, 96, 70);
        // Set after add, because add's setBounds triggers resized(), which stretches the text over
        // the whole cell. This puts the text in the bottom 24 of 70 pixels, under the 44-pixel
        // knob.
        added.text.setBounds (0, 46, 96, 24);
    }

    auto hitbox = std::make_unique<NolSigPanelToggleHitboxButton> ("logo");
    hitbox->setClock (galleryClock());
    hitbox->setLookAndFeel (&hitboxLook);
    // A hover target of 1, then 250 ms on the clock and one tick.
    hitbox->setHoverTarget (1.0f);
    galleryNow += 250;
    hitbox->tick (galleryNow);
    sheet->add (std::move (hitbox), "logo hitbox, hovered", 110, 50);
    sheet->setCellBackdrop ([] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b, { 30, 30, 220, 86 }); });

    auto panel = std::make_unique<InfoPanel>();
    sheet->add (std::move (panel), "info panel", 130, 90);
    // The backdrop is drawn 10 pixels beyond the panel on each side, from the level knob's region.
    sheet->setCellBackdrop ([levelKnob] (juce::Graphics& g, juce::Rectangle<int> b) { drawArtwork (g, b.expanded (10), levelKnob); });
    return sheet;
}

std::unique_ptr<GallerySheet> fonts()
{
    struct Sample : public juce::Component
    {
        juce::FontOptions font;
        juce::String text;
        void paint (juce::Graphics& g) override
        {
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText (text, getLocalBounds(), juce::Justification::centredLeft, true);
        }
    };

    // A single column of wide, short cells, one per font sample, with empty captions.
    auto sheet = std::make_unique<GallerySheet> (560, 34, 1);
    // Mixed text given as UTF-8 bytes. It appears twice below, once in a plain font and once in a
    // font with fallback, to compare the two.
    const juce::String typed = juce::CharPointer_UTF8 ("Crème brûlée – \xd0\x96\xd0\xb0\xd1\x80 \xd7\x90\xd7\x91 \xe2\x98\xba");

    const std::pair<juce::FontOptions, juce::String> samples[] = {
        { getMontserratMediumFont (18.0f), "Montserrat Medium: Classic OD 0.00ms" },
        { getMontserratBoldFont (18.0f), "Montserrat Bold: DRIVE LEVEL TONE BITE" },
        { getMontserratLightFontWithFallback (18.0f), "Montserrat Light: Velvet Grind" },
        { getJostBlackFont (22.0f), "Jost Black: 7.3  10.0  -0.0" },
        { getMontserratMediumFont (18.0f), "No fallback: " + typed },
        { getMontserratMediumFontWithFallback (18.0f), "With fallback: " + typed },
    };

    for (const auto& [font, text] : samples)
    {
        auto sample = std::make_unique<Sample>();
        // Each sample gets its own copy of the font options and text.
        sample->font = font;
        sample->text = text;
        sheet->add (std::move (sample), {}, 540, 26);
    }

    return sheet;
}

} // namespace

std::vector<GalleryEntry> getKitGalleryEntries()
{
    // This order sets the order in which the files are written, and each name becomes a file stem.
    return {
        { "fonts", fonts },
        { "bar-button", barButtons },
        { "glass-panel", glassPanels },
        { "knobs", knobs },
        { "io-sliders-meters", ioSlidersAndMeters },
        { "delay-box", delayBoxes },
        { "overlays-toggles", overlaysAndToggles },
    };
}
