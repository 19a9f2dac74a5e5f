#pragma once

#include <optional>

/** The item numbers of LIRA's pop-up menus. Each kind of choice owns a range of numbers: a menu turns a choice into
    its number with `item` and the result handler turns the number back with `choiceAt`, so the two sides cannot
    disagree. Zero is the framework's "dismissed" and belongs to no range. */
namespace lui::menu
{
struct ItemRange
{
    int firstItem;        // the number of the lowest choice
    int count;            // how many numbers the range owns
    int firstChoice = 0;  // the lowest choice

    constexpr int item (int choice) const noexcept { return firstItem + (choice - firstChoice); }
    constexpr int lastItem() const noexcept { return firstItem + count - 1; }
    constexpr bool holds (int itemNumber) const noexcept { return itemNumber >= firstItem && itemNumber <= lastItem(); }

    /** The choice an item number stands for, or nothing when the number is outside the range. */
    constexpr std::optional<int> choiceAt (int itemNumber) const noexcept
    {
        if (! holds (itemNumber))
            return std::nullopt;
        return itemNumber - firstItem + firstChoice;
    }
};

/** Interval menu: the interval index 0..8. */
inline constexpr ItemRange intervalItems { 1, 9 };

/** Preset menu: factory presets by index; the user's files by their place in the listed folder. */
inline constexpr ItemRange factoryPresetItems { 1, 999 };
inline constexpr ItemRange userPresetItems { 1000, 4000 };
inline constexpr int savePreset = 5000;
inline constexpr int openPresetsFolder = 5001;

/** Key menu: the note (key or chord root, 0..11), then the scale or chord type. */
inline constexpr ItemRange keyNoteItems { 1, 12 };
inline constexpr ItemRange keyKindItems { 100, 100 };
inline constexpr int startDetection = 500;

/** Settings menu: the window size in percent of the design size, and the glide in milliseconds. */
inline constexpr ItemRange windowSizeItems { 101, 199, 1 };
inline constexpr ItemRange glideItems { 300, 200 };
inline constexpr int settingsOpenFolder = 2;
inline constexpr int settingsAbout = 3;
inline constexpr int settingsGpu = 4;

static_assert (factoryPresetItems.lastItem() < userPresetItems.firstItem && userPresetItems.lastItem() < savePreset);
static_assert (keyNoteItems.lastItem() < keyKindItems.firstItem && keyKindItems.lastItem() < startDetection);
static_assert (settingsGpu < windowSizeItems.firstItem && windowSizeItems.lastItem() < glideItems.firstItem);
} // namespace lui::menu
