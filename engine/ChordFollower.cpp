#include "engine/ChordFollower.h"

#include "engine/PeakChroma.h"
#include "model/Rounding.h"

#include <juce_core/juce_core.h>

#include <algorithm>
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
    constexpr double noteShare = 0.5;       // of the notes against the peaks in the treble chroma
    constexpr double noteSalienceKnee = 0.1; // saliences above this count by their logarithm

    // Whether the source sounds, and whether a frame says anything.
    constexpr double heardOn = 1e-6;        // -60 dBFS mean square: the source sounds from here...
    constexpr double heardOff = 2.5e-7;     // ...until it stays below -66 dBFS
    constexpr double heardHoldSeconds = 0.06;
    constexpr double analysedRms = 0.0015;  // quieter frames (about -56 dBFS) change nothing
    constexpr double mutedFall = 0.03;      // the newest hop this far (15 dB) below the window's level

    // The recent frames' chromas and what makes them count less.
    constexpr double attackRise = 5.0;      // a hop this much louder than the one before starts afresh
    constexpr double hopEnergyFall = 0.7071; // the hop before, as compared, halves every two hops
    constexpr double memoryKeep = 0.8944;   // per hop: a time constant of about 0.1 s
    constexpr double attackKeep = 0.3;
    constexpr double frameShare = 0.7;      // the newest frame against the recent ones
    constexpr double attackFrameShare = 0.85; // ...and within this many frames (about 130 ms) of an attack
    constexpr int attackFrames = 12;
    constexpr double noteRise = 2.0;        // a hop this much louder than the one before brings a new note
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
    onsets.prepare (lowBin, highBin, binHz, lowestHz, highestHz);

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
    heard = false;
    choice.reset();
    onsets.reset();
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
    recentTreble = {};
    recentBass = {};
    for (auto* spectrum : { &magnitudes, &previousMagnitudes, &earlierMagnitudes })
        std::fill (spectrum->begin(), spectrum->end(), 0.0f);
    hopSum = hopEnergy = previousHopEnergy = 0.0;
    hopsSinceNote = 0;
    framesSinceAttack = 1 << 20;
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
        heard = true;
        quietSamples = 0;
    }
    else if (heard && envelope < heardOff && ++quietSamples >= quietHold)
    {
        heard = false;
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
    onsets.findRises (magnitudes.data(), earlierMagnitudes.data(), tuningCents);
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
    // Each low note's support, for telling whether the bass note before still rings.
    lowNoteSupport = {};
    lowestNoteHz = 0.0;
    for (int i = 0; i < lowPeaks && mostSupport > 0.0; ++i)
    {
        const size_t note = NoteOnsets::lowNoteIndex (peaks.peaks[(size_t) i].freq, tuningCents);
        lowNoteSupport[note] = std::max (lowNoteSupport[note], support[(size_t) i] / mostSupport);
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
    peakTreble = keys::normalised (peakTreble);
    peakBass = keys::normalised (peakBass);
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
    treble = keys::normalised (treble);
    onsets.update (choice.shownTones(), lowestPitchClass(), lowestNoteHz, lowNoteSupport);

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
        choice.skipFrame();
        return;
    }
    const chords::ChordEvidence evidence (treble, bass, bassWeight);
    choice.decide ({ evidence, noteLevels, peakTreble, lowestPitchClass(), hopsSinceNote }, onsets);
}

int ChordFollower::lowestPitchClass() const noexcept
{
    int bass = -1;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        if (peakBass[(size_t) pc] > 0.0 && (bass < 0 || peakBass[(size_t) pc] > peakBass[(size_t) bass]))
            bass = pc;
    return bass;
}
} // namespace lira
