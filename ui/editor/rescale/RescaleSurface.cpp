#include "RescaleSurface.h"

#include "processor/presets/SettingsFileNames.h"

namespace nolRescale
{
namespace
{
constexpr int buttonSize = 28;
constexpr int buttonRightInset = 36;
constexpr int buttonBottomInset = 34;
constexpr int menuGapFromButton = 4;
constexpr int menuBottomGap = 8;
// A window size within this many pixels of a table size holds it.
constexpr int hostRoundingSlack = 1;
// Fills a host window larger than the editor, as dark as the editor's own edges.
constexpr juce::uint32 marginColour = 0xff000000;
} // namespace

Surface::Surface (std::unique_ptr<nolAaxAutomation::Editor> contentToOwn, const juce::String& productName,
                  juce::Font font, std::function<void (int, int)> resizeRequest)
    : content (std::move (contentToOwn))
    , settingsName (nolSig::presets::interfaceSizeSettingsName (productName))
    , settings (settingsName)
    , rowFont (std::move (font))
    , onResize (std::move (resizeRequest))
{
    jassert (content != nullptr);

    addAndMakeVisible (*content);
    content->setTopLeftPosition (0, 0);
    baseWidth = content->getWidth();
    baseHeight = content->getHeight();
    content->addComponentListener (this);

    addAndMakeVisible (resizeButton);
    resizeButton.setWantsKeyboardFocus (false);
    resizeButton.setTooltip ("Interface size");
    resizeButton.onClick = [this] {
        if (menuState == menuOpening || menuState == menuOpen)
            closeSizeMenu();
        else
            showSizeMenu();
    };

    savedPercent = settings.readPercent();
    startTimer (idleIntervalMs);
}

Surface::~Surface()
{
    stopTimer();
    dismissSizeMenu (false);
    content->removeComponentListener (this);
}

juce::PropertiesFile::Options Surface::makeSettingsOptions() const { return settings.getOptions(); }

//==============================================================================
void Surface::resized() { applyScale(); }

void Surface::paint (juce::Graphics& g)
{
    g.excludeClipRegion (content->getBoundsInParent());
    g.fillAll (juce::Colour (marginColour));
}

void Surface::applyScale()
{
    const int w = content->getWidth(), h = content->getHeight();

    if (w <= 0 || h <= 0)
        return;

    // Uniform, anchored at the top left. An area larger than a table size shows the largest size it holds and
    // leaves the rest as margin, never a size between two; only one too small for every size is filled.
    int areaWidth = getWidth(), areaHeight = getHeight();

    if (const int p = largestSizeWithin (areaWidth, areaHeight, w, h, hostRoundingSlack); p != 0)
    {
        areaWidth = w * p / 100;
        areaHeight = p * h / 100;
    }

    const float s = juce::jmin ((float) areaHeight / (float) h, (float) areaWidth / (float) w);
    const auto transform = juce::AffineTransform::scale (s);
    content->setTransform (transform);
    resizeButton.setTransform (transform);
    resizeButton.setBounds (w - buttonRightInset, h - buttonBottomInset, buttonSize, buttonSize);
}

//==============================================================================
bool Surface::fitsOnDisplay (int percent) const
{
    if (! isShowing() || getPeer() == nullptr)
        return true;

    const auto screenBounds = getScreenBounds();

    if (screenBounds.isEmpty())
        return true;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds);

    if (display == nullptr)
        return true;

    // The scale that the host and the framework apply above this component.
    const double hostScale = getWidth() >= 1 ? (double) screenBounds.getWidth() / (double) getWidth() : 1.0;
    return sizeFitsArea (percent, content->getWidth(), content->getHeight(), display->userArea, hostScale);
}

int Surface::percentFromBounds() const
{
    auto* outer = getParentComponent();

    if (outer == nullptr || outer->getParentComponent() == nullptr || getPeer() == nullptr)
        return 0;

    // The wrapper's window content, measured in the outer editor's coordinates so that a transform the
    // wrapper put on the outer editor counts.
    auto* window = outer->getParentComponent();
    const auto area = outer->getLocalArea (window, window->getLocalBounds());
    const int w = content->getWidth(), h = content->getHeight();

    // The largest size that both the window and the outer editor hold. A window a little larger than the size
    // asked for (a host toolbar wider than a small editor) shows that size; a window the host kept at the old
    // size shows the old one, or none while the outer editor is still at the size asked for.
    const int shown = largestSizeWithin (area.getWidth(), area.getHeight(), w, h, hostRoundingSlack);
    return shown == largestSizeWithin (outer->getWidth(), outer->getHeight(), w, h, hostRoundingSlack) ? shown : 0;
}

