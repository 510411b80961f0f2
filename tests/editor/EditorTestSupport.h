#pragma once

#include "TestSupport.h"
#include "VeylithAudioProcessor.h"
#include "VeylithAudioProcessorEditor.h"
#include "AboutOverlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace juce
{
    // One step of JUCE's message loop (the build forbids modal loops, and with them runDispatchLoopUntil).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Delivers the message thread's timers and messages for `ms`, or until `done` holds; whether it did. */
inline bool runMessagesFor (int ms, const std::function<bool()>& done = [] { return false; })
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
    {
        if (done())
            return true;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return done();
}

/*  A processor under a fresh HOME with its editor at the design size, plus lookups of the editor's children by
    what a user sees (button text, knob caption), so tests do not depend on the editor's private members. */
struct EditorFixture
{
    EditorFixture()
        : editor (dynamic_cast<VeylithAudioProcessorEditor*> (processor.createEditor()))
    {
        editor->setVisible (true);   // as a host shows it; hit-testing skips invisible components
    }

    TemporaryHome home;
    VeylithAudioProcessor processor;
    std::unique_ptr<VeylithAudioProcessorEditor> editor;

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.getParameterState().getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    float raw (const juce::String& id)
    {
        return processor.getParameterState().getRawParameterValue (id)->load();
    }

    /** Sets a parameter as the host would, on the message thread, so the bound control follows at once. */
    void setParameter (const juce::String& id, float normalised)
    {
        parameter (id).setValueNotifyingHost (normalised);
    }

    template <typename ComponentType>
    ComponentType* find (std::function<bool (ComponentType&)> matches)
    {
        for (auto* child : editor->getChildren())
            if (auto* c = dynamic_cast<ComponentType*> (child))
                if (matches (*c))
                    return c;

        return nullptr;
    }

    juce::TextButton& button (const juce::String& text)
    {
        auto* b = find<juce::TextButton> ([&] (juce::TextButton& t) { return t.getButtonText() == text; });
        EXPECT_NE (b, nullptr) << text.toStdString();
        return *b;
    }

    juce::TextButton& favouriteButton()
    {
        auto* b = find<juce::TextButton> ([] (juce::TextButton& t)
        {
            const auto c = t.getButtonText()[0];
            return t.getButtonText().length() == 1 && (c == 0x2605 || c == 0x2606);
        });
        EXPECT_NE (b, nullptr);
        return *b;
    }

    SmallMacroKnob& knob (const juce::String& caption)
    {
        auto* k = find<SmallMacroKnob> ([&] (SmallMacroKnob& knob) { return knob.getCaption() == caption; });
        EXPECT_NE (k, nullptr) << caption.toStdString();
        return *k;
    }

    MacroOrb& orb (int index)   { return *dynamic_cast<MacroOrb*> (orbs()[(size_t) index]); }

    std::vector<juce::Component*> orbs()
    {
        std::vector<juce::Component*> result;

        for (auto* child : editor->getChildren())
            if (dynamic_cast<MacroOrb*> (child) != nullptr)
                result.push_back (child);

        return result;
    }

    VisionCore& visionCore()    { return *find<VisionCore> ([] (VisionCore&) { return true; }); }

    juce::ComboBox& categoryBox()   { return *comboBox (0); }
    juce::ComboBox& presetBox()     { return *comboBox (1); }

    juce::ComboBox* comboBox (int index)
    {
        int seen = 0;

        for (auto* child : editor->getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                if (seen++ == index)
                    return box;

        return nullptr;
    }

    juce::Slider& outputSlider()
    {
        return *find<juce::Slider> ([] (juce::Slider&) { return true; });
    }

    VeylithAudioProcessorEditor::AboutOverlay& aboutOverlay()
    {
        return *find<VeylithAudioProcessorEditor::AboutOverlay> ([] (auto&) { return true; });
    }

    juce::Image snapshot()
    {
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }
};

/*  Stands in for the window the editor is shown in: it records every area the editor asks to have repainted (through
    the editor's cached-image hook, which JUCE calls for each repaint) and paints those areas as the window does, with
    the context the look-and-feel makes and over a cleared area, into one picture of the whole window. */
class WindowStandIn
{
public:
    explicit WindowStandIn (juce::Component& c) : component (c)
    {
        component.setCachedComponentImage (new Hook (*this));
        paintAll();
    }

    ~WindowStandIn()    { component.setCachedComponentImage (nullptr); }

    /** Paints what was asked for since the last paint. */
    void paintPending()
    {
        auto region = pending;
        pending.clear();

        if (picture.getBounds() != component.getLocalBounds())
        {
            picture = juce::Image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
            region = picture.getBounds();
        }

        region.clipTo (picture.getBounds());

        if (region.isEmpty())
            return;

        for (const auto& area : region)
            picture.clear (area);

        auto context = component.getLookAndFeel().createGraphicsContext (picture, {}, region);
        juce::Graphics g (*context);
        component.paintEntireComponent (g, true);
    }

    void paintAll()
    {
        pending.add (component.getLocalBounds());
        paintPending();
    }

    juce::Image picture;
    juce::RectangleList<int> pending;
    std::vector<juce::Rectangle<int>> asked;   // every area asked for, until cleared

private:
    struct Hook : juce::CachedComponentImage
    {
        explicit Hook (WindowStandIn& w) : window (w) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                                   { return invalidate (window.component.getLocalBounds()); }
        void releaseResources() override {}

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            window.pending.add (area);
            window.asked.push_back (area);
            return true;
        }

        WindowStandIn& window;
    };

    juce::Component& component;
};

/** A mouse event at a position in a component's own coordinates, as JUCE would deliver it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

inline juce::MouseWheelDetails wheel (float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

/** The point at a screen angle (0 = right, clockwise) and radius around a centre. */
inline juce::Point<float> onScreenAngle (juce::Point<float> centre, float degrees, float radius)
{
    const auto a = juce::degreesToRadians (degrees);
    return { centre.x + radius * std::cos (a), centre.y + radius * std::sin (a) };
}

/** A colour transcription's check: red, green and blue each within 1 of the expected colour's. */
inline bool withinOnePerChannel (juce::Colour actual, juce::uint32 expected)
{
    const juce::Colour e (expected);
    return std::abs (actual.getRed() - e.getRed()) <= 1 && std::abs (actual.getGreen() - e.getGreen()) <= 1
        && std::abs (actual.getBlue() - e.getBlue()) <= 1;
}

/** Brightness test with a margin, so probes survive font and anti-aliasing differences. */
inline bool allChannelsAbove (juce::Colour c, int threshold)
{
    return c.getRed() > threshold && c.getGreen() > threshold && c.getBlue() > threshold;
}

inline bool allChannelsBelow (juce::Colour c, int threshold)
{
    return c.getRed() < threshold && c.getGreen() < threshold && c.getBlue() < threshold;
}

inline ::testing::AssertionResult sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return ::testing::AssertionFailure() << "sizes differ";

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << ")";

    return ::testing::AssertionSuccess();
}

/** Counts gesture begins and ends on one parameter, and checks they alternate. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p)   { parameter.addListener (this); }
    ~GestureCounter() override                                                    { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override    { ++changes; }

    void parameterGestureChanged (int, bool starting) override
    {
        nested = nested || (starting && open);
        open = starting;
        (starting ? begins : ends)++;
    }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0;
    bool open = false, nested = false;
};

/** The preset bar's lists as a user reads and picks them. */
namespace PresetBarLists
{
    /** An item's text: the filled or open star, then the name. */
    inline juce::String star (bool favourite, const juce::String& name)
    {
        return juce::String::charToString ((juce::juce_wchar) (favourite ? 0x2605 : 0x2606)) + " " + name;
    }

    inline juce::StringArray items (juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    /** A user picking an item in a list: the framework reports it through onChange. */
    inline void pick (juce::ComboBox& box, int id)
    {
        box.setSelectedId (id, juce::sendNotificationSync);
    }
}
