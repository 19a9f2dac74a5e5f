#include "engine/KeyDetector.h"

#include "engine/KeyScoring.h"
#include "engine/PeakChroma.h"
#include "engine/YinCurve.h"
#include "model/Rounding.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;

    constexpr double memorySeconds = 120.0;     // how far back all accumulated evidence reaches
    constexpr double pitchGate = 1e-6;          // mean square below which a pitch frame is not counted
    constexpr double yinThreshold = 0.15;
    constexpr double silenceRms = 0.0025;       // spectral frames at or below this add nothing
    constexpr double lowestHz = 40.0, highestHz = 3500.0;
    constexpr double bassLimitHz = 220.0, brightLimitHz = 1200.0;
    constexpr double anchorSeconds = 2.5;
    constexpr double soloForeignShare = 0.04;   // a lone voice's tonal peaks are (nearly) all its own harmonics
    constexpr double bandForeignShare = 0.05;   // ...and even in its first second stay below this
    constexpr int64_t judgedFrames = 200;       // pitch frames with sound (about 4 s) before a voice is judged alone

    template <typename Array>
    void scale (Array& values, double factor) noexcept
    {
        for (auto& v : values)
            v *= factor;
    }
} // namespace

KeyDetector::KeyDetector (SharedKeyResult& out) : output (out) {}

KeyDetector::~KeyDetector() = default;

void KeyDetector::prepare (double newSampleRate)
{
    // A rate no audio device runs at is taken for the usual one, so that every filter stays stable.
    sampleRate = std::isfinite (newSampleRate) && newSampleRate >= 1000.0 ? newSampleRate : 48000.0;
    decimation = std::max (1, nearest (sampleRate / 12000.0));
    decRate = sampleRate / decimation;
    frameSeconds = spectrumHop / decRate;
    pitchDecay = std::exp (-pitchHop / decRate / memorySeconds);
    spectralDecay = std::exp (-frameSeconds / memorySeconds);

    minLag = std::max (2, (int) (decRate / 1500.0));
    maxLag = std::min (255, (int) (decRate / 70.0));

    binHz = (float) (decRate / spectrumSize);
    spectrumLo = (int) (lowestHz / binHz);
    spectrumHi = std::min (spectrumSize / 2 - 2, (int) (highestHz / binHz));
    // Where the steps divide the log spectrum and the peak search. Higher peaks weigh wider
    // neighbourhoods, so the search's thirds in cost narrow towards the top.
    const auto binAt = [this] (double hz) { return std::clamp ((int) (hz / binHz), spectrumLo, spectrumHi); };
    logSplitBin = binAt (1770.0);
    lowPeaksTop = binAt (1800.0);
    middlePeaksTop = binAt (2600.0);

    antiAlias1.setLowPass (sampleRate, 0.42 * decRate, 0.54);
    antiAlias2.setLowPass (sampleRate, 0.42 * decRate, 1.31);
    dcBlock.setHighPass (decRate, 30.0, 0.7071);
    subLow1.setLowPass (decRate, 90.0, 0.7071);
    subLow2.setLowPass (decRate, 90.0, 0.7071);

    spectrumRing.assign (spectrumRingSize, 0.0f);
    frameInput.assign (spectrumSize, {});
    frameSpectrum.assign (spectrumSize, {});
    logMagnitudes.assign (spectrumSize / 2 + 1, 0.0f);
    pitchRing.assign (2 * pitchFrameSize, 0.0f);
    hann.resize (spectrumSize);
    for (int i = 0; i < spectrumSize; ++i)
        hann[(size_t) i] = (float) (0.5 - 0.5 * std::cos (2.0 * pi * i / spectrumSize));

    keyTemplates = keys::buildKeyTemplates();
    prepared = true;
    reset();
}

void KeyDetector::restart (int generation) noexcept
{
    reset();
    result.generation = generation;
}

void KeyDetector::setSamplesPerFrameStep (int samples) noexcept
{
    samplesPerFrameStep = std::max (0, samples);
    reset();
}

void KeyDetector::reset() noexcept
{
    std::fill (spectrumRing.begin(), spectrumRing.end(), 0.0f);
    std::fill (pitchRing.begin(), pitchRing.end(), 0.0f);
    for (Biquad* f : { &antiAlias1, &antiAlias2, &dcBlock, &subLow1, &subLow2 })
        f->clear();
    decimationCounter = 0;
    spectrumWrite = 0;
    pitchIndex = pitchHopCounter = spectrumHopCounter = 0;
    frameStep = -1;
    frameCredit = 0;
    framesFinished = 0;
    frameHasSignal = false;

    subEnergy = totalEnergy = frameSubEnergy = frameTotalEnergy = 0.0;
    recentPitchHz.fill (0.0);
    recentPitchSlot = 0;
    foreignPeaks = tonalTotal = 0.0;
    analysedFrames = voicedFrames = 0;
    tuningCents = 0.0;
    secondsListened = 0.0;
    trebleChroma = {};
    bassChroma = {};
    pitchChroma = {};
    chordHistogram = {};
    openingChords = {};
    anchorChord = -1;
    lastBestKey = -1;
    stableSeconds = 0.0;

    const int generation = result.generation;
    result = {};
    result.generation = generation;
    publish();
}

