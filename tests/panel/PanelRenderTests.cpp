#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "model/ParameterIds.h"
#include "panel/Content.h"
#include "panel/ControlIds.h"
#include "panel/GlowImage.h"
#include "panel/KeyPanel.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "support/Artefacts.h"
#include "support/MessagePump.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"
#include "support/SureKeyResult.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using Rect = juce::Rectangle<float>;

juce::Image render (lui::Content& content, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (1600 * scale), juce::roundToInt (1000 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    content.paint (g);
    return image;
}

using lira::test::saveArtefact;

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** Pixels of a design-space region (the image is at scale 1) within `tolerance` of a colour. */
int countNear (const juce::Image& image, Rect region, juce::Colour colour, int tolerance = 40)
{
    int count = 0;
    const auto r = region.getSmallestIntegerContainer().getIntersection (image.getBounds());
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            count += near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}

/** Pixels of a region brighter than a threshold (0..1): text, lamps and lines on the dark panel. */
int countBright (const juce::Image& image, Rect region, float threshold = 0.6f)
{
    int count = 0;
    const auto r = region.getSmallestIntegerContainer().getIntersection (image.getBounds());
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            count += image.getPixelAt (x, y).getPerceivedBrightness() > threshold ? 1 : 0;
    return count;
}

Rect around (float x, float y, float r) { return { x - r, y - r, 2.0f * r, 2.0f * r }; }

const Rect needleArea { 210.0f, 193.0f, 98.0f, 8.0f };
const Rect tuningScale { 212.0f, 172.0f, 94.0f, 20.0f };
const Rect cantaAlgo { 150.0f, 175.0f, 120.0f, 16.0f };
const Rect bypassDash { 1440.0f, 48.8f, 30.0f, 1.6f };
/** Where the output knobs' value bubbles hang from. */
const float outputBubbleY = lui::parameterForControl (lui::control::outputKnob (0))->anchor.y;

struct RenderFixture : public ::testing::Test
{
    /** A sung A4 through the processor: the tracker and harmony fill the feed as they do live. */
    void singA4 (LiraProcessor& p, lira::test::OfflineRunner& runner)
    {
        runner.runMono (lira::test::sungTone (440.0, 48000.0, 48000));
        ASSERT_NEAR (p.feed.inputNote.load(), 69.0f, 0.3f);
    }

    void tickFrames (lui::Content& content, int frames)
    {
        for (int n = 0; n < frames; ++n)
            content.tick (1.0 / 30.0);
    }
};
} // namespace

TEST_F (RenderFixture, NothingSung)
{
    LiraProcessor processor;
    lui::Content content (processor);
    tickFrames (content, 10);
    const auto image = render (content);
    saveArtefact (image, "panel-quiet.png");

    // Input meter: the prompt instead of a needle and scale; the level bars stand 1 unit high.
    EXPECT_GT (countBright (image, cantaAlgo, 0.3f), 20);
    EXPECT_EQ (countBright (image, needleArea, 0.45f), 0);
    EXPECT_EQ (countNear (image, tuningScale, lui::colourCyan, 30), 0);
    EXPECT_GT (countNear (image, { 264.0f, 233.0f, 42.0f, 1.0f }, lui::colourCyan, 60), 12);   // the 9 newest, bright
    EXPECT_GT (countBright (image, { 64.0f, 233.0f, 196.0f, 1.0f }, 0.2f), 40);                // the older ones, dimmer

    // Key panel: scale tab selected, its outline in cyan.
    EXPECT_GT (countNear (image, { 574.0f, 213.0f, 1.0f, 20.0f }, lui::colourCyan, 30), 15);
    EXPECT_EQ (countNear (image, { 653.0f, 213.0f, 1.0f, 20.0f }, lui::colourCyan, 30), 0);

    // Header: compare letter, cyan bypass dash, no save dash.
    EXPECT_GT (countBright (image, { 1330.0f, 53.0f, 30.0f, 24.0f }, 0.5f), 10);
    EXPECT_GT (countNear (image, bypassDash, lui::colourCyan, 30), 20);
    EXPECT_EQ (countNear (image, lui::layout::glowDash (lui::layout::saveButton), lui::colourMint, 40), 0);

    // Output mode: cyan lamps at the upper caption only.
    EXPECT_GT (countNear (image, around (664.0f, 876.0f, 2.0f), lui::colourCyan, 30), 4);
    EXPECT_EQ (countNear (image, around (664.0f, 952.0f, 2.0f), lui::colourCyan, 60), 0);

    // Strips: voice I is on (its on dash lit), voice III is off (none).
    const auto onDash = [] (int i) { return lui::layout::glowDash (lui::layout::onButton (i).translated (0.0f, -5.0f)); };
    EXPECT_GT (countNear (image, onDash (0), lui::voiceColours[0], 30), 20);
    EXPECT_EQ (countNear (image, onDash (2), lui::voiceColours[2], 60), 0);

    // Orb: the bright core; no ring marker and no voice dots without a sung note.
    EXPECT_GT (countBright (image, around (440.0f, 530.0f, 20.0f), 0.9f), 600);
    EXPECT_EQ (countNear (image, around (440.0f, 230.0f, 4.0f), lui::colourIce, 30), 0);

    // Trace: no lines, only the faint grid.
    EXPECT_EQ (countBright (image, lui::layout::tracePlot, 0.5f), 0);
}

