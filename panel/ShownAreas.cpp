#include "panel/Content.h"

#include "engine/LiraProcessor.h"
#include "look/Text.h"
#include "model/MusicText.h"
#include "model/PresetManager.h"
#include "panel/ControlIds.h"
#include "panel/HarmonyOrb.h"
#include "panel/HeaderSection.h"
#include "panel/InputSection.h"
#include "panel/KeyPanel.h"
#include "panel/Layout.h"
#include "panel/OutputSection.h"
#include "panel/PanelDrawing.h"
#include "panel/SectionAreas.h"
#include "panel/ValueDigest.h"
#include "panel/VoiceStrips.h"

#include <array>
#include <cmath>

namespace lui
{
namespace
{
using Rect = juce::Rectangle<float>;

Rect around (juce::Point<float> c, float r) { return { c.x - r, c.y - r, 2.0f * r, 2.0f * r }; }

/** A hover id when it is one of `ids`, otherwise none: an area only changes with the hovers it shows. */
template <typename Matches>
int hoverAmong (int hoverId, Matches&& matches) { return matches (hoverId) ? hoverId : control::none; }

/** Collects the areas in their fixed order; each area's place grows by two units for the soft edges of its lines. */
struct AreaList
{
    std::vector<ShownArea> areas;

    void add (Rect bounds, const ValueDigest& digest)
    {
        areas.push_back ({ bounds.isEmpty() ? juce::Rectangle<int>() : bounds.getSmallestIntegerContainer().expanded (2), digest.get() });
    }
    void add (juce::Rectangle<int> bounds, const ValueDigest& digest) { areas.push_back ({ bounds, digest.get() }); }
};
} // namespace

std::vector<ShownArea> Content::shownAreas() const
{
    const auto& parameters = areaParameters;
    const auto& feed = processor.feed;
    AreaList list;
    list.areas.reserve (40);

    // Header: the preset and the buttons; the latency and the "saved" notice change on their own.
    const int headerHover = hoverAmong (hoverId, [] (int id)
                                        { return id == control::previousPreset || id == control::nextPreset || id == control::menuButton; });
    list.add (sectionArea::header, ValueDigest().add (processor.presetManager->getCurrentPresetName()).add (headerHover)
                                       .add (processor.compareSlot).add (parameters.bypassed.isOn()));
    list.add (latencyReadoutText.area.expanded (6.0f, 3.0f), ValueDigest().add (latencyText (feed.latencyMs.load())));
    const bool saved = juce::Time::getMillisecondCounter() < savedNoticeUntil;
    list.add (savedNoticeText.area.expanded (6.0f, 3.0f), ValueDigest().add (saved));
    list.add (layout::glowDash (layout::saveButton).expanded (3.0f), ValueDigest().add (saved));

    // Input meter: the tuning readout and the level bars.
    const float sungNote = feed.inputNote.load();
    const bool sung = sungNote > 0.0f && std::isfinite (sungNote);
    ValueDigest tuning;
    tuning.add (sung);
    if (sung)
    {
        const auto reading = tuningReadout (sungNote);
        tuning.add (reading.note).add (reading.cents).add (reading.needleX).add (reading.inTune)
            .add (frequencyText (feed.detectedHz.load()));
    }
    list.add (Rect { 60.0f, 158.0f, 250.0f, 52.0f }, tuning);

    ValueDigest bars;
    for (int i = 0; i < levelBars; ++i)
        bars.add (levelBarHeight (levelHistory[(size_t) levelBarEntry (levelHistoryWrite, i, levelHistorySize)]));
    const auto& inner = layout::inputInner;
    list.add (Rect { inner.getX(), inner.getBottom() - 22.0f, inner.getWidth(), 22.0f }, bars);

    // Key panel: the mode, the key or chord and the tabs; the detector's readout pulses on its own.
    const auto mode = lira::harmonyModeAt (parameters.harmonyMode.index());
    const int root = parameters.keyRoot.index(), scale = parameters.keyScale.index();
    const int chordRoot = parameters.chordRoot.index(), chordType = parameters.chordType.index();
    const int tabHover = hoverAmong (hoverId, [] (int id) { return id >= control::modeTab (0) && id <= control::modeTab (lira::numHarmonyModes - 1); });
    list.add (sectionArea::keyPanel,
              ValueDigest().add (lira::choiceIndexOf (mode)).add (hoverId == control::keyName).add (tabHover)
                  .add (keyPanelMainText (mode, root, scale, chordRoot, chordType, feed.heldNoteCount.load())));
    const auto readout = detectorReadout (processor.getKeyDetection(), clockSeconds, hoverId == control::keyDetector);
    list.add (detectorReadoutText.area, ValueDigest().add (readout.text).add (readout.colour));

    // Harmony orb: labels, orbits, glows and core, the ring markers and the four satellites.
    const float dim = orbDimFactor (parameters.bypassed.isOn());
    const auto harmony = orbHarmony (mode, root, scale, chordRoot, chordType);
    ValueDigest labels;
    labels.add (harmony.base).add (mode == lira::HarmonyMode::midi);
    for (bool inSet : harmony.inSet)
        labels.add (inSet);
    list.add (sectionArea::orb, labels);

    const auto c = layout::orbCentre;
    ValueDigest orbits;
    orbits.add (dim);
    for (int v = 0; v < lira::numVoices; ++v)
        orbits.add (parameters.voices[(size_t) v].on.isOn());
    list.add (around (c, 250.0f), orbits);

    list.add (around (c, orbGlowRadius + 1.0f), ValueDigest().add ((std::uint32_t) GlowImage::drawnOpacity (outerGlowAlpha (inputGlow, dim)))
                                                    .add ((std::uint32_t) GlowImage::drawnOpacity (innerGlowAlpha (inputGlow, dim))));
    // The halo's square follows its radius, so a quiet voice repaints less of the orb on every frame.
    const float coreRadius = orbCoreRadius (inputGlow, dim);
    list.add (around (c, 3.2f * coreRadius + 1.0f),
              ValueDigest().add (dim).add (coreRadius)
                  .add (sungNote > 0.0f ? noteNameWithOctave ((int) std::round (sungNote)) : juce::String()));

    const bool markers = sungNote > 0.0f && dim > 0.5f;
    const auto marker = [&] (bool shown, float note, float radius)
    {
        if (! shown)
            return list.add (Rect(), ValueDigest());
        const auto p = layout::orbPoint (layout::orbRingRadius, ringAngle (note, harmony.base));
        list.add (around (p, radius), ValueDigest().add (p.x).add (p.y));
    };
    marker (markers, sungNote, 8.55f);
    for (int v = 0; v < lira::numVoices; ++v)
    {
        const float note = feed.voiceNote[(size_t) v].load();
        marker (markers && note > 0.0f && parameters.voices[(size_t) v].on.isOn(), note, 6.65f);
    }

    for (int v = 0; v < lira::numVoices; ++v)
    {
        const auto point = orbitPoint (v, orbitPhase[(size_t) v]);
        const auto p = point.position;
        const auto& voice = parameters.voices[(size_t) v];
        const bool active = voice.on.isOn() && ! voice.mute.isOn();
        const float note = feed.voiceNote[(size_t) v].load();
        const bool named = active && note > 0.0f && sungNote > 0.0f;
        // A sounding voice's glow and note name, or a silent one's ring.
        const float glow = voiceGlow[(size_t) v];
        auto bounds = around (p, active ? glow * 18.0f + 26.0f : 7.0f);
        if (named)
            bounds = bounds.getUnion ({ p.x + 12.0f, p.y - 22.0f, 50.0f, 16.0f });
        list.add (bounds, ValueDigest().add (p.x).add (p.y).add (point.depth).add (active).add (dim)
                              .add (glow).add (named ? noteNameWithOctave ((int) std::round (note)) : juce::String()));
    }

    // Voice strips: the controls, and on their own the sounding note and the level bar.
    for (int i = 0; i < lira::numVoices; ++i)
    {
        const auto& voice = parameters.voices[(size_t) i];
        const bool voiceOn = voice.on.isOn();
        ValueDigest strip;
        strip.add (voiceOn).add (voice.mute.isOn()).add (voice.solo.isOn()).add ((int) voice.step.get())
            .add (lira::choiceIndexOf (mode)).add (hoverAmong (hoverId, [i] (int id) { return id >= control::intervalPosition (i, 0)
                                                                        && id < control::intervalPosition (i, layout::numSteps); }));
        for (const auto* control : voice.controls)
            strip.add (AreaParameters::normalised (control));
        list.add (sectionArea::strip (i), strip);

        const float voiceNote = feed.voiceNote[(size_t) i].load();
        list.add (inStrip (stripNoteText, i).area,
                  ValueDigest().add (voiceOn).add (stripShowsNote (voiceNote, sungNote, mode) ? noteNameWithOctave ((int) std::round (voiceNote))
                                                                                               : juce::String()));
        list.add (layout::stripLevelBar (i),
                  ValueDigest().add (voiceOn).add (juce::jlimit (0.0f, 1.0f, voiceGlow[(size_t) i])));
    }

    // Output section: the knobs and the switch, and each meter column on its own.
    ValueDigest outputs;
    for (const auto* knob : parameters.outputs)
        outputs.add (AreaParameters::normalised (knob));
    outputs.add (parameters.outputMode.isOn());
    list.add (Rect { 138.0f, 846.0f, 652.0f, 116.0f }, outputs);
    const std::array<float, 2> levels { feed.outputLevelL.load(), feed.outputLevelR.load() };
    for (int column = 0; column < 2; ++column)
        list.add (layout::outputMeterSegment (column, 0).getUnion (layout::outputMeterSegment (column, layout::outputMeterSegments - 1)),
                  ValueDigest().add (meterSegments (levels[(size_t) column])));

    // Live trace: every line as it stands in its window, and the grid.
    TraceRings rings;
    readTraceRings (feed, rings);
    ValueDigest trace;
    trace.add (traceCentre).add (lira::choiceIndexOf (mode)).add (root).add (juce::jlimit (0, 7, scale));
    for (const auto& ring : rings)
        for (float v : ring)
            trace.add (v);
    list.add (sectionArea::trace, trace);

    // The value bubble of the dragged or hovered knob or fader.
    const int bubbleId = dragId >= 0 ? dragId : hoverId;
    const auto target = parameterForControl (bubbleId);
    auto* parameter = target ? processor.parameters.getParameter (target->parameterId) : nullptr;
    if (parameter != nullptr)
    {
        const auto text = bubbleText (*parameter);
        // A strip's fader cap is a resampled picture, whose pixels depend on where a clip cuts it: a bubble over a
        // strip takes the whole strip along.
        auto area = bubbleBox (target->anchor, makeFont (assets->mono, 10.0f).getStringWidthFloat (text)).getSmallestIntegerContainer().expanded (2);
        for (int i = 0; i < lira::numVoices; ++i)
            if (area.intersects (sectionArea::strip (i)))
                area = area.getUnion (sectionArea::strip (i));
        list.add (area, ValueDigest().add (bubbleId).add (text));
    }
    else
    {
        list.add (Rect(), ValueDigest());
    }

    return std::move (list.areas);
}
} // namespace lui
