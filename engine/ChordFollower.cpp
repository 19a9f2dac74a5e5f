#include "engine/ChordFollower.h"

#include "engine/PeakChroma.h"
#include "model/HarmonyTables.h"
#include "model/Rounding.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <bitset>
#include <cmath>

namespace lira
{
namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;

    // What is analysed: a chord's notes and their low overtones.
    constexpr double targetRate = 6000.0;
    constexpr double lowestHz = 60.0, highestHz = 1200.0;
    constexpr double bassLimitHz = 300.0, brightLimitHz = 1000.0;
    // A plucked string's overtones stay strong far up: its 7th reads as a minor seventh, its 9th as a
    // suspended second, its 15th as a major seventh.
    constexpr int highestSuppressedHarmonic = 16;

    // How the chromas are matched. The bass only leans: a heavy one swamps a seventh or a third.
    constexpr double bassShare = 0.5;       // of the best-supported low peak's support, for the lowest note
    constexpr double bassWeight = 0.05;
    constexpr double bassRootBonus = 0.1;
    constexpr double overtoneDecay = 0.6;   // each overtone in a template weighs this much of the one below
    constexpr double noteShare = 0.5;       // of the notes against the peaks in the treble chroma
    constexpr double noteSalienceKnee = 0.1; // saliences above this count by their logarithm

    // Whether the source sounds, and whether a frame says anything.
    constexpr double heardOn = 1e-6;        // -60 dBFS mean square: the source sounds from here...
    constexpr double heardOff = 2.5e-7;     // ...until it stays below -66 dBFS
    constexpr double heardHoldSeconds = 0.06;
    constexpr double analysedRms = 0.0015;  // quieter frames (about -56 dBFS) change nothing
    constexpr double minimumScore = 0.85;   // a frame whose best chord explains less is no chord
    constexpr double mutedFall = 0.03;      // the newest hop this far (15 dB) below the window's level

    // The recent frames' chromas and what makes them count less.
    constexpr double attackRise = 5.0;      // a hop this much louder than the one before starts afresh
    constexpr double hopEnergyFall = 0.7071; // the hop before, as compared, halves every two hops
    constexpr double memoryKeep = 0.8944;   // per hop: a time constant of about 0.1 s
    constexpr double attackKeep = 0.3;
    constexpr double frameShare = 0.7;      // the newest frame against the recent ones
    constexpr double attackFrameShare = 0.85; // ...and within this many frames (about 130 ms) of an attack
    constexpr int attackFrames = 12;

    // When the chord shown changes.
    constexpr int confirmingFrames = 5;     // a challenger wins this many frames (about 50 ms) in a row...
    constexpr double switchMargin = 0.12;   // ...by this much over the chord shown...
    constexpr double decisiveMargin = 0.015; // ...and by this much over every other name (E or E7?),
    constexpr double extensionMargin = 0.06; // ...or this much when it adds a tone to the chord shown, or drops one,
    constexpr int steadyFrames = 20;        // ...or, after winning this many frames in a row (about 210 ms),
    constexpr double steadyMargin = 0.06;   // ...by this much,
    constexpr double goneScore = 0.75;      // unless the chord shown explains the frames less than this
    constexpr double noteRise = 2.0;        // a hop this much louder than the one before brings a new note;
    constexpr int freshHops = 48;           // about half a second after it,
    constexpr double decayingMargin = 0.2;  // a challenger needs this margin instead
    // Within this many hops (about 130 ms) of a new note, a challenger that wins by these margins over the
    // chord shown and over every other name needs only this many frames.
    constexpr int onsetHops = 12;
    constexpr double onsetSwitchMargin = 0.2, onsetDecisiveMargin = 0.05;
    constexpr int onsetConfirmingFrames = 3;
    // A chord changes only within this many frames (about 340 ms) of an attack that tells it from the one
    // shown: one of its tones the chord shown lacks, or a new bass note. Notes of the chord shown, picked or
    // struck again, change nothing.
    constexpr int newNoteFrames = 32;
    // A tone that tells is also a note the transcription hears, at least this share of the loudest: a
    // freshly struck string's upper partials can rise like a note of their own, but the note they belong
    // to explains them. The lowest note is exempt: a low string's fundamental is often too weak for the
    // transcription, and the bass is judged by its own harmonics. On lira_chord_follow this cut flips on
    // every seed and every soundfont tried, for a tenth of a point of right time or less on average.
    constexpr double tellingNoteShare = 0.25;
    // What counts as an attack: a spectral peak that at least doubled over the last two hops (one hop is
    // too short for a note to fill the window's falling end) and rose by this share of the frame's loudest
    // bin; of the notes attacked together, those within this share of the strongest attack.
    constexpr double riseRatio = 2.0, riseFloor = 0.15;
    constexpr double attackedShare = 0.1;
    // A rise on a harmonic of a lower one is its overtone: always on the octaves and the twelfth, and from
    // the major third up when it rose less than this share of it.
    constexpr double overtoneShare = 0.5;
    constexpr double lowestStringHz = 80.0; // about a guitar's low E
    // A new bass note is one attacked within this many frames (about 85 ms), as the lowest note, below
    // about A3 (higher, it is the top of an up strum over muted low strings), while the bass before no
    // longer rings: its low peak holds less than this share of the best-supported one's support.
    constexpr int bassAttackFrames = 8;
    constexpr double highestBassHz = 220.0, bassGoneShare = 0.1;
    constexpr double lowerBassRatio = 0.97; // a lower note, not the same one tuned a little flat
    // A chord that adds one tone to the best name, scoring within this much of it, is taken instead when
    // that tone was attacked lately at least this share of the strongest note attacked with it.
    constexpr double seventhCloseness = 0.03, seventhAttackShare = 0.5;
    // ...or, attacked or not, when it is heard as a note at least this share of the loudest.
    constexpr double seventhNoteShare = 0.2;
    // A seventh or suspended tone is named only when it is a note at least this share of the loudest.
    constexpr double unheardToneShare = 0.05;
    // The notes heard, for naming a chord on its bass: those at least this share of the loudest.
    constexpr double heardNoteShare = 0.1;
    // A chord struck as a block: at least this many of its pitch classes attacked within this many hops
    // (about 30 ms) of the onset, each heard as a note at least this share of the loudest.
    constexpr int blockTones = 3, blockHops = 3;
    constexpr double blockNoteShare = 0.4;
    // Its tones still sound while each (but the fifth) is a note at least this share of the loudest, or
    // this share of the peaks' chroma; a frame or two that miss one are forgiven.
    constexpr double soundingNoteShare = 0.1, soundingPeakShare = 0.05;
    constexpr int soundingGraceFrames = 2;

