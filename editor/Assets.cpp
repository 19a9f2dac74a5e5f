/*
 * Loads the panel's typefaces and images through a resource lookup and shares one instance among
 * all open panels in the process. getSharedAssets upgrades a weak reference under a process-wide
 * spin lock, so the object lives only while some caller keeps its shared pointer and is rebuilt
 * after the last one lets go. The logo is cached at up to four sizes, each made once by the smooth
 * downscaler.
 */
#include "editor/Assets.h"

#include "editor/SmoothDownscale.h"

#include <atomic>
#include <thread>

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
        // A resource of four bytes or fewer counts as absent and gives an empty image instead of
        // reaching the decoder.
        if (resource.data == nullptr || resource.size <= 4)
            return {};
        return juce::ImageFileFormat::loadFrom (resource.data, resource.size);
    }

    /** Who holds the shared Assets: a spin lock word and a weak reference, one per process. */
    struct SharingState
    {
        std::atomic<int> lockWord { 0 };
        std::weak_ptr<Assets> current;

        void lock() noexcept
        {
            // Tries 21 times without pausing, then yields the thread between tries, so a holder
            // busy constructing Assets does not leave a waiter spinning at full speed.
            for (int attempt = 0; attempt < 21; ++attempt)
                if (tryLock())
                    return;
            while (! tryLock())
                std::this_thread::yield();
        }

        bool tryLock() noexcept
        {
            int expected = 0;
            return lockWord.compare_exchange_strong (expected, 1, std::memory_order_acquire);
        }

        void unlock() noexcept { lockWord.store (0, std::memory_order_release); }
    };

    SharingState& sharingState()
    {
        static SharingState state;
        return state;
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
    // Only reached when no kept size matches, so the first entry, the oldest added, is dropped
    // before the new one is appended.
    if (logoSizes.size() == sizesKept)
        logoSizes.erase (logoSizes.begin());
    logoSizes.push_back (downscaleSmoothly (logo, width, height));
    return logoSizes.back();
}

std::shared_ptr<Assets> getSharedAssets()
{
    auto& state = sharingState();
    state.lock();
    auto assets = state.current.lock();
    // A null upgrade means no holder remains, so a new Assets is built while the lock is still
    // held, which keeps two callers from each building one.
    if (assets == nullptr)
    {
        assets = std::make_shared<Assets>();
        state.current = assets;
    }
    state.unlock();
    return assets;
}
} // namespace lui
