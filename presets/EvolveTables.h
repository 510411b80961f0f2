#pragma once

#include "GeneratorCommon.h"

/*  The data Evolve steps by: the bounds of each category, the order and size of the steps, the character steps,
    and how likely each category is to flip its ensemble and dimension switches. */
namespace EvolveTables
{
    /** Thirteen (lo, hi) pairs; pair k (1-based, as the steps name them) bounds the k-th setting listed. */
    struct CategoryBounds
    {
        std::array<Bounds, 13> pairs;

        constexpr Bounds pair (int k) const noexcept   { return pairs[(size_t) (k - 1)]; }
    };

    /** Columns: the eight factory categories in factory order, then every other category. */
    inline constexpr int anyOtherColumn = 8;

    inline constexpr Bounds categoryBoundsTable[13][9] {
        //                  Ambient Pads        Cinematic Drones    Soft Keys            Dream Plucks         Wide Motion         Dark Space          Shimmer Textures     Bass Atmospheres     any other category
        /*  1 tone      */ { { 0.15f, 0.9f },    { 0.05f, 0.65f },   { 0.12f, 0.9f },     { 0.15f, 0.95f },    { 0.1f, 0.95f },    { 0.03f, 0.6f },    { 0.4f, 1.0f },      { 0.03f, 0.55f },    { 0.05f, 0.95f } },
        /*  2 motion    */ { { 0.02f, 0.65f },   { 0.03f, 0.65f },   { 0.01f, 0.4f },     { 0.01f, 0.5f },     { 0.45f, 1.0f },    { 0.02f, 0.7f },    { 0.05f, 0.75f },    { 0.01f, 0.6f },     { 0.02f, 0.95f } },
        /*  3 width     */ { { 0.35f, 1.0f },    { 0.35f, 1.0f },    { 0.1f, 0.85f },     { 0.1f, 0.9f },      { 0.65f, 1.0f },    { 0.25f, 1.0f },    { 0.45f, 1.0f },     { 0.05f, 0.7f },     { 0.1f, 1.0f } },
        /*  4 space     */ { { 0.4f, 1.0f },     { 0.5f, 1.0f },     { 0.1f, 0.8f },      { 0.12f, 0.85f },    { 0.3f, 1.0f },     { 0.5f, 1.0f },     { 0.5f, 1.0f },      { 0.08f, 0.85f },    { 0.1f, 1.0f } },
        /*  5 air       */ { { 0.05f, 0.15f },   { 0.05f, 0.12f },   { 0.05f, 0.12f },    { 0.05f, 0.13f },    { 0.05f, 0.15f },   { 0.05f, 0.1f },    { 0.1f, 0.15f },     { 0.05f, 0.11f },    { 0.05f, 0.15f } },
        /*  6 warmth    */ { { 0.15f, 0.95f },   { 0.35f, 1.0f },    { 0.2f, 0.95f },     { 0.15f, 0.9f },     { 0.1f, 0.9f },     { 0.45f, 1.0f },    { 0.03f, 0.65f },    { 0.45f, 1.0f },     { 0.05f, 0.98f } },
        /*  7 attack    */ { { 0.3f, 4.0f },     { 1.2f, 5.5f },     { 0.005f, 0.15f },   { 0.005f, 0.05f },   { 0.1f, 3.0f },     { 0.6f, 5.5f },     { 0.02f, 3.5f },     { 0.005f, 2.8f },    { 0.005f, 5.5f } },
        /*  8 decay     */ { { 0.5f, 4.0f },     { 1.0f, 5.0f },     { 0.15f, 1.8f },     { 0.08f, 1.6f },     { 0.35f, 3.5f },    { 0.7f, 5.0f },     { 0.3f, 3.5f },      { 0.2f, 3.8f },      { 0.035f, 5.0f } },
        /*  9 sustain   */ { { 0.55f, 1.0f },    { 0.7f, 1.0f },     { 0.2f, 0.9f },      { 0.02f, 0.55f },    { 0.4f, 1.0f },     { 0.6f, 1.0f },     { 0.25f, 1.0f },     { 0.45f, 1.0f },     { 0.02f, 1.0f } },
        /* 10 release   */ { { 1.4f, 8.0f },     { 2.8f, 9.0f },     { 0.35f, 3.2f },     { 0.25f, 3.8f },     { 0.8f, 8.0f },     { 2.0f, 9.0f },     { 0.8f, 9.0f },      { 0.5f, 8.5f },      { 0.08f, 9.0f } },
        /* 11 cutoff    */ { { 700.0f, 10000.0f }, { 180.0f, 4500.0f }, { 500.0f, 10000.0f }, { 500.0f, 14000.0f }, { 500.0f, 14000.0f }, { 120.0f, 5000.0f }, { 2200.0f, 16000.0f }, { 80.0f, 3200.0f }, { 80.0f, 16000.0f } },
        /* 12 spread    */ { { 6.0f, 36.0f },    { 6.0f, 32.0f },    { 0.0f, 18.0f },     { 0.0f, 20.0f },     { 14.0f, 40.0f },   { 4.0f, 32.0f },    { 6.0f, 32.0f },     { 0.0f, 18.0f },     { 0.0f, 40.0f } },
        /* 13 reverbMix */ { { 0.18f, 0.65f },   { 0.25f, 0.68f },   { 0.08f, 0.42f },    { 0.08f, 0.48f },    { 0.15f, 0.62f },   { 0.25f, 0.68f },   { 0.22f, 0.68f },    { 0.04f, 0.48f },    { 0.05f, 0.68f } },
    };

