#pragma once

#include "editor/Resources.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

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

private:
    JUCE_DECLARE_NON_COPYABLE (Assets)
};

/** The one live Assets object, created on first use and again after the last holder released it. */
std::shared_ptr<Assets> getSharedAssets();
} // namespace lui
