#pragma once

#include "processor/VornaAudioProcessor.h"
#include "ui/kit/BarButton.h"

// The info panel's SHORTCUTS button: shows whether the keyboard shortcuts are on, and switches them for the
// user (the switch file, then every open editor of the same format through the registry).
namespace nolUiShortcuts
{
void updateShortcutsButton (VornaAudioProcessor&, BarButton&);
void toggleShortcutsSwitch (VornaAudioProcessor&, BarButton&);
} // namespace nolUiShortcuts
