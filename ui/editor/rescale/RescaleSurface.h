#pragma once

#include "InterfaceSizeSettings.h"
#include "ResizeButton.h"
#include "SizeMenu.h"
#include "SizeMenuBox.h"
#include "SizeMenuLook.h"
#include "SizeMenuRow.h"
#include "SizeTable.h"
#include "ui/editor/automation/AaxAutomationEditor.h"
#include "ui/kit/MenuGuard.h"

#include <functional>
#include <memory>

namespace nolRescale
{
// Holds the real editor and shows it scaled to one of the table sizes. It asks the host for a size through
// onResize, confirms that the host's window followed, remembers the size per user, shrinks to a size that
// fits when the window lands on a smaller display, and runs the size button and its menu.
class Surface final : public juce::Component, private juce::Timer, private juce::ComponentListener
{
public:
    using ResizeButton = nolRescale::ResizeButton;
    using Menu = SizeMenu;
    using Row = SizeMenuRow;
    using MenuBox = SizeMenuBox;
    using MenuLook = SizeMenuLook;

    enum MenuState
    {
        menuClosed = 0,
        menuOpening = 1,
        menuOpen = 2,
        menuClosing = 3
    };

    Surface (std::unique_ptr<nolAaxAutomation::Editor> content, const juce::String& productName, juce::Font rowFont,
             std::function<void (int width, int height)> onResize);
    ~Surface() override;

    // Asks the host for the largest table size not above percent that fits on the display; saves it once the
    // host has confirmed it when save is set.
    void applySize (int percent, bool save);

    bool fitsOnDisplay (int percent) const;

    // The table size the host window shows now: the largest one it holds, when the outer editor holds the
    // same; 0 when none or no window.
    int percentFromBounds() const;

    juce::PropertiesFile::Options makeSettingsOptions() const;

    void showSizeMenu();
    void closeSizeMenu();
    // handBackKeyboard: a menu that has the keyboard hands it to the real editor (when the window has it).
    void dismissSizeMenu (bool handBackKeyboard = true);
    void positionSizeMenu();
    void fadeSizeMenu (float targetAlpha);

    // The clock of the menu's fade, in milliseconds of the high-resolution counter unless replaced (tests
    // step it).
    void setFadeClock (std::function<double()> newClock) { fadeClock = std::move (newClock); }

    void resized() override;
    void paint (juce::Graphics& g) override;

    nolAaxAutomation::Editor* getContent() const noexcept { return content.get(); }
    ResizeButton& getResizeButton() noexcept { return resizeButton; }
    const InterfaceSizeSettings& getSettings() const noexcept { return settings; }
    int getSavedPercent() const noexcept { return savedPercent; }
    int getCurrentPercent() const noexcept { return currentPercent; }
    int getRequestedPercent() const noexcept { return requestedPercent; }
    int getMenuState() const noexcept { return menuState; }
    bool isMenuPresent() const noexcept { return menuBoxRef != nullptr; }
    MenuBox* getMenuBox() const noexcept { return menuBoxRef.getComponent(); }
    // The open menu holds the real editor's clicks and keys (until just after it starts to close).
    bool menuHoldsEditor() const noexcept { return menuGuard != nullptr && menuGuard->isHolding(); }
    Menu* getMenu() const noexcept { return isMenuPresent() ? menu.get() : nullptr; }

    static constexpr int idleIntervalMs = 200;
    static constexpr int fadeIntervalMs = 16;
    static constexpr double menuFadeMs = 250.0;
    static constexpr juce::uint32 requestTimeoutMs = 1500;

private:
    void timerCallback() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    void applyScale();
    void confirmHostSize();
    void applyFitFallback();
    void stepMenuFade();
    double fadeNow() const { return fadeClock != nullptr ? fadeClock() : juce::Time::getMillisecondCounterHiRes(); }
    void savePercent (int percent);

    MenuLook menuLook;
    std::unique_ptr<nolAaxAutomation::Editor> content;
    juce::String settingsName;
    InterfaceSizeSettings settings;
    juce::Font rowFont;
    std::function<void (int, int)> onResize;
    ResizeButton resizeButton;

    int menuState = menuClosed;
    float fadeStartAlpha = 0.0f, fadeTargetAlpha = 0.0f;
    double fadeStartTime = 0.0;
    std::function<double()> fadeClock;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<MenuBox> menuBox;
    juce::Component::SafePointer<MenuBox> menuBoxRef;
    std::unique_ptr<nolSig::ui::MenuGuard> menuGuard;

    int savedPercent = defaultSize;
    int currentPercent = 0;
    int requestedPercent = 0;
    int baseWidth = 0, baseHeight = 0;
    bool saveOnConfirm = false;
    bool confirmSeen = false;
    bool fitFallbackLatched = false;
    juce::uint32 requestTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};
} // namespace nolRescale