    //==============================================================================
    /** One bounded random step. */
    struct Nudge
    {
        enum class Kind { fixed, widened, categoryPair };

        Kind kind = Kind::fixed;
        float amount = 0.0f;    // fixed: the step; widened and categoryPair: the fraction of the pair's width
        Bounds bounds;          // fixed: hard bounds; widened: the pair widened to include the value
        int pairNumber = 0;     // categoryPair
    };

    namespace nudges
    {
        /** ±step, and a value outside lo..hi lands inside at once. */
        constexpr Nudge fixed (float step, float lo, float hi) noexcept   { return { Nudge::Kind::fixed, step, { lo, hi }, 0 }; }

        /** ±(hi - lo) × fraction within lo..hi widened to include the value. */
        constexpr Nudge widened (float lo, float hi, float fraction) noexcept   { return { Nudge::Kind::widened, fraction, { lo, hi }, 0 }; }

        /** ±fraction within 0..1 widened to include the value. */
        constexpr Nudge within01 (float fraction) noexcept   { return widened (0.0f, 1.0f, fraction); }

        /** Pair k of the category's bounds × fraction, widened to include the value. */
        constexpr Nudge pair (int k, float fraction) noexcept   { return { Nudge::Kind::categoryPair, fraction, {}, k }; }
    }

    struct Step
    {
        float PresetRecord::* setting;
        Nudge nudge;
        bool skippedInQuenra = false;
    };

    inline constexpr bool notInQuenra = true;
    inline constexpr bool always = false;

    using R = PresetRecord;

    namespace table
    {
    using namespace nudges;

