#pragma once

#include <array>

/*  The names the category list is made of: the three filters that head it, then the eight factory categories.
    Names, categories and filters are compared exactly and case-sensitively everywhere. */
namespace PresetCategories
{
    /** Every preset. Evolve also files a sound whose category is none of the eight under this name. */
    inline constexpr const char* allPresets = "All Presets";

    /** The favourite presets. */
    inline constexpr const char* favourites = "Favourites";

    /** Every user preset; also the category of a user preset that names none. */
    inline constexpr const char* user = "User";

    /** The factory categories in list order; a factory definition's categoryIndex points into it. */
    inline constexpr std::array<const char*, 8> factory {
        "Ambient Pads", "Cinematic Drones", "Soft Keys", "Dream Plucks",
        "Wide Motion", "Dark Space", "Shimmer Textures", "Bass Atmospheres"
    };
}
