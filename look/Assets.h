#pragma once

#include "look/Resources.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace lui
{
/** The typefaces and images every open panel shares. A missing or undecodable resource leaves its field empty. */
class Assets
{
public:
    using Lookup = std::function<ResourceData (const char* name)>;

    /** Loads from the embedded resources. */
    Assets();

    /** Loads through another lookup (the logo comes from `logo`); used where the embedded data is not wanted. */
    Assets (const Lookup& lookup, ResourceData logo);

    juce::Typeface::Ptr light;
    juce::Typeface::Ptr medium;
    juce::Typeface::Ptr mono;
    juce::Image background;
    juce::Image cap;
    juce::Image logo;

    /** The logo made smaller for a size in device pixels without losing its letters (see downscaleSmoothly);
        made once per size and kept while these assets live. Message thread only. */
    juce::Image logoAt (int width, int height) const;

private:
    mutable std::vector<juce::Image> logoSizes;

    JUCE_DECLARE_NON_COPYABLE (Assets)
};

/** The one live Assets object, created by the first holder and again after the last holder released it. */
using SharedAssets = juce::SharedResourcePointer<Assets>;
} // namespace lui