    /** The main steps, in order; the fine tunes are zeroed between the macros and oscMix without a draw. */
    inline constexpr Step steps[] {
        { &R::veylith,         within01 (0.08f),             notInQuenra },
        { &R::drift,           within01 (0.08f),             notInQuenra },
        { &R::tone,            pair (1, 0.08f),              notInQuenra },
        { &R::motion,          pair (2, 0.08f),              notInQuenra },
        { &R::depth,           within01 (0.07f),             notInQuenra },
        { &R::width,           pair (3, 0.08f),              notInQuenra },
        { &R::space,           pair (4, 0.08f),              notInQuenra },
        { &R::air,             pair (5, 0.08f),              notInQuenra },
        { &R::warmth,          pair (6, 0.08f),              notInQuenra },
        { &R::oscMix,          fixed (0.06f, 0.18f, 0.72f),  always },
        { &R::gain,            fixed (0.025f, 0.60f, 0.88f), always },
        { &R::pulseWidth,      fixed (0.025f, 0.28f, 0.72f), always },
        { &R::attack,          pair (7, 0.08f),              always },
        { &R::decay,           pair (8, 0.08f),              always },
        { &R::sustain,         pair (9, 0.08f),              always },
        { &R::release,         pair (10, 0.08f),             always },
        { &R::cutoff,          pair (11, 0.07f),             always },
        { &R::resonance,       fixed (0.05f, 0.01f, 0.82f),  always },
        { &R::filterEnvAmount, fixed (0.04f, 0.0f, 0.80f),   always },
        { &R::filterDrive,     fixed (0.08f, 0.0f, 1.8f),    always },
        { &R::filterKeyTrack,  fixed (0.035f, 0.0f, 0.65f),  always },
        { &R::unisonSpread,    pair (12, 0.1f),              always },
        { &R::chorusRate,      fixed (0.035f, 0.02f, 0.60f), always },
        { &R::chorusDepth,     fixed (0.05f, 0.05f, 0.85f),  always },
        { &R::chorusMix,       fixed (0.035f, 0.0f, 0.65f),  always },
        { &R::reverbSize,      fixed (0.05f, 0.35f, 1.0f),   always },
        { &R::reverbMix,       pair (13, 0.08f),             always },
        { &R::chorusAmount,    fixed (0.05f, 0.0f, 0.75f),   notInQuenra },
        { &R::ensembleAmount,  fixed (0.05f, 0.0f, 0.65f),   notInQuenra },
        { &R::dimensionAmount, fixed (0.05f, 0.0f, 0.65f),   notInQuenra },
        { &R::reverbAmount,    fixed (0.05f, 0.0f, 0.75f),   notInQuenra },
        { &R::sparkleAmount,   fixed (0.07f, 0.0f, 0.86f),   notInQuenra },
        { &R::glowAmount,      fixed (0.06f, 0.0f, 0.92f),   notInQuenra },
        { &R::lfo1Rate,        fixed (0.025f, 0.005f, 0.35f), always },
        { &R::lfo1Depth,       fixed (0.025f, 0.0f, 0.34f),  always },
    };

    /** The character steps, in order; only outside the Quenra voicing. */
    inline constexpr Step characterSteps[] {
        { &R::auraAmount,         fixed (0.05f, 0.0f, 0.52f) },
        { &R::auraMorph,          fixed (0.05f, 0.0f, 0.54f) },
        { &R::auraRate,           fixed (0.018f, 0.008f, 0.22f) },
        { &R::harmonicGlowAmount, fixed (0.045f, 0.0f, 0.44f) },
        { &R::harmonicTilt,       fixed (0.1f, 0.18f, 0.90f) },
        { &R::airTextureAmount,   widened (0.0f, 0.42f, 0.12f) },
        { &R::airTextureColor,    fixed (0.1f, 0.10f, 0.96f) },
        { &R::env2Amount,         fixed (0.05f, 0.0f, 0.58f) },
        { &R::env2Rate,           fixed (0.1f, 0.08f, 0.92f) },
        { &R::env3Amount,         fixed (0.05f, 0.0f, 0.52f) },
        { &R::env3Rate,           fixed (0.1f, 0.04f, 0.82f) },
        { &R::internalMotion1,    fixed (0.06f, 0.0f, 0.58f) },
        { &R::internalMotion2,    fixed (0.06f, 0.0f, 0.52f) },
        { &R::internalMotion3,    fixed (0.06f, 0.0f, 0.52f) },
        { &R::slowDriftAmount,    fixed (0.05f, 0.0f, 0.42f) },
        { &R::voiceVariation,     fixed (0.05f, 0.0f, 0.40f) },
    };
    }

    using table::steps;
    using table::characterSteps;

    //==============================================================================
    struct FlipChance
    {
        const char* category;
        float probability;
    };

    /** Quieter categories flip their switches less often; any category not listed uses otherFlipChance. */
    inline constexpr FlipChance flipChances[] {
        { "Soft Keys",        0.03f },
        { "Dream Plucks",     0.03f },
        { "Bass Atmospheres", 0.03f },
        { "Wide Motion",      0.05f },
        { "Shimmer Textures", 0.05f },
    };

    inline constexpr float otherFlipChance = 0.08f;

    inline constexpr float auraChangeChance = 0.06f;
}