    /** The chord mode's types as templates: the root weighs most, then the tones that name the chord
        (third, suspended tone, diminished fifth, seventh), then the perfect fifth. Each tone also adds
        its first overtones where they fall (the fifth an octave up, the major third two octaves up),
        less and less, as a plucked or struck string sounds them: a major triad's third brings its own
        major seventh, its fifth a ninth, which must not read as a seventh or a suspended chord. */
    std::array<chords::ChordShape, harmony::chords.size()> buildShapes() noexcept
    {
        constexpr std::array<int, 7> overtoneIntervals { 0, 0, 7, 0, 4, 7, 10 };
        std::array<chords::ChordShape, harmony::chords.size()> shapes {};
        for (size_t type = 0; type < shapes.size(); ++type)
        {
            const auto& written = harmony::chords[type];
            std::array<double, keys::numPitchClasses> profile {};
            for (int t = 0; t < written.toneCount; ++t)
            {
                const int interval = written.tones[(size_t) t];
                const double weight = interval == 0 ? 1.0 : interval == 7 ? 0.8 : 0.9;
                double overtone = 1.0;
                for (int h : overtoneIntervals)
                {
                    profile[(size_t) ((interval + h) % keys::numPitchClasses)] += weight * overtone;
                    overtone *= overtoneDecay;
                }
            }
            auto& shape = shapes[type];
            double squares = 0.0;
            for (int pc = 0; pc < keys::numPitchClasses; ++pc)
                if (profile[(size_t) pc] > 0.0)
                {
                    shape.intervals[(size_t) shape.toneCount] = pc;
                    shape.weights[(size_t) shape.toneCount++] = profile[(size_t) pc];
                    squares += profile[(size_t) pc] * profile[(size_t) pc];
                }
            shape.weightLength = std::sqrt (squares);
            shape.bassRootBonus = bassRootBonus;
        }
        return shapes;
    }

    const auto shapes = buildShapes();

    /** The pitch classes of a chord as bits. */
    unsigned toneSet (int root, int type) noexcept
    {
        const auto& written = harmony::chords[(size_t) type];
        unsigned set = 0;
        for (int t = 0; t < written.toneCount; ++t)
            set |= 1u << ((root + written.tones[(size_t) t]) % keys::numPitchClasses);
        return set;
    }

    /** The major or minor triad a seventh or suspended chord adds one tone to: its own third's, or the major
        when it has none. A triad, or a chord without a perfect fifth, is its own. */
    int plainTriadOf (int type) noexcept
    {
        constexpr unsigned fifth = 1u << 7, minorThird = 1u << 3, majorThird = 1u << 4;
        const unsigned tones = toneSet (0, type);
        const unsigned third = (tones & minorThird) != 0 ? minorThird : majorThird;
        if ((tones & fifth) == 0 || (harmony::chords[(size_t) type].toneCount == 3 && (tones & third) != 0))
            return type;
        for (int t = 0; t < (int) harmony::chords.size(); ++t)
            if (toneSet (0, t) == (1u | third | fifth))
                return t;
        return type;
    }

    /** The pitch class of a set holding just one, or -1. */
    int onlyToneOf (unsigned set) noexcept
    {
        for (int pc = 0; pc < keys::numPitchClasses; ++pc)
            if (set == 1u << pc)
                return pc;
        return -1;
    }

    double loudestOf (const keys::Chroma& levels) noexcept
    {
        double loudest = 0.0;
        for (double v : levels)
            loudest = std::max (loudest, v);
        return loudest;
    }

    keys::Chroma normalised (keys::Chroma values) noexcept
    {
        double sum = 0.0;
        for (double v : values)
            sum += v;
        if (sum > 1e-12)
            for (auto& v : values)
                v /= sum;
        return values;
    }
} // namespace

