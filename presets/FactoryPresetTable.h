#pragma once

#include "FactoryPresets.h"

/*  The factory set as data, laid out like its tables: the 64 definitions in factory order, the adjustment list of
    each preset, and the edits from which the override bank's 21 records were made. Each preset carries a line saying
    what it is meant to sound like. Values are single-precision literals; switches are on/off, whole numbers whole. */
namespace FactoryPresetTable
{
    constexpr float on = 1.0f, off = 0.0f;

    // seed, name, category, categoryIndex,
    //   veylith, drift, tone, motion, depth, width, space, air, warmth,
    //   waveType, osc2WaveType, osc2Coarse, oscMix,   attack, decay, sustain, release,
    //   cutoff, resonance, filterEnvAmount, filterDrive,   lfo1Rate, lfo1Depth,   delayEnabled, auraCharacter
    inline constexpr FactoryPresetDefinition definitions[numFactoryPresets] = {

    // Ambient Pads
    // 0: a warm, slowly opening pad; the bank's version is wider, colder and brighter (heard as its bank record)
    { factorySeed (0, 1), "First Light Pad", "Ambient Pads", 0,   0.48f, 0.3f, 0.46f, 0.22f, 0.58f, 0.54f, 0.74f, 0.42f, 0.72f,   0, 2, 0, 0.46f,   0.85f, 2.2f, 0.84f, 4.6f,   3800.0f, 0.16f, 0.12f, 0.18f,   0.05f, 0.09f,   false, 1 },
    // 1: a low, warm sunset pad with an octave-down body (heard as its bank record)
    { factorySeed (0, 2), "Warm Horizon", "Ambient Pads", 0,   0.42f, 0.26f, 0.4f, 0.26f, 0.64f, 0.6f, 0.7f, 0.36f, 0.8f,   0, 2, -12, 0.4f,   1.4f, 2.6f, 0.86f, 5.2f,   2600.0f, 0.14f, 0.1f, 0.3f,   0.04f, 0.08f,   false, 1 },
    // 2: a soft, wide cloud pad a fifth above with gentle echoes
    { factorySeed (0, 3), "Cloud Memory", "Ambient Pads", 0,   0.6f, 0.28f, 0.54f, 0.3f, 0.68f, 0.76f, 0.82f, 0.48f, 0.52f,   0, 4, 7, 0.43f,   1.95f, 2.4f, 0.82f, 4.9f,   4300.0f, 0.12f, 0.06f, 0.16f,   0.036f, 0.082f,   true, 2 },
    // 3: an organ-like choir that blooms slowly in a very large hall
    { factorySeed (0, 4), "Soft Cathedral", "Ambient Pads", 0,   0.52f, 0.22f, 0.5f, 0.2f, 0.76f, 0.66f, 0.9f, 0.46f, 0.58f,   1, 0, 12, 0.44f,   1.8f, 3.0f, 0.9f, 6.4f,   4200.0f, 0.12f, 0.08f, 0.14f,   0.03f, 0.06f,   false, 3 },
    // 4: a bright, glassy pad with a shimmering upper edge, narrower than its neighbours
    { factorySeed (0, 5), "Glass Meadow", "Ambient Pads", 0,   0.56f, 0.24f, 0.66f, 0.34f, 0.5f, 0.62f, 0.58f, 0.6f, 0.38f,   3, 4, 0, 0.38f,   1.1f, 2.0f, 0.78f, 4.2f,   6800.0f, 0.18f, 0.1f, 0.1f,   0.06f, 0.07f,   true, 2 },
    // 5: a soft pastel pad circling slowly, a fifth above (heard as its bank record)
    { factorySeed (0, 6), "Pastel Orbit", "Ambient Pads", 0,   0.5f, 0.36f, 0.56f, 0.42f, 0.56f, 0.7f, 0.66f, 0.5f, 0.5f,   0, 4, 7, 0.42f,   1.2f, 2.4f, 0.8f, 4.8f,   5200.0f, 0.14f, 0.1f, 0.12f,   0.07f, 0.1f,   true, 2 },
    // 6: a pale, distant pad that fades in from far away (heard as its bank record)
    { factorySeed (0, 7), "Ivory Distance", "Ambient Pads", 0,   0.4f, 0.2f, 0.52f, 0.18f, 0.5f, 0.48f, 0.62f, 0.34f, 0.6f,   2, 1, 0, 0.48f,   0.38f, 1.6f, 0.8f, 1.7f,   4200.0f, 0.12f, 0.08f, 0.16f,   0.04f, 0.05f,   false, 0 },
    // 7: a silvery pad that opens into a bright bloom a fifth above (heard as its bank record)
    { factorySeed (0, 8), "Silver Bloom", "Ambient Pads", 0,   0.62f, 0.3f, 0.64f, 0.36f, 0.6f, 0.68f, 0.72f, 0.58f, 0.42f,   3, 0, 12, 0.4f,   1.6f, 2.2f, 0.82f, 5.6f,   7400.0f, 0.16f, 0.12f, 0.1f,   0.05f, 0.08f,   true, 2 },

    // Cinematic Drones
    // 8: a vast, dark observatory drone an octave down; the bank drops its ensemble (heard as its bank record)
    { factorySeed (1, 1), "Deep Observatory", "Cinematic Drones", 1,   0.36f, 0.44f, 0.32f, 0.4f, 0.82f, 0.78f, 0.88f, 0.28f, 0.78f,   2, 0, -12, 0.56f,   3.2f, 3.8f, 0.94f, 7.8f,   1200.0f, 0.3f, 0.12f, 0.42f,   0.016f, 0.12f,   false, 1 },
    // 9: a black, slowly churning drone an octave down, almost no top (heard as its bank record)
    { factorySeed (1, 2), "Black Nebula", "Cinematic Drones", 1,   0.3f, 0.48f, 0.26f, 0.36f, 0.86f, 0.72f, 0.9f, 0.22f, 0.82f,   2, 3, -12, 0.52f,   3.6f, 4.2f, 0.94f, 8.4f,   900.0f, 0.32f, 0.1f, 0.5f,   0.012f, 0.14f,   false, 1 },
    // 10: a warm choir drone glowing like a low sun (heard as its bank record)
    { factorySeed (1, 3), "Low Sun Choir", "Cinematic Drones", 1,   0.44f, 0.34f, 0.4f, 0.3f, 0.78f, 0.7f, 0.84f, 0.34f, 0.74f,   0, 1, 12, 0.46f,   2.8f, 3.6f, 0.92f, 7.2f,   1800.0f, 0.2f, 0.08f, 0.3f,   0.02f, 0.1f,   false, 3 },
    // 11: a far-off wailing drone with a slow pitch sway and long echoes (heard as its bank record)
    { factorySeed (1, 4), "Distant Siren", "Cinematic Drones", 1,   0.5f, 0.56f, 0.5f, 0.52f, 0.7f, 0.76f, 0.88f, 0.44f, 0.56f,   4, 1, 7, 0.5f,   3.2f, 3.0f, 0.9f, 7.8f,   2400.0f, 0.28f, 0.12f, 0.24f,   0.045f, 0.16f,   true, 2 },
    // 12: a dense, humming machine drone with a driven, resonant core (heard as its bank record)
    { factorySeed (1, 5), "Ancient Reactor", "Cinematic Drones", 1,   0.58f, 0.42f, 0.34f, 0.44f, 0.88f, 0.6f, 0.76f, 0.26f, 0.78f,   3, 2, -12, 0.56f,   2.4f, 3.8f, 0.96f, 6.6f,   1400.0f, 0.36f, 0.14f, 0.64f,   0.03f, 0.18f,   false, 3 },
    // 13: a cold, still and enormous drone, frozen in a huge space (heard as its bank record)
    { factorySeed (1, 6), "Frozen Monolith", "Cinematic Drones", 1,   0.36f, 0.18f, 0.58f, 0.16f, 0.8f, 0.66f, 0.94f, 0.62f, 0.3f,   1, 2, 7, 0.42f,   4.2f, 4.4f, 0.92f, 8.8f,   3200.0f, 0.14f, 0.06f, 0.08f,   0.01f, 0.05f,   false, 0 },
    // 14: a pulsing violet engine drone with moving pulse width and echoes (heard as its bank record)
    { factorySeed (1, 7), "Violet Engine", "Cinematic Drones", 1,   0.54f, 0.5f, 0.46f, 0.6f, 0.74f, 0.72f, 0.8f, 0.4f, 0.6f,   3, 2, 7, 0.48f,   2.2f, 3.2f, 0.88f, 6.8f,   2200.0f, 0.3f, 0.16f, 0.4f,   0.06f, 0.2f,   true, 2 },
    // 15: a hollow, cavernous drone an octave down that breathes very slowly (heard as its bank record)
    { factorySeed (1, 8), "Hollow Planet", "Cinematic Drones", 1,   0.32f, 0.4f, 0.3f, 0.28f, 0.92f, 0.64f, 0.92f, 0.3f, 0.7f,   1, 1, -12, 0.58f,   3.8f, 4.6f, 0.94f, 8.6f,   1100.0f, 0.26f, 0.08f, 0.34f,   0.016f, 0.12f,   false, 1 },

    // Soft Keys
    // 16: clean, pearly electric keys with a sparkling fifth above (heard as its bank record)
    { factorySeed (2, 1), "Pearl Keys", "Soft Keys", 2,   0.5f, 0.16f, 0.6f, 0.16f, 0.4f, 0.5f, 0.5f, 0.5f, 0.44f,   0, 1, 12, 0.38f,   0.006f, 0.9f, 0.42f, 1.8f,   6200.0f, 0.12f, 0.18f, 0.1f,   0.08f, 0.03f,   false, 0 },
    // 17: soft, velvety electric piano inside a cloud of chorus (heard as its bank record)
    { factorySeed (2, 2), "Velvet EP Cloud", "Soft Keys", 2,   0.44f, 0.2f, 0.48f, 0.22f, 0.46f, 0.56f, 0.56f, 0.4f, 0.62f,   1, 0, 0, 0.42f,   0.01f, 1.4f, 0.5f, 2.4f,   3600.0f, 0.16f, 0.16f, 0.22f,   0.1f, 0.04f,   true, 1 },
    // 18: glassy reed keys with a fifth above and a short echo
    { factorySeed (2, 3), "Glass Reed Keys", "Soft Keys", 2,   0.66f, 0.18f, 0.66f, 0.18f, 0.42f, 0.52f, 0.58f, 0.64f, 0.36f,   0, 4, 7, 0.46f,   0.008f, 0.55f, 0.58f, 1.5f,   7800.0f, 0.14f, 0.14f, 0.06f,   0.08f, 0.034f,   true, 2 },
    // 19: warm, worn keys with a slight tape wobble and hiss
    { factorySeed (2, 4), "Dusty Tape Keys", "Soft Keys", 2,   0.38f, 0.42f, 0.36f, 0.3f, 0.38f, 0.44f, 0.46f, 0.3f, 0.74f,   2, 0, 0, 0.44f,   0.008f, 1.1f, 0.46f, 1.9f,   2800.0f, 0.18f, 0.14f, 0.34f,   0.11f, 0.06f,   false, 1 },
    // 20: organ keys with a bell-like fifth and a misty tail (heard as its bank record)
    { factorySeed (2, 5), "Misty Organ Bells", "Soft Keys", 2,   0.56f, 0.22f, 0.58f, 0.2f, 0.5f, 0.62f, 0.66f, 0.56f, 0.4f,   1, 0, 12, 0.46f,   0.012f, 2.2f, 0.4f, 3.6f,   7000.0f, 0.14f, 0.12f, 0.08f,   0.05f, 0.04f,   true, 3 },
    // 21: a plain, precise soft piano with a short, clean tail (heard as its bank record)
    { factorySeed (2, 6), "Soft Binary Piano", "Soft Keys", 2,   0.46f, 0.14f, 0.54f, 0.14f, 0.36f, 0.42f, 0.44f, 0.44f, 0.5f,   3, 2, 0, 0.36f,   0.005f, 1.0f, 0.34f, 1.6f,   5400.0f, 0.1f, 0.22f, 0.12f,   0.09f, 0.03f,   false, 0 },
    // 22: muffled felt-piano keys an octave deep, intimate and dark (heard as its bank record)
    { factorySeed (2, 7), "Lunar Felt", "Soft Keys", 2,   0.36f, 0.2f, 0.34f, 0.18f, 0.44f, 0.5f, 0.6f, 0.32f, 0.7f,   2, 1, -12, 0.4f,   0.02f, 1.3f, 0.38f, 2.2f,   2400.0f, 0.12f, 0.16f, 0.2f,   0.06f, 0.03f,   false, 1 },
    // 23: a bright mallet with a fifth above and a glittering echo (heard as its bank record)
    { factorySeed (2, 8), "Aurora Mallet", "Soft Keys", 2,   0.6f, 0.26f, 0.68f, 0.24f, 0.4f, 0.64f, 0.64f, 0.62f, 0.34f,   1, 2, 7, 0.44f,   0.006f, 0.8f, 0.26f, 2.0f,   8400.0f, 0.18f, 0.24f, 0.06f,   0.07f, 0.05f,   true, 2 },

    // Dream Plucks
    // 24: a bright lantern pluck with a fifth above and long echoes
    { factorySeed (3, 1), "Dream Lantern", "Dream Plucks", 3,   0.58f, 0.18f, 0.62f, 0.18f, 0.34f, 0.46f, 0.62f, 0.54f, 0.42f,   0, 2, 12, 0.42f,   0.006f, 0.42f, 0.28f, 1.6f,   6800.0f, 0.16f, 0.32f, 0.08f,   0.08f, 0.036f,   true, 0 },
    // 25: an icy pluck with a fifth above that trails into echoes (heard as its bank record)
    { factorySeed (3, 2), "Ice Pluck Trail", "Dream Plucks", 3,   0.62f, 0.2f, 0.72f, 0.24f, 0.34f, 0.58f, 0.66f, 0.66f, 0.28f,   1, 2, 12, 0.4f,   0.005f, 0.38f, 0.22f, 2.2f,   9000.0f, 0.2f, 0.3f, 0.06f,   0.09f, 0.04f,   true, 0 },
    // 26: a warm, woody pluck with a short echo, like a soft wooden bar
    { factorySeed (3, 3), "Wooden Star", "Dream Plucks", 3,   0.4f, 0.16f, 0.44f, 0.16f, 0.42f, 0.46f, 0.5f, 0.34f, 0.66f,   2, 1, 0, 0.42f,   0.005f, 0.5f, 0.24f, 1.5f,   3200.0f, 0.22f, 0.34f, 0.22f,   0.08f, 0.03f,   true, 1 },
    // 27: bright crystal droplets with a fifth above and a sparkling tail (heard as its bank record)
    { factorySeed (3, 4), "Crystal Drops", "Dream Plucks", 3,   0.66f, 0.18f, 0.76f, 0.2f, 0.3f, 0.54f, 0.7f, 0.72f, 0.22f,   1, 0, 12, 0.38f,   0.005f, 0.32f, 0.18f, 2.6f,   10500.0f, 0.22f, 0.28f, 0.04f,   0.1f, 0.03f,   true, 2 },
    // 28: a dark, muted pluck bouncing in long distant echoes
    { factorySeed (3, 5), "Muted Satellite", "Dream Plucks", 3,   0.36f, 0.3f, 0.3f, 0.26f, 0.46f, 0.52f, 0.58f, 0.28f, 0.7f,   1, 2, 0, 0.46f,   0.006f, 0.46f, 0.2f, 1.8f,   2000.0f, 0.26f, 0.36f, 0.3f,   0.06f, 0.05f,   true, 3 },
    // 29: a bright harp pluck with a fifth and a moving pulse-width shimmer
    { factorySeed (3, 6), "Neon Harp", "Dream Plucks", 3,   0.6f, 0.2f, 0.66f, 0.3f, 0.36f, 0.6f, 0.6f, 0.6f, 0.3f,   3, 4, 7, 0.4f,   0.005f, 0.6f, 0.26f, 2.2f,   7800.0f, 0.18f, 0.3f, 0.1f,   0.09f, 0.05f,   true, 2 },
    // 30: a hollow bell pluck with a fifth above and a resonant ring
    { factorySeed (3, 7), "Hollow Bell Pluck", "Dream Plucks", 3,   0.5f, 0.18f, 0.56f, 0.18f, 0.38f, 0.5f, 0.62f, 0.5f, 0.4f,   1, 1, 12, 0.5f,   0.005f, 0.7f, 0.22f, 2.4f,   6400.0f, 0.3f, 0.26f, 0.08f,   0.05f, 0.04f,   true, 3 },
    // 31: a warm amber pluck repeating in long, saturated echoes
    { factorySeed (3, 8), "Amber Echoes", "Dream Plucks", 3,   0.46f, 0.24f, 0.48f, 0.28f, 0.4f, 0.56f, 0.54f, 0.4f, 0.58f,   0, 2, 0, 0.44f,   0.005f, 0.55f, 0.28f, 1.9f,   4800.0f, 0.2f, 0.3f, 0.18f,   0.07f, 0.04f,   true, 1 },

    // Wide Motion
    // 32: a wide pad orbiting the listener with pulse-width motion and echoes
    { factorySeed (4, 1), "Orbit Motion", "Wide Motion", 4,   0.54f, 0.62f, 0.52f, 0.68f, 0.66f, 0.88f, 0.82f, 0.5f, 0.52f,   0, 4, 7, 0.48f,   0.8f, 1.5f, 0.78f, 3.8f,   4600.0f, 0.18f, 0.14f, 0.2f,   0.085f, 0.18f,   true, 2 },
    // 33: slow tides of pulse-width waves washing from side to side
    { factorySeed (4, 2), "Slow Pulse Sea", "Wide Motion", 4,   0.46f, 0.5f, 0.46f, 0.78f, 0.62f, 0.86f, 0.78f, 0.42f, 0.56f,   4, 0, 0, 0.46f,   1.2f, 2.0f, 0.84f, 4.4f,   3800.0f, 0.22f, 0.16f, 0.24f,   0.11f, 0.19f,   true, 1 },
    // 34: a very wide pad drifting slowly across the whole stereo field
    { factorySeed (4, 3), "Panorama Drift", "Wide Motion", 4,   0.42f, 0.66f, 0.5f, 0.64f, 0.58f, 0.94f, 0.74f, 0.44f, 0.5f,   0, 1, 7, 0.44f,   0.9f, 1.8f, 0.8f, 4.0f,   4400.0f, 0.18f, 0.12f, 0.16f,   0.04f, 0.12f,   true, 2 },
    // 35: bright ribbons of sound with a shimmering fifth, swirling wide
    { factorySeed (4, 4), "Ribbon Galaxy", "Wide Motion", 4,   0.6f, 0.48f, 0.62f, 0.72f, 0.6f, 0.9f, 0.84f, 0.6f, 0.38f,   3, 4, 12, 0.42f,   1.0f, 2.2f, 0.78f, 4.8f,   6400.0f, 0.2f, 0.14f, 0.12f,   0.09f, 0.16f,   true, 2 },
    // 36: thick, rolling clouds an octave down with a slow magnetic pull
    { factorySeed (4, 5), "Magnetic Clouds", "Wide Motion", 4,   0.5f, 0.58f, 0.42f, 0.66f, 0.72f, 0.84f, 0.76f, 0.36f, 0.6f,   2, 3, -12, 0.5f,   1.4f, 2.6f, 0.86f, 5.0f,   2800.0f, 0.28f, 0.12f, 0.3f,   0.06f, 0.17f,   true, 3 },
    // 37: an airy, fast-moving current with breathy noise and quick sweeps
    { factorySeed (4, 6), "Aerial Current", "Wide Motion", 4,   0.52f, 0.4f, 0.6f, 0.84f, 0.5f, 0.88f, 0.7f, 0.66f, 0.36f,   1, 4, 7, 0.4f,   0.6f, 1.6f, 0.76f, 3.6f,   6000.0f, 0.16f, 0.12f, 0.1f,   0.125f, 0.14f,   true, 0 },
    // 38: chords that swell and ebb like a tide, a fifth above
    { factorySeed (4, 7), "Tidal Chords", "Wide Motion", 4,   0.48f, 0.46f, 0.5f, 0.7f, 0.64f, 0.82f, 0.76f, 0.46f, 0.62f,   0, 2, 7, 0.46f,   0.7f, 2.0f, 0.8f, 4.2f,   3800.0f, 0.2f, 0.14f, 0.2f,   0.075f, 0.15f,   true, 1 },
    // 39: a kaleidoscopic wash of pulse waves and echoes over a fifth
    { factorySeed (4, 8), "Kaleido Wash", "Wide Motion", 4,   0.64f, 0.56f, 0.58f, 0.8f, 0.66f, 0.92f, 0.86f, 0.56f, 0.44f,   4, 3, 12, 0.44f,   1.1f, 2.4f, 0.82f, 5.4f,   5200.0f, 0.24f, 0.16f, 0.14f,   0.1f, 0.18f,   true, 2 },

    // Dark Space
    // 40: a deep obsidian pad an octave down, dark and smooth
    { factorySeed (5, 1), "Obsidian Pad", "Dark Space", 5,   0.3f, 0.34f, 0.24f, 0.3f, 0.76f, 0.64f, 0.82f, 0.22f, 0.86f,   2, 3, -12, 0.58f,   1.8f, 2.8f, 0.88f, 5.9f,   850.0f, 0.36f, 0.1f, 0.48f,   0.02f, 0.088f,   false, 1 },
    // 41: a dark pad with a thin glassy fifth above, like a night window
    { factorySeed (5, 2), "Midnight Glass", "Dark Space", 5,   0.38f, 0.3f, 0.3f, 0.28f, 0.7f, 0.62f, 0.84f, 0.3f, 0.7f,   1, 2, 12, 0.44f,   1.6f, 2.6f, 0.84f, 6.2f,   1500.0f, 0.24f, 0.08f, 0.2f,   0.025f, 0.08f,   false, 2 },
    // 42: a murky, filtered signal pulsing from under water
    { factorySeed (5, 3), "Underwater Signal", "Dark Space", 5,   0.34f, 0.44f, 0.2f, 0.4f, 0.72f, 0.58f, 0.78f, 0.2f, 0.82f,   1, 0, -12, 0.5f,   1.2f, 2.4f, 0.86f, 5.6f,   700.0f, 0.34f, 0.16f, 0.38f,   0.05f, 0.16f,   true, 3 },
    // 43: a grey, mournful choir in a dark hall
    { factorySeed (5, 4), "Ashen Choir", "Dark Space", 5,   0.4f, 0.28f, 0.28f, 0.24f, 0.78f, 0.66f, 0.88f, 0.26f, 0.76f,   0, 1, 0, 0.52f,   2.4f, 3.2f, 0.9f, 7.2f,   1200.0f, 0.2f, 0.08f, 0.26f,   0.02f, 0.07f,   false, 3 },
    // 44: a gritty, driven dusk pad an octave down with a restless filter
    { factorySeed (5, 5), "Dusk Voltage", "Dark Space", 5,   0.54f, 0.36f, 0.32f, 0.34f, 0.66f, 0.54f, 0.7f, 0.24f, 0.74f,   3, 2, -12, 0.56f,   1.0f, 2.2f, 0.82f, 5.0f,   1300.0f, 0.38f, 0.14f, 0.62f,   0.04f, 0.12f,   true, 2 },
    // 45: a deep, warm halo of low embers, very dark and still
    { factorySeed (5, 6), "Coal Halo", "Dark Space", 5,   0.3f, 0.22f, 0.22f, 0.2f, 0.8f, 0.6f, 0.9f, 0.2f, 0.9f,   2, 2, -12, 0.58f,   2.0f, 3.4f, 0.92f, 7.6f,   800.0f, 0.22f, 0.06f, 0.44f,   0.015f, 0.06f,   false, 1 },
    // 46: a wide night field that moves slowly, with faint distant echoes
    { factorySeed (5, 7), "Nocturne Field", "Dark Space", 5,   0.36f, 0.4f, 0.34f, 0.36f, 0.68f, 0.7f, 0.8f, 0.34f, 0.66f,   0, 4, 0, 0.46f,   1.8f, 2.8f, 0.86f, 6.6f,   1800.0f, 0.2f, 0.1f, 0.22f,   0.03f, 0.1f,   true, 2 },
    // 47: a dark space lit by a few small lanterns, a fifth above
    { factorySeed (5, 8), "Dark Lanterns", "Dark Space", 5,   0.44f, 0.26f, 0.36f, 0.26f, 0.7f, 0.64f, 0.82f, 0.4f, 0.68f,   1, 3, 7, 0.42f,   1.4f, 2.4f, 0.8f, 6.0f,   1900.0f, 0.26f, 0.12f, 0.3f,   0.035f, 0.09f,   true, 0 },

    // Shimmer Textures
    // 48: a bright, noisy diamond mist over a fifth, full of sparkle
    { factorySeed (6, 1), "Diamond Mist", "Shimmer Textures", 6,   0.82f, 0.36f, 0.78f, 0.38f, 0.54f, 0.72f, 0.86f, 0.88f, 0.22f,   0, 4, 12, 0.4f,   1.2f, 1.6f, 0.72f, 4.2f,   11000.0f, 0.12f, 0.1f, 0.04f,   0.04f, 0.096f,   true, 2 },
    // 49: warm, bright dust glittering in sunlight, with a fifth above
    { factorySeed (6, 2), "Solar Dust", "Shimmer Textures", 6,   0.7f, 0.34f, 0.7f, 0.42f, 0.52f, 0.7f, 0.8f, 0.84f, 0.34f,   3, 0, 12, 0.4f,   1.0f, 1.8f, 0.74f, 4.4f,   10000.0f, 0.14f, 0.1f, 0.06f,   0.05f, 0.1f,   true, 2 },
    // 50: icy particles crackling above a thin, moving fifth
    { factorySeed (6, 3), "Frost Particles", "Shimmer Textures", 6,   0.76f, 0.28f, 0.82f, 0.46f, 0.46f, 0.66f, 0.84f, 0.94f, 0.16f,   1, 2, 12, 0.38f,   0.8f, 1.4f, 0.68f, 4.0f,   12500.0f, 0.18f, 0.12f, 0.04f,   0.08f, 0.12f,   true, 0 },
    // 51: a breathy, high choir of silver air with a fifth above
    { factorySeed (6, 4), "Silver Air Choir", "Shimmer Textures", 6,   0.62f, 0.3f, 0.72f, 0.3f, 0.6f, 0.74f, 0.88f, 0.8f, 0.3f,   0, 1, 12, 0.44f,   1.6f, 2.2f, 0.86f, 5.6f,   9200.0f, 0.12f, 0.08f, 0.06f,   0.04f, 0.08f,   false, 3 },
    // 52: a fast, glittering stream of sparkles over a bright fifth
    { factorySeed (6, 5), "Glitter Stream", "Shimmer Textures", 6,   0.8f, 0.4f, 0.78f, 0.62f, 0.5f, 0.78f, 0.82f, 0.9f, 0.2f,   4, 3, 7, 0.4f,   0.6f, 1.6f, 0.72f, 3.8f,   11800.0f, 0.2f, 0.14f, 0.04f,   0.11f, 0.14f,   true, 2 },
    // 53: a bright comet sweeping across a huge space with a long tail
    { factorySeed (6, 6), "White Comet", "Shimmer Textures", 6,   0.72f, 0.46f, 0.8f, 0.5f, 0.56f, 0.72f, 0.9f, 0.86f, 0.24f,   3, 1, 7, 0.42f,   1.2f, 2.4f, 0.8f, 6.2f,   13000.0f, 0.16f, 0.16f, 0.06f,   0.06f, 0.12f,   true, 2 },
    // 54: a soft, shimmering veil of light, close and centred
    { factorySeed (6, 7), "Prism Veil", "Shimmer Textures", 6,   0.66f, 0.32f, 0.7f, 0.36f, 0.58f, 0.48f, 0.86f, 0.78f, 0.32f,   0, 4, 12, 0.4f,   1.8f, 2.6f, 0.84f, 5.8f,   9000.0f, 0.12f, 0.08f, 0.05f,   0.05f, 0.08f,   false, 3 },
    // 55: bright drops of starlight raining into a long reverb
    { factorySeed (6, 8), "Stellar Rain", "Shimmer Textures", 6,   0.78f, 0.3f, 0.76f, 0.4f, 0.5f, 0.76f, 0.92f, 0.92f, 0.2f,   1, 0, 0, 0.38f,   0.4f, 1.2f, 0.6f, 5.0f,   12000.0f, 0.2f, 0.14f, 0.04f,   0.09f, 0.1f,   true, 0 },

    // Bass Atmospheres
    // 56: a tight, round low bass with a quick attack and little room
    { factorySeed (7, 1), "Deep Drift Bass", "Bass Atmospheres", 7,   0.3f, 0.18f, 0.26f, 0.16f, 0.66f, 0.32f, 0.44f, 0.18f, 0.86f,   2, 0, -12, 0.62f,   0.02f, 1.2f, 0.82f, 2.1f,   720.0f, 0.22f, 0.08f, 0.52f,   0.03f, 0.04f,   false, 1 },
    // 57: a submerged, slowly swelling sub root
    { factorySeed (7, 2), "Submerged Root", "Bass Atmospheres", 7,   0.26f, 0.22f, 0.22f, 0.2f, 0.72f, 0.28f, 0.52f, 0.16f, 0.9f,   3, 2, -12, 0.58f,   0.04f, 1.6f, 0.88f, 2.8f,   560.0f, 0.28f, 0.1f, 0.62f,   0.02f, 0.05f,   false, 1 },
    // 58: a warm, heavy bass that sits firmly under chords
    { factorySeed (7, 3), "Warm Gravity", "Bass Atmospheres", 7,   0.34f, 0.16f, 0.3f, 0.14f, 0.7f, 0.34f, 0.48f, 0.2f, 0.84f,   2, 2, -12, 0.54f,   0.06f, 1.4f, 0.78f, 2.6f,   900.0f, 0.18f, 0.06f, 0.4f,   0.026f, 0.036f,   false, 1 },
    // 59: a foggy, driven analog bass with a touch of echo
    { factorySeed (7, 4), "Analog Fog Bass", "Bass Atmospheres", 7,   0.28f, 0.3f, 0.34f, 0.28f, 0.64f, 0.4f, 0.56f, 0.26f, 0.76f,   1, 3, -12, 0.6f,   0.03f, 1.8f, 0.76f, 3.2f,   1300.0f, 0.24f, 0.12f, 0.72f,   0.034f, 0.07f,   true, 3 },
    // 60: a bass pad in a cavern: slow swell, wide reverb
    { factorySeed (7, 5), "Cavern Bass Pad", "Bass Atmospheres", 7,   0.36f, 0.24f, 0.28f, 0.22f, 0.78f, 0.44f, 0.7f, 0.22f, 0.82f,   2, 0, -12, 0.66f,   0.8f, 2.2f, 0.9f, 5.4f,   800.0f, 0.32f, 0.08f, 0.56f,   0.018f, 0.06f,   false, 1 },
    // 61: a moving night-drive bass with pitch sway and echoes
    { factorySeed (7, 6), "Night Transit Bass", "Bass Atmospheres", 7,   0.42f, 0.34f, 0.38f, 0.32f, 0.68f, 0.48f, 0.62f, 0.3f, 0.7f,   0, 3, -12, 0.56f,   0.05f, 1.3f, 0.72f, 3.0f,   1600.0f, 0.16f, 0.14f, 0.32f,   0.042f, 0.082f,   true, 2 },
    // 62: a deep bass under a slow moon swell with a very long tail
    { factorySeed (7, 7), "Moon Below", "Bass Atmospheres", 7,   0.32f, 0.2f, 0.24f, 0.18f, 0.74f, 0.36f, 0.64f, 0.18f, 0.88f,   2, 4, -12, 0.5f,   1.2f, 2.6f, 0.86f, 6.8f,   620.0f, 0.3f, 0.06f, 0.44f,   0.014f, 0.052f,   false, 1 },
    // 63: a pressured, resonant bass with a driven halo and echo
    { factorySeed (7, 8), "Pressure Halo", "Bass Atmospheres", 7,   0.38f, 0.28f, 0.32f, 0.26f, 0.76f, 0.42f, 0.6f, 0.24f, 0.78f,   3, 0, -12, 0.64f,   0.1f, 2.0f, 0.82f, 4.2f,   1100.0f, 0.26f, 0.12f, 0.66f,   0.022f, 0.074f,   true, 3 },
    };

