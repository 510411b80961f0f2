/*
 * The tables are constexpr data read by the Inspire generator. baseBlock is walked in array order.
 * Then one categoryTable column, chosen by the category's factory index, has its drawless cells
 * applied in row order. After that, the fields of drawOrders[column] are looked up in
 * categoryTable and applied in list order, and characterFields is walked last. nameWords rows,
 * categoryTable columns and drawOrders entries share that one index, so all three must keep
 * factory order. Reordering rows or lists, or making a fixed cell draw, changes which draw feeds
 * which setting, so every existing seed gives a different sound.
 */
#pragma once

#include "GeneratorCommon.h"

/*  The data Inspire draws from: the name words, the base block common to every category, the category table
    (one column per factory category, in factory order), each category's draw order, and the character fields
    derived from the macros. Rows are settings and columns categories, so each cell can be read at a glance. */
namespace InspireTables
{
    /** How one cell gives a setting its value. A cell with a variant rule sets variantValue without a draw when
        the variant index v is in variantMask, and otherwise behaves as its kind says. */
    struct Cell
    {
        // Only range, chance, either and oneOf consume a draw, one nextFloat or nextInt each; keep
        // and fixed never do. That split is what mayDraw reports, and it decides whether a
        // category cell is applied in the first, drawless pass.
        enum class Kind { keep, fixed, range, chance, either, oneOf };

        // With these defaults a plain Cell is a keep cell with no variant rule. cells::keep is
        // exactly that default.
        Kind kind = Kind::keep;
        float lo = 0.0f;                // range: lower bound; fixed: the value; either: the value when the chance comes true
        float hi = 0.0f;                // range: upper bound; either: the value otherwise
        float probability = 0.0f;       // chance, either
        // There is room for at most five values. Slots past numChoices stay 0 and are never
        // picked, because the pick is nextInt (numChoices).
        std::array<int, 5> choices {};  // oneOf
        // This must be at least 1 when the cell draws, because pickFrom asserts a positive count.
        int numChoices = 0;
        // Bit v stands for variant v. Variants come from nextInt (8), so only bits 0 to 7 matter,
        // and 0 means no variant rule.
        unsigned variantMask = 0;
        // The value is kept as a float like every drawn value. RecordField::set rounds it for
        // whole-number fields and treats anything non-zero as on for switches.
        float variantValue = 0.0f;

        /** True when the cell can cost a draw for some variant. */
        constexpr bool mayDraw() const noexcept   { return kind != Kind::keep && kind != Kind::fixed; }
    };

    namespace cells
    {
        // Applies nothing: applyCell returns before drawing, so the value already in the record
        // stands.
        inline constexpr Cell keep {};

        // The value sits in lo, which drawCell returns for a fixed cell without spending a draw.
        constexpr Cell fixed (float value) noexcept
        {
            // Each factory starts from a default keep Cell and sets only the fields its kind
            // reads. The rest stay 0 and drawCell ignores them.
            Cell c;
            c.kind = Cell::Kind::fixed;
            c.lo = value;
            return c;
        }

        // These pass 1 and 0 through RecordField::set: a switch comes out on or off, and a whole
        // or real field comes out 1 or 0.
        inline constexpr Cell on = fixed (1.0f);
        inline constexpr Cell off = fixed (0.0f);

        // One nextFloat is scaled into lo..hi. With lo equal to hi the value is constant, but the
        // draw is still spent, so later draws stay where they were.
        constexpr Cell range (float lo, float hi) noexcept
        {
            Cell c;
            c.kind = Cell::Kind::range;
            c.lo = lo;
            c.hi = hi;
            return c;
        }

        // The cell yields 1 or 0, so it suits switches. For example, chance (0.46) turns ensemble
        // on when the draw is below 0.46.
        constexpr Cell chance (float probability) noexcept
        {
            Cell c;
            c.kind = Cell::Kind::chance;
            c.probability = probability;
            return c;
        }

        /** value with the probability, else otherwise: one nextFloat. */
        constexpr Cell either (float value, float probability, float otherwise) noexcept
        {
            // The arguments are stored as lo = value and hi = otherwise. For example, either (4,
            // 0.55, 6) gives 4 unison voices for a draw below 0.55 and 6 otherwise.
            Cell c;
            c.kind = Cell::Kind::either;
            c.lo = value;
            c.hi = otherwise;
            c.probability = probability;
            return c;
        }

        template <typename... Values>
        constexpr Cell oneOf (Values... values) noexcept
        {
            // More than five values fails to compile, because choices holds five.
            static_assert (sizeof... (values) <= 5);
            Cell c;
            c.kind = Cell::Kind::oneOf;
            c.choices = { values... };
            // A value listed twice is picked twice as often. oneOf (-12, 0, 0, 7) gives 0 with
            // chance 2/4, and -12 or 7 with 1/4 each.
            c.numChoices = (int) sizeof... (values);
            return c;
        }

        // Builds a mask with one bit per listed index, and each index must lie in 0..7 to match
        // the variant draw. For example, variants ({ 0, 3, 6 }) = 1 + 8 + 64 = 73.
        constexpr unsigned variants (std::initializer_list<int> indices) noexcept
        {
            unsigned mask = 0;

            for (auto v : indices)
                mask |= 1u << v;

            return mask;
        }

