// The framework's X11 declarations: its display connection and the Xlib functions it loads.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "WindowVisibility.h"

bool WindowVisibility::canBeSeen (const juce::Component& component)
{
    auto* peer = component.getPeer();

    if (! component.isShowing() || peer == nullptr)
        return false;

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return true;

    // A mapped window inside an unmapped one stays mapped but is unviewable; only a viewable window shows.
    XWindowAttributes attributes {};
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(),
                                                                &attributes) == 0)
        return true;

    return attributes.map_state == IsViewable;
}
