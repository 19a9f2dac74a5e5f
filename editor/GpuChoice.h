#pragma once

#include <juce_core/juce_core.h>

namespace lira
{
/** True for the name (GL_RENDERER) of an OpenGL renderer that rasterises in software: Mesa's llvmpipe, softpipe and
    swrast, as on machines without a graphics driver, virtual machines and remote desktops. */
bool isSoftwareRasteriser (const juce::String& glRenderer);

/** Whether the editor draws through OpenGL: when acceleration is wanted ("gpu.txt") and the OpenGL renderer, once
    known, does not rasterise in software; there the framework's own software renderer costs far less. An unknown
    renderer (no context made yet) counts as a graphics card. */
bool shouldDrawWithOpenGL (bool accelerationWanted, const juce::String& glRenderer);

/** The OpenGL renderer this process has met, empty until a context has reported it. Message thread only. */
juce::String knownGLRenderer();

/** Records the renderer a context reported; the first time it is a software rasteriser the log says that the
    editor draws in software instead. Message thread only. */
void rememberGLRenderer (const juce::String& glRenderer);
} // namespace lira