ChordFollower::ChordFollower() = default;
ChordFollower::~ChordFollower() = default;

void ChordFollower::prepare (double sampleRate)
{
    const double rate = std::isfinite (sampleRate) && sampleRate >= 1000.0 ? sampleRate : 48000.0;
    decimation = std::max (1, nearest (rate / targetRate));
    decRate = rate / decimation;

    // A sixth-order Butterworth low-pass before keeping every decimation-th sample.
    const double cutoff = 0.36 * decRate;
    const double qs[] { 0.5176, 0.7071, 1.9319 };
    for (size_t i = 0; i < antiAlias.size(); ++i)
        antiAlias[i].setLowPass (rate, cutoff, qs[i]);
    dcBlock.setHighPass (decRate, 40.0, 0.7071);

    binHz = decRate / fftSize;
    lowBin = std::max (2, (int) (lowestHz / binHz) - 2);
    highBin = std::min (fftSize / 2 - 2, (int) (highestHz / binHz) + 2);

    ring.assign (ringSize, 0.0f);
    window.resize (windowSize);
    // An asymmetric window: a long Hann rise and a short Hann fall, so the newest samples weigh most and a
    // new chord outweighs the old one sooner, while the window's length still parts the low semitones.
    // Both halves are Hann halves, so the window sums to windowSize / 2 like a Hann window.
    constexpr int rise = windowSize - windowFall, fall = windowFall;
    for (int i = 0; i < windowSize; ++i)
        window[(size_t) i] = (float) (i < rise ? 0.5 - 0.5 * std::cos (pi * (i + 0.5) / rise)
                                             : 0.5 + 0.5 * std::cos (pi * (i - rise + 0.5) / fall));
    frameInput.assign (fftSize, {});
    frameSpectrum.assign (fftSize, {});
    logMagnitudes.assign (fftSize / 2 + 1, 0.0f);
    magnitudes.assign (fftSize / 2 + 1, 0.0f);
    previousMagnitudes.assign (fftSize / 2 + 1, 0.0f);
    earlierMagnitudes.assign (fftSize / 2 + 1, 0.0f);

    envelopeCoefficient = std::exp (-1.0 / (0.02 * decRate));
    quietHold = (int) (heardHoldSeconds * decRate);
    prepared = true;
    reset();
}

void ChordFollower::reset() noexcept
{
    chord = {};
    for (auto& f : antiAlias)
        f.clear();
    dcBlock.clear();
    decimationCounter = 0;
    std::fill (ring.begin(), ring.end(), 0.0f);
    ringWrite = hopCounter = 0;
    frameStep = -1;
    stepCounter = 0;
    framesAnalysed = 0;
    tuningCents = 0.0;
    envelope = 0.0;
    quietSamples = 0;
    pendingRoot = pendingType = -1;
    pendingFrames = 0;
    recentTreble = {};
    recentBass = {};
    for (auto* spectrum : { &magnitudes, &previousMagnitudes, &earlierMagnitudes })
        std::fill (spectrum->begin(), spectrum->end(), 0.0f);
    hopSum = hopEnergy = previousHopEnergy = 0.0;
    hopsSinceNote = 0;
    framesSinceNewNote = 0;
    framesSinceAttacked.fill (1 << 20);
    attackShares = {};
    heldBass = -1;
    heldBassHz = 0.0;
    framesSinceBassChange = 1 << 20;
    framesSinceAttack = 1 << 20;
    onsetTones = 0;
    shownStruckAsBlock = false;
    framesSinceShownSounded = 1 << 20;
}

void ChordFollower::push (const float* samples, int numSamples) noexcept
{
    if (! prepared)
        return;
    for (int i = 0; i < numSamples; ++i)
    {
        // Anything not a sample (or absurdly loud) is taken for silence, so no filter state is spoilt.
        const float x = finiteOrZero (samples[i]);
        double y = std::abs (x) <= 16.0f ? (double) x : 0.0;
        for (auto& f : antiAlias)
            y = f.process (y);
        if (++decimationCounter < decimation)
            continue;
        decimationCounter = 0;
        pushDecimated (dcBlock.process (y));
    }
}

void ChordFollower::pushDecimated (double z) noexcept
{
    updateHeard (z);
    hopSum += z * z;
    ring[(size_t) ringWrite] = (float) z;
    ringWrite = (ringWrite + 1) & (ringSize - 1);

    if (frameStep >= 0 && ++stepCounter >= samplesPerStep)
    {
        stepCounter = 0;
        runStep();
    }
    if (++hopCounter >= hop)
    {
        hopCounter = 0;
        previousHopEnergy = std::max (hopEnergy, hopEnergyFall * previousHopEnergy);
        hopEnergy = hopSum / hop;
        hopSum = 0.0;
        frameStep = 0;
        stepCounter = 0;
        runStep(); // the window is taken at once, before the ring moves on
    }
}

void ChordFollower::updateHeard (double z) noexcept
{
    envelope = envelopeCoefficient * envelope + (1.0 - envelopeCoefficient) * z * z;
    if (envelope > heardOn)
    {
        chord.heard = true;
        quietSamples = 0;
    }
    else if (chord.heard && envelope < heardOff && ++quietSamples >= quietHold)
    {
        chord.heard = false;
    }
}