    // Each preset's own constant assignments, applied after its category's rules; indexed like the definitions.
    inline constexpr FactoryAdjustmentList adjustments[numFactoryPresets] = {

    // Ambient Pads
    // 0: First Light Pad
    {{ { "dimension", off }, { "cutoff", 3400.0f }, { "resonance", 0.14f }, { "lfo1Rate", 0.045f },
       { "lfo1Depth", 0.08f }, { "reverbMix", 0.42f }, { "reverbSize", 0.84f }, { "unisonVoices", 6 },
       { "glowAmount", 0.36f }, { "sparkleAmount", 0.26f }, { "pinkNoiseMix", 0.03f }, { "decay", 2.4f },
       { "sustain", 0.86f }, { "release", 5.2f } }},
    // 1: Warm Horizon
    {{ { "cutoff", 2400.0f }, { "resonance", 0.12f }, { "attack", 1.6f }, { "release", 5.6f }, { "oscMix", 0.44f },
       { "reverbMix", 0.4f }, { "unisonVoices", 8 }, { "glowAmount", 0.38f }, { "lfo1Depth", 0.07f },
       { "warmth", 0.82f }, { "pinkNoiseMix", 0.036f }, { "filterDrive", 0.28f }, { "sparkleAmount", 0.2f } }},
    // 2: Cloud Memory
    {{ { "cutoff", 4000.0f }, { "resonance", 0.14f }, { "reverbMix", 0.46f }, { "reverbSize", 0.88f },
       { "delayTime", 0.52f }, { "delayFeedback", 0.34f }, { "delayMix", 0.14f }, { "sparkleAmount", 0.34f },
       { "lfo1Depth", 0.09f }, { "release", 5.4f }, { "unisonVoices", 6 }, { "whiteNoiseMix", 0.012f },
       { "air", 0.52f } }},
    // 3: Soft Cathedral
    {{ { "cutoff", 3800.0f }, { "reverbMix", 0.52f }, { "reverbSize", 0.94f }, { "reverbDamp", 0.5f },
       { "attack", 2.0f }, { "release", 7.2f }, { "unisonVoices", 8 }, { "oscMix", 0.48f }, { "glowAmount", 0.42f },
       { "lfo1Depth", 0.05f }, { "osc2WaveType", 0 }, { "pinkNoiseMix", 0.028f }, { "space", 0.92f } }},
    // 4: Glass Meadow
    {{ { "cutoff", 7200.0f }, { "resonance", 0.2f }, { "pwmEnabled", on }, { "pulseWidth", 0.42f },
       { "lfo1Target", 14 }, { "lfo1Rate", 0.07f }, { "reverbMix", 0.38f }, { "delayMix", 0.1f },
       { "sparkleAmount", 0.3f }, { "attack", 1.0f }, { "release", 4.0f }, { "tone", 0.68f }, { "air", 0.62f } }},
    // 5: Pastel Orbit
    {{ { "cutoff", 5000.0f }, { "resonance", 0.16f }, { "lfo2Enabled", on }, { "lfo2Rate", 0.11f },
       { "lfo2Depth", 0.05f }, { "lfo2Target", 4 }, { "reverbMix", 0.4f }, { "delayTime", 0.44f },
       { "delayMix", 0.12f }, { "attack", 1.3f }, { "release", 5.0f }, { "motion", 0.46f }, { "glowAmount", 0.34f } }},
    // 6: Ivory Distance
    {{ { "resonance", 0.1f }, { "reverbMix", 0.44f }, { "reverbSize", 0.86f }, { "unisonVoices", 6 },
       { "glowAmount", 0.3f }, { "decay", 1.8f }, { "sustain", 0.82f }, { "oscMix", 0.46f }, { "lfo1Depth", 0.05f },
       { "reverbDamp", 0.44f }, { "sparkleAmount", 0.24f }, { "pinkNoiseMix", 0.032f } }},
    // 7: Silver Bloom
    {{ { "cutoff", 7000.0f }, { "sparkleAmount", 0.38f }, { "reverbMix", 0.46f }, { "delayTime", 0.48f },
       { "delayFeedback", 0.36f }, { "delayMix", 0.15f }, { "attack", 1.7f }, { "release", 5.8f },
       { "whiteNoiseMix", 0.018f }, { "air", 0.64f }, { "unisonVoices", 8 }, { "lfo1Rate", 0.055f },
       { "glowAmount", 0.4f } }},

    // Cinematic Drones
    // 8: Deep Observatory
    {{ { "cutoff", 1100.0f }, { "resonance", 0.28f }, { "attack", 3.4f }, { "release", 8.2f }, { "reverbMix", 0.5f },
       { "reverbSize", 0.92f }, { "lfo2Rate", 0.009f }, { "lfo2Depth", 0.06f }, { "unisonVoices", 10 },
       { "pinkNoiseMix", 0.05f }, { "glowAmount", 0.4f }, { "depth", 0.84f }, { "filterDrive", 0.46f } }},
    // 9: Black Nebula
    {{ { "cutoff", 850.0f }, { "resonance", 0.3f }, { "attack", 3.8f }, { "release", 8.6f }, { "reverbMix", 0.56f },
       { "reverbDamp", 0.7f }, { "lfo2Target", 12 }, { "unisonVoices", 6 }, { "noiseColor", 0.3f },
       { "pinkNoiseMix", 0.06f }, { "warmth", 0.86f }, { "gain", 0.8f }, { "sustain", 0.95f } }},
    // 10: Low Sun Choir
    {{ { "cutoff", 1700.0f }, { "waveType", 1 }, { "osc2WaveType", 0 }, { "attack", 3.0f }, { "release", 7.6f },
       { "reverbMix", 0.5f }, { "reverbSize", 0.9f }, { "glowAmount", 0.46f }, { "lfo1Rate", 0.018f },
       { "unisonVoices", 8 }, { "tone", 0.44f }, { "oscMix", 0.5f }, { "pinkNoiseMix", 0.04f } }},
    // 11: Distant Siren
    {{ { "cutoff", 2600.0f }, { "resonance", 0.32f }, { "lfo1Target", 5 }, { "lfo1Rate", 0.05f }, { "lfo1Depth", 0.2f },
       { "delayTime", 0.7f }, { "delayFeedback", 0.48f }, { "delayMix", 0.2f }, { "reverbMix", 0.54f },
       { "attack", 3.4f }, { "release", 8.0f }, { "motion", 0.56f }, { "gain", 0.7f } }},
    // 12: Ancient Reactor
    {{ { "cutoff", 1300.0f }, { "resonance", 0.38f }, { "filterDrive", 0.8f }, { "attack", 2.6f }, { "release", 7.0f },
       { "lfo1Target", 9 }, { "lfo1Rate", 0.028f }, { "lfo2Rate", 0.041f }, { "lfo2Depth", 0.09f },
       { "reverbMix", 0.46f }, { "noiseColor", 0.26f }, { "whiteNoiseMix", 0.014f }, { "unisonVoices", 10 },
       { "veylith", 0.62f } }},
    // 13: Frozen Monolith
    {{ { "cutoff", 3000.0f }, { "resonance", 0.12f }, { "attack", 4.4f }, { "decay", 4.4f }, { "release", 8.9f },
       { "reverbMix", 0.6f }, { "reverbSize", 0.96f }, { "reverbDamp", 0.34f }, { "sparkleAmount", 0.3f },
       { "lfo1Depth", 0.04f }, { "unisonVoices", 8 }, { "air", 0.66f }, { "osc2Coarse", 12 } }},
    // 14: Violet Engine
    {{ { "cutoff", 2000.0f }, { "resonance", 0.34f }, { "filterDrive", 0.58f }, { "osc2WaveType", 4 },
       { "pwmEnabled", on }, { "lfo1Target", 15 }, { "lfo1Rate", 0.065f }, { "lfo2Rate", 0.09f }, { "lfo2Depth", 0.1f },
       { "delayMix", 0.16f }, { "reverbMix", 0.48f }, { "attack", 2.4f }, { "release", 7.0f } }},
    // 15: Hollow Planet
    {{ { "cutoff", 1000.0f }, { "resonance", 0.24f }, { "attack", 4.0f }, { "release", 8.8f }, { "waveType", 1 },
       { "osc2WaveType", 2 }, { "reverbMix", 0.58f }, { "reverbSize", 0.95f }, { "unisonVoices", 6 },
       { "glowAmount", 0.34f }, { "lfo1Depth", 0.1f }, { "depth", 0.9f }, { "pinkNoiseMix", 0.045f }, { "gain", 0.74f } }},

    // Soft Keys
    // 16: Pearl Keys
    {{ { "cutoff", 5800.0f }, { "resonance", 0.14f }, { "attack", 0.005f }, { "decay", 1.1f }, { "sustain", 0.4f },
       { "release", 1.9f }, { "filterEnvAmount", 0.22f }, { "reverbMix", 0.26f }, { "unisonVoices", 3 },
       { "glowAmount", 0.3f }, { "oscMix", 0.36f }, { "lfo1Depth", 0.03f }, { "sparkleAmount", 0.18f } }},
    // 17: Velvet EP Cloud
    {{ { "cutoff", 3200.0f }, { "filterDrive", 0.3f }, { "attack", 0.008f }, { "decay", 1.6f }, { "sustain", 0.52f },
       { "release", 2.6f }, { "reverbMix", 0.34f }, { "ensemble", on }, { "ensembleAmount", 0.3f },
       { "delayTime", 0.38f }, { "delayMix", 0.12f }, { "unisonVoices", 4 }, { "lfo1Rate", 0.12f }, { "warmth", 0.7f } }},
    // 18: Glass Reed Keys
    {{ { "cutoff", 7400.0f }, { "resonance", 0.18f }, { "filterEnvAmount", 0.2f }, { "decay", 0.7f },
       { "sustain", 0.5f }, { "release", 1.6f }, { "reverbMix", 0.28f }, { "delayTime", 0.36f },
       { "delayFeedback", 0.28f }, { "delayMix", 0.1f }, { "osc2WaveType", 1 }, { "lfo1Depth", 0.03f },
       { "sparkleAmount", 0.2f } }},
    // 19: Dusty Tape Keys
    {{ { "resonance", 0.16f }, { "filterDrive", 0.42f }, { "lfo1Target", 5 }, { "lfo1Rate", 0.12f },
       { "lfo1Depth", 0.09f }, { "noiseColor", 0.3f }, { "pinkNoiseMix", 0.05f }, { "whiteNoiseMix", 0.012f },
       { "reverbMix", 0.22f }, { "reverbDamp", 0.7f }, { "decay", 1.2f }, { "release", 1.8f }, { "drift", 0.46f } }},
    // 20: Misty Organ Bells
    {{ { "cutoff", 6400.0f }, { "attack", 0.01f }, { "decay", 2.4f }, { "sustain", 0.44f }, { "release", 3.8f },
       { "reverbMix", 0.42f }, { "reverbSize", 0.86f }, { "delayMix", 0.14f }, { "delayTime", 0.42f },
       { "glowAmount", 0.4f }, { "unisonVoices", 4 }, { "lfo1Depth", 0.05f }, { "air", 0.6f }, { "resonance", 0.16f } }},
    // 21: Soft Binary Piano
    {{ { "cutoff", 5000.0f }, { "resonance", 0.1f }, { "filterEnvAmount", 0.26f }, { "decay", 1.1f },
       { "sustain", 0.3f }, { "release", 1.7f }, { "reverbMix", 0.24f }, { "unisonVoices", 2 }, { "waveType", 3 },
       { "osc2WaveType", 1 }, { "oscMix", 0.38f }, { "gain", 0.8f }, { "lfo1Depth", 0.025f } }},
    // 22: Lunar Felt
    {{ { "cutoff", 2200.0f }, { "resonance", 0.1f }, { "filterEnvAmount", 0.2f }, { "attack", 0.015f },
       { "decay", 1.4f }, { "sustain", 0.36f }, { "release", 2.4f }, { "reverbMix", 0.3f }, { "reverbSize", 0.82f },
       { "unisonVoices", 2 }, { "glowAmount", 0.34f }, { "tone", 0.32f }, { "gain", 0.8f } }},
    // 23: Aurora Mallet
    {{ { "cutoff", 8000.0f }, { "resonance", 0.2f }, { "filterEnvAmount", 0.3f }, { "decay", 0.9f },
       { "sustain", 0.24f }, { "release", 2.2f }, { "reverbMix", 0.36f }, { "delayTime", 0.34f },
       { "delayFeedback", 0.3f }, { "delayMix", 0.14f }, { "sparkleAmount", 0.32f }, { "unisonVoices", 2 },
       { "lfo1Rate", 0.08f }, { "air", 0.66f } }},

    // Dream Plucks
    // 24: Dream Lantern
    {{ { "cutoff", 6600.0f }, { "resonance", 0.2f }, { "decay", 0.46f }, { "sustain", 0.26f }, { "release", 1.9f },
       { "delayTime", 0.46f }, { "delayFeedback", 0.38f }, { "delayMix", 0.2f }, { "reverbMix", 0.36f },
       { "sparkleAmount", 0.34f }, { "unisonVoices", 2 }, { "lfo1Depth", 0.04f }, { "glowAmount", 0.32f } }},
    // 25: Ice Pluck Trail
    {{ { "cutoff", 8800.0f }, { "resonance", 0.22f }, { "decay", 0.36f }, { "sustain", 0.2f }, { "release", 2.4f },
       { "delayTime", 0.38f }, { "delayFeedback", 0.44f }, { "delayMix", 0.22f }, { "reverbMix", 0.4f },
       { "reverbSize", 0.88f }, { "sparkleAmount", 0.4f }, { "unisonVoices", 2 }, { "air", 0.7f }, { "tone", 0.74f } }},
    // 26: Wooden Star
    {{ { "cutoff", 3200.0f }, { "resonance", 0.24f }, { "filterDrive", 0.26f }, { "decay", 0.52f },
       { "sustain", 0.22f }, { "release", 1.5f }, { "delayTime", 0.32f }, { "delayFeedback", 0.26f },
       { "delayMix", 0.12f }, { "reverbMix", 0.26f }, { "unisonVoices", 2 }, { "glowAmount", 0.28f },
       { "warmth", 0.7f } }},
    // 27: Crystal Drops
    {{ { "cutoff", 10000.0f }, { "resonance", 0.26f }, { "decay", 0.3f }, { "sustain", 0.18f }, { "release", 2.8f },
       { "delayTime", 0.28f }, { "delayFeedback", 0.42f }, { "delayMix", 0.2f }, { "reverbMix", 0.44f },
       { "sparkleAmount", 0.46f }, { "whiteNoiseMix", 0.01f }, { "unisonVoices", 2 }, { "air", 0.76f } }},
    // 28: Muted Satellite
    {{ { "cutoff", 2000.0f }, { "resonance", 0.28f }, { "filterDrive", 0.34f }, { "decay", 0.44f }, { "sustain", 0.2f },
       { "release", 1.8f }, { "delayTime", 0.58f }, { "delayFeedback", 0.46f }, { "delayMix", 0.22f },
       { "reverbMix", 0.3f }, { "lfo1Target", 5 }, { "lfo1Rate", 0.06f }, { "lfo1Depth", 0.08f }, { "tone", 0.28f },
       { "unisonVoices", 2 } }},
    // 29: Neon Harp
    {{ { "cutoff", 7800.0f }, { "resonance", 0.2f }, { "pwmEnabled", on }, { "pulseWidth", 0.36f }, { "lfo1Target", 6 },
       { "lfo1Rate", 0.1f }, { "lfo1Depth", 0.12f }, { "decay", 0.62f }, { "sustain", 0.24f }, { "release", 2.2f },
       { "delayTime", 0.3f }, { "delayMix", 0.16f }, { "reverbMix", 0.34f }, { "unisonVoices", 2 },
       { "sparkleAmount", 0.3f } }},
    // 30: Hollow Bell Pluck
    {{ { "cutoff", 6000.0f }, { "resonance", 0.32f }, { "filterEnvAmount", 0.34f }, { "decay", 0.72f },
       { "sustain", 0.2f }, { "release", 2.6f }, { "reverbMix", 0.4f }, { "reverbSize", 0.86f }, { "delayMix", 0.12f },
       { "glowAmount", 0.36f }, { "osc2Coarse", 12 }, { "unisonVoices", 2 }, { "delayTime", 0.4f } }},
    // 31: Amber Echoes
    {{ { "cutoff", 4600.0f }, { "resonance", 0.22f }, { "filterDrive", 0.22f }, { "decay", 0.56f },
       { "sustain", 0.28f }, { "release", 2.0f }, { "delayTime", 0.5f }, { "delayFeedback", 0.5f },
       { "delayMix", 0.24f }, { "reverbMix", 0.3f }, { "unisonVoices", 3 }, { "glowAmount", 0.34f },
       { "warmth", 0.62f } }},

    // Wide Motion
    // 32: Orbit Motion
    {{ { "lfo1Target", 4 }, { "lfo1Rate", 0.034f }, { "lfo1Depth", 0.23f }, { "lfo2Enabled", off },
       { "cutoff", 3600.0f }, { "resonance", 0.24f }, { "delayMix", 0.18f }, { "reverbMix", 0.44f } }},
    // 33: Slow Pulse Sea
    {{ { "cutoff", 3600.0f }, { "resonance", 0.24f }, { "pulseWidth", 0.44f }, { "lfo1Target", 15 },
       { "lfo1Rate", 0.1f }, { "lfo1Depth", 0.2f }, { "lfo2Rate", 0.16f }, { "lfo2Depth", 0.1f },
       { "delayTime", 0.62f }, { "delayMix", 0.2f }, { "reverbMix", 0.44f }, { "attack", 1.3f }, { "release", 4.8f } }},
    // 34: Panorama Drift
    {{ { "cutoff", 4200.0f }, { "resonance", 0.16f }, { "lfo1Rate", 0.035f }, { "lfo1Depth", 0.14f },
       { "lfo2Rate", 0.07f }, { "delayTime", 0.66f }, { "delayFeedback", 0.42f }, { "delayMix", 0.22f },
       { "reverbMix", 0.46f }, { "reverbSize", 0.9f }, { "unisonVoices", 10 }, { "width", 0.96f }, { "attack", 1.0f } }},
    // 35: Ribbon Galaxy
    {{ { "cutoff", 6000.0f }, { "resonance", 0.22f }, { "sparkleAmount", 0.4f }, { "lfo1Rate", 0.08f },
       { "lfo1Depth", 0.17f }, { "lfo2Depth", 0.08f }, { "delayTime", 0.48f }, { "delayFeedback", 0.4f },
       { "delayMix", 0.2f }, { "reverbMix", 0.5f }, { "attack", 1.1f }, { "release", 5.2f }, { "air", 0.66f },
       { "glowAmount", 0.36f } }},
    // 36: Magnetic Clouds
    {{ { "cutoff", 2600.0f }, { "resonance", 0.3f }, { "filterDrive", 0.36f }, { "lfo1Rate", 0.05f },
       { "lfo1Depth", 0.18f }, { "lfo2Rate", 0.085f }, { "lfo2Depth", 0.12f }, { "delayMix", 0.18f },
       { "reverbMix", 0.46f }, { "reverbDamp", 0.62f }, { "attack", 1.5f }, { "release", 5.4f }, { "warmth", 0.66f },
       { "pinkNoiseMix", 0.04f } }},
    // 37: Aerial Current
    {{ { "cutoff", 5600.0f }, { "resonance", 0.18f }, { "lfo1Rate", 0.125f }, { "lfo1Depth", 0.16f },
       { "lfo2Rate", 0.21f }, { "lfo2Depth", 0.1f }, { "lfo2Target", 5 }, { "delayTime", 0.36f },
       { "delayFeedback", 0.38f }, { "delayMix", 0.2f }, { "reverbMix", 0.4f }, { "whiteNoiseMix", 0.02f },
       { "noiseColor", 0.66f }, { "attack", 0.7f } }},
    // 38: Tidal Chords
    {{ { "resonance", 0.2f }, { "lfo1Rate", 0.07f }, { "lfo1Depth", 0.16f }, { "lfo2Rate", 0.12f },
       { "delayTime", 0.54f }, { "delayFeedback", 0.36f }, { "delayMix", 0.18f }, { "reverbMix", 0.42f },
       { "attack", 0.8f }, { "sustain", 0.82f }, { "release", 4.4f }, { "unisonVoices", 10 }, { "sparkleAmount", 0.3f } }},
    // 39: Kaleido Wash
    {{ { "cutoff", 5000.0f }, { "resonance", 0.26f }, { "lfo1Target", 15 }, { "lfo1Rate", 0.095f },
       { "lfo1Depth", 0.2f }, { "lfo2Rate", 0.15f }, { "lfo2Depth", 0.12f }, { "lfo2Target", 6 },
       { "delayTime", 0.44f }, { "delayFeedback", 0.46f }, { "delayMix", 0.24f }, { "reverbMix", 0.54f },
       { "reverbSize", 0.94f }, { "sparkleAmount", 0.34f }, { "attack", 1.2f }, { "release", 5.6f } }},

    // Dark Space
    // 40: Obsidian Pad
    {{ { "cutoff", 900.0f }, { "resonance", 0.32f }, { "filterDrive", 0.5f }, { "attack", 2.0f }, { "release", 6.4f },
       { "reverbMix", 0.5f }, { "reverbSize", 0.92f }, { "reverbDamp", 0.72f }, { "unisonVoices", 8 },
       { "pinkNoiseMix", 0.05f }, { "glowAmount", 0.4f }, { "lfo1Depth", 0.08f }, { "lfo1Rate", 0.018f } }},
    // 41: Midnight Glass
    {{ { "cutoff", 1600.0f }, { "resonance", 0.26f }, { "attack", 1.8f }, { "release", 6.6f }, { "reverbMix", 0.5f },
       { "reverbSize", 0.9f }, { "sparkleAmount", 0.16f }, { "lfo1Rate", 0.03f }, { "unisonVoices", 6 },
       { "oscMix", 0.46f }, { "air", 0.36f }, { "warmth", 0.66f }, { "glowAmount", 0.36f } }},
    // 42: Underwater Signal
    {{ { "cutoff", 680.0f }, { "resonance", 0.36f }, { "filterDrive", 0.44f }, { "lfo1Target", 5 },
       { "lfo1Rate", 0.06f }, { "lfo1Depth", 0.18f }, { "delayTime", 0.72f }, { "delayFeedback", 0.52f },
       { "delayMix", 0.2f }, { "reverbMix", 0.48f }, { "reverbDamp", 0.78f }, { "noiseColor", 0.22f },
       { "pinkNoiseMix", 0.06f }, { "tone", 0.18f } }},
    // 43: Ashen Choir
    {{ { "cutoff", 1300.0f }, { "resonance", 0.22f }, { "attack", 2.6f }, { "release", 7.6f }, { "waveType", 1 },
       { "osc2WaveType", 1 }, { "reverbMix", 0.56f }, { "reverbSize", 0.94f }, { "glowAmount", 0.46f },
       { "unisonVoices", 10 }, { "lfo1Depth", 0.06f }, { "warmth", 0.8f }, { "pinkNoiseMix", 0.045f } }},
    // 44: Dusk Voltage
    {{ { "cutoff", 1400.0f }, { "resonance", 0.4f }, { "filterDrive", 0.72f }, { "lfo1Target", 13 },
       { "lfo1Rate", 0.045f }, { "lfo1Depth", 0.14f }, { "delayTime", 0.5f }, { "delayFeedback", 0.4f },
       { "delayMix", 0.16f }, { "reverbMix", 0.4f }, { "attack", 1.0f }, { "release", 5.2f }, { "veylith", 0.58f },
       { "gain", 0.72f } }},
    // 45: Coal Halo
    {{ { "cutoff", 760.0f }, { "resonance", 0.2f }, { "attack", 2.2f }, { "release", 8.0f }, { "reverbMix", 0.54f },
       { "reverbSize", 0.94f }, { "reverbDamp", 0.8f }, { "glowAmount", 0.5f }, { "unisonVoices", 8 },
       { "pinkNoiseMix", 0.055f }, { "noiseColor", 0.18f }, { "lfo1Depth", 0.05f }, { "sustain", 0.94f } }},
    // 46: Nocturne Field
    {{ { "resonance", 0.2f }, { "lfo1Rate", 0.028f }, { "lfo1Depth", 0.12f }, { "lfo2Enabled", on },
       { "lfo2Rate", 0.045f }, { "lfo2Depth", 0.06f }, { "lfo2Target", 4 }, { "delayTime", 0.64f },
       { "delayMix", 0.16f }, { "reverbMix", 0.5f }, { "attack", 2.0f }, { "release", 7.0f }, { "motion", 0.4f },
       { "glowAmount", 0.36f } }},
    // 47: Dark Lanterns
    {{ { "cutoff", 2000.0f }, { "resonance", 0.28f }, { "sparkleAmount", 0.2f }, { "delayTime", 0.56f },
       { "delayFeedback", 0.44f }, { "delayMix", 0.18f }, { "reverbMix", 0.48f }, { "attack", 1.2f }, { "decay", 2.6f },
       { "sustain", 0.78f }, { "release", 6.2f }, { "glowAmount", 0.38f }, { "air", 0.44f } }},

    // Shimmer Textures
    // 48: Diamond Mist
    {{ { "cutoff", 10500.0f }, { "resonance", 0.14f }, { "sparkleAmount", 0.6f }, { "reverbMix", 0.56f },
       { "reverbSize", 0.94f }, { "delayTime", 0.5f }, { "delayFeedback", 0.42f }, { "delayMix", 0.2f },
       { "attack", 1.3f }, { "release", 5.0f }, { "whiteNoiseMix", 0.07f }, { "noiseColor", 0.95f }, { "air", 0.9f } }},
    // 49: Solar Dust
    {{ { "cutoff", 9500.0f }, { "sparkleAmount", 0.62f }, { "reverbMix", 0.52f }, { "delayTime", 0.44f },
       { "delayMix", 0.18f }, { "attack", 1.1f }, { "release", 4.8f }, { "glowAmount", 0.5f },
       { "whiteNoiseMix", 0.06f }, { "noiseColor", 0.92f }, { "warmth", 0.4f }, { "lfo1Depth", 0.08f },
       { "lfo2Rate", 0.04f } }},
    // 50: Frost Particles
    {{ { "cutoff", 12000.0f }, { "resonance", 0.2f }, { "osc2WaveType", 4 }, { "pwmEnabled", on },
       { "pulseWidth", 0.3f }, { "lfo1Target", 14 }, { "lfo1Rate", 0.09f }, { "sparkleAmount", 0.7f },
       { "whiteNoiseMix", 0.08f }, { "noiseColor", 1.0f }, { "noiseFilterCutoff", 15000.0f }, { "reverbMix", 0.5f },
       { "delayTime", 0.26f }, { "delayFeedback", 0.36f }, { "delayMix", 0.16f }, { "attack", 0.7f },
       { "release", 4.2f } }},
    // 51: Silver Air Choir
    {{ { "cutoff", 8800.0f }, { "resonance", 0.12f }, { "attack", 1.8f }, { "release", 6.0f }, { "reverbMix", 0.58f },
       { "reverbSize", 0.94f }, { "glowAmount", 0.52f }, { "whiteNoiseMix", 0.06f }, { "pinkNoiseMix", 0.03f },
       { "noiseColor", 0.9f }, { "unisonVoices", 8 }, { "lfo2Rate", 0.03f }, { "air", 0.86f } }},
    // 52: Glitter Stream
    {{ { "cutoff", 11500.0f }, { "resonance", 0.22f }, { "lfo1Rate", 0.12f }, { "lfo1Depth", 0.16f },
       { "noiseColor", 0.96f }, { "sparkleAmount", 0.74f }, { "delayTime", 0.22f }, { "delayFeedback", 0.46f },
       { "delayMix", 0.2f }, { "reverbMix", 0.48f }, { "whiteNoiseMix", 0.08f }, { "attack", 0.5f },
       { "motion", 0.68f } }},
    // 53: White Comet
    {{ { "cutoff", 12800.0f }, { "resonance", 0.18f }, { "filterEnvAmount", 0.2f }, { "attack", 1.4f },
       { "release", 6.6f }, { "sparkleAmount", 0.58f }, { "reverbMix", 0.6f }, { "reverbSize", 0.96f },
       { "delayTime", 0.6f }, { "whiteNoiseMix", 0.07f }, { "delayMix", 0.18f }, { "noiseColor", 0.94f },
       { "width", 0.8f } }},
    // 54: Prism Veil
    {{ { "attack", 2.0f }, { "release", 6.2f }, { "reverbMix", 0.56f }, { "reverbSize", 0.92f },
       { "sparkleAmount", 0.5f }, { "glowAmount", 0.54f }, { "whiteNoiseMix", 0.06f }, { "noiseColor", 0.9f },
       { "lfo1Depth", 0.07f }, { "unisonVoices", 8 }, { "tone", 0.72f }, { "resonance", 0.1f }, { "reverbDamp", 0.4f } }},
    // 55: Stellar Rain
    {{ { "cutoff", 11800.0f }, { "resonance", 0.2f }, { "attack", 0.3f }, { "decay", 1.0f }, { "sustain", 0.52f },
       { "release", 5.4f }, { "sparkleAmount", 0.8f }, { "delayTime", 0.32f }, { "delayFeedback", 0.5f },
       { "delayMix", 0.22f }, { "reverbMix", 0.56f }, { "whiteNoiseMix", 0.07f }, { "noiseColor", 0.96f } }},

    // Bass Atmospheres
    // 56: Deep Drift Bass
    {{ { "waveType", 2 }, { "osc2WaveType", 0 }, { "oscMix", 0.78f }, { "cutoff", 520.0f }, { "resonance", 0.2f },
       { "filterDrive", 0.62f }, { "attack", 0.006f }, { "release", 1.8f }, { "reverbMix", 0.1f },
       { "delayEnabled", off }, { "width", 0.18f }, { "gain", 0.86f }, { "osc2Coarse", -12 } }},
    // 57: Submerged Root
    {{ { "waveType", 3 }, { "osc2WaveType", 2 }, { "oscMix", 0.7f }, { "attack", 0.7f }, { "decay", 2.6f },
       { "sustain", 0.92f }, { "release", 4.8f }, { "cutoff", 420.0f }, { "resonance", 0.42f }, { "reverbMix", 0.28f },
       { "pinkNoiseMix", 0.05f }, { "lfo1Depth", 0.04f }, { "osc2Coarse", -12 } }},
    // 58: Warm Gravity
    {{ { "waveType", 2 }, { "osc2WaveType", 2 }, { "oscMix", 0.62f }, { "cutoff", 860.0f }, { "warmth", 0.96f },
       { "filterDrive", 0.36f }, { "attack", 0.03f }, { "release", 2.4f }, { "chorusAmount", 0.12f },
       { "glowAmount", 0.44f }, { "width", 0.28f }, { "osc2Coarse", -12 } }},
    // 59: Analog Fog Bass
    {{ { "waveType", 1 }, { "osc2WaveType", 3 }, { "oscMix", 0.66f }, { "cutoff", 1450.0f }, { "resonance", 0.44f },
       { "filterDrive", 1.05f }, { "motion", 0.46f }, { "lfo1Rate", 0.05f }, { "lfo1Depth", 0.1f },
       { "delayEnabled", on }, { "delayTime", 0.62f }, { "delayMix", 0.12f }, { "gain", 0.78f }, { "osc2Coarse", -12 } }},
    // 60: Cavern Bass Pad
    {{ { "attack", 1.5f }, { "decay", 3.0f }, { "sustain", 0.94f }, { "release", 7.2f }, { "cutoff", 720.0f },
       { "unisonVoices", 4 }, { "width", 0.52f }, { "space", 0.82f }, { "dimension", on }, { "dimensionAmount", 0.28f },
       { "reverbMix", 0.42f } }},
    // 61: Night Transit Bass
    {{ { "waveType", 0 }, { "osc2WaveType", 3 }, { "oscMix", 0.58f }, { "cutoff", 1700.0f }, { "resonance", 0.3f },
       { "lfo1Target", 5 }, { "lfo1Rate", 0.076f }, { "lfo1Depth", 0.15f }, { "delayEnabled", on },
       { "delayTime", 0.38f }, { "delayFeedback", 0.36f }, { "delayMix", 0.16f }, { "width", 0.46f },
       { "osc2Coarse", -12 } }},
    // 62: Moon Below
    {{ { "waveType", 2 }, { "osc2WaveType", 4 }, { "oscMix", 0.64f }, { "attack", 2.4f }, { "release", 8.2f },
       { "cutoff", 600.0f }, { "resonance", 0.32f }, { "space", 0.78f }, { "unisonVoices", 6 }, { "width", 0.58f },
       { "reverbMix", 0.46f }, { "lfo1Depth", 0.03f }, { "gain", 0.74f }, { "osc2Coarse", -12 } }},
    // 63: Pressure Halo
    {{ { "waveType", 3 }, { "osc2WaveType", 0 }, { "cutoff", 1100.0f }, { "resonance", 0.54f },
       { "filterDrive", 1.35f }, { "attack", 0.12f }, { "release", 3.6f }, { "lfo1Rate", 0.036f },
       { "lfo1Depth", 0.12f }, { "reverbMix", 0.3f }, { "gain", 0.72f }, { "oscMix", 0.74f }, { "osc2Coarse", -12 } }},
    };