void KeyDetector::push (const float* samples, int numSamples) noexcept
{
    if (! prepared)
        return;

    int arrived = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        const double y = antiAlias2.process (antiAlias1.process (finiteOrZero (samples[i])));
        if (++decimationCounter < decimation)
            continue;
        decimationCounter = 0;
        ++arrived;
        pushDecimated (dcBlock.process (y));
    }

    // A step of the frame under way for every samplesPerFrameStep decimated samples a block brings,
    // the whole of the block in which the frame began included: the block's time pays for the work.
    // Blocks too short for a step pool their samples; what is left over after a step is dropped, so
    // that a block never runs more steps than its own length is worth.
    if (frameStep < 0)
        return;
    frameCredit += arrived;
    if (frameCredit < samplesPerFrameStep)
        return;
    for (; frameStep >= 0 && frameCredit >= samplesPerFrameStep; frameCredit -= samplesPerFrameStep)
        runFrameStep();
    frameCredit = 0;
}

void KeyDetector::pushDecimated (double z) noexcept
{
    // The rings hold floats; the filters and sums stay in double, so that even an absurdly loud sample
    // only spoils the frames that contain it, not the state carried on from them.
    const float stored = (float) z;
    spectrumRing[(size_t) spectrumWrite] = stored;
    spectrumWrite = (spectrumWrite + 1) & (spectrumRingSize - 1);

    const double s = subLow2.process (subLow1.process (z));
    subEnergy += s * s;
    totalEnergy += z * z;

    pitchRing[(size_t) pitchIndex] = pitchRing[(size_t) (pitchIndex + pitchFrameSize)] = stored;
    pitchIndex = (pitchIndex + 1) & (pitchFrameSize - 1);

    if (++pitchHopCounter >= pitchHop)
    {
        pitchHopCounter = 0;
        finishSpectralFrame(); // the pitch frame reads the tuning, and changes what a spectral frame reads
        analysePitchFrame();
    }
    if (++spectrumHopCounter >= spectrumHop)
    {
        spectrumHopCounter = 0;
        beginSpectralFrame();
    }
}

void KeyDetector::analysePitchFrame() noexcept
{
    // The doubled ring holds the last 512 samples contiguously from pitchIndex on, oldest first.
    const float* p = pitchRing.data() + pitchIndex;

    // This frame's pitch for the accompaniment test; none unless one is found below.
    auto& recentPitch = recentPitchHz[(size_t) recentPitchSlot];
    recentPitch = 0.0;
    recentPitchSlot = (recentPitchSlot + 1) % recentPitchCount;

    double energy = 0.0;
    for (int k = 0; k < pitchFrameSize; ++k)
        energy += (double) p[k] * p[k];
    if (energy / pitchFrameSize < pitchGate)
        return;
    ++analysedFrames;

    // The first half of the frame against each later stretch.
    yinCurve (p, pitchFrameSize / 2, maxLag, +1, yinNormalised.data());
    const auto dn = [this] (int tau) { return (double) yinNormalised[(size_t) tau]; };

    int tau = minLag;
    while (tau <= maxLag && ! (dn (tau) < yinThreshold))
        ++tau;
    if (tau > maxLag)
        return; // no clear period: chords, noise or breath say nothing about the sung note
    while (tau + 1 <= maxLag && dn (tau) > dn (tau + 1))
        ++tau;

    ++voicedFrames;
    double refined = tau;
    if (tau > minLag && tau < maxLag)
    {
        const double denominator = dn (tau - 1) - 2.0 * dn (tau) + dn (tau + 1);
        if (std::abs (denominator) > 1e-12)
            refined += std::clamp ((dn (tau - 1) - dn (tau + 1)) * 0.5 / denominator, -0.5, 0.5);
    }

    recentPitch = decRate / refined;
    const double sung = keys::tunedNote (recentPitch, tuningCents);
    const int note = nearest (sung);
    const double weight = std::clamp (std::sqrt (energy / pitchFrameSize) * 40.0, 0.2, 3.0) * (1.0 - dn (tau));

    scale (pitchChroma, pitchDecay);
    pitchChroma[(size_t) keys::pitchClassOf (note)] += weight;
}