        // These are bits 1, 3, 5, 7 (170) and bits 0, 2, 4, 6 (85). Each covers half the variants,
        // and no variant is in both.
        inline constexpr unsigned oddVariants = variants ({ 1, 3, 5, 7 });
        inline constexpr unsigned evenVariants = variants ({ 0, 2, 4, 6 });

        /** value, without a draw, when v is in the mask; otherwise the other cell. */
        constexpr Cell whenVariant (unsigned mask, float value, Cell otherwise) noexcept
        {
            // Only the variant fields change, so the other cell keeps its kind. whenVariant
            // (variants ({ 2 }), 2, anyWave) gives wave 2 for variant 2 and one anyWave draw for
            // the other seven. Wrapping a fixed cell gives a cell that never draws, so it goes in
            // the first pass.
            otherwise.variantMask = mask;
            otherwise.variantValue = value;
            // The function works on its by-value parameter, so the cell passed in is never
            // altered.
            return otherwise;
        }

        // Wave indices 0 to 4, each with chance 1/5, from one nextInt (5).
        inline constexpr Cell anyWave = oneOf (0, 1, 2, 3, 4);
    }

    using R = PresetRecord;

    //==============================================================================
    /** The first part of a generated name, by category (factory order) and variant index. */
    inline constexpr const char* nameWords[8][8] {
        /* Ambient Pads     */ { "Dawn Veil",   "Warm Horizon", "Cloud Organ",      "Glass Bloom",      "Soft Cathedral", "Slow Lantern",  "Silver Breath", "Quiet Orbit" },
        /* Cinematic Drones */ { "Sub Eclipse", "Black Choir",  "Distant Engine",   "Ashen Swell",      "Tension Star",   "Low Monolith",  "Frozen Signal", "End Title Drift" },
        /* Soft Keys        */ { "Felt Pearl",  "Warm Reed",    "Glass Key",        "Soft Organ",       "Hollow Mallet",  "Velvet EP",     "Dark Key",      "Moon Piano" },
        /* Dream Plucks     */ { "Close Drop",  "Amber Echo",   "Crystal Tap",      "Muted Harp",       "Neon Pluck",     "Hollow Bell",   "Dark Mallet",   "Long Ember" },
        /* Wide Motion      */ { "Filter Orbit", "Blue Pulse",  "Pan Current",      "Ribbon Drift",     "Low Swirl",      "Aerial Gate",   "Tidal Sweep",   "Kaleido Wash" },
        /* Dark Space       */ { "No Light",    "Dark Glass",   "Underwater Field", "Ash Choir",        "Voltage Cave",   "Coal Pad",      "Night Object",  "Black Lantern" },
        /* Shimmer Textures */ { "Fine Mist",   "Solar Haze",   "Ice Particle",     "Prism Choir",      "Glitter Motion", "White Comet",   "Silver Veil",   "Stellar Rain" },
        /* Bass Atmospheres */ { "Solid Root",  "Sub Fog",      "Warm Foundation",  "Moving Low Cloud", "Cavern Bass",    "Transit Pulse", "Deep Pressure", "Night Engine" },
    };

    //==============================================================================
    struct BaseRow
    {
        // The base rows are applied in array order before any category cell. Their cost is 48
        // draws whatever the variant, because the only variant rule here wraps a fixed cell.
        RecordField setting;
        // Every category column then redraws the macros, except Ambient Pads' air, which keeps the
        // value drawn here. The base macro draws still advance the generator.
        Cell value;
    };