void ChordFollower::runStep() noexcept
{
    static_assert (SlicedFft::numParts == 24, "the transform's parts are shared out below");
    switch (frameStep++)
    {
        case 0:
            if (! windowFrame())
                frameStep = -1; // too quiet to say anything: the chord is held
            return;
        case 1: for (int p = 0; p < 8; ++p) fft.performPart (p, frameInput.data(), frameSpectrum.data()); return;
        case 2: for (int p = 8; p < 16; ++p) fft.performPart (p, frameInput.data(), frameSpectrum.data()); return;
        case 3: for (int p = 16; p < 24; ++p) fft.performPart (p, frameInput.data(), frameSpectrum.data()); return;
        case 4: takeLogMagnitudes(); return;
        case 5: startFrame(); return;
        default:
            if (notes.pick (notesPerStep))
                return;
            recogniseFrame();
            frameStep = -1;
            return;
    }
}

bool ChordFollower::windowFrame() noexcept
{
    double sumSquares = 0.0;
    for (int i = 0; i < windowSize; ++i)
    {
        const float v = ring[(size_t) ((ringWrite - windowSize + i) & (ringSize - 1))];
        sumSquares += (double) v * v;
        frameInput[(size_t) i] = { v * window[(size_t) i], 0.0f };
    }
    frameRms = std::sqrt (sumSquares / windowSize);
    return std::isfinite (frameRms) && frameRms > analysedRms;
}

void ChordFollower::takeLogMagnitudes() noexcept
{
    // Relative to the frame's level, so the peaks stand out alike however loud the source is: a lone
    // sine's peak comes to about 0.7 before the factor.
    const double scale = 50.0 / (frameRms * 0.5 * windowSize);
    std::swap (earlierMagnitudes, previousMagnitudes); // the frame two hops back, to measure rises against
    std::swap (magnitudes, previousMagnitudes);
    for (int k = lowBin; k <= highBin; ++k)
    {
        const float m = std::abs (frameSpectrum[(size_t) k]), before = earlierMagnitudes[(size_t) k];
        magnitudes[(size_t) k] = m;
        // A partial that fell over the last two hops counts by the square root of the share it kept: the
        // chord before, let go or damped, leaves the evidence sooner than the window alone lets it, while a
        // note struck or held counts in full. On lira_chord_follow this cut flips on average on the built-in
        // instruments and on both soundfonts, right time a little up; the share itself gained more on the
        // soundfonts but lost a change of chord told only by its new bass (Cmaj7 to Em on the guitar).
        const float kept = before > m ? std::sqrt (m / before) : 1.0f;
        logMagnitudes[(size_t) k] = (float) std::log (1.0 + scale * m * kept);
    }
}

void ChordFollower::startFrame() noexcept
{
    ++framesAnalysed;
    peaks.find (logMagnitudes.data(), lowBin, highBin, binHz, lowestHz, highestHz);
    notes.start (peaks, logMagnitudes.data(), binHz, tuningCents);
    takePeakChromas();
    findRisingNotes();
}

void ChordFollower::findRisingNotes() noexcept
{
    // What rose over the last two hops is what was just played, without what kept sounding. Its peaks
    // that sit on a harmonic of a lower one are that note's overtones: a picked string brings its own
    // octave and twelfth, which must not read as new notes of their own.
    float loudest = 0.0f;
    for (int k = lowBin; k <= highBin; ++k)
        loudest = std::max (loudest, magnitudes[(size_t) k]);
    const auto riseAt = [this] (int k) { return std::max (0.0f, magnitudes[(size_t) k] - earlierMagnitudes[(size_t) k]); };

    struct Rise
    {
        double freq = 0.0, amount = 0.0;
        bool own = true;
    };
    constexpr int maxRises = 32;
    std::array<Rise, maxRises> rises {};
    int count = 0;
    for (int k = lowBin + 1; k < highBin && count < maxRises; ++k)
    {
        const double here = riseAt (k), below = riseAt (k - 1), above = riseAt (k + 1);
        if (here <= riseFloor * loudest || magnitudes[(size_t) k] < riseRatio * earlierMagnitudes[(size_t) k]
            || here < below || here <= above)
            continue;
        const double curve = below - 2.0 * here + above;
        const double freq = (k + (curve < 0.0 ? 0.5 * (below - above) / curve : 0.0)) * binHz;
        if (freq >= lowestHz && freq <= highestHz)
            rises[(size_t) count++] = { freq, here };
    }

    risingLevels = {};
    risingStrongest = 0.0;
    for (int j = 0; j < count; ++j)
    {
        for (int i = 0; i < j && rises[(size_t) j].own; ++i)
        {
            if (! rises[(size_t) i].own)
                continue;
            const double ratio = rises[(size_t) j].freq / rises[(size_t) i].freq;
            // A low string's fundamental is often too weak to rise clearly: its 3rd and 5th harmonics then
            // sit at 3/2 and 5/2 of its 2nd, the lowest that did. Above the lowest rise a fifth is as often
            // a played note (a seventh over its third), so only the lowest is taken for such a 2nd.
            const bool fromSecond = i == 0 && rises[(size_t) i].freq >= 2.0 * lowestStringHz;
            const double step = fromSecond ? 0.5 : 1.0;
            const double harmonic = std::round (ratio / step) * step;
            if (harmonic < 2.0 * step || harmonic > 8.0 || std::abs (ratio - harmonic) >= 0.03 * harmonic)
                continue;
            // The octaves and the twelfth only repeat the note's pitch class or add its fifth; from the
            // major third up an overtone must also be clearly weaker, as a note played there often is not.
            const bool low = harmonic <= 4.0;
            rises[(size_t) j].own = ! (low || rises[(size_t) j].amount < overtoneShare * rises[(size_t) i].amount);
        }
        if (rises[(size_t) j].own)
        {
            const int pc = keys::pitchClassOf (nearest (keys::tunedNote (rises[(size_t) j].freq, tuningCents)));
            risingLevels[(size_t) pc] += rises[(size_t) j].amount;
            risingStrongest = std::max (risingStrongest, risingLevels[(size_t) pc]);
        }
    }
}

