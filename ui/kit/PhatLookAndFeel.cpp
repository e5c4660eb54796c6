/*
 * Draws rotary knobs by turning, scaling and centring one of two embedded knob images, falling
 * back to the stock V4 knob when the chosen image is unusable. It also resolves fonts to the
 * embedded typefaces, with the system typeface as a fallback. The constructor loads both images
 * through the image cache, chooseKnobImage picks one per slider, and getKnobTransform builds the
 * transform that drawRotarySlider applies.
 */
#include "PhatLookAndFeel.h"

#include "BinaryData.h"
#include "Fonts.h"

PhatLookAndFeel::PhatLookAndFeel()
{
    preloadTypefaces();
    odKnobImage = juce::ImageCache::getFromMemory (BinaryData::ZEB_PEDALS_OD_KNOB_png, BinaryData::ZEB_PEDALS_OD_KNOB_pngSize);
    whiteKnobImage = juce::ImageCache::getFromMemory (BinaryData::PEDALS_WHITE_KNOB_png, BinaryData::PEDALS_WHITE_KNOB_pngSize);
}

PhatLookAndFeel::~PhatLookAndFeel()
{
    // Drops this object's references to the cached knob images.
    odKnobImage = {};
    whiteKnobImage = {};
}

juce::Typeface::Ptr PhatLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    preloadTypefaces();

    if (auto typeface = resolveTypefaceOrMedium (font))
        return typeface;

    // The framework needs a typeface; with the embedded fonts damaged, the system one stands in.
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

const juce::Image& PhatLookAndFeel::chooseKnobImage (const juce::Slider& slider) const
{
    // A slider without the property yields an empty string here, so it gets the OD image.
    const bool wantsWhite = slider.getProperties()["knob_image"].toString() == "pedals_white";
    // A requested white knob whose image failed to load falls back to the OD image.
    return wantsWhite && whiteKnobImage.isValid() ? whiteKnobImage : odKnobImage;
}

juce::AffineTransform PhatLookAndFeel::getKnobTransform (const juce::Image& image, juce::Rectangle<int> area, float angle)
{
    const auto iw = (float) image.getWidth(), ih = (float) image.getHeight();
    // The image is fitted by its tighter axis; a 100x100 image in a 50x80 area gets scale 0.5 and
    // is drawn 50x50, offset 15 px down to centre it.
    const auto scale = juce::jmin ((float) area.getWidth() / iw, (float) area.getHeight() / ih);

    // The order matters: rotating about the centre in image pixels first keeps the turn about the
    // middle of the knob before the scale and the move into the area.
    return juce::AffineTransform::rotation (angle, iw / 2.0f, ih / 2.0f)
        .scaled (scale)
        .translated ((float) area.getX() + ((float) area.getWidth() - scale * iw) / 2.0f,
                     (float) area.getY() + ((float) area.getHeight() - scale * ih) / 2.0f);
}

void PhatLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto& image = chooseKnobImage (slider);

    // An invalid or empty image cannot be fitted, since the scale divides by its size, so the
    // stock knob is drawn instead.
    if (! image.isValid() || image.getWidth() == 0 || image.getHeight() == 0)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    // The angle is used unchanged, so the image's own upright drawing corresponds to an angle of
    // zero.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, getKnobTransform (image, { x, y, width, height }, angle));
}