    /** Common to every category, in draw order; fixed settings cost no draw. */
    inline constexpr BaseRow baseBlock[] {
        { &R::veylith,                  cells::range (0.26f, 0.62f) },
        { &R::drift,                    cells::range (0.14f, 0.44f) },
        { &R::tone,                     cells::range (0.32f, 0.68f) },
        { &R::motion,                   cells::range (0.12f, 0.50f) },
        { &R::depth,                    cells::range (0.36f, 0.78f) },
        { &R::width,                    cells::range (0.36f, 0.86f) },
        { &R::space,                    cells::range (0.32f, 0.78f) },
        { &R::air,                      cells::range (0.05f, 0.15f) },
        { &R::warmth,                   cells::range (0.30f, 0.78f) },
        { &R::infinite,                 cells::off },
        { &R::breathe,                  cells::off },
        { &R::chorus,                   cells::on },
        { &R::ensemble,                 cells::off },
        { &R::dimension,                cells::off },
        { &R::reverb,                   cells::on },
        { &R::chorusAmount,             cells::range (0.18f, 0.42f) },
        { &R::ensembleAmount,           cells::fixed (0.0f) },
        { &R::dimensionAmount,          cells::fixed (0.0f) },
        { &R::reverbAmount,             cells::range (0.24f, 0.54f) },
        { &R::sparkleAmount,            cells::range (0.08f, 0.34f) },
        { &R::glowAmount,               cells::range (0.10f, 0.42f) },
        { &R::waveType,                 cells::anyWave },
        { &R::osc2WaveType,             cells::anyWave },
        { &R::osc2Coarse,               cells::oneOf (-12, 0, 0, 7) },
        { &R::pulseWidth,               cells::range (0.40f, 0.60f) },
        { &R::pwmEnabled,               cells::off },
        { &R::osc1Fine,                 cells::fixed (0.0f) },
        { &R::osc2Fine,                 cells::fixed (0.0f) },
        { &R::oscMix,                   cells::range (0.32f, 0.56f) },
        { &R::gain,                     cells::range (0.68f, 0.84f) },
        { &R::softClipEnabled,          cells::on },
        { &R::attack,                   cells::range (0.18f, 1.20f) },
        { &R::decay,                    cells::range (0.45f, 1.80f) },
        { &R::sustain,                  cells::range (0.55f, 0.92f) },
        { &R::release,                  cells::range (1.0f, 3.6f) },
        { &R::velocityToAmp,            cells::range (0.0f, 0.16f) },
        { &R::velocityToFilter,         cells::range (0.0f, 0.20f) },
        { &R::cutoff,                   cells::range (950.0f, 5200.0f) },
        { &R::resonance,                cells::range (0.06f, 0.30f) },
        { &R::filterEnvAmount,          cells::range (0.02f, 0.24f) },
        { &R::filterDrive,              cells::range (0.04f, 0.46f) },
        { &R::filterKeyTrack,           cells::range (0.12f, 0.42f) },
        { &R::filterBypass,             cells::off },
        { &R::filterMode,               cells::fixed (0.0f) },
        { &R::filterModel,              cells::fixed (0.0f) },
        { &R::filterSlope,              cells::whenVariant (cells::variants ({ 0, 3, 6 }), 1.0f, cells::fixed (0.0f)) },
        { &R::glideTime,                cells::fixed (0.0f) },
        { &R::whiteNoiseMix,            cells::range (0.001f, 0.016f) },
        { &R::pinkNoiseMix,             cells::range (0.006f, 0.038f) },
        { &R::noiseColor,               cells::range (0.34f, 0.70f) },
        { &R::noiseFilterCutoff,        cells::range (5200.0f, 13500.0f) },
        { &R::unisonVoices,             cells::either (4.0f, 0.55f, 6.0f) },
        { &R::unisonSpread,             cells::range (10.0f, 24.0f) },
        { &R::unisonPhaseWidth,         cells::range (0.28f, 0.72f) },
        { &R::unisonRandomPhaseEnabled, cells::on },
        { &R::chorusRate,               cells::range (0.06f, 0.32f) },
        { &R::chorusDepth,              cells::range (0.22f, 0.58f) },
        { &R::chorusMix,                cells::range (0.16f, 0.34f) },
        { &R::delayEnabled,             cells::off },
        { &R::delayTime,                cells::range (0.22f, 0.62f) },
        { &R::delayFeedback,            cells::range (0.14f, 0.36f) },
        { &R::delayMix,                 cells::fixed (0.0f) },
        { &R::reverbSize,               cells::range (0.48f, 0.88f) },
        { &R::reverbDamp,               cells::range (0.34f, 0.72f) },
        { &R::reverbMix,                cells::range (0.20f, 0.46f) },
        { &R::lfo1Target,               cells::fixed (4.0f) },
        { &R::lfo1Rate,                 cells::range (0.025f, 0.16f) },
        { &R::lfo1Depth,                cells::range (0.025f, 0.14f) },
        { &R::lfo2Enabled,              cells::off },
        { &R::lfo2Depth,                cells::fixed (0.0f) },
        { &R::lfo2Target,               cells::fixed (0.0f) },
        { &R::lfo2Rate,                 cells::range (0.03f, 0.18f) },
    };

    //==============================================================================
    struct CategoryRow
    {
        // Rows are matched with ==, which compares all three member pointers, and the draw-order
        // pass uses the first row with that setting.
        RecordField setting;
        // Indexed by the category's factory position, so column 0 is Ambient Pads and column 7 is
        // Bass Atmospheres, the same order as nameWords and drawOrders.
        std::array<Cell, 8> columns;               // factory category order
        // This is checked only in the draw-order pass, against the record as it stands, so the
        // switch must be fixed or come earlier in that order. Wide Motion's ensemble is fixed on,
        // so its ensembleAmount always draws. Cinematic Drones' ensembleAmount draws only when
        // chance (0.34) came up on.
        bool PresetRecord::* onlyWhenOn = nullptr; // an amount drawn only when its switch came up on
    };

    namespace table
    {
        using namespace cells;