void ChordFollower::takePeakChromas() noexcept
{
    peaks.suppressHarmonics (highestSuppressedHarmonic);

    // The bass chroma hears only the lowest clear note: on a guitar the next string up is often the fifth,
    // well inside any fixed bass band. A low string's fundamental is often weaker than its overtones, so a
    // low peak counts with the harmonics above it that it explains.
    std::array<double, SpectralPeakList::capacity> support {};
    double mostSupport = 0.0;
    int lowPeaks = 0;
    for (; lowPeaks < peaks.count && peaks.peaks[(size_t) lowPeaks].freq < bassLimitHz; ++lowPeaks)
    {
        const double f = peaks.peaks[(size_t) lowPeaks].freq;
        double sum = 0.0;
        for (int j = lowPeaks; j < peaks.count && peaks.peaks[(size_t) j].freq < 6.5 * f; ++j)
        {
            const double ratio = peaks.peaks[(size_t) j].freq / f;
            if (std::abs (ratio - std::round (ratio)) < 0.03 * std::round (ratio))
                sum += peaks.peaks[(size_t) j].salience / std::round (ratio);
        }
        support[(size_t) lowPeaks] = sum;
        mostSupport = std::max (mostSupport, sum);
    }
    // Each low pitch class's support, for telling whether the bass before still rings.
    lowNoteSupport = {};
    lowestNoteHz = 0.0;
    for (int i = 0; i < lowPeaks && mostSupport > 0.0; ++i)
    {
        const int pc = keys::pitchClassOf (nearest (keys::tunedNote (peaks.peaks[(size_t) i].freq, tuningCents)));
        lowNoteSupport[(size_t) pc] = std::max (lowNoteSupport[(size_t) pc], support[(size_t) i] / mostSupport);
    }
    ChromaBands bands { 0.0, brightLimitHz };
    for (int i = 0; i < lowPeaks; ++i)
        if (support[(size_t) i] >= bassShare * mostSupport)
        {
            lowestNoteHz = peaks.peaks[(size_t) i].freq;
            bands.bassLimitHz = 1.03 * peaks.peaks[(size_t) i].freq;
            break;
        }

    peakTreble = {};
    peakBass = {};
    addPeaksToChroma (peaks, tuningCents, bands, peakTreble, peakBass);
    peakTreble = normalised (peakTreble);
    peakBass = normalised (peakBass);
}

void ChordFollower::recogniseFrame() noexcept
{
    // The notes heard, each by its salience, compressed so a loud fresh one does not hide the rest.
    keys::Chroma treble {}, noteLevels {};
    PeakDeviation deviation;
    for (int i = 0; i < notes.count; ++i)
    {
        const HeardNote& note = notes.notes[(size_t) i];
        const double m = keys::tunedNote (note.freq, tuningCents);
        const int n = nearest (m);
        treble[(size_t) keys::pitchClassOf (n)] += std::log1p (note.salience / noteSalienceKnee);
        noteLevels[(size_t) keys::pitchClassOf (n)] += note.salience;
        deviation.weightedCents += note.salience * (m - n) * 100.0;
        deviation.salience += note.salience;
    }
    tuningCents = std::clamp (tuningCents + deviation.tuningStep(), -50.0, 50.0);
    treble = normalised (treble);
    listenForNewNotes();

    // The notes and the peaks each catch what the other misses: the transcription keeps a played note
    // that falls on a bass note's harmonic and drops the overtones it explains, the peaks keep the notes
    // whose fundamentals the transcription gave to a lower note. Half of each gained on every seed of
    // lira_chord_follow over either alone. The bass stays the peaks' lowest well-supported note.
    keys::Chroma bass = peakBass;
    for (size_t pc = 0; pc < treble.size(); ++pc)
        treble[pc] = noteShare * treble[pc] + (1.0 - noteShare) * peakTreble[pc];

    // What the chord is: this frame's chroma with the recent ones. Notes picked one at a time ring on
    // together, but each fresh one outweighs the rest in its own frame; a loud new attack (a strum) makes
    // the past count less at once.
    const bool attack = hopEnergy > attackRise * previousHopEnergy && hopEnergy > analysedRms * analysedRms;
    if (hopEnergy > noteRise * previousHopEnergy && hopEnergy > analysedRms * analysedRms)
        hopsSinceNote = 0;
    else
        hopsSinceNote = std::min (hopsSinceNote + 1, 1 << 20);
    framesSinceAttack = attack ? 0 : std::min (framesSinceAttack + 1, 1 << 20);
    const double keep = attack ? attackKeep : memoryKeep;
    // For a few frames after a loud attack the newest frame counts more still: the new chord fills the
    // window's recent end before the rest of it.
    const double share = framesSinceAttack <= attackFrames ? attackFrameShare : frameShare;
    for (size_t pc = 0; pc < treble.size(); ++pc)
    {
        recentTreble[pc] = keep * recentTreble[pc] + (1.0 - keep) * treble[pc];
        recentBass[pc] = keep * recentBass[pc] + (1.0 - keep) * bass[pc];
        treble[pc] = share * treble[pc] + (1.0 - share) * recentTreble[pc];
        bass[pc] = share * bass[pc] + (1.0 - share) * recentBass[pc];
    }
    // When the newest samples have fallen far below the window's level, the strings were muted or let go:
    // what the window holds is the chord before, so it changes nothing.
    if (hopEnergy < mutedFall * frameRms * frameRms)
    {
        pendingFrames = 0;
        return;
    }
    decide (chords::ChordEvidence (treble, bass, bassWeight), noteLevels);
}

