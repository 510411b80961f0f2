#include "PresetRecord.h"

#include <cstring>

bool isNonFinite (float value) noexcept
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return (bits & 0x7F800000u) == 0x7F800000u;
}

float clampOrDefault (float value, float lo, float hi, float fallback) noexcept
{
    if (isNonFinite (value))
        return fallback;

    if (value < lo)
        return lo;

    return std::min (hi, value);
}

int snapCoarseTune (float semitones) noexcept
{
    // The nearest of -12, 0 and +7 by exact distance: +7 wins past the 0/+7 midpoint 3.5, and -12 wins at or
    // below the -12/0 midpoint -6. Worked out in closed form because float distances stop resolving the
    // difference for very large values and would send them an octave down.
    if (semitones > 3.5f)
        return 7;

    if (semitones <= -6.0f)
        return -12;

    return 0;
}

void normaliseTuning (PresetRecord& record) noexcept
{
    record.osc1Fine = 0.0f;
    record.osc2Fine = 0.0f;

    record.osc2Coarse = snapCoarseTune ((float) record.osc2Coarse);

    const auto mixLimit = record.osc2Coarse == -12 ? 0.72f : 0.68f;

    if (record.oscMix < 0.18f)
        record.oscMix = 0.18f;
    else if (record.oscMix > mixLimit)
        record.oscMix = mixLimit;
}

void sanitise (PresetRecord& record) noexcept
{
   #define VEYLITH_SANITISE_REAL(n, d, lo, hi, fb)  record.n = clampOrDefault (record.n, lo, hi, fb);
   #define VEYLITH_SANITISE_INT(n, d, lo, hi)       record.n = juce::jlimit (lo, hi, record.n);
   #define VEYLITH_SANITISE_OFF(n)                  record.n = false;
   #define VEYLITH_SANITISE_SKIP_1(n, d)
    VEYLITH_PRESET_FIELDS (VEYLITH_SANITISE_SKIP_1, VEYLITH_SANITISE_REAL, VEYLITH_SANITISE_SKIP_1, VEYLITH_SANITISE_INT,
                           VEYLITH_SANITISE_SKIP_1, VEYLITH_SANITISE_SKIP_1, VEYLITH_SANITISE_SKIP_1, VEYLITH_SANITISE_OFF)
   #undef VEYLITH_SANITISE_REAL
   #undef VEYLITH_SANITISE_INT
   #undef VEYLITH_SANITISE_OFF
   #undef VEYLITH_SANITISE_SKIP_1

    normaliseTuning (record);
}