TEST_F (RenderFixture, SungNoteWithVoices)
{
    lira::test::OfflineRunner runner;
    auto& processor = runner.processor();
    singA4 (processor, runner);
    lui::Content content (processor);
    tickFrames (content, 40);
    content.setHoverId (lui::control::outputKnob (1));
    const auto image = render (content);
    saveArtefact (image, "panel-sung-a4.png");

    // Input meter: note name, tuning scale and a needle near the centre.
    EXPECT_GT (countBright (image, { 64.0f, 170.0f, 80.0f, 34.0f }, 0.8f), 100);
    EXPECT_GT (countNear (image, tuningScale, lui::colourCyan, 30), 10);
    EXPECT_GT (countBright (image, { 240.0f, 194.0f, 40.0f, 6.0f }, 0.6f), 8);

    // Orb: the sung-pitch marker at the top of the ring (A in A minor), voice I's dot on C (a quarter turn),
    // voice II's on E (seven semitones round).
    EXPECT_GT (countNear (image, around (440.0f, 230.0f, 3.0f), lui::colourIce, 30), 10);
    EXPECT_GT (countNear (image, around (740.0f, 530.0f, 2.5f), lui::voiceColours[0], 30), 10);
    EXPECT_GT (countNear (image, around (290.0f, 789.8f, 2.5f), lui::voiceColours[1], 30), 10);
    // The sung note in dark ink on the core.
    EXPECT_GT (countNear (image, { 410.0f, 520.0f, 60.0f, 20.0f }, juce::Colour (0xff0a2836u), 60), 20);

    // Voice strips: the notes C5 and E5 in the voices' colours.
    EXPECT_GT (countNear (image, { lui::layout::stripX (0) + 18.0f, 200.0f, 100.0f, 34.0f }, lui::voiceColours[0], 40), 40);
    EXPECT_GT (countNear (image, { lui::layout::stripX (1) + 18.0f, 200.0f, 100.0f, 34.0f }, lui::voiceColours[1], 40), 40);

    // Trace: the sung line in ice and at least one voice line.
    EXPECT_GT (countNear (image, lui::layout::tracePlot, lui::colourIce, 30), 100);
    EXPECT_GT (countNear (image, lui::layout::tracePlot, lui::voiceColours[0], 40)
                   + countNear (image, lui::layout::tracePlot, lui::voiceColours[1], 40), 100);

    // Output meters: the dry voice lights the lowest segments.
    EXPECT_GT (countNear (image, lui::layout::outputMeterSegment (0, 0), lui::colourCyan, 30), 10);
    EXPECT_GT (countNear (image, lui::layout::outputMeterSegment (1, 0), lui::colourCyan, 30), 10);

    // The hovered "width" knob shows its bubble above the knob, outlined in cyan.
    EXPECT_GT (countNear (image, { 280.0f, outputBubbleY - 1.0f, 80.0f, 3.0f }, juce::Colour (0xff406c80u), 60), 20);
    EXPECT_GT (countBright (image, { 285.0f, outputBubbleY + 3.0f, 70.0f, 14.0f }, 0.7f), 30);
}

