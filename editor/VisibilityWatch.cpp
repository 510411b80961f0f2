/*
 * Polls the watched window every 100 ms on the message thread and calls onChange only when
 * canBeSeen's answer differs from the last one reported.
 */
#include "VisibilityWatch.h"
#include "WindowVisibility.h"

VisibilityWatch::VisibilityWatch (const juce::Component& windowToWatch, std::function<void (bool)> onChangeToCall)
    : window (windowToWatch), onChange (std::move (onChangeToCall))
{
    startTimer (100);
}

VisibilityWatch::~VisibilityWatch()
{
    stopTimer();
}

void VisibilityWatch::timerCallback()
{
    const auto nowSeen = WindowVisibility::canBeSeen (window);

    if (nowSeen == seen)
        return;

    seen = nowSeen;
    onChange (seen);
}
