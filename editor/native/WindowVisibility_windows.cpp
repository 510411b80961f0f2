#include "WindowVisibility.h"

#include <windows.h>

bool WindowVisibility::canBeSeen (const juce::Component& component)
{
    auto* peer = component.getPeer();

    if (! component.isShowing() || peer == nullptr)
        return false;

    const auto window = static_cast<HWND> (peer->getNativeHandle());

    if (window == nullptr || ! IsWindow (window))
        return true;

    // IsWindowVisible is false while the window or any window it lies in is hidden; a minimised top-level
    // window stays visible to it.
    return IsWindowVisible (window) && ! IsIconic (GetAncestor (window, GA_ROOT));
}
