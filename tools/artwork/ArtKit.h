#pragma once

#include "look/Assets.h"
#include "look/Palette.h"
#include "panel/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing pieces shared by the background, the fader cap and the logo. All sizes are design units. */
namespace art
{
using Rect = lui::layout::Rect;
using Point = lui::layout::Point;

/** The neutral greys of the panel's surfaces, a cool blue-black family under the palette's ice and cyan. */
namespace tone
{
    inline const juce::Colour base { 0xff07090cu };
    inline const juce::Colour baseLift { 0xff0c1116u };
    inline const juce::Colour plateTop { 0xff10161bu };
    inline const juce::Colour plateBottom { 0xff0a0e12u };
    inline const juce::Colour edge { 0xff1e2830u };
    inline const juce::Colour edgeDark { 0xff12181du };
    inline const juce::Colour well { 0xff030507u };
    inline const juce::Colour wellFloor { 0xff070b0fu };
    inline const juce::Colour groove { 0xff030405u };
    inline const juce::Colour track { 0xff1a232bu };
    inline const juce::Colour caption { 0xbcbfd8e3u };
    inline const juce::Colour captionDim { 0x70a9c3cfu };
} // namespace tone

/** Text the way every painter draws it (shared helpers), in one of the three faces. */
void caption (juce::Graphics& g, const juce::String& text, Rect area, const juce::Font& font, juce::Colour colour,
              juce::Justification justification = juce::Justification::centred, float spacing = 0.3f);

void softShadow (juce::Graphics& g, const juce::Path& shape, float radius, Point offset, float alpha);

/** A raised plate: soft shadow, vertical gradient, a hairline edge lit from above. */
void plate (juce::Graphics& g, Rect r, float corner);

/** A sunken dark well with an inner shadow along its top edge. */
void well (juce::Graphics& g, Rect r, float corner);

/** A section box: its frame and, inset by 3, its dark well. */
void framedWell (juce::Graphics& g, Rect r, float corner);

/** A push-button body with the unlit groove where its lamp lights (`lampFrom` is the rectangle the lamp is drawn from). */
void buttonBody (juce::Graphics& g, Rect body, Rect lampFrom);

/** A knob body with its 270-degree track at radius + 8; `bipolar` adds a centre mark at the top. */
void knob (juce::Graphics& g, Point centre, float radius, bool bipolar);

/** A small round socket for a lamp. */
void lampSocket (juce::Graphics& g, Point centre, float radius);

/** A horizontal hairline that fades out at both ends. */
void fadingRule (juce::Graphics& g, float x1, float x2, float y, juce::Colour colour);

/** Light film grain, so that the JPEG shows no banding in the dark gradients. */
void addGrain (juce::Image& image, float amount, juce::uint32 seed);

/** Upper-case text for engraved captions (the framework's case mapping leaves accented letters alone). */
juce::String engraved (const juce::String& text);
} // namespace art

namespace artwork
{
/** Context for drawing the pictures: the shared faces and what the parameters say. */
struct Sources
{
    lui::SharedAssets assets;
    std::function<float (float decibels)> levelToNormalised;
    juce::StringArray voiceKnobCaptions;    // pan, timbre, humanise, delay
    juce::StringArray outputKnobCaptions;   // harm, width, dbl, air
    juce::StringArray outputModeCaptions;   // the two items of "outmode"
};

juce::Image paintBackground (const Sources& sources);   // 2400 x 1500
juce::Image paintFaderCap();                            // 150 x 120
juce::Image paintLogo (const Sources& sources);         // 500 x 200
} // namespace artwork