        /** The category block: a keep cell leaves the base block's value. */
        inline constexpr CategoryRow categoryTable[] {
            //                               Ambient Pads                 Cinematic Drones           Soft Keys                    Dream Plucks                 Wide Motion                  Dark Space                   Shimmer Textures                         Bass Atmospheres
            { &R::veylith,           {{ range (0.34f, 0.64f),     range (0.18f, 0.50f),     range (0.18f, 0.46f),     range (0.22f, 0.56f),     range (0.30f, 0.70f),     range (0.12f, 0.48f),     range (0.46f, 0.86f),                  range (0.12f, 0.42f) }} },
            { &R::drift,             {{ range (0.16f, 0.38f),     range (0.26f, 0.58f),     range (0.04f, 0.22f),     range (0.05f, 0.26f),     range (0.42f, 0.82f),     range (0.22f, 0.56f),     range (0.16f, 0.48f),                  range (0.08f, 0.34f) }} },
            { &R::tone,              {{ range (0.34f, 0.62f),     range (0.14f, 0.42f),     range (0.28f, 0.68f),     range (0.34f, 0.78f),     range (0.28f, 0.68f),     range (0.08f, 0.34f),     range (0.52f, 0.90f),                  range (0.10f, 0.38f) }} },
            { &R::motion,            {{ range (0.08f, 0.30f),     range (0.08f, 0.34f),     range (0.02f, 0.18f),     range (0.03f, 0.24f),     range (0.56f, 0.94f),     range (0.06f, 0.32f),     range (0.16f, 0.50f),                  range (0.04f, 0.28f) }} },
            { &R::depth,             {{ range (0.48f, 0.82f),     range (0.58f, 0.90f),     range (0.24f, 0.54f),     range (0.18f, 0.50f),     range (0.46f, 0.88f),     range (0.52f, 0.90f),     range (0.34f, 0.72f),                  range (0.34f, 0.72f) }} },
            { &R::width,             {{ range (0.62f, 0.94f),     range (0.52f, 0.92f),     range (0.28f, 0.70f),     range (0.34f, 0.82f),     range (0.72f, 1.0f),      range (0.48f, 0.88f),     range (0.58f, 0.96f),                  range (0.18f, 0.54f) }} },
            { &R::space,             {{ range (0.58f, 0.92f),     range (0.60f, 0.96f),     range (0.20f, 0.58f),     range (0.28f, 0.76f),     range (0.42f, 0.82f),     range (0.58f, 0.96f),     range (0.58f, 0.96f),                  range (0.18f, 0.54f) }} },
            { &R::air,               {{ keep,                     range (0.05f, 0.10f),     range (0.05f, 0.12f),     range (0.06f, 0.13f),     range (0.06f, 0.14f),     range (0.05f, 0.09f),     range (0.10f, 0.15f),                  range (0.05f, 0.10f) }} },
            { &R::warmth,            {{ range (0.38f, 0.76f),     range (0.58f, 0.94f),     range (0.38f, 0.86f),     range (0.26f, 0.74f),     range (0.26f, 0.70f),     range (0.70f, 1.0f),      range (0.10f, 0.46f),                  range (0.66f, 1.0f) }} },
            { &R::waveType,          {{ whenVariant (variants ({ 0, 3, 6 }), 2, anyWave),    // Ambient Pads
                                        keep,                                               // Cinematic Drones
                                        whenVariant (variants ({ 2 }), 2, anyWave),         // Soft Keys
                                        whenVariant (variants ({ 5 }), 3, anyWave),         // Dream Plucks
                                        keep,                                               // Wide Motion
                                        keep,                                               // Dark Space
                                        whenVariant (evenVariants, 2, anyWave),             // Shimmer Textures
                                        whenVariant (oddVariants, 0, fixed (3)) }} },       // Bass Atmospheres
            { &R::osc2Coarse,        {{ oneOf (0, 0, 7),          oneOf (-12, 0, 0, 7),     oneOf (0, 0, 7),          oneOf (0, 0, 7),          oneOf (-12, 0, 0, 7),     oneOf (-12, 0, 0, 7),     oneOf (0, 0, 7),                       oneOf (-12, -12, 0) }} },
            { &R::oscMix,            {{ range (0.28f, 0.54f),     range (0.34f, 0.62f),     range (0.22f, 0.46f),     range (0.24f, 0.52f),     range (0.30f, 0.62f),     range (0.32f, 0.58f),     range (0.24f, 0.52f),                  range (0.20f, 0.48f) }} },
            { &R::gain,              {{ keep,                     keep,                     keep,                     keep,                     keep,                     keep,                     keep,                                  range (0.62f, 0.80f) }} },
            { &R::attack,            {{ range (0.85f, 3.2f),      range (1.8f, 5.2f),       range (0.005f, 0.075f),   range (0.005f, 0.035f),   range (0.18f, 1.8f),      range (0.95f, 3.6f),      range (0.22f, 2.4f),                   range (0.06f, 1.2f) }} },
            { &R::decay,             {{ range (1.0f, 3.0f),       range (1.6f, 4.4f),       range (0.32f, 1.35f),     range (0.10f, 0.72f),     range (0.55f, 2.2f),      range (1.0f, 3.6f),       range (0.70f, 2.8f),                   range (0.40f, 1.8f) }} },
            { &R::sustain,           {{ range (0.76f, 1.0f),      range (0.82f, 1.0f),      range (0.36f, 0.82f),     range (0.08f, 0.46f),     range (0.52f, 0.92f),     range (0.70f, 1.0f),      range (0.58f, 0.96f),                  range (0.62f, 0.96f) }} },
            { &R::release,           {{ range (2.2f, 6.0f),       range (3.6f, 8.4f),       range (0.65f, 2.4f),      range (0.45f, 2.8f),      range (1.2f, 4.2f),       range (2.4f, 7.2f),       range (1.6f, 5.8f),                    range (0.90f, 3.8f) }} },
            { &R::velocityToAmp,     {{ keep,                     keep,                     range (0.12f, 0.32f),     range (0.18f, 0.42f),     keep,                     keep,                     keep,                                  keep }} },
            { &R::velocityToFilter,  {{ keep,                     keep,                     range (0.10f, 0.34f),     range (0.16f, 0.42f),     keep,                     keep,                     keep,                                  keep }} },
            { &R::cutoff,            {{ range (1300.0f, 5600.0f), range (420.0f, 2600.0f),  range (900.0f, 5200.0f),  range (1300.0f, 7800.0f), range (900.0f, 6800.0f),  range (260.0f, 2100.0f),  range (2600.0f, 9800.0f),              range (180.0f, 2200.0f) }} },
            { &R::resonance,         {{ range (0.06f, 0.22f),     range (0.08f, 0.36f),     range (0.06f, 0.28f),     range (0.08f, 0.42f),     range (0.10f, 0.44f),     range (0.08f, 0.40f),     range (0.04f, 0.26f),                  range (0.04f, 0.26f) }} },
            { &R::filterEnvAmount,   {{ keep,                     keep,                     range (0.06f, 0.28f),     range (0.10f, 0.42f),     keep,                     keep,                     keep,                                  keep }} },
            { &R::filterDrive,       {{ keep,                     range (0.18f, 0.74f),     keep,                     keep,                     keep,                     range (0.18f, 0.82f),     keep,                                  range (0.18f, 0.72f) }} },
            { &R::filterKeyTrack,    {{ keep,                     keep,                     keep,                     keep,                     keep,                     keep,                     keep,                                  range (0.04f, 0.24f) }} },
            { &R::whiteNoiseMix,     {{ keep,                     keep,                     keep,                     keep,                     keep,                     keep,                     keep,                                  range (0.0f, 0.006f) }} },
            { &R::pinkNoiseMix,      {{ keep,                     range (0.018f, 0.07f),    keep,                     keep,                     keep,                     range (0.012f, 0.058f),   keep,                                  range (0.002f, 0.026f) }} },
            { &R::noiseFilterCutoff, {{ keep,                     range (2400.0f, 7600.0f), keep,                     keep,                     keep,                     range (1800.0f, 6200.0f), keep,                                  range (1200.0f, 4200.0f) }} },
            { &R::unisonVoices,      {{ either (6, 0.45f, 8),     either (6, 0.6f, 8),      either (1, 0.7f, 4),      either (1, 0.72f, 4),     either (6, 0.3f, 8),      either (6, 0.44f, 8),     either (4, 0.45f, 6),                  either (1, 0.72f, 4) }} },
            { &R::unisonSpread,      {{ range (16.0f, 32.0f),     range (10.0f, 26.0f),     range (0.0f, 14.0f),      range (0.0f, 18.0f),      range (20.0f, 38.0f),     range (12.0f, 30.0f),     range (12.0f, 28.0f),                  range (0.0f, 12.0f) }} },
            { &R::chorusAmount,      {{ range (0.28f, 0.50f),     keep,                     range (0.12f, 0.34f),     keep,                     range (0.26f, 0.54f),     keep,                     keep,                                  range (0.04f, 0.22f) }} },
            { &R::ensemble,          {{ chance (0.46f),           chance (0.34f),           keep,                     keep,                     on,                       chance (0.42f),           keep,                                  off }} },
            { &R::ensembleAmount,    {{ range (0.18f, 0.38f),     range (0.18f, 0.42f),     keep,                     keep,                     range (0.24f, 0.48f),     range (0.14f, 0.38f),     keep,                                  keep }}, &R::ensemble },
            { &R::dimension,         {{ chance (0.36f),           keep,                     keep,                     keep,                     on,                       keep,                     keep,                                  chance (0.26f) }} },
            { &R::dimensionAmount,   {{ range (0.16f, 0.34f),     keep,                     keep,                     keep,                     range (0.22f, 0.46f),     keep,                     keep,                                  range (0.08f, 0.24f) }}, &R::dimension },
            { &R::delayEnabled,      {{ keep,                     keep,                     chance (0.34f),           chance (0.74f),           keep,                     keep,                     chance (0.54f),                        keep }} },
            { &R::delayTime,         {{ keep,                     keep,                     range (0.22f, 0.54f),     range (0.24f, 0.72f),     keep,                     keep,                     keep,                                  keep }} },
            { &R::delayFeedback,     {{ keep,                     keep,                     range (0.12f, 0.32f),     range (0.16f, 0.48f),     keep,                     keep,                     keep,                                  keep }} },
            { &R::delayMix,          {{ keep,                     keep,                     range (0.05f, 0.16f),     range (0.08f, 0.26f),     keep,                     keep,                     range (0.06f, 0.20f),                  keep }}, &R::delayEnabled },
            { &R::reverbSize,        {{ range (0.74f, 0.98f),     range (0.82f, 1.0f),      range (0.42f, 0.74f),     range (0.50f, 0.88f),     range (0.58f, 0.92f),     range (0.78f, 1.0f),      range (0.74f, 1.0f),                   range (0.42f, 0.72f) }} },
            { &R::reverbMix,         {{ range (0.30f, 0.56f),     range (0.34f, 0.58f),     range (0.12f, 0.34f),     range (0.16f, 0.42f),     range (0.22f, 0.46f),     range (0.34f, 0.58f),     range (0.30f, 0.56f),                  range (0.08f, 0.28f) }} },
            { &R::reverbAmount,      {{ range (0.38f, 0.66f),     range (0.42f, 0.68f),     range (0.20f, 0.46f),     range (0.26f, 0.56f),     range (0.30f, 0.58f),     range (0.42f, 0.68f),     range (0.40f, 0.68f),                  range (0.18f, 0.40f) }} },
            { &R::sparkleAmount,     {{ keep,                     keep,                     keep,                     range (0.16f, 0.54f),     keep,                     range (0.02f, 0.22f),     range (0.36f, 0.72f),                  range (0.0f, 0.16f) }} },
            { &R::glowAmount,        {{ keep,                     keep,                     keep,                     keep,                     keep,                     range (0.10f, 0.38f),     range (0.30f, 0.70f),                  range (0.06f, 0.28f) }} },
            { &R::lfo1Target,        {{ keep,                     keep,                     keep,                     keep,                     whenVariant (oddVariants, 1, fixed (4)),
                                                                                                                                                                      keep,                     keep,                                  keep }} },
            { &R::lfo1Rate,          {{ range (0.018f, 0.085f),   range (0.008f, 0.055f),   keep,                     keep,                     range (0.045f, 0.24f),    range (0.010f, 0.075f),   range (0.018f, 0.12f),                 range (0.018f, 0.095f) }} },
            { &R::lfo1Depth,         {{ range (0.035f, 0.12f),    range (0.04f, 0.16f),     range (0.0f, 0.055f),     range (0.0f, 0.08f),      range (0.12f, 0.26f),     range (0.04f, 0.15f),     range (0.03f, 0.13f),                  range (0.0f, 0.09f) }} },
            { &R::lfo2Enabled,       {{ keep,                     keep,                     keep,                     keep,                     on,                       keep,                     keep,                                  keep }} },
            { &R::lfo2Target,        {{ keep,                     keep,                     keep,                     keep,                     fixed (1),                keep,                     keep,                                  keep }} },
            { &R::lfo2Rate,          {{ keep,                     keep,                     keep,                     keep,                     range (0.025f, 0.18f),    keep,                     keep,                                  keep }} },
            { &R::lfo2Depth,         {{ keep,                     keep,                     keep,                     keep,                     range (0.025f, 0.10f),    keep,                     keep,                                  keep }} },
        };
    }