TEST_F (RenderFixture, BypassDimsTheOrbAndTurnsItsDashCoral)
{
    lira::test::OfflineRunner runner;
    auto& processor = runner.processor();
    singA4 (processor, runner);
    lui::Content content (processor);
    tickFrames (content, 40);
    const auto lit = render (content);

    processor.setParameterValue ("bypass", 1.0f);
    const auto image = render (content);
    saveArtefact (image, "panel-bypass.png");
    EXPECT_FLOAT_EQ (content.getDimFactor(), 0.35f);

    EXPECT_GT (countNear (image, bypassDash, lui::colourCoral, 30), 20);
    EXPECT_EQ (countNear (image, bypassDash, lui::colourCyan, 30), 0);
    // The ring marker and the voice dots disappear; the glow around the core fades.
    EXPECT_EQ (countNear (image, around (440.0f, 230.0f, 3.0f), lui::colourIce, 30), 0);
    EXPECT_EQ (countNear (image, around (740.0f, 530.0f, 2.5f), lui::voiceColours[0], 30), 0);
    const Rect haloRing { 460.0f, 560.0f, 40.0f, 40.0f };
    double litSum = 0.0, dimSum = 0.0;
    for (int y = 560; y < 600; ++y)
        for (int x = 460; x < 500; ++x)
        {
            litSum += lit.getPixelAt (x, y).getPerceivedBrightness();
            dimSum += image.getPixelAt (x, y).getPerceivedBrightness();
        }
    EXPECT_LT (dimSum, litSum * 0.9) << haloRing.toString();
}

TEST_F (RenderFixture, MidiModeAndChordMode)
{
    lira::test::OfflineRunner runner;
    auto& processor = runner.processor();
    processor.setParameterValue ("mode", 1.0f);
    lui::Content content (processor);
    tickFrames (content, 5);
    auto image = render (content);
    saveArtefact (image, "panel-midi.png");

    EXPECT_GT (countNear (image, { 653.0f, 213.0f, 1.0f, 20.0f }, lui::colourCyan, 30), 15);
    EXPECT_EQ (countNear (image, { 574.0f, 213.0f, 1.0f, 20.0f }, lui::colourCyan, 30), 0);
    // No selected interval marker in MIDI mode (voice I's step is +3, position 5).
    const auto marker = lui::layout::stepDot (0, 5);
    EXPECT_EQ (countNear (image, { marker.x - 3.5f, 288.0f, 7.0f, 4.0f }, lui::voiceColours[0], 40), 0);
    // All twelve orb labels are emphasised: the label a tritone from the root is as bright as the root's neighbours.
    const auto tritoneLabel = lui::layout::orbPoint (lui::layout::orbLabelRadius, juce::MathConstants<float>::halfPi);
    EXPECT_GT (countBright (image, around (tritoneLabel.x, tritoneLabel.y, 10.0f), 0.45f), 10);

    processor.setParameterValue ("mode", 2.0f);
    content.setHoverId (lui::control::modeTab (0));
    image = render (content);
    saveArtefact (image, "panel-chords.png");
    EXPECT_GT (countNear (image, { 732.0f, 213.0f, 1.0f, 20.0f }, lui::colourCyan, 30), 15);
    EXPECT_EQ (countNear (image, { 653.0f, 213.0f, 1.0f, 20.0f }, lui::colourCyan, 30), 0);
    // Chord mode marks the selected interval again.
    EXPECT_GT (countNear (image, { marker.x - 3.5f, 288.0f, 7.0f, 4.0f }, lui::voiceColours[0], 40), 10);
    // The tritone label is faint now (A minor chord: only A, C and E are large).
    EXPECT_EQ (countBright (image, around (tritoneLabel.x, tritoneLabel.y, 10.0f), 0.45f), 0);
}