void ChordFollower::listenForNewNotes() noexcept
{
    const unsigned shown = chord.known() ? toneSet (chord.root, chord.type) : 0u;
    bool newNote = ! chord.known();
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
    {
        const bool attacked = risingLevels[(size_t) pc] > attackedShare * risingStrongest;
        newNote = newNote || (attacked && (shown & (1u << pc)) == 0);
        framesSinceAttacked[(size_t) pc] = attacked ? 0 : std::min (framesSinceAttacked[(size_t) pc] + 1, 1 << 20);
        if (attacked)
            attackShares[(size_t) pc] = risingLevels[(size_t) pc] / risingStrongest;
    }
    framesSinceNewNote = newNote ? 0 : std::min (framesSinceNewNote + 1, 1 << 20);

    // The bass changes when the lowest note heard is one just attacked, of another pitch class (the lowest
    // note stands out from the window only a few frames after its attack), and the bass before is gone.
    // A bass just taken also gives way to a lower note attacked no later than it: a strum's low string,
    // whose fundamental fills the window more slowly than the next string's, often stands out a frame or
    // two after it (F under A in the F that follows Dm7, which only its bass tells apart).
    const int bass = lowestPitchClass();
    const bool lowerThanJustTaken = bass >= 0 && framesSinceBassChange <= bassAttackFrames
                                    && framesSinceAttacked[(size_t) bass] >= framesSinceBassChange
                                    && lowestNoteHz < lowerBassRatio * heldBassHz;
    if (bass >= 0 && bass != heldBass && framesSinceAttacked[(size_t) bass] <= bassAttackFrames
        && lowestNoteHz < highestBassHz
        && (heldBass < 0 || lowNoteSupport[(size_t) heldBass] < bassGoneShare || lowerThanJustTaken))
    {
        heldBass = bass;
        heldBassHz = lowestNoteHz;
        framesSinceBassChange = 0;
    }
    else
    {
        framesSinceBassChange = std::min (framesSinceBassChange + 1, 1 << 20);
    }
}

int ChordFollower::lowestPitchClass() const noexcept
{
    int bass = -1;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        if (peakBass[(size_t) pc] > 0.0 && (bass < 0 || peakBass[(size_t) pc] > peakBass[(size_t) bass]))
            bass = pc;
    return bass;
}