    using table::categoryTable;

    //==============================================================================
    /** The order in which each category draws its column (it differs from the table's row order). Cells that
        set a value without a draw are not listed: they are applied before the drawn ones. */
    namespace order
    {
        // Ambient Pads leaves out air, whose cell is keep, so the base air stands. Its waveType
        // draws nothing for variants 0, 3 and 6. ensembleAmount and dimensionAmount wait on
        // switches drawn just before them, so the column costs from 26 to 29 draws.
        inline constexpr RecordField ambientPads[] {
            &R::veylith, &R::drift, &R::tone, &R::motion, &R::depth, &R::width, &R::space, &R::warmth,
            &R::waveType, &R::osc2Coarse, &R::oscMix, &R::attack, &R::decay, &R::sustain, &R::release, &R::cutoff,
            &R::resonance, &R::unisonVoices, &R::unisonSpread, &R::chorusAmount, &R::ensemble, &R::ensembleAmount,
            &R::dimension, &R::dimensionAmount, &R::reverbSize, &R::reverbMix, &R::reverbAmount, &R::lfo1Rate,
            &R::lfo1Depth,
        };

        // Cinematic Drones keeps the base waveType and adds filterDrive and the pink noise
        // settings. Its ensemble switch is drawn after the LFO, and only that outcome changes the
        // count: 28 or 29 draws.
        inline constexpr RecordField cinematicDrones[] {
            &R::veylith, &R::drift, &R::tone, &R::motion, &R::depth, &R::width, &R::space, &R::air, &R::warmth,
            &R::osc2Coarse, &R::oscMix, &R::attack, &R::decay, &R::sustain, &R::release, &R::cutoff, &R::resonance,
            &R::filterDrive, &R::unisonVoices, &R::unisonSpread, &R::pinkNoiseMix, &R::noiseFilterCutoff,
            &R::lfo1Rate, &R::lfo1Depth, &R::ensemble, &R::ensembleAmount, &R::reverbSize, &R::reverbMix,
            &R::reverbAmount,
        };