void KeyDetector::beginSpectralFrame() noexcept
{
    finishSpectralFrame();
    frameStart = (spectrumWrite - spectrumSize) & (spectrumRingSize - 1);
    frameSubEnergy = subEnergy;
    frameTotalEnergy = totalEnergy;
    frameStep = 0;
    frameCredit = 0;
    if (samplesPerFrameStep == 0)
        finishSpectralFrame();
}

void KeyDetector::finishSpectralFrame() noexcept
{
    while (frameStep >= 0)
        runFrameStep();
}

void KeyDetector::runFrameStep() noexcept
{
    // Steps of roughly equal cost: the transform's parts are about a third of a step each, the
    // window a little more. A frame without signal only has its keys decided again.
    static_assert (SlicedFft::numParts == 24, "the transform's parts are shared out below");
    const int step = frameStep++;
    if (step == 0)
        windowFrame();
    if (frameHasSignal)
    {
        switch (step)
        {
            case 0: transformParts (0, 1); break;
            case 1: transformParts (1, 4); break;
            case 2: transformParts (4, 7); break;
            case 3: transformParts (7, 10); break;
            case 4: transformParts (10, 13); break;
            case 5: transformParts (13, 16); break;
            case 6: transformParts (16, 19); break;
            case 7: transformParts (19, 23); break;
            case 8:
                transformParts (23, 24);
                takeLogMagnitudes (spectrumLo, logSplitBin);
                break;
            case 9: takeLogMagnitudes (logSplitBin + 1, spectrumHi); break;
            case 10: findPeaksAmong (spectrumLo, lowPeaksTop); break;
            case 11: findPeaksAmong (lowPeaksTop + 1, middlePeaksTop); break;
            case 12: findPeaksAmong (middlePeaksTop + 1, spectrumHi); break;
            case lastFrameStep:
                weighAccompaniment();
                peaks.suppressHarmonics();
                addFrameToChromas();
                break;
            default: break;
        }
    }
    if (step == lastFrameStep)
    {
        decide();
        frameStep = -1;
        ++framesFinished;
    }
}

void KeyDetector::transformParts (int first, int end) noexcept
{
    for (int part = first; part < end; ++part)
        fft.performPart (part, frameInput.data(), frameSpectrum.data());
}

void KeyDetector::windowFrame() noexcept
{
    double sumSquares = 0.0;
    for (int i = 0; i < spectrumSize; ++i)
    {
        const float v = spectrumRing[(size_t) ((frameStart + i) & (spectrumRingSize - 1))];
        sumSquares += (double) v * v;
        frameInput[(size_t) i] = { v * hann[(size_t) i], 0.0f };
    }
    frameRms = std::sqrt (sumSquares / spectrumSize);
    frameHasSignal = frameRms > silenceRms;
    if (frameHasSignal)
        secondsListened += frameSeconds;
}

void KeyDetector::takeLogMagnitudes (int fromBin, int toBin) noexcept
{
    for (int k = fromBin; k <= toBin; ++k)
    {
        const float magnitude = std::abs (frameSpectrum[(size_t) k]);
        logMagnitudes[(size_t) k] = (float) std::log (1.0 + 0.5 * magnitude);
    }
}

void KeyDetector::findPeaksAmong (int fromBin, int toBin) noexcept
{
    if (fromBin <= spectrumLo)
        peaks.clear(); // a new frame's search
    peaks.findAmong (logMagnitudes.data(), spectrumLo, spectrumHi, fromBin, toBin, binHz, lowestHz, highestHz);
}

void KeyDetector::addFrameToChromas() noexcept
{
    Chroma treble {}, bass {};
    addPeaksToChroma (treble, bass);
    treble = keys::normalised (treble);
    bass = keys::normalised (bass);

    const double frameWeight = std::clamp (frameRms * 40.0, 0.2, 3.0);
    recogniseChord (treble, bass, frameWeight);

    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
    {
        trebleChroma[(size_t) pc] = spectralDecay * trebleChroma[(size_t) pc] + frameWeight * treble[(size_t) pc];
        bassChroma[(size_t) pc] = spectralDecay * bassChroma[(size_t) pc] + frameWeight * bass[(size_t) pc];
    }
}

void KeyDetector::weighAccompaniment() noexcept
{
    // A peak within about a third of a semitone of a harmonic of any recent pitch belongs to it.
    constexpr double slack = 0.02;
    constexpr int highestHarmonic = 40;

    bool anyPitch = false;
    for (const double hz : recentPitchHz)
        anyPitch = anyPitch || hz > 0.0;
    if (! anyPitch)
        return; // nothing pitched in the window: no voice to compare with

    double foreign = 0.0, all = 0.0;
    for (int i = 0; i < peaks.count; ++i)
    {
        const SpectralPeak& peak = peaks.peaks[(size_t) i];
        all += peak.salience;
        bool harmonic = false;
        for (const double hz : recentPitchHz)
        {
            if (hz <= 0.0)
                continue;
            const double h = std::round (peak.freq / hz);
            if (h >= 1.0 && h <= highestHarmonic && std::abs (peak.freq / (h * hz) - 1.0) < slack)
            {
                harmonic = true;
                break;
            }
        }
        if (! harmonic)
            foreign += peak.salience;
    }
    foreignPeaks = spectralDecay * foreignPeaks + foreign;
    tonalTotal = spectralDecay * tonalTotal + all;
}

