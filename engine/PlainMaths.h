#pragma once

#include "PhaseWrap.h"
#include "VoiceLayout.h"

#include <cmath>
#include <cstdint>

/*  The plain render's maths: one voice at a time, every formula evaluated as written, with the C library's
    sines and tanh, and each sine's argument formed from its phase in double precision and converted once. The
    vector render (LaneMaths.h, the same interface over lanes of voices) is tested against it. */
struct PlainMaths
{
    static constexpr bool plain = true;
    static constexpr int width = 1;

    using Value = float;
    using Ints = int;
    using Mask = bool;
    using Words = std::uint32_t;
    using Phase = double;

    // Memory: voice `first` of a per-voice array.
    static float load (const float* lanes, int voice) noexcept                 { return lanes[voice]; }
    static void store (float* lanes, int voice, float x) noexcept              { lanes[voice] = x; }
    static double loadPhase (const double* lanes, int voice) noexcept          { return lanes[voice]; }
    static void storePhase (double* lanes, int voice, double x) noexcept       { lanes[voice] = x; }
    static Words loadWords (const unsigned* lanes, int voice) noexcept         { return lanes[voice]; }
    static void storeWords (unsigned* lanes, int voice, Words x) noexcept      { lanes[voice] = x; }
    static int loadInts (const int* lanes, int voice) noexcept                 { return lanes[voice]; }
    static void storeInts (int* lanes, int voice, int x) noexcept              { lanes[voice] = x; }
    static bool loadMask (const int* lanes, int voice) noexcept                { return lanes[voice] != 0; }

    static float splat (float x) noexcept                                      { return x; }   // one voice: x itself
    static int splatInts (int x) noexcept                                      { return x; }

    static float select (bool m, float a, float b) noexcept                    { return m ? a : b; }
    static int selectInts (bool m, int a, int b) noexcept                      { return m ? a : b; }
    static Words selectWords (bool m, Words a, Words b) noexcept               { return m ? a : b; }
    static bool andNot (bool a, bool b) noexcept                               { return a && ! b; }
    static unsigned bits (bool m) noexcept                                     { return m ? 1u : 0u; }

    static float min (float a, float b) noexcept                               { return b < a ? b : a; }
    static float max (float a, float b) noexcept                               { return a < b ? b : a; }
    static float limit (float lo, float hi, float x) noexcept                  { return x < lo ? lo : (hi < x ? hi : x); }
    static float abs (float x) noexcept                                        { return std::abs (x); }
    static float floor (float x) noexcept                                      { return std::floor (x); }
    static float fraction (float x) noexcept                                   { return x - std::floor (x); }
    static float sqrt (float x) noexcept                                       { return std::sqrt (x); }
    static float toValue (int x) noexcept                                      { return (float) x; }
    static float narrow (double x) noexcept                                    { return (float) x; }

    static float sin (float x) noexcept                                        { return std::sin (x); }
    static void sinCos (float x, float& s, float& c) noexcept                  { s = std::sin (x); c = std::cos (x); }
    static float tanh (float x) noexcept                                       { return std::tanh (x); }
    static float moderateTanh (float x) noexcept                               { return std::tanh (x); }

    /** A sine in double precision, where the plain render takes one. */
    static double sinDouble (double x) noexcept                                { return std::sin (x); }

    static double stepPhase (double p, double increment, bool) noexcept        { return PhaseWrap::wrap (p + increment); }

    // The arguments the sines take from the phases, summed in double precision and converted once.
    static float angle (double scale, double phase, double offset) noexcept    { return (float) (scale * phase + offset); }
    static float angleWith (double scale, double phase, float offset) noexcept { return (float) (scale * phase + offset); }

    static float angleWith (double scale, double phase, float offset, float extra) noexcept
    {
        return (float) (scale * phase + offset + extra);
    }

    static float angleShifted (double scale, double phase, double shift) noexcept   { return (float) (scale * phase + shift); }
    static float sharedAngle (double scale, double phase, float offset) noexcept    { return (float) (scale * phase + offset); }
};