        // In Soft Keys, variant 2 takes wave 2 without a draw. delayTime and delayFeedback are
        // drawn whether or not delayEnabled came up on, but delayMix only when it did. lfo1Rate
        // keeps its base draw, so the column costs 30 to 32 draws.
        inline constexpr RecordField softKeys[] {
            &R::veylith, &R::drift, &R::tone, &R::motion, &R::depth, &R::width, &R::space, &R::air, &R::warmth,
            &R::waveType, &R::osc2Coarse, &R::oscMix, &R::attack, &R::decay, &R::sustain, &R::release,
            &R::velocityToAmp, &R::velocityToFilter, &R::cutoff, &R::resonance, &R::filterEnvAmount,
            &R::unisonVoices, &R::unisonSpread, &R::chorusAmount, &R::delayEnabled, &R::delayTime,
            &R::delayFeedback, &R::delayMix, &R::reverbSize, &R::reverbMix, &R::reverbAmount, &R::lfo1Depth,
        };

        // Dream Plucks follows Soft Keys' order without chorusAmount and with sparkleAmount after
        // reverbAmount. Variant 5 takes wave 3 without a draw, and delayEnabled comes on with
        // chance 0.74 and gates delayMix, so the column costs 30 to 32 draws.
        inline constexpr RecordField dreamPlucks[] {
            &R::veylith, &R::drift, &R::tone, &R::motion, &R::depth, &R::width, &R::space, &R::air, &R::warmth,
            &R::waveType, &R::osc2Coarse, &R::oscMix, &R::attack, &R::decay, &R::sustain, &R::release,
            &R::velocityToAmp, &R::velocityToFilter, &R::cutoff, &R::resonance, &R::filterEnvAmount,
            &R::unisonVoices, &R::unisonSpread, &R::delayEnabled, &R::delayTime, &R::delayFeedback, &R::delayMix,
            &R::reverbSize, &R::reverbMix, &R::reverbAmount, &R::sparkleAmount, &R::lfo1Depth,
        };