TEST (PanelBackground, CachedAtThePhysicalScaleAndRebuiltOnlyWhenItMoves)
{
    LiraProcessor processor;
    lui::Content content (processor);
    render (content, 1.0f);
    const auto first = content.getCachedBackground();
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, 1600, 1000));
    EXPECT_FLOAT_EQ (content.getCachedScale(), 1.0f);

    render (content, 1.005f);
    EXPECT_EQ (content.getCachedBackground(), first);   // the same pixels, not a copy
    EXPECT_FLOAT_EQ (content.getCachedScale(), 1.0f);

    const auto image = render (content, 1.02f);
    EXPECT_EQ (content.getCachedBackground().getBounds(), juce::Rectangle<int> (0, 0, 1632, 1020));
    EXPECT_FLOAT_EQ (content.getCachedScale(), 1.02f);
    // The picture covers the whole panel: its bottom-right corner is painted.
    EXPECT_EQ (image.getPixelAt (1631, 1019).getAlpha(), 255);
}

TEST (PanelGlow, PreRenderedGlowMatchesTheRadialGradientItStandsFor)
{
    // The same glow painted as a gradient and from the cached image, at an odd scale, must agree pixel for pixel
    // within a few levels, including near the rim and off-centre.
    const float scale = 0.8f;
    const juce::Point<float> centre { 440.0f, 530.0f };
    const juce::Colour colour (0xff3fa8d8u);
    const float alpha = 0.27f;

    const auto paint = [&] (bool useImage)
    {
        juce::Image image (juce::Image::ARGB, 1280, 800, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff080c10u));
        g.addTransform (juce::AffineTransform::scale (scale));
        if (useImage)
        {
            lui::GlowImage glow (centre, 270.0f, colour);
            glow.draw (g, alpha);
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (colour.withAlpha (alpha), centre, colour.withAlpha (0.0f),
                                                     { centre.x + 270.0f, centre.y }, true));
            g.fillEllipse (170.0f, 260.0f, 540.0f, 540.0f);
        }
        return image;
    };

    const auto gradient = paint (false);
    const auto cached = paint (true);
    int worst = 0;
    for (int y = 0; y < 800; y += 3)
        for (int x = 0; x < 1280; x += 3)
        {
            const auto a = gradient.getPixelAt (x, y);
            const auto b = cached.getPixelAt (x, y);
            worst = juce::jmax (worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                std::abs (a.getBlue() - b.getBlue()));
        }
    EXPECT_LE (worst, 3);
    // And it is really there: the centre is lifted well above the backdrop.
    EXPECT_GT (cached.getPixelAt (352, 424).getBlue(), 0x10 + 40);
}

TEST_F (RenderFixture, ValueBubbleFollowsTheDragBeforeTheHover)
{
    LiraProcessor processor;
    lui::Content content (processor);
    // Each bubble shows as bright text inside a cyan outline whose top edge lies on the anchor's y.
    const auto bubbleAt = [] (const juce::Image& image, float x, float y)
    {
        const juce::Colour outline (0xff406c80u);
        return countBright (image, { x - 20.0f, y + 4.0f, 40.0f, 12.0f }, 0.6f) > 15
            && countNear (image, { x - 20.0f, y - 1.0f, 40.0f, 3.0f }, outline, 60) > 20;
    };
    const float timbreX = lui::layout::stripX (1) + 45.0f;

    // Resting on voice II's timbre knob: the bubble hangs from (stripX (1) + 45, 491.5).
    content.setHoverId (lui::control::voiceKnob (1, 1));
    auto image = render (content);
    saveArtefact (image, "panel-bubble-hover.png");
    EXPECT_TRUE (bubbleAt (image, timbreX, 491.5f));
    EXPECT_FALSE (bubbleAt (image, 190.0f, outputBubbleY));

    // Dragging the "harm" knob while the pointer wanders over the timbre knob: the dragged one keeps the bubble.
    content.setDragId (lui::control::outputKnob (0));
    image = render (content);
    EXPECT_TRUE (bubbleAt (image, 190.0f, outputBubbleY));
    EXPECT_FALSE (bubbleAt (image, timbreX, 491.5f));

    // Over a button or empty panel: no bubble at all.
    content.setDragId (lui::control::none);
    for (int id : { lui::control::voiceSolo (1), lui::control::bypassButton, lui::control::none })
    {
        content.setHoverId (id);
        image = render (content);
        EXPECT_FALSE (bubbleAt (image, timbreX, 491.5f)) << id;
        EXPECT_FALSE (bubbleAt (image, 190.0f, outputBubbleY)) << id;
    }
}