void ChordFollower::decide (const chords::ChordEvidence& evidence, const keys::Chroma& noteLevels) noexcept
{
    followStruckChord (noteLevels);
    chords::ChordMatch best = evidence.best (shapes);
    bool decisive = best.score - best.runnerUpScore >= decisiveMargin;
    preferPlayedSeventh (evidence, noteLevels, best, decisive);
    nameOnTheBass (evidence, noteLevels, best);
    dropUnheardTone (evidence, noteLevels, best);
    if (best.root < 0 || best.score < minimumScore)
    {
        pendingFrames = 0;
        return;
    }
    if (best.root == chord.root && best.shape == chord.type)
    {
        pendingFrames = 0;
        return;
    }

    if (best.root == pendingRoot && best.shape == pendingType)
        ++pendingFrames;
    else
    {
        pendingRoot = best.root;
        pendingType = best.shape;
        pendingFrames = 1;
    }

    const double shownScore = chord.known() ? evidence.score (shapes[(size_t) chord.type], chord.root) : 0.0;
    // A chord changes when something is played: long after the last note, as the strings die away and
    // their weakest partials come up, a challenger needs a much clearer win.
    double margin = hopsSinceNote <= freshHops ? switchMargin : decayingMargin;
    // A seventh added to the triad shown, or taken from the seventh chord shown, changes its template
    // little: when it wins, half the margin will do. A seventh named from the first frames of a struck
    // chord, where its overtones briefly rise like a note, is then taken back as soon as the triad is clear.
    if (chord.known() && best.root == chord.root)
    {
        const unsigned shown = toneSet (chord.root, chord.type), challenger = toneSet (best.root, best.shape);
        if ((shown & ~challenger) == 0 || (challenger & ~shown) == 0)
            margin = std::min (margin, extensionMargin);
    }
    // A challenger that keeps winning, frame after frame, is believed on a smaller margin: a third or a
    // seventh picked late often lifts the right name only a little above the guess before it.
    if (pendingFrames >= steadyFrames)
        margin = std::min (margin, steadyMargin);
    // Once the chord shown no longer fits what sounds, the best name replaces it even when a close second
    // (a seventh against its own triad) keeps it from winning clearly: holding a chord that is gone is the
    // worse mistake. On lira_chord_follow it gains about three points on four-note chords, on all seeds.
    const bool shownGone = shownScore < goneScore;
    // Just after an onset a struck or strummed chord soon fills the window, louder than the one it
    // replaces: a win that clear needs fewer frames to be believed. A piano's onsets often do not raise
    // the hop energy enough; the attack of a note the chord shown lacks tells them.
    const bool afterOnset = hopsSinceNote <= onsetHops || framesSinceNewNote <= onsetHops;
    const bool clearAfterOnset = afterOnset && best.score - best.runnerUpScore >= onsetDecisiveMargin
                                 && best.score - shownScore >= onsetSwitchMargin;
    const int framesNeeded = clearAfterOnset ? onsetConfirmingFrames : confirmingFrames;
    // A name whose root is no note of the transcription comes from peaks alone, often a lone note's
    // overtones (its third and fifth): it is not taken. On lira_chord_follow this cut flips on every seed
    // and lost no right time; asking the same of the third lost arpeggios two points.
    const bool rootHeard = noteLevels[(size_t) best.root] > 0.0;
    // The attack that tells a new chord can go unseen: an instrument whose notes swell in slowly, or a new
    // note on a harmonic of one still ringing. A chord shown that no longer fits, against a challenger that
    // keeps winning, changes without it. On lira_chord_follow --soundfont this gained on every instrument,
    // most on a sustaining electric guitar's arpeggios, whose chords were otherwise often never followed.
    // Nor is it then a passing note when the lowest note has moved too (C to Am swelling in on an organ keeps
    // C and E sounding, as a melody note over a held C does, but brings A below them).
    const bool unseenAttack = shownGone && pendingFrames >= steadyFrames;
    const bool unseenNewBass = unseenAttack && lowestPitchClass() != heldBass;
    if (pendingFrames >= framesNeeded && best.score - shownScore >= margin && rootHeard
        && (toldApart (best.root, best.shape, noteLevels) || unseenAttack) && (! passingNote() || unseenNewBass)
        && (shownGone || decisive))
    {
        chord.root = best.root;
        chord.type = best.shape;
        pendingFrames = 0;
        shownStruckAsBlock = (int) std::bitset<keys::numPitchClasses> (onsetTones).count() >= blockTones;
    }
}

void ChordFollower::followStruckChord (const keys::Chroma& noteLevels) noexcept
{
    const double loudest = loudestOf (noteLevels);

    // What the latest onset struck together, as notes: a block chord or strum, or one note.
    if (hopsSinceNote == 0)
        onsetTones = 0;
    if (hopsSinceNote <= blockHops)
        for (int pc = 0; pc < keys::numPitchClasses; ++pc)
            if (framesSinceAttacked[(size_t) pc] == 0 && noteLevels[(size_t) pc] >= blockNoteShare * loudest)
                onsetTones |= 1u << pc;

    // Whether the chord shown still sounds: its root, third and any seventh (the fifth is often weak).
    bool sounds = chord.known() && loudest > 0.0;
    if (sounds)
    {
        const unsigned tones = toneSet (chord.root, chord.type);
        for (int pc = 0; pc < keys::numPitchClasses; ++pc)
            if ((tones & (1u << pc)) != 0 && pc != (chord.root + 7) % keys::numPitchClasses
                && noteLevels[(size_t) pc] < soundingNoteShare * loudest && peakTreble[(size_t) pc] < soundingPeakShare)
                sounds = false;
    }
    framesSinceShownSounded = sounds ? 0 : std::min (framesSinceShownSounded + 1, 1 << 20);
}

bool ChordFollower::passingNote() const noexcept
{
    // A melody note over a chord struck as a block and still sounding is a passing note, however loud and
    // fresh: one note alone, with no new bass, does not change a chord whose tones all ring on. A new chord
    // comes with several notes at once, a new bass, or the old one let go. A picked arpeggio's chords seldom
    // count as struck blocks, so they still change note by note.
    if (! shownStruckAsBlock || framesSinceBassChange <= newNoteFrames || framesSinceShownSounded > soundingGraceFrames)
        return false;
    int attacked = 0;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        attacked += framesSinceAttacked[(size_t) pc] <= onsetHops ? 1 : 0;
    return attacked <= 1;
}