        // Wide Motion's ensemble, dimension, lfo2Enabled and lfo2Target are fixed, so they are set
        // in the first pass and absent here. Both gated amounts therefore always draw, and
        // lfo1Target's rule wraps a fixed cell, so the count is always 29.
        inline constexpr RecordField wideMotion[] {
            &R::veylith, &R::drift, &R::tone, &R::motion, &R::depth, &R::width, &R::space, &R::air, &R::warmth,
            &R::osc2Coarse, &R::oscMix, &R::attack, &R::decay, &R::sustain, &R::release, &R::cutoff, &R::resonance,
            &R::unisonVoices, &R::unisonSpread, &R::chorusAmount, &R::ensembleAmount, &R::dimensionAmount,
            &R::lfo1Rate, &R::lfo1Depth, &R::lfo2Rate, &R::lfo2Depth, &R::reverbSize, &R::reverbMix,
            &R::reverbAmount,
        };

        // Dark Space draws ensemble with chance 0.42 and its amount only when on, plus drive, pink
        // noise, sparkle and glow, for 30 or 31 draws. shapeInspiredPreset's Dark Space limits
        // touch only the character settings.
        inline constexpr RecordField darkSpace[] {
            &R::veylith, &R::drift, &R::tone, &R::motion, &R::depth, &R::width, &R::space, &R::air, &R::warmth,
            &R::osc2Coarse, &R::oscMix, &R::attack, &R::decay, &R::sustain, &R::release, &R::cutoff, &R::resonance,
            &R::filterDrive, &R::pinkNoiseMix, &R::noiseFilterCutoff, &R::unisonVoices, &R::unisonSpread,
            &R::ensemble, &R::ensembleAmount, &R::reverbSize, &R::reverbMix, &R::reverbAmount, &R::sparkleAmount,
            &R::glowAmount, &R::lfo1Rate, &R::lfo1Depth,
        };

        // In Shimmer Textures, even variants take wave 2 without a draw. delayEnabled (chance
        // 0.54) gates delayMix, while delayTime and delayFeedback keep their base draws, so the
        // column costs 27 to 29 draws.
        inline constexpr RecordField shimmerTextures[] {
            &R::veylith, &R::drift, &R::tone, &R::motion, &R::depth, &R::width, &R::space, &R::air, &R::warmth,
            &R::waveType, &R::osc2Coarse, &R::oscMix, &R::attack, &R::decay, &R::sustain, &R::release, &R::cutoff,
            &R::resonance, &R::unisonVoices, &R::unisonSpread, &R::delayEnabled, &R::delayMix, &R::reverbSize,
            &R::reverbMix, &R::reverbAmount, &R::sparkleAmount, &R::glowAmount, &R::lfo1Rate, &R::lfo1Depth,
        };

        // Bass Atmospheres is the only column that redraws gain, filterKeyTrack and whiteNoiseMix.
        // Its waveType and ensemble are fixed and set in the first pass, and dimension (chance
        // 0.26) gates dimensionAmount, for 34 or 35 draws. Its noiseFilterCutoff range starts at
        // 1200, so a drawn 1500 ends as 1800 after shapeInspiredPreset's general limit.
        inline constexpr RecordField bassAtmospheres[] {
            &R::veylith, &R::drift, &R::tone, &R::motion, &R::depth, &R::width, &R::space, &R::air, &R::warmth,
            &R::osc2Coarse, &R::oscMix, &R::gain, &R::attack, &R::decay, &R::sustain, &R::release, &R::cutoff,
            &R::resonance, &R::filterDrive, &R::filterKeyTrack, &R::whiteNoiseMix, &R::pinkNoiseMix,
            &R::noiseFilterCutoff, &R::unisonVoices, &R::unisonSpread, &R::chorusAmount, &R::dimension,
            &R::dimensionAmount, &R::reverbSize, &R::reverbMix, &R::reverbAmount, &R::sparkleAmount,
            &R::glowAmount, &R::lfo1Rate, &R::lfo1Depth,
        };
    }