TEST_F (RenderFixture, HeaderAndOutputAlternatives)
{
    LiraProcessor processor;
    lui::Content content (processor);
    processor.compareSlot = 1;
    processor.setParameterValue ("outmode", 1.0f);
    processor.feed.outputLevelL.store (0.5f);   // -6 dB: 14 segments, the last one yellow
    processor.feed.outputLevelR.store (1.0f);
    processor.startKeyDetection();
    content.setSavedNoticeUntil (juce::Time::getMillisecondCounter() + 60000);
    content.setHoverId (lui::control::menuButton);
    tickFrames (content, 3);
    const auto image = render (content);
    saveArtefact (image, "panel-header-output.png");
    processor.cancelKeyDetection();

    // Saved: the notice and the save button's dash in mint.
    EXPECT_GT (countNear (image, { 906.0f, 63.0f, 130.0f, 16.0f }, lui::colourMint, 50), 20);
    EXPECT_GT (countNear (image, lui::layout::glowDash (lui::layout::saveButton), lui::colourMint, 30), 20);
    // Listening: the readout in amber.
    EXPECT_GT (countNear (image, lui::detectorReadoutText.area, lui::colourAmber, 90), 10);
    // "Solo liras": amber lamps at the lower caption, none at the upper, and an amber dash.
    EXPECT_GT (countNear (image, around (776.0f, 952.0f, 2.0f), lui::colourAmber, 30), 4);
    EXPECT_EQ (countNear (image, around (776.0f, 876.0f, 2.0f), lui::colourCyan, 60), 0);
    EXPECT_GT (countNear (image, lui::layout::glowDash (lui::layout::outModeSwitch.translated (0.0f, -6.0f)),
                          lui::colourAmber, 30), 20);
    // Meters: left column lit to segment 13 (yellow) with 14 dark; right column lit to the top (red).
    const juce::Colour yellow (0xffffd27au), red (0xffff8a70u);
    EXPECT_GT (countNear (image, lui::layout::outputMeterSegment (0, 13), yellow, 30), 10);
    EXPECT_EQ (countNear (image, lui::layout::outputMeterSegment (0, 14), red, 60), 0);
    EXPECT_GT (countNear (image, lui::layout::outputMeterSegment (1, 15), red, 30), 10);
    // Menu dots brightened by the hover; the compare letter reads B (two bowls: more ink than the A).
    EXPECT_GT (countBright (image, { 1532.0f, 59.0f, 16.0f, 4.0f }, 0.7f), 6);
}

TEST_F (RenderFixture, FaderCapsAreSolidWhateverTheVoiceState)
{
    // Voice I sounds, voice II is muted, voice III is off: their fills are drawn at three strengths,
    // but every cap is solid metal.
    LiraProcessor processor;
    processor.setParameterValue (lira::ids::voice (1, lira::ids::mute), 1.0f);
    ASSERT_LT (processor.parameters.getRawParameterValue (lira::ids::voice (2, lira::ids::on))->load(), 0.5f);
    lui::Content content (processor);
    const auto image = render (content);
    saveArtefact (image, "panel-fader-caps.png");

    const auto& cap = content.getAssets().cap;
    ASSERT_TRUE (cap.isValid());
    for (int i = 0; i < 3; ++i)
    {
        const float level = processor.parameters.getParameter (lira::ids::voice (i, lira::ids::lvl))->getValue();
        const float x0 = lui::layout::stripX (i);
        const float y = lui::layout::faderYFor (level);
        const Rect capArea { x0 + 75.0f, y - 40.0f, 100.0f, 80.0f };

        // The cap drawn once more at full strength over the render changes nothing on its opaque body.
        auto expected = image.createCopy();
        {
            juce::Graphics g (expected);
            g.drawImage (cap, capArea, juce::RectanglePlacement::stretchToFit);
        }
        const auto body = Rect (x0 + 103.0f, y - 13.0f, 44.0f, 26.0f).reduced (2.0f).getSmallestIntegerContainer();
        int worst = 0;
        for (int py = body.getY(); py < body.getBottom(); ++py)
            for (int px = body.getX(); px < body.getRight(); ++px)
            {
                const auto a = image.getPixelAt (px, py), b = expected.getPixelAt (px, py);
                worst = juce::jmax (worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                    std::abs (a.getBlue() - b.getBlue()));
            }
        EXPECT_LE (worst, 3) << "voice " << i;
    }
}