void ChordFollower::preferPlayedSeventh (const chords::ChordEvidence& evidence, const keys::Chroma& noteLevels, chords::ChordMatch& best, bool& decisive) const noexcept
{
    // A seventh scores close to its triad, which its other tones' overtones partly explain; the seventh's
    // own attack, loud beside the notes struck with it, tells them apart. So does the seventh heard as a
    // note of its own, clearly above what the overtones of the triad leave: a piano's major seventh struck
    // softly under the root's octave rises too little to count as an attack, yet it is plainly played.
    if (best.root < 0)
        return;
    const unsigned named = toneSet (best.root, best.shape);
    const double loudest = loudestOf (noteLevels);
    double seventhScore = 0.0;
    int seventhType = -1;
    int seventhRoot = -1;
    for (int type = 0; type < (int) shapes.size(); ++type)
        for (int root = 0; root < keys::numPitchClasses; ++root)
        {
            const unsigned tones = toneSet (root, type);
            const int added = onlyToneOf (tones & ~named);
            if ((named & ~tones) != 0 || added < 0)
                continue;
            const bool struck = framesSinceAttacked[(size_t) added] <= newNoteFrames
                                && attackShares[(size_t) added] >= seventhAttackShare;
            if (! struck && noteLevels[(size_t) added] < seventhNoteShare * loudest)
                continue;
            const double score = evidence.score (shapes[(size_t) type], root);
            if (score >= best.score - seventhCloseness && score > seventhScore)
            {
                seventhScore = score;
                seventhType = type;
                seventhRoot = root;
            }
        }
    if (seventhType >= 0)
    {
        best = { seventhRoot, seventhType, seventhScore, best.score };
        decisive = true;
    }
}

void ChordFollower::nameOnTheBass (const chords::ChordEvidence& evidence, const keys::Chroma& noteLevels,
                                   chords::ChordMatch& best) const noexcept
{
    // A chord picked note by note suits names on other roots before all of it sounds: a bass with its
    // seventh picked above reads as a Sus2 on the seventh. A name on the bass note that holds every note
    // heard is the likelier one. An inversion (C/E, Am7/C) has no such name, so it keeps its own; a Sus4
    // and the Sus2 with the same notes are both right, and the bass tells which is meant. On
    // lira_chord_follow this cut flips on every seed and left the right time as it was.
    const int bass = lowestPitchClass();
    if (best.root < 0 || bass < 0 || bass == best.root)
        return;
    const double loudest = loudestOf (noteLevels);
    unsigned heard = 0;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        if (loudest > 0.0 && noteLevels[(size_t) pc] >= heardNoteShare * loudest)
            heard |= 1u << pc;
    if ((heard & (1u << bass)) == 0)
        return;
    chords::ChordMatch onBass { -1, -1, 0.0, best.runnerUpScore };
    for (int type = 0; type < (int) shapes.size(); ++type)
    {
        if ((heard & ~toneSet (bass, type)) != 0)
            continue;
        const double score = evidence.score (shapes[(size_t) type], bass);
        if (onBass.root < 0 || score > onBass.score)
            onBass = { bass, type, score, best.runnerUpScore };
    }
    if (onBass.root >= 0)
        best = onBass;
}

void ChordFollower::dropUnheardTone (const chords::ChordEvidence& evidence, const keys::Chroma& noteLevels,
                                     chords::ChordMatch& best) const noexcept
{
    // A seventh or a suspended tone that no note of the transcription holds comes from the peaks alone,
    // most often a lone string's overtones (the 7th harmonic of a bass note picked before the rest of the
    // chord reads as its seventh, the 9th as its second): the chord is named as its plain triad, the likelier
    // guess until that tone is played. On lira_chord_follow this gained triads and cut flips on every seed.
    if (best.root < 0)
        return;
    const int plain = plainTriadOf (best.shape);
    const int added = onlyToneOf (toneSet (best.root, best.shape) & ~toneSet (best.root, plain));
    if (added < 0)
        return;
    if (noteLevels[(size_t) added] < unheardToneShare * loudestOf (noteLevels))
        best = { best.root, plain, evidence.score (shapes[(size_t) plain], best.root), best.runnerUpScore };
}

bool ChordFollower::toldApart (int root, int type, const keys::Chroma& noteLevels) const noexcept
{
    // A strum up across the top strings, a re-struck chord or a lone picked string often briefly suits
    // another name made of the chord's own tones (the top of A7 is C#dim): only an attack of a tone the
    // chord shown lacks, or a new bass note under the challenger, tells that the chord changed. A new bass
    // that is a tone of the chord shown must be the challenger's root (Am7 to C over C), or a strum's
    // lowest string would do.
    if (! chord.known())
        return true;
    const unsigned shown = toneSet (chord.root, chord.type);
    if (framesSinceBassChange <= newNoteFrames && (heldBass == root || (shown & (1u << heldBass)) == 0))
        return true;
    const unsigned telling = toneSet (root, type) & ~shown;
    const double loudest = loudestOf (noteLevels);
    const int bass = lowestPitchClass();
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        if ((telling & (1u << pc)) != 0 && framesSinceAttacked[(size_t) pc] <= newNoteFrames
            && (pc == bass || noteLevels[(size_t) pc] >= tellingNoteShare * loudest))
            return true;
    return false;
}
} // namespace lira