void Surface::applySize (int percent, bool save)
{
    const int chosen = chooseFittingSize (percent, [this] (int p) { return fitsOnDisplay (p); });

    requestedPercent = chosen;
    saveOnConfirm = save;
    confirmSeen = false;
    requestTime = juce::Time::getMillisecondCounter();

    onResize (chosen * content->getWidth() / 100, chosen * content->getHeight() / 100);
}

//==============================================================================
void Surface::timerCallback()
{
    if (isMenuPresent() && ! isShowing())
    {
        dismissSizeMenu();
        startTimer (idleIntervalMs);
    }

    stepMenuFade();

    if (isShowing() && getPeer() != nullptr)
        confirmHostSize();

    applyFitFallback();
}

void Surface::confirmHostSize()
{
    const int a = percentFromBounds();

    if (requestedPercent == 0)
    {
        // The host went to a table size by itself.
        if (a != 0)
            currentPercent = a;

        return;
    }

    if (a == requestedPercent)
    {
        if (! std::exchange (confirmSeen, true))
            return;

        currentPercent = a;
        savedPercent = a;
        requestedPercent = 0;

        if (std::exchange (saveOnConfirm, false))
            savePercent (a);

        return;
    }

    confirmSeen = false;

    if (juce::Time::getMillisecondCounter() - requestTime < requestTimeoutMs)
        return;

    // The host did not follow: go back to the last size it confirmed.
    requestedPercent = 0;
    saveOnConfirm = false;

    if (a != 0)
        currentPercent = a;

    if (currentPercent != 0)
        onResize (currentPercent * content->getWidth() / 100, currentPercent * content->getHeight() / 100);
}

void Surface::applyFitFallback()
{
    if (currentPercent == 0)
        return;

    const bool fits = fitsOnDisplay (currentPercent);

    if (currentPercent > smallestSize && ! fits && ! fitFallbackLatched)
    {
        // Shrinks without touching the saved size, so a larger display gets it back next time.
        fitFallbackLatched = true;
        closeSizeMenu();
        applySize (currentPercent, false);
    }
    else if (fits)
    {
        fitFallbackLatched = false;
    }
}

void Surface::savePercent (int percent) { settings.writePercent (percent); }

//==============================================================================
void Surface::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (menuBoxRef != nullptr && &component == menuBoxRef.getComponent())
    {
        positionSizeMenu();
        return;
    }

    if (&component != content.get() || ! wasResized)
        return;

    if (content->getWidth() == baseWidth && content->getHeight() == baseHeight)
        return;

    baseWidth = content->getWidth();
    baseHeight = content->getHeight();
    dismissSizeMenu();
    startTimer (idleIntervalMs);

    const int percent = requestedPercent != 0 ? requestedPercent : (currentPercent != 0 ? currentPercent : savedPercent);
    applySize (percent, saveOnConfirm);
    applyScale();
}

//==============================================================================
void Surface::showSizeMenu()
{
    if (requestedPercent != 0 || menuState == menuOpening || menuState == menuOpen)
        return;

    if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && modal != menuBoxRef.getComponent())
        return;

    std::vector<int> sizes;

    for (auto p : sizeTable)
        if (fitsOnDisplay (p))
            sizes.push_back (p);

    if (sizes.empty())
        sizes.push_back (smallestSize);

    const auto sameRows = [&] {
        if (! isMenuPresent() || menu == nullptr || menu->rows.size() != sizes.size())
            return false;

        for (size_t i = 0; i < sizes.size(); ++i)
            if (menu->rows[i]->getButtonText() != juce::String (sizes[i]) + "%")
                return false;

        return true;
    };

    if (! sameRows())
    {
        dismissSizeMenu();

        const int n = (int) sizes.size();
        menu = std::make_unique<Menu>();
        menu->setSize (Menu::width, n * Menu::rowHeight + 2 * Menu::padding);

        for (int i = 0; i < n; ++i)
        {
            const int p = sizes[(size_t) i];
            auto row = std::make_unique<Row> (p, p == currentPercent, i == 0, i == n - 1, rowFont);
            row->setEnabled (fitsOnDisplay (p));
            row->setBounds (0, Menu::padding + Menu::rowHeight * i, Menu::width, Menu::rowHeight);
            row->onClick = [safe = juce::Component::SafePointer<Surface> (this), p] {
                if (safe != nullptr && (safe->menuState == menuOpening || safe->menuState == menuOpen))
                    safe->closeSizeMenu();

                if (safe != nullptr && safe->fitsOnDisplay (p))
                    safe->applySize (p, true);
            };
            menu->addAndMakeVisible (*row);
            menu->rows.push_back (std::move (row));
        }

        menuBox = std::make_unique<MenuBox> (*menu, resizeButton.getBounds(), *content);
        menuBoxRef = menuBox.get();
        menuBox->setLookAndFeel (&menuLook);
        menuBox->setArrowSize (0.0f);
        menuBox->addComponentListener (this);
        positionSizeMenu();
        menuBox->setAlpha (0.0f);
    }

    for (auto& row : menu->rows)
    {
        row->isCurrent = row->getPercent() == currentPercent;
        row->repaint();
        row->setEnabled (fitsOnDisplay (row->getPercent()));
    }

    menuBox->setInterceptsMouseClicks (true, true);
    menuBox->setVisible (true);

    // Modal within the real editor only; reopened during the fade-out before the guard let go, it keeps
    // holding.
    if (menuGuard == nullptr || ! menuGuard->isHolding())
        menuGuard = std::make_unique<nolSig::ui::MenuGuard> (
            *content, *menuBox,
            [safe = juce::Component::SafePointer<Surface> (this)] {
                if (safe != nullptr)
                    safe->closeSizeMenu();
            });

    menuGuard->takeKeyboard();

    menuState = menuOpening;
    resizeButton.menuOpen = true;
    resizeButton.updateHighlightTarget();
    resizeButton.repaint();
    fadeSizeMenu (1.0f);
}