void KeyDetector::addPeaksToChroma (Chroma& treble, Chroma& bass) noexcept
{
    // Follow the band's tuning slowly so that one bent note cannot drag it.
    const PeakDeviation deviation = lira::addPeaksToChroma (peaks, tuningCents, { bassLimitHz, brightLimitHz }, treble, bass);
    tuningCents = std::clamp (tuningCents + deviation.tuningStep(), -50.0, 50.0);
}

void KeyDetector::recogniseChord (const Chroma& treble, const Chroma& bass, double frameWeight) noexcept
{
    const keys::TriadMatch match = keys::recogniseTriad (treble, bass);
    if (match.triad < 0 || match.score < 0.55)
        return;

    const double gain = (match.score - 0.4) * frameWeight;
    scale (chordHistogram, spectralDecay);
    chordHistogram[(size_t) match.triad] += gain;

    // The chord that dominates the first seconds usually is the tonic; it is held for good.
    if (anchorChord < 0)
    {
        openingChords[(size_t) match.triad] += gain;
        if (secondsListened >= anchorSeconds)
        {
            const auto strongest = std::max_element (openingChords.begin(), openingChords.end());
            if (*strongest > 0.0)
                anchorChord = (int) (strongest - openingChords.begin());
        }
    }
}

bool KeyDetector::isAccompanied() const noexcept
{
    return accompanimentShare() >= bandForeignShare || (analysedFrames > judgedFrames && ! isSoloVoice());
}

bool KeyDetector::isSoloVoice() const noexcept
{
    return analysedFrames > judgedFrames && voicedFrames > 0.5 * (double) analysedFrames
           && frameTotalEnergy > 1e-9 && frameSubEnergy / frameTotalEnergy < 0.12 && accompanimentShare() < soloForeignShare;
}

void KeyDetector::decide() noexcept
{
    const Chroma treble = keys::normalised (trebleChroma);
    const Chroma bass = keys::normalised (bassChroma);
    const Chroma pitch = keys::normalised (pitchChroma);

    // A lone voice: its spectrum is its own harmonics and the triads found in it are their echo, so
    // the key comes from the sung notes alone. Each pitch class counts by the square root of how long
    // it was sung, so that a few long notes (a held fifth, a tonic-shy phrase's resting note) do not
    // outweigh which notes of the scale were sung at all.
    const bool soloVoice = isSoloVoice();
    Chroma combined {};
    double total = 0.0;
    for (size_t pc = 0; pc < combined.size(); ++pc)
    {
        combined[pc] = soloVoice ? std::sqrt (pitch[pc]) : 0.6 * bass[pc] + treble[pc];
        total += combined[pc];
    }

    if (total > 1e-9)
    {
        static const keys::KeyWeights noChords {};
        static const Chroma noBass {};
        const keys::KeyScorer scorer (keyTemplates, combined, soloVoice ? noBass : bass, soloVoice ? noChords : chordHistogram,
                                      soloVoice ? -1 : anchorChord);
        keys::KeyWeights scores {};
        for (int key = 0; key < keys::numKeys; ++key)
            scores[(size_t) key] = scorer.score (key);
        const keys::KeyChoice choice = keys::chooseKey (scores, soloVoice ? -1 : anchorChord);

        if (choice.key == lastBestKey)
        {
            stableSeconds += frameSeconds;
        }
        else
        {
            lastBestKey = choice.key;
            stableSeconds = 0.0;
        }

        const double s = std::clamp (choice.score, 0.0, 1.0);
        const double heard = std::clamp (secondsListened * 0.125, 0.0, 1.0);
        const double stability = std::clamp (stableSeconds / 3.0 + 0.35, 0.0, 1.0);
        result.key = choice.key;
        result.confidence = (float) std::min (0.99, heard * s * stability);
        result.runnerUp = choice.runnerUp;
        result.margin = (float) std::abs (choice.score - choice.runnerUpScore);
        result.stableSeconds = (float) stableSeconds;
        result.soloVoice = soloVoice;
        result.accompanied = isAccompanied();
        double chords = 0.0;
        for (const double w : chordHistogram)
            chords += w;
        result.chordWeight = (float) chords;
        result.accompaniment = (float) accompanimentShare();
    }

    result.secondsListened = (float) secondsListened;
    publish();
}
} // namespace lira
