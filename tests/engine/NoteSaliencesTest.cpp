// The chord follower's note transcription: a low note explains its own harmonics, and a played note
// that falls on one of them is still heard.
#include "engine/NoteSaliences.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace lira;

namespace
{
constexpr double binHz = 6000.0 / 2048.0;
constexpr double highestHz = 1200.0;
using test::noteToHz;

/** A frame's partials, turned into its peaks and log spectrum X = log (1 + amplitude) as the follower
    sees them: partials closer than the bins part merge into one peak, their amplitudes added. */
struct Frame
{
    std::vector<std::pair<double, double>> partials;

    void add (double freq, double amplitude) { partials.emplace_back (freq, amplitude); }

    /** A plucked-string-like note: harmonics falling as 1/h up to the analysed limit. */
    void addNote (double midiNote, double level)
    {
        const double f0 = noteToHz (midiNote);
        for (int h = 1; h * f0 <= highestHz; ++h)
            add (h * f0, level / h);
    }

    /** A string picked near the bridge: the pick position combs the harmonics, so the fundamental is the
        weakest and the twelfth among the strongest. */
    void addPickedNote (double midiNote, double level, double pickPosition)
    {
        const double f0 = noteToHz (midiNote);
        for (int h = 1; h * f0 <= highestHz; ++h)
            add (h * f0, level * std::abs (std::sin (h * 3.14159265358979 * pickPosition)));
    }

    NoteSaliences transcribe()
    {
        std::sort (partials.begin(), partials.end());
        SpectralPeakList peaks;
        std::vector<float> X (1025, 0.0f);
        double amplitude = 0.0;
        for (size_t i = 0; i < partials.size(); ++i)
        {
            amplitude += partials[i].second;
            if (i + 1 < partials.size() && partials[i + 1].first - partials[i].first < 2.0 * binHz)
                continue; // merges with the next
            const double freq = partials[i].first;
            const int bin = (int) (freq / binHz);
            X[(size_t) bin] = X[(size_t) bin + 1] = (float) std::log1p (amplitude);
            peaks.peaks[(size_t) peaks.count++] = { freq, 1.0 };
            amplitude = 0.0;
        }

        NoteSaliences notes;
        notes.start (peaks, X.data(), binHz, 0.0);
        while (notes.pick (2))
        {
        }
        return notes;
    }

    static int pitchClassOf (const HeardNote& note)
    {
        return (int) std::lround (12.0 * std::log2 (note.freq / 440.0) + 69.0) % 12;
    }

    std::set<int> pitchClassesHeard()
    {
        const auto notes = transcribe();
        std::set<int> heard;
        for (int i = 0; i < notes.count; ++i)
            heard.insert (pitchClassOf (notes.notes[(size_t) i]));
        return heard;
    }

    int strongestPitchClass()
    {
        const auto notes = transcribe();
        const auto* strongest = std::max_element (notes.notes.begin(), notes.notes.begin() + notes.count,
                                                  [] (const HeardNote& a, const HeardNote& b) { return a.salience < b.salience; });
        return notes.count > 0 ? pitchClassOf (*strongest) : -1;
    }
};
} // namespace

TEST (NoteSaliences, ALowNoteExplainsItsOwnHarmonics)
{
    // C2's harmonics sound E, G and B flat (5th, 6th and 7th), none of which may become a note.
    Frame frame;
    frame.addNote (36.0, 40.0);
    EXPECT_EQ (frame.pitchClassesHeard(), std::set<int> { 0 });
}

TEST (NoteSaliences, PlayedNotesOnALowNotesHarmonicsAreStillHeard)
{
    // Over a low C: E4 merges with its 5th harmonic, G4 with its 6th; B flat lies a third of a semitone
    // above its 7th, D a fifth above the 3rd.
    const struct
    {
        std::vector<double> played;
        std::set<int> heard; // with the bass's C
    } cases[] {
        { { 64.0 }, { 0, 4 } },
        { { 60.0, 64.0, 67.0 }, { 0, 4, 7 } },
        { { 60.0, 63.0, 67.0, 70.0 }, { 0, 3, 7, 10 } },
        { { 62.0, 67.0 }, { 0, 2, 7 } },
    };
    for (const auto& c : cases)
    {
        Frame frame;
        frame.addNote (36.0, 40.0);
        for (double note : c.played)
            frame.addNote (note, 25.0);
        // Only that they are heard: an upper note's own overtones may still read as notes (E4's third
        // harmonic as B), which the chord templates allow for.
        const auto heard = frame.pitchClassesHeard();
        EXPECT_TRUE (std::includes (heard.begin(), heard.end(), c.heard.begin(), c.heard.end()))
            << "first played note " << c.played.front() << ", heard " << heard.size() << " pitch classes";
    }
}

TEST (NoteSaliences, APickedStringIsHeardAsItsOwnNoteNotItsTwelfth)
{
    // With no octave of its own in the band, a twelfth as loud as these scores on its one peak about as
    // much as the string's whole series. What the string leaves of it may remain a weak note.
    for (double note : { 57.0, 60.0, 62.0, 65.0 })
        for (double pick : { 0.06, 0.08, 0.1 })
        {
            Frame frame;
            frame.addPickedNote (note, 30.0, pick);
            EXPECT_EQ (frame.strongestPitchClass(), (int) note % 12) << "note " << note << ", pick at " << pick;
        }
}

TEST (NoteSaliences, AStringWhoseTwelfthTowersOverItsFundamentalIsOneNote)
{
    // Picked near the bridge and damped in its upper partials: what a smooth envelope leaves of the
    // twelfth would be heard as a note of its own, the string's fifth.
    const double partials[] { 0.3, 0.6, 1.0, 0.6, 0.4, 0.2 };
    for (double note : { 48.0, 52.0, 55.0, 57.0 })
    {
        Frame frame;
        for (int h = 1; h <= 6 && h * noteToHz (note) <= highestHz; ++h)
            frame.add (h * noteToHz (note), 30.0 * partials[h - 1]);
        EXPECT_EQ (frame.pitchClassesHeard(), std::set<int> { (int) note % 12 }) << "note " << note;
    }
}

TEST (NoteSaliences, NoPeaksNoNotes)
{
    SpectralPeakList peaks;
    const std::vector<float> X (1025, 0.0f);
    NoteSaliences notes;
    notes.start (peaks, X.data(), binHz, 0.0);
    EXPECT_FALSE (notes.pick (2));
    EXPECT_EQ (notes.count, 0);
}
