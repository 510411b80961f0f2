#pragma once

#include "ParameterValues.h"
#include "PresetRecord.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** What a host parameter mirrors in the preset record, which decides how preset application writes it and
    how capture reads it back. */
enum class RecordLink
{
    none,        // output and quenraMode belong to no preset: application leaves them as they are
    value,       // a 0..1 field, held as it is
    envelope,    // an envelope time or level, held through its curve
    flag,        // a switch field
    alwaysOff    // infinite and breathe: every preset holds them off
};

/** One host parameter: its ID, as hosts, the state block and the editor know it, its display name, its kind and
    default, and the preset record field it mirrors. */
struct HostParameter
{
    const char* id;
    const char* name;
    bool isSwitch;
    float defaultValue;                                          // a switch's: 0 off, 1 on
    RecordLink link = RecordLink::none;
    float PresetRecord::* value = nullptr;                       // value and envelope
    bool PresetRecord::* flag = nullptr;                         // flag and alwaysOff
    float (*toParameter) (float) = nullptr;                      // envelope: record value to parameter value
    float juce::ADSR::Parameters::* envelopeTime = nullptr;      // envelope: its place in getEnvelopeSeconds
};

/** The 27 parameters in the order the host lists them, indexed by Param: the one place their IDs are written. */
const std::array<HostParameter, numParams>& hostParameters();

inline const HostParameter& hostParameter (Param p)   { return hostParameters()[(size_t) p]; }

/** The string ID of a parameter. */
const char* parameterId (Param) noexcept;

/** A parameter's default raw value (a switch's is 0 or 1). */
float parameterDefault (Param) noexcept;

/** Every parameter ID, in the host's order. */
juce::StringArray parameterIds();

/** Builds the 27 parameters: floats 0..1 in steps of 0.001, switches as booleans, no custom text or units. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** The raw-value atomics of the state's parameters, looked up by ID once, for the engine's reads. */
ParameterValues findParameterValues (juce::AudioProcessorValueTreeState& state);

/** The output level in decibels that the `output` parameter's value stands for. */
inline float outputLevelDecibels (float value) noexcept   { return 39.0f * value - 36.0f; }