    // A pointer and length over one order array, so lists of different lengths share one type.
    // begin and end let the generator use a range-for.
    struct DrawOrder
    {
        const RecordField* fields;
        size_t size;

        constexpr const RecordField* begin() const noexcept   { return fields; }
        constexpr const RecordField* end() const noexcept     { return fields + size; }
    };

    // Takes the length from the array type, so adding a field to an order list needs no hand-kept
    // count.
    template <size_t N>
    constexpr DrawOrder makeDrawOrder (const RecordField (&fields)[N]) noexcept   { return { fields, N }; }

    /** Factory category order. */
    inline constexpr DrawOrder drawOrders[8] {
        // Entry i must be category i in factory order, matching the table columns and nameWords.
        makeDrawOrder (order::ambientPads),  makeDrawOrder (order::cinematicDrones),
        makeDrawOrder (order::softKeys),     makeDrawOrder (order::dreamPlucks),
        makeDrawOrder (order::wideMotion),   makeDrawOrder (order::darkSpace),
        makeDrawOrder (order::shimmerTextures), makeDrawOrder (order::bassAtmospheres),
    };

    //==============================================================================
    /** A character setting: a draw from lo..hi plus two weighted macros, then limited to its bounds. */
    struct CharacterField
    {
        // The target must be a float member, because the limited sum is written straight through
        // this pointer rather than through RecordField.
        float PresetRecord::* setting;
        // The bounds of the one randomInRange draw each field costs.
        Bounds draw;
        float PresetRecord::* firstMacro;
        // The first macro always contributes its weight times its current value. For example,
        // auraRate adds 0.05 × drift, which is 0.015 for a drift of 0.3.
        float firstWeight;
        // env2Rate is the only field here with no second macro.
        float PresetRecord::* secondMacro;   // null when only one macro contributes
        // Weights may be negative. harmonicTilt subtracts 0.08 × warmth, so a warmth of 1 lowers
        // it by 0.08 before the limits.
        float secondWeight;
        // Applied last, after both macros. Every field but auraRate uses 0..1; auraRate is held to
        // 0.008..0.22.
        Bounds limits;
    };

    /** In draw order, after the aura character pick that comes first. */
    inline constexpr CharacterField characterFields[] {
        { &R::auraAmount,         { 0.08f,  0.22f  }, &R::veylith, 0.26f, &R::space,    0.08f,  { 0.0f,   1.0f  } },
        { &R::auraMorph,          { 0.10f,  0.28f  }, &R::drift,   0.24f, &R::motion,   0.10f,  { 0.0f,   1.0f  } },
        { &R::auraRate,           { 0.018f, 0.085f }, &R::drift,   0.05f, &R::motion,   0.04f,  { 0.008f, 0.22f } },
        { &R::harmonicGlowAmount, { 0.05f,  0.16f  }, &R::veylith, 0.18f, &R::air,      0.12f,  { 0.0f,   1.0f  } },
        { &R::harmonicTilt,       { 0.30f,  0.62f  }, &R::air,     0.22f, &R::warmth,  -0.08f,  { 0.0f,   1.0f  } },
        { &R::airTextureAmount,   { 0.06f,  0.18f  }, &R::air,     0.18f, &R::motion,   0.08f,  { 0.0f,   1.0f  } },
        { &R::airTextureColor,    { 0.28f,  0.62f  }, &R::air,     0.24f, &R::tone,     0.10f,  { 0.0f,   1.0f  } },
        { &R::env2Amount,         { 0.14f,  0.34f  }, &R::tone,    0.10f, &R::air,      0.05f,  { 0.0f,   1.0f  } },
        { &R::env2Rate,           { 0.18f,  0.54f  }, &R::motion,  0.10f, nullptr,      0.0f,   { 0.0f,   1.0f  } },
        { &R::env3Amount,         { 0.12f,  0.30f  }, &R::veylith, 0.18f, &R::space,    0.08f,  { 0.0f,   1.0f  } },
        { &R::env3Rate,           { 0.08f,  0.34f  }, &R::drift,   0.10f, &R::motion,   0.04f,  { 0.0f,   1.0f  } },
        { &R::internalMotion1,    { 0.06f,  0.22f  }, &R::motion,  0.20f, &R::drift,    0.08f,  { 0.0f,   1.0f  } },
        { &R::internalMotion2,    { 0.05f,  0.18f  }, &R::drift,   0.18f, &R::veylith,  0.10f,  { 0.0f,   1.0f  } },
        { &R::internalMotion3,    { 0.06f,  0.20f  }, &R::width,   0.16f, &R::drift,    0.14f,  { 0.0f,   1.0f  } },
        { &R::slowDriftAmount,    { 0.04f,  0.16f  }, &R::drift,   0.16f, &R::motion,   0.06f,  { 0.0f,   1.0f  } },
        { &R::voiceVariation,     { 0.05f,  0.16f  }, &R::width,   0.10f, &R::depth,    0.14f,  { 0.0f,   1.0f  } },
    };
}
