#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/*  Tells its owner when a component's window stops or starts being seen, so that timers which only draw or keep
    the window up to date can rest meanwhile. It asks the platform (WindowVisibility::canBeSeen) every 100 ms, on
    the message thread; the window starts out as seen. */
class VisibilityWatch : private juce::Timer
{
public:
    VisibilityWatch (const juce::Component& window, std::function<void (bool seen)> onChange);
    ~VisibilityWatch() override;

private:
    void timerCallback() override;

    const juce::Component& window;
    std::function<void (bool)> onChange;
    bool seen = true;

    JUCE_DECLARE_NON_COPYABLE (VisibilityWatch)
};
