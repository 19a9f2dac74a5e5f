#include "support/KeyCorpus.h"

#include "model/HarmonyTables.h"
#include "support/Signals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace lira::test
{
namespace
{
    constexpr std::array<int, 7> majorSteps { 0, 2, 4, 5, 7, 9, 11 };
    constexpr std::array<int, 7> naturalMinorSteps { 0, 2, 3, 5, 7, 8, 10 };
    constexpr double leadSeconds = 0.25; // silence before the first note
    constexpr double tailSeconds = 1.5;  // the last chord ringing out

    /** Seeded choices. mt19937's sequence is fixed by the C++ standard and the conversion to [0, 1)
        is done here, so the corpus is the same with every standard library. */
    class Dice
    {
    public:
        explicit Dice (unsigned seed) : engine (seed) {}

        double uniform() { return (engine() >> 8) * (1.0 / 16777216.0); }
        double between (double lo, double hi) { return lo + (hi - lo) * uniform(); }
        int below (int n) { return std::min (n - 1, (int) (uniform() * n)); }
        bool chance (double p) { return uniform() < p; }

        template <typename T>
        const T& pick (const std::vector<T>& items) { return items[(size_t) below ((int) items.size())]; }

    private:
        std::mt19937 engine;
    };

    int degreeInOctave (int degree) { return ((degree % 7) + 7) % 7; }
    int octaveOf (int degree) { return (degree - degreeInOctave (degree)) / 7; }

    /** Semitones above the tonic of a scale degree (0 tonic, 7 the octave above, negative below).
        A minor key's seventh is the natural one unless raised to the leading tone. */
    int semitonesOf (int degree, bool minor, bool raisedSeventh)
    {
        const int d = degreeInOctave (degree);
        const int step = (minor ? naturalMinorSteps : majorSteps)[(size_t) d];
        return 12 * octaveOf (degree) + step + (minor && raisedSeventh && d == 6 ? 1 : 0);
    }

    struct Chord
    {
        int root = 0;             // scale degree 0..6
        bool leadingTone = false; // minor keys: the chord's seventh degree is raised (the major V)

        bool contains (int degree) const
        {
            const int d = degreeInOctave (degree - root);
            return d == 0 || d == 2 || d == 4;
        }
    };

    struct Progression
    {
        const char* name;
        std::array<Chord, 4> chords;
    };

    constexpr Chord dominant { 4, true };

    const std::vector<Progression>& progressionsFor (bool minor)
    {
        static const std::vector<Progression> major {
            { "I IV V I", { { { 0 }, { 3 }, { 4 }, { 0 } } } },
            { "I vi ii V", { { { 0 }, { 5 }, { 1 }, { 4 } } } },
            { "I V vi IV", { { { 0 }, { 4 }, { 5 }, { 3 } } } },
            { "I IV ii V", { { { 0 }, { 3 }, { 1 }, { 4 } } } },
            { "I vi IV V", { { { 0 }, { 5 }, { 3 }, { 4 } } } },
        };
        static const std::vector<Progression> minorKey {
            { "i iv V i", { { { 0 }, { 3 }, dominant, { 0 } } } },
            { "i VI iv V", { { { 0 }, { 5 }, { 3 }, dominant } } },
            { "i VII VI V", { { { 0 }, { 6 }, { 5 }, dominant } } },
            { "i iv VII III", { { { 0 }, { 3 }, { 6 }, { 2 } } } },
            { "i ii° V i", { { { 0 }, { 1 }, dominant, { 0 } } } },
        };
        return minor ? minorKey : major;
    }

    /** A melody note in beats from the start, before it is placed in a register and sung. */
    struct PlannedNote
    {
        double start = 0.0, beats = 1.0;
        int degree = 0;
        bool raised = false;
        bool detached = false; // a short gap before it instead of a glide
        Chord chord;
    };

    struct Plan
    {
        bool minor = false;
        int beatsPerBar = 4;
        std::vector<Chord> bars;
        int lowest = -3, highest = 7; // the melody's range in scale degrees
        std::vector<PlannedNote> melody;
    };

    using Rhythm = std::vector<double>;

    const std::vector<Rhythm>& barRhythms (MelodyStyle style, int beatsPerBar)
    {
        static const std::vector<Rhythm> stepsFour { { 1, 1, 1, 1 }, { 0.5, 0.5, 1, 1, 1 }, { 1, 0.5, 0.5, 1, 1 }, { 2, 1, 1 }, { 1.5, 0.5, 1, 1 }, { 1, 1, 0.5, 0.5, 1 } };
        static const std::vector<Rhythm> leapsFour { { 1, 1, 1, 1 }, { 2, 1, 1 }, { 1, 1, 2 }, { 1.5, 0.5, 2 }, { 2, 2 } };
        static const std::vector<Rhythm> mixedFour { { 1, 1, 1, 1 }, { 0.5, 0.5, 1, 2 }, { 2, 1, 1 }, { 1.5, 0.5, 1, 1 }, { 1, 1, 2 } };
        static const std::vector<Rhythm> stepsThree { { 1, 1, 1 }, { 0.5, 0.5, 1, 1 }, { 2, 1 }, { 1, 0.5, 0.5, 1 } };
        static const std::vector<Rhythm> leapsThree { { 1, 1, 1 }, { 2, 1 }, { 1, 2 } };
        if (beatsPerBar == 3)
            return style == MelodyStyle::leaping ? leapsThree : stepsThree;
        return style == MelodyStyle::stepwise ? stepsFour : style == MelodyStyle::leaping ? leapsFour : mixedFour;
    }

    /** The last bar of a phrase: a few notes and a long one to breathe after. */
    const std::vector<Rhythm>& cadenceRhythms (int beatsPerBar)
    {
        static const std::vector<Rhythm> four { { 2, 2 }, { 1, 1, 2 }, { 1, 3 } };
        static const std::vector<Rhythm> three { { 1, 2 }, { 3 } };
        return beatsPerBar == 3 ? three : four;
    }

    bool isStrongBeat (double positionInBar, int beatsPerBar)
    {
        return positionInBar == 0.0 || (beatsPerBar == 4 && positionInBar == 2.0);
    }

    /** Melodic motion within a range of scale degrees. */
    class Line
    {
    public:
        Line (Dice& d, int low, int high) : dice (d), lowest (low), highest (high) {}

        /** One or two degrees on, mostly keeping the direction and turning at the range's ends. */
        int step (int from)
        {
            if (from <= lowest + 1)
                direction = 1;
            else if (from >= highest - 1)
                direction = -1;
            else if (dice.chance (0.3))
                direction = -direction;
            return std::clamp (from + direction * (dice.chance (0.85) ? 1 : 2), lowest, highest);
        }

        /** A leap to a tone of the chord, a third or more away, fourths and fifths most often, and
            back the other way after a wide one. */
        int leap (int from, const Chord& chord)
        {
            std::vector<int> candidates;
            std::vector<double> weights;
            for (int d = lowest; d <= highest; ++d)
            {
                const int distance = std::abs (d - from);
                if (distance < 2 || ! chord.contains (d))
                    continue;
                double w = distance == 3 || distance == 4 ? 3.0 : distance == 2 ? 2.0 : 1.0;
                if ((d - from) * lastLeap > 0 && std::abs (lastLeap) >= 4)
                    w *= 0.2;
                candidates.push_back (d);
                weights.push_back (w);
            }
            if (candidates.empty())
                return step (from);

            double total = 0.0;
            for (double w : weights)
                total += w;
            double r = dice.uniform() * total;
            size_t chosen = 0;
            while (chosen + 1 < candidates.size() && r >= weights[chosen])
                r -= weights[chosen++];
            lastLeap = candidates[chosen] - from;
            direction = lastLeap > 0 ? 1 : -1;
            return candidates[chosen];
        }

        /** The nearest tone of the chord, ties broken in the line's direction. */
        int nearestChordTone (int from, const Chord& chord, bool avoidTonic) const
        {
            for (int distance = 0; distance <= 7; ++distance)
                for (int sign : { direction, -direction })
                {
                    const int d = from + sign * distance;
                    if (d >= lowest && d <= highest && chord.contains (d) && ! (avoidTonic && degreeInOctave (d) == 0 && distance < 3))
                        return d;
                }
            return from;
        }

        /** The tone among these degrees (any octave within range) nearest to from. */
        int nearestOf (int from, std::initializer_list<int> degrees) const
        {
            int best = from, bestDistance = 100;
            for (int d = lowest; d <= highest; ++d)
                for (int wanted : degrees)
                    if (degreeInOctave (d) == degreeInOctave (wanted) && std::abs (d - from) < bestDistance)
                    {
                        best = d;
                        bestDistance = std::abs (d - from);
                    }
            return best;
        }

        Dice& dice;
        int lowest, highest;
        int direction = 1, lastLeap = 0;
    };

    int phraseStart (MelodyStyle style, const Chord& chord, Line& line, Dice& dice)
    {
        const int middle = (line.lowest + line.highest) / 2;
        int wanted = 0;
        switch (style)
        {
            case MelodyStyle::stepwise: wanted = dice.chance (0.65) ? line.nearestOf (middle - 1, { 0 }) : line.nearestOf (middle, { 2 }); break;
            case MelodyStyle::leaping: wanted = dice.chance (0.75) ? line.nearestOf (middle, { 4 }) : line.nearestOf (middle, { 2 }); break;
            case MelodyStyle::tonicShy: wanted = line.nearestOf (middle, { dice.chance (0.5) ? 2 : 4 }); break;
        }
        return line.nearestChordTone (wanted, chord, style == MelodyStyle::tonicShy);
    }

    /** Where a phrase comes to rest: the tonic at the end of a tonic-led piece, the third or fifth
        when the style shies away from it; in between a half cadence on V, or mostly the tonic when
        the chord holds it and the style leans on it, else a chord tone. */
    int phraseEnd (MelodyStyle style, bool lastPhrase, const Chord& chord, int from, Line& line, Dice& dice)
    {
        if (lastPhrase)
            return style == MelodyStyle::tonicShy ? line.nearestOf (from, { dice.chance (0.5) ? 2 : 4 })
                                                  : line.nearestOf (from, { 0 });
        if (chord.root == 4)
            return line.nearestOf (from, { dice.chance (0.5) ? 1 : 4 });
        if (style != MelodyStyle::tonicShy && chord.contains (0) && dice.chance (0.7))
            return line.nearestOf (from, { 0 });
        return line.nearestChordTone (from, chord, style == MelodyStyle::tonicShy);
    }

    int nextDegree (MelodyStyle style, int from, const Chord& chord, bool strong, Line& line, Dice& dice)
    {
        const double leapChance = style == MelodyStyle::stepwise ? 0.1 : style == MelodyStyle::leaping ? 0.7 : 0.45;
        int d = dice.chance (leapChance) ? line.leap (from, chord) : line.step (from);
        if (strong && ! chord.contains (d))
            d = line.nearestChordTone (d, chord, false);
        return d;
    }

    /** Minor keys: the seventh is raised over the dominant, natural inside chords that hold the
        natural one (VII, III), and elsewhere mostly raised when it rises to the tonic and now and
        then otherwise, as singers of harmonic-minor tunes do. */
    void chooseSevenths (Plan& plan, Dice& dice)
    {
        if (! plan.minor)
            return;
        for (size_t i = 0; i < plan.melody.size(); ++i)
        {
            auto& note = plan.melody[i];
            if (degreeInOctave (note.degree) != 6)
                continue;
            const bool risesToTonic = i + 1 < plan.melody.size() && plan.melody[i + 1].degree == note.degree + 1;
            if (note.chord.leadingTone)
                note.raised = true;
            else if (note.chord.contains (6))
                note.raised = false;
            else
                note.raised = dice.chance (risesToTonic ? 0.75 : 0.25);
        }
    }

    void composeMelody (Plan& plan, MelodyStyle style, int phraseBars, Dice& dice)
    {
        Line line (dice, plan.lowest, plan.highest);
        const int bars = (int) plan.bars.size();
        const double breath = dice.chance (0.5) ? 0.5 : 1.0;
        int current = 0;

        for (int phraseBegin = 0; phraseBegin < bars; phraseBegin += phraseBars)
        {
            const bool lastPhrase = phraseBegin + phraseBars >= bars;
            current = phraseStart (style, plan.bars[(size_t) phraseBegin], line, dice);
            bool first = true;

            const int cadence = phraseBegin + phraseBars - 1;
            // A tonic-led line walks into its cadence by step: from the bar before the last one when
            // that holds a single long note, else through the last bar.
            const int approachBar = lastPhrase ? cadence - 1 : cadence;
            int target = 0;

            for (int bar = phraseBegin; bar <= cadence; ++bar)
            {
                const Chord& chord = plan.bars[(size_t) bar];
                const bool cadenceBar = bar == cadence;
                const Rhythm rhythm = cadenceBar ? (lastPhrase ? Rhythm { (double) plan.beatsPerBar } : dice.pick (cadenceRhythms (plan.beatsPerBar)))
                                                 : dice.pick (barRhythms (style, plan.beatsPerBar));
                if (style == MelodyStyle::stepwise && bar == approachBar)
                    target = phraseEnd (style, lastPhrase, plan.bars[(size_t) cadence], current, line, dice);

                double position = 0.0;
                for (size_t n = 0; n < rhythm.size(); ++n)
                {
                    const bool strong = isStrongBeat (position, plan.beatsPerBar);
                    const bool phraseFinal = cadenceBar && n + 1 == rhythm.size();
                    if (phraseFinal)
                        current = style == MelodyStyle::stepwise ? target : phraseEnd (style, lastPhrase, chord, current, line, dice);
                    else if (style == MelodyStyle::stepwise && bar >= approachBar && ! first)
                        current = std::clamp (current + (current == target ? line.direction : target > current ? 1 : -1), line.lowest, line.highest);
                    else if (! first)
                        current = nextDegree (style, current, chord, strong, line, dice);

                    PlannedNote note;
                    note.start = bar * plan.beatsPerBar + position;
                    note.beats = rhythm[n] - (phraseFinal && ! lastPhrase ? std::min (breath, rhythm[n] - 0.5) : 0.0);
                    note.degree = current;
                    note.chord = chord;
                    note.detached = ! first && dice.chance (0.15);
                    plan.melody.push_back (note);
                    position += rhythm[n];
                    first = false;
                }
            }
        }
        chooseSevenths (plan, dice);
    }

    /** The octave that keeps the whole melody between 110 and 600 Hz, as near the register's middle as it can. */
    int placeTonic (const Plan& plan, int key, double registerMiddle)
    {
        int lowest = 100, highest = -100;
        double sum = 0.0;
        for (const auto& note : plan.melody)
        {
            const int s = semitonesOf (note.degree, plan.minor, note.raised);
            lowest = std::min (lowest, s);
            highest = std::max (highest, s);
            sum += s;
        }
        const double mean = sum / (double) std::max<size_t> (1, plan.melody.size());

        int best = 48 + key % 12;
        double bestCost = 1e9;
        for (int tonic = 24 + key % 12; tonic < 96; tonic += 12)
        {
            const double outside = std::max (0, 45 - (tonic + lowest)) + std::max (0, tonic + highest - 75);
            const double cost = 100.0 * outside + std::abs (tonic + mean - registerMiddle);
            if (cost < bestCost)
            {
                bestCost = cost;
                best = tonic;
            }
        }
        return best;
    }

    Vowel anyVowel (Dice& dice)
    {
        static const std::vector<Vowel> weighted { Vowel::a, Vowel::a, Vowel::a, Vowel::o, Vowel::o, Vowel::e, Vowel::e, Vowel::i, Vowel::u };
        return dice.pick (weighted);
    }

    std::vector<SungNote> singPlan (const Plan& plan, int tonic, double beatSeconds, Dice& dice, int& raised, int& natural)
    {
        std::vector<SungNote> notes;
        for (size_t i = 0; i < plan.melody.size(); ++i)
        {
            const auto& planned = plan.melody[i];
            SungNote note;
            note.hz = noteToHz (tonic + semitonesOf (planned.degree, plan.minor, planned.raised));
            note.vowel = anyVowel (dice);
            note.seconds = planned.beats * beatSeconds;

            // Gaps are counted in beats, which halves keep exact, so a legato join is exactly zero.
            const double gapBeats = i == 0 ? leadSeconds / beatSeconds + planned.start
                                           : planned.start - (plan.melody[i - 1].start + plan.melody[i - 1].beats);
            note.restBefore = gapBeats * beatSeconds;
            if (i > 0 && gapBeats == 0.0 && planned.detached)
            {
                // The gap comes out of the note before, so the melody keeps time with the band.
                note.restBefore = std::min (0.12, 0.25 * notes.back().seconds);
                notes.back().seconds -= note.restBefore;
            }
            note.glideSeconds = note.restBefore > 0.0 ? 0.0 : dice.between (0.04, 0.12);
            notes.push_back (note);

            if (plan.minor && degreeInOctave (planned.degree) == 6)
                ++(planned.raised ? raised : natural);
        }
        return notes;
    }

    /** The note with this pitch class in [low, low + 12). */
    int placeInOctave (int semitones, int low) { return low + ((semitones - low) % 12 + 12) % 12; }

    std::vector<int> triadNotes (const Chord& chord, bool minor, int tonicClass, int low)
    {
        std::vector<int> notes;
        for (int step : { 0, 2, 4 })
            notes.push_back (placeInOctave (tonicClass + semitonesOf (chord.root + step, minor, chord.leadingTone), low));
        std::sort (notes.begin(), notes.end());
        return notes;
    }

    std::vector<BandNote> arrangeBand (const Plan& plan, int key, BandTexture texture, double beatSeconds)
    {
        std::vector<BandNote> band;
        const int tonicClass = key % 12;
        const double barSeconds = plan.beatsPerBar * beatSeconds;
        const auto bassNote = [&] (int degree, const Chord& chord)
        { return placeInOctave (tonicClass + semitonesOf (degree, plan.minor, chord.leadingTone), 36); };

        for (size_t bar = 0; bar < plan.bars.size(); ++bar)
        {
            const Chord& chord = plan.bars[bar];
            const bool last = bar + 1 == plan.bars.size();
            const double barStart = leadSeconds + (double) bar * barSeconds;
            const double ring = last ? tailSeconds : 0.0;

            if (texture == BandTexture::blockChords)
            {
                // Struck on one (and three), the root doubled on top; the bass holds the root.
                auto voicing = triadNotes (chord, plan.minor, tonicClass, 53);
                voicing.push_back (voicing.front() + 12);
                const int strikes = plan.beatsPerBar == 4 && ! last ? 2 : 1;
                for (int s = 0; s < strikes; ++s)
                    for (int note : voicing)
                        band.push_back ({ (double) note, barStart + s * barSeconds / strikes, barSeconds / strikes + ring,
                                          s == 0 ? 0.05f : 0.04f, BandInstrument::piano });
                band.push_back ({ (double) bassNote (chord.root, chord), barStart, barSeconds + ring, 0.12f, BandInstrument::bass });
            }
            else
            {
                // Eighths up and down the chord, each string left ringing to the bar's end; root and fifth in the bass.
                auto voicing = triadNotes (chord, plan.minor, tonicClass, 48);
                voicing.push_back (voicing.front() + 12);
                static const std::array<int, 8> pattern { 0, 1, 2, 3, 2, 1, 2, 3 };
                const int eighths = last ? 1 : 2 * plan.beatsPerBar;
                for (int e = 0; e < eighths; ++e)
                {
                    const double start = barStart + e * 0.5 * beatSeconds;
                    band.push_back ({ (double) voicing[(size_t) pattern[(size_t) e % pattern.size()]], start,
                                      barStart + barSeconds + ring - start, 0.06f, BandInstrument::guitar });
                }
                if (last)
                    for (size_t v = 1; v < voicing.size(); ++v)
                        band.push_back ({ (double) voicing[v], barStart + 0.03 * (double) v, barSeconds + ring, 0.05f, BandInstrument::guitar });

                const bool splitBass = plan.beatsPerBar == 4 && ! last;
                band.push_back ({ (double) bassNote (chord.root, chord), barStart, (splitBass ? 0.5 : 1.0) * barSeconds + ring, 0.12f, BandInstrument::bass });
                if (splitBass)
                    band.push_back ({ (double) bassNote (chord.root + 4, chord), barStart + 0.5 * barSeconds, 0.5 * barSeconds, 0.1f, BandInstrument::bass });
            }
        }
        return band;
    }

    double rms (const std::vector<float>& x)
    {
        double sum = 0.0;
        for (float v : x)
            sum += (double) v * v;
        return x.empty() ? 0.0 : std::sqrt (sum / (double) x.size());
    }

    CorpusPiece composePiece (int key, MelodyStyle style, unsigned seed)
    {
        Dice dice (seed);
        CorpusPiece piece;
        piece.key = key;
        piece.style = style;
        piece.name = std::string (styleName (style)) + "-" + keyName (key);

        Plan plan;
        plan.minor = key >= 12;
        plan.beatsPerBar = dice.chance (0.25) ? 3 : 4;
        const auto& progression = dice.pick (progressionsFor (plan.minor));
        piece.progression = progression.name;
        piece.texture = dice.chance (0.5) ? BandTexture::blockChords : BandTexture::brokenChords;

        switch (style)
        {
            case MelodyStyle::stepwise: piece.beatsPerMinute = std::round (dice.between (72.0, 120.0)); break;
            case MelodyStyle::leaping: piece.beatsPerMinute = std::round (dice.between (80.0, 132.0)); break;
            case MelodyStyle::tonicShy: piece.beatsPerMinute = std::round (dice.between (66.0, 116.0)); break;
        }
        piece.beatsPerBar = plan.beatsPerBar;
        const double beatSeconds = 60.0 / piece.beatsPerMinute;
        const double barSeconds = beatSeconds * plan.beatsPerBar;

        // 22 to 32 s of singing in whole phrases; the progression turns over and over, and the last
        // two bars close on V - I.
        const int phraseBars = dice.chance (0.5) ? 2 : 4;
        const int wantedBars = (int) std::ceil (dice.between (22.0, 32.0) / barSeconds);
        const int bars = std::max (2, (wantedBars + phraseBars - 1) / phraseBars * phraseBars);
        for (int b = 0; b < bars; ++b)
            plan.bars.push_back (progression.chords[(size_t) b % 4]);
        plan.bars[(size_t) bars - 2] = dominant;
        plan.bars[(size_t) bars - 1] = Chord { 0 };

        plan.lowest = dice.pick (std::vector<int> { -3, -2, 0 });
        plan.highest = plan.lowest + 7 + dice.below (3);
        composeMelody (plan, style, phraseBars, dice);

        // Registers take turns through the keys, so each key is sung low, middle and high across the styles.
        static const std::array<double, 3> registerMiddles { 50.0, 60.0, 69.0 }; // about 147, 262 and 440 Hz
        const int registerIndex = (key + (int) style) % 3;
        const int tonic = placeTonic (plan, key, registerMiddles[(size_t) registerIndex]);
        piece.melody = singPlan (plan, tonic, beatSeconds, dice, piece.raisedSevenths, piece.naturalSevenths);
        piece.band = arrangeBand (plan, key, piece.texture, beatSeconds);

        piece.voice.vibratoCents = dice.between (20.0, 45.0);
        piece.voice.vibratoHz = dice.between (4.8, 6.2);
        piece.voice.vibratoIrregularity = dice.between (0.08, 0.2);
        piece.voice.driftCents = dice.between (3.0, 8.0);
        piece.voice.level = (float) dice.between (0.12, 0.2);
        piece.voice.formantShiftSemitones = (registerIndex - 1) * dice.between (0.5, 1.5);
        piece.voice.seed = seed;
        piece.bandToVoice = dice.between (0.6, 1.1);
        piece.seconds = leadSeconds + bars * barSeconds + tailSeconds;
        return piece;
    }
} // namespace

const char* styleName (MelodyStyle style)
{
    switch (style)
    {
        case MelodyStyle::stepwise: return "stepwise";
        case MelodyStyle::leaping: return "leaping";
        case MelodyStyle::tonicShy: return "tonic-shy";
    }
    return "?";
}

const char* textureName (BandTexture texture)
{
    return texture == BandTexture::blockChords ? "block chords" : "broken chords";
}

std::string keyName (int key)
{
    return std::string (harmony::noteNames[(size_t) (key % 12)]) + (key >= 12 ? " minor" : " major");
}

std::vector<CorpusPiece> keyCorpus()
{
    std::vector<CorpusPiece> pieces;
    for (int s = 0; s < numMelodyStyles; ++s)
        for (int key = 0; key < 24; ++key)
            pieces.push_back (composePiece (key, (MelodyStyle) s, 1000u + 97u * (unsigned) s + 7u * (unsigned) key));
    return pieces;
}

std::vector<float> renderPiece (const CorpusPiece& piece, bool accompanied, double sampleRate)
{
    auto audio = sing (piece.melody, sampleRate, piece.voice, 0.0).audio;
    audio.resize ((size_t) (piece.seconds * sampleRate), 0.0f);
    if (! accompanied)
        return audio;

    std::vector<float> band (audio.size(), 0.0f);
    playBand (piece.band, sampleRate, band);
    const double bandRms = rms (band);
    const float gain = bandRms > 0.0 ? (float) (piece.bandToVoice * rms (audio) / bandRms) : 0.0f;
    float peak = 0.0f;
    for (size_t i = 0; i < audio.size(); ++i)
    {
        audio[i] += gain * band[i];
        peak = std::max (peak, std::abs (audio[i]));
    }
    if (peak > 0.95f)
        for (auto& v : audio)
            v *= 0.95f / peak;
    return audio;
}
} // namespace lira::test
