/*
 * Builds the shared fonts and pictures once, through a name lookup, and leaves a field empty when
 * its resource is missing or does not decode. It also keeps smoothed copies of the logo for the
 * few sizes that panels ask for. The default constructor passes the embedded table and the
 * separate logo block to the other constructor. logoAt returns a stored copy when the size matches
 * exactly, and otherwise makes one and stores it.
 */
#include "look/Assets.h"

#include "look/SmoothDownscale.h"

namespace lui
{
namespace
{
    juce::Typeface::Ptr loadTypeface (const Assets::Lookup& lookup, const char* name)
    {
        const auto resource = lookup (name);
        if (resource.data == nullptr || resource.size == 0)
            return nullptr;
        return juce::Typeface::createSystemTypefaceFor (resource.data, resource.size);
    }

    juce::Image loadImage (const Assets::Lookup& lookup, const char* name)
    {
        const auto resource = lookup (name);
        // Four bytes or fewer count as missing and give an empty image without calling any
        // decoder.
        if (resource.data == nullptr || resource.size <= 4)
            return {};
        return juce::ImageFileFormat::loadFrom (resource.data, resource.size);
    }
} // namespace

Assets::Assets() : Assets (findResource, logoResource())
{
}

Assets::Assets (const Lookup& lookup, ResourceData logoData)
    : light (loadTypeface (lookup, "JuraLight_ttf")),
      medium (loadTypeface (lookup, "JuraMedium_ttf")),
      mono (loadTypeface (lookup, "GeistMonoRegular_ttf")),
      background (loadImage (lookup, "bg_jpg")),
      cap (loadImage (lookup, "cap_png"))
{
    if (logoData.data != nullptr && logoData.size > 0)
        logo = juce::ImageCache::getFromMemory (logoData.data, (int) logoData.size);
}

juce::Image Assets::logoAt (int width, int height) const
{
    for (const auto& image : logoSizes)
        if (image.getWidth() == width && image.getHeight() == height)
            return image;

    // Panels open at a handful of scales at most; the oldest size goes first.
    constexpr size_t sizesKept = 4;
    // With four sizes already kept, a request for a fifth drops the first one made and appends the
    // new one, so a size asked for again later is made again.
    if (logoSizes.size() == sizesKept)
        logoSizes.erase (logoSizes.begin());
    logoSizes.push_back (downscaleSmoothly (logo, width, height));
    return logoSizes.back();
}
} // namespace lui
