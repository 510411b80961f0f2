#pragma once

/*  The coefficients of the voice filters, in one place for every render: the state-variable filter's
    (JUCE's StateVariableTPTFilter update, step for step) and the ladder's. Plain code that includes nothing and
    calls the C library through GCC's builtins, so that the vector kernels, compiled apart for their instruction
    sets, share it; evaluated without contracted multiply-adds, it gives the same bits everywhere. */
namespace FilterCoefficients
{
    /** g = tan (π·cutoff / sample rate), R2 = 1 / resonance and h = 1 / (1 + R2·g + g²), in JUCE's precisions. */
    struct StateVariable
    {
        float g, R2, h;
    };

    inline StateVariable stateVariable (float cutoff, float resonance, double sampleRate) noexcept
    {
        StateVariable c;
        c.g  = (float) __builtin_tan (3.141592653589793238462643383279502884 * cutoff / sampleRate);
        c.R2 = (float) (1.0 / resonance);
        c.h  = (float) (1.0 / (1.0 + c.R2 * c.g + c.g * c.g));
        return c;
    }

    /** The ladder's per-stage step g = 1 − e^(−2π·1.08·fc / sr), fc limited to 20..19500 Hz, and its feedback
        3.2·((rc − 0.01) / 1.99)^1.15, rc the resonance limited to 0.01..2. */
    struct Ladder
    {
        float g = 0.0f, feedback = 0.0f;
    };

    inline Ladder ladder (float cutoff, float resonance, double sampleRate) noexcept
    {
        const auto fc = cutoff < 20.0f ? 20.0f : (19500.0f < cutoff ? 19500.0f : cutoff);
        const auto rc = resonance < 0.01f ? 0.01f : (2.0f < resonance ? 2.0f : resonance);
        constexpr float twoPi = (float) 6.283185307179586476925286766559;
        return { 1.0f - __builtin_expf (-twoPi * 1.08f * fc / (float) sampleRate),
                 3.2f * __builtin_powf ((rc - 0.01f) / 1.99f, 1.15f) };
    }
}
