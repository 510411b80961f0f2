#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/*  What a host does differently on each platform, for the host-level tests: one implementation file per
    platform in native/, chosen by the build. */
namespace HostPlatform
{
    /** "linux" or "windows": the name under which this platform's saved state and render are exchanged. */
    const char* name();

    /** The bundle's module for this platform: the shared object or DLL inside Contents. */
    juce::File moduleOf (const juce::File& bundle);

    /** What JUCE's VST3 hosting scans and loads as the plug-in: the bundle on Linux; on Windows, where JUCE 7.0.5
        takes only a file, the DLL inside it. */
    juce::File pluginFileOf (const juce::File& bundle);

    /** Calls the module's entry function as a VST3 host must before it asks for the factory; false when it fails.
        The library must stay open until exitModule. */
    bool enterModule (juce::DynamicLibrary& library);
    void exitModule (juce::DynamicLibrary& library);

    /** User and system CPU seconds this process has used. */
    double processCpuSeconds();

    /** CPU seconds the server showing this program's windows has used, where it can be seen from here (an Xvfb
        started by xvfb-run on this machine). */
    std::optional<double> displayServerCpuSeconds();

    /** Whether the plug-in's copy of JUCE runs its messages on a thread of its own, where its VST3 wrapper has
        such a thread; nothing where it always shares the host's message loop. */
    std::optional<bool> pluginRunsItsOwnMessageThread();
}