TEST_F (RenderFixture, EveryWindowScaleDrawsTheLogoFromItsOwnSmoothCopy)
{
    // The header draws the logo pixel for pixel from a copy made at the device size, at whole-pixel positions:
    // the render shows exactly that copy laid over the background picture.
    LiraProcessor processor;
    processor.presetManager->setCurrentPresetName ("Coro de la iglesia de San Juan con tres voces graves");
    lui::Content content (processor);
    const auto& assets = content.getAssets();
    for (float scale : { 0.6f, 0.8f, 1.0f, 1.5f })
    {
        const auto image = render (content, scale);
        saveArtefact (image, "panel-scale-" + juce::String (juce::roundToInt (scale * 100.0f)) + ".png");
        const auto& background = content.getCachedBackground();

        const auto& area = lui::layout::logoArea;
        const auto logo = assets.logoAt (juce::roundToInt (area.getWidth() * scale), juce::roundToInt (area.getHeight() * scale));
        const int x0 = juce::roundToInt (area.getX() * scale), y0 = juce::roundToInt (area.getY() * scale);
        int inked = 0, worst = 0;
        for (int y = 0; y < logo.getHeight(); ++y)
            for (int x = 0; x < logo.getWidth(); ++x)
            {
                const auto ink = logo.getPixelAt (x, y).getPixelARGB();   // premultiplied
                const auto under = background.getPixelAt (x0 + x, y0 + y);
                const auto got = image.getPixelAt (x0 + x, y0 + y);
                const float cover = 1.0f - (float) ink.getAlpha() / 255.0f;
                const auto off = [&] (int inkLevel, int underLevel, int gotLevel)
                { return std::abs ((float) gotLevel - ((float) inkLevel + cover * (float) underLevel)); };
                worst = juce::jmax (worst, juce::roundToInt (juce::jmax (off (ink.getRed(), under.getRed(), got.getRed()),
                                                                         off (ink.getGreen(), under.getGreen(), got.getGreen()),
                                                                         off (ink.getBlue(), under.getBlue(), got.getBlue()))));
                inked += ink.getAlpha() >= 128 ? 1 : 0;
            }
        EXPECT_GT (inked, 50) << "scale " << scale;
        EXPECT_LE (worst, 3) << "scale " << scale;
    }
}

TEST_F (RenderFixture, KeyDetectedNoticeInMint)
{
    LiraProcessor processor;
    processor.startKeyDetection();
    ASSERT_TRUE (processor.feed.keyResult.tryPublish (lira::test::sureKeyResult (21, processor.feed.keyDetectGeneration.load()))); // A minor
    const auto until = juce::Time::getMillisecondCounter() + 2000;
    while (processor.getKeyDetection().getState() != lira::KeyDetection::State::detected && juce::Time::getMillisecondCounter() < until)
        lira::test::pumpMessages (20);
    ASSERT_EQ (processor.getKeyDetection().getState(), lira::KeyDetection::State::detected);

    lui::Content content (processor);
    content.setHoverId (lui::control::modeTab (1));
    const auto image = render (content);
    saveArtefact (image, "panel-key-detected.png");
    EXPECT_GT (countNear (image, lui::detectorReadoutText.area, lui::colourMint, 40), 10);
    EXPECT_EQ (countNear (image, lui::detectorReadoutText.area, lui::colourAmber, 60), 0);
}