    /** What the override bank changes against a built record. The bank generator also takes the envelope through
        the parameters' 0.001 steps and holds the five amounts other than chorusAmount at three decimals. */
    struct BankEdit
    {
        int factoryIndex;
        FactoryAdjustment changes[8];
    };

    inline constexpr BankEdit bankEdits[] = {
        // 0 First Light Pad: a wide, cold first light: dark tone, little motion, the dimension effect on
        { 0, { { "tone", 0.119f }, { "motion", 0.07f }, { "depth", 0.34f }, { "width", 0.855f }, { "warmth", 0.0f },
               { "dimension", on }, { "osc1Fine", -0.96f }, { "osc2Fine", 0.14f } } },
        // 1 Warm Horizon: darker and warmer, with a fuller body
        { 1, { { "tone", 0.352f }, { "warmth", 0.874f }, { "veylith", 0.468f }, { "osc1Fine", 0.42f }, { "osc2Fine", -0.3f } } },
        // 5 Pastel Orbit: brighter and airier, moving a little more
        { 5, { { "tone", 0.583f }, { "air", 0.412f }, { "motion", 0.486f }, { "osc1Fine", -0.2f }, { "osc2Fine", 0.56f } } },
        // 6 Ivory Distance: arrives from very far away and lingers long after release
        { 6, { { "tone", 0.538f }, { "veylith", 0.372f }, { "width", 0.566f }, { "attack", 2.31f }, { "release", 5.56f },
               { "osc1Fine", 0.3f }, { "osc2Fine", -0.74f } } },
        // 7 Silver Bloom: brighter and more spacious, blooming into the fifth
        { 7, { { "tone", 0.672f }, { "air", 0.486f }, { "veylith", 0.654f }, { "space", 0.768f }, { "osc2Coarse", 12 },
               { "osc1Fine", -0.5f }, { "osc2Fine", 0.9f } } },
        // 8 Deep Observatory: huge and dark, plainer without the ensemble
        { 8, { { "tone", 0.297f }, { "warmth", 0.812f }, { "width", 0.804f }, { "ensemble", off }, { "osc1Fine", 0.12f },
               { "osc2Fine", -0.88f } } },
        // 9 Black Nebula: darker still, slowly churning in an even vaster space
        { 9, { { "tone", 0.213f }, { "warmth", 0.856f }, { "motion", 0.384f }, { "space", 0.926f }, { "osc1Fine", -0.64f },
               { "osc2Fine", 0.22f } } },
        // 10 Low Sun Choir: a glowing choir with a little more air
        { 10, { { "tone", 0.418f }, { "air", 0.284f }, { "width", 0.731f }, { "osc2Coarse", 12 }, { "osc1Fine", 0.7f },
               { "osc2Fine", -0.16f } } },
        // 11 Distant Siren: sways further and sounds slightly cooler
        { 11, { { "warmth", 0.548f }, { "veylith", 0.523f }, { "motion", 0.566f }, { "osc1Fine", -0.3f }, { "osc2Fine", 0.48f } } },
        // 12 Ancient Reactor: a deeper, heavier humming core
        { 12, { { "tone", 0.318f }, { "veylith", 0.606f }, { "depth", 0.902f }, { "osc1Fine", 0.54f }, { "osc2Fine", -0.62f } } },
        // 13 Frozen Monolith: an even larger, brighter cold space
        { 13, { { "tone", 0.614f }, { "air", 0.557f }, { "space", 0.951f }, { "osc1Fine", -0.82f }, { "osc2Fine", 0.36f } } },
        // 14 Violet Engine: more motion and air in its pulse
        { 14, { { "air", 0.372f }, { "veylith", 0.562f }, { "motion", 0.628f }, { "osc2Coarse", 12 }, { "osc1Fine", 0.26f },
               { "osc2Fine", 0.66f } } },
        // 15 Hollow Planet: deeper and wider, in the largest space of the set
        { 15, { { "warmth", 0.726f }, { "width", 0.682f }, { "space", 0.944f }, { "depth", 0.931f }, { "osc1Fine", -0.44f },
               { "osc2Fine", -0.18f } } },
        // 16 Pearl Keys: a touch more shine, with the dimension effect on
        { 16, { { "tone", 0.634f }, { "air", 0.468f }, { "dimension", on }, { "dimensionAmount", 0.26f }, { "chorus", on },
               { "osc1Fine", 0.18f }, { "osc2Fine", -0.4f } } },
        // 17 Velvet EP Cloud: a longer, warmer cloud around the keys
        { 17, { { "tone", 0.462f }, { "warmth", 0.688f }, { "release", 3.4f }, { "osc1Fine", -0.58f }, { "osc2Fine", 0.08f } } },
        // 20 Misty Organ Bells: more air and width around the bells
        { 20, { { "tone", 0.604f }, { "air", 0.503f }, { "width", 0.655f }, { "osc2Coarse", 12 }, { "osc1Fine", 0.66f },
               { "osc2Fine", -0.52f } } },
        // 21 Soft Binary Piano: a little cooler and softer
        { 21, { { "warmth", 0.486f }, { "veylith", 0.441f }, { "osc1Fine", -0.1f }, { "osc2Fine", 0.32f } } },
        // 22 Lunar Felt: in a slightly larger, still room
        { 22, { { "warmth", 0.742f }, { "motion", 0.204f }, { "space", 0.634f }, { "osc1Fine", 0.38f }, { "osc2Fine", -0.24f } } },
        // 23 Aurora Mallet: brighter and wider, with more shimmer
        { 23, { { "tone", 0.702f }, { "air", 0.611f }, { "veylith", 0.617f }, { "width", 0.667f }, { "osc1Fine", -0.7f },
               { "osc2Fine", 0.5f } } },
        // 25 Ice Pluck Trail: icier, with more air and motion
        { 25, { { "warmth", 0.262f }, { "air", 0.648f }, { "motion", 0.268f }, { "osc1Fine", 0.44f }, { "osc2Fine", -0.92f } } },
        // 27 Crystal Drops: brighter, with a slightly longer ring
        { 27, { { "tone", 0.781f }, { "air", 0.702f }, { "veylith", 0.688f }, { "decay", 0.52f }, { "osc1Fine", -0.26f },
               { "osc2Fine", 0.84f } } },
    };
}
