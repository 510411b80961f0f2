/*
 * Forwards block start, note start and reset to every unit through forEach, core first.
 */
#include "VoiceUnits.h"

void VoiceUnits::beginBlock (const BlockValues& values, const PresetRecord& record) noexcept
{
    // Units read the voices' notes through the core carried here.
    const VoiceBlock block { values, record, core };
    forEach ([&block] (auto& unit) { unit.beginBlock (block); });
}

void VoiceUnits::startVoice (int voice, const NoteStart& start) noexcept
{
    forEach ([voice, &start] (auto& unit) { unit.startVoice (voice, start); });
}

void VoiceUnits::reset (int voice) noexcept
{
    forEach ([voice] (auto& unit) { unit.reset (voice); });
}
