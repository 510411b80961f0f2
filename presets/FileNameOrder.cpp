/*
 * Orders file names by a locale-independent case fold. upperCase looks each code point up in a
 * table of runs, fold applies it to a whole name, and Key stores the fold once so sorting does not
 * repeat it.
 */
#include "FileNameOrder.h"
#include "UpperCaseTable.h"

#include <algorithm>
#include <vector>

namespace
{
    constexpr bool runsAreSortedApartAndWhole()
    {
        char32_t previousLast = 0;

        for (const auto& run : UpperCaseTable::runs)
        {
            if (run.first <= previousLast || run.last < run.first || run.step < 1 || (run.last - run.first) % (char32_t) run.step != 0)
                return false;

            previousLast = run.last;
        }

        return true;
    }

    // The binary search below needs runs that are sorted, do not overlap and each span a whole
    // number of steps. A table that breaks this fails to compile.
    static_assert (runsAreSortedApartAndWhole());
}

juce::juce_wchar FileNameOrder::upperCase (juce::juce_wchar character) noexcept
{
    const auto c = (char32_t) character;
    const auto& runs = UpperCaseTable::runs;
    const auto after = std::upper_bound (runs.begin(), runs.end(), c, [] (char32_t value, const UpperCaseTable::Run& run)
    {
        return value < run.first;
    });

    if (after == runs.begin())
        return character;

    const auto& run = *(after - 1);

    // The character must lie inside the run and on its step. In a run from 0x100 to 0x104 with
    // step 2, 0x102 is mapped and 0x101 is not.
    if (c > run.last || (c - run.first) % (char32_t) run.step != 0)
        return character;

    return (juce::juce_wchar) ((int) c + run.offset);
}

juce::String FileNameOrder::fold (const juce::String& name)
{
    std::vector<juce::juce_wchar> folded;
    folded.reserve ((size_t) name.length() + 1);

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        folded.push_back (upperCase (p.getAndAdvance()));

    folded.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (folded.data()));
}

FileNameOrder::Key::Key (const juce::String& fileName)
    : folded (fold (fileName)), name (fileName)
{
}

bool FileNameOrder::Key::operator< (const Key& other) const
{
    // juce::String compares code point by code point on every platform.
    const auto byFolded = folded.compare (other.folded);
    // Names that fold alike are ordered by raw code points, so "ABC" comes before "abc" and two
    // distinct names never tie.
    return byFolded != 0 ? byFolded < 0 : name.compare (other.name) < 0;
}
