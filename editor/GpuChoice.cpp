/*
 * Decides whether the editor draws through OpenGL by looking for software rasteriser names in the
 * GL_RENDERER string, and keeps the last reported renderer in a function-local static.
 * rememberGLRenderer ignores empty or repeated names, so the log line appears only when the stored
 * renderer changes to a software one.
 */
#include "editor/GpuChoice.h"

namespace lira
{
namespace
{
juce::String& rendererMet()
{
    static juce::String name;
    return name;
}
} // namespace

bool isSoftwareRasteriser (const juce::String& glRenderer)
{
    for (const char* word : { "llvmpipe", "softpipe", "swrast" })
        if (glRenderer.containsIgnoreCase (word))
            return true;
    return false;
}

bool shouldDrawWithOpenGL (bool accelerationWanted, const juce::String& glRenderer)
{
    return accelerationWanted && ! isSoftwareRasteriser (glRenderer);
}

juce::String knownGLRenderer()
{
    return rendererMet();
}

void rememberGLRenderer (const juce::String& glRenderer)
{
    if (glRenderer.isEmpty() || glRenderer == rendererMet())
        return;
    rendererMet() = glRenderer;
    if (isSoftwareRasteriser (glRenderer))
        juce::Logger::writeToLog ("LIRA: OpenGL renders in software here (" + glRenderer
                                  + "); the editor draws with its own software renderer instead.");
}
} // namespace lira