void Surface::positionSizeMenu()
{
    if (! isMenuPresent())
        return;

    const int h = menuBoxRef->getHeight();
    const juce::Rectangle<int> wanted (resizeButton.getX() - Menu::width - menuGapFromButton,
                                       content->getHeight() - h - menuBottomGap, Menu::width, h);

    if (menuBoxRef->getBounds() != wanted)
        menuBoxRef->setBounds (wanted);
}

void Surface::fadeSizeMenu (float targetAlpha)
{
    if (! isMenuPresent())
        return;

    fadeStartAlpha = menuBoxRef->getAlpha();
    fadeTargetAlpha = targetAlpha;
    fadeStartTime = fadeNow();
    startTimer (fadeIntervalMs);
}

void Surface::stepMenuFade()
{
    if (! isMenuPresent() || (menuState != menuOpening && menuState != menuClosing))
        return;

    const auto t = (float) juce::jlimit (0.0, 1.0, (fadeNow() - fadeStartTime) / menuFadeMs);
    const auto alpha = fadeStartAlpha + (fadeTargetAlpha - fadeStartAlpha) * t;

    // Components keep their alpha in 8 bits.
    if (juce::roundToInt (menuBoxRef->getAlpha() * 255.0f) != juce::roundToInt (alpha * 255.0f))
        menuBoxRef->setAlpha (alpha);

    if (t < 1.0f)
        return;

    if (menuState == menuClosing)
        dismissSizeMenu();
    else
        menuState = menuOpen;

    startTimer (idleIntervalMs);
}

void Surface::closeSizeMenu()
{
    if (! isMenuPresent() || menuState == menuClosed || menuState == menuClosing)
        return;

    menuState = menuClosing;
    menuBoxRef->setInterceptsMouseClicks (false, false);
    resizeButton.menuOpen = false;
    resizeButton.updateHighlightTarget();
    resizeButton.repaint();
    fadeSizeMenu (0.0f);

    // Lets go of the editor after the click or key that closed the menu has been handled, and hands the
    // keyboard back to the editor at once rather than when the faded box goes (when its window has the
    // keyboard): keys typed during the fade already reach the editor (or a dialog open in it).
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<Surface> (this)] {
        if (safe != nullptr && safe->menuState == menuClosing && safe->menuBoxRef != nullptr && safe->menuGuard != nullptr)
            safe->menuGuard->release();
    });
}

void Surface::dismissSizeMenu (bool handBackKeyboard)
{
    // Before the box hides: a hidden box with the keyboard would make the framework ask the window system
    // for the focus on the editor's behalf.
    if (menuGuard != nullptr)
        menuGuard->release (handBackKeyboard);

    menuGuard.reset();

    if (menuBox != nullptr)
    {
        menuBox->removeComponentListener (this);
        menuBox->setLookAndFeel (nullptr);
        menuBox->setVisible (false);
    }

    menuBoxRef = nullptr;
    menuBox.reset();
    menu.reset();
    menuState = menuClosed;
    resizeButton.menuOpen = false;
    resizeButton.updateHighlightTarget();
    resizeButton.repaint();
}
} // namespace nolRescale
