#include "engine/NoteOnsets.h"

#include "model/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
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
} // namespace

size_t NoteOnsets::lowNoteIndex (double hz, double tuningCents) noexcept
{
    return (size_t) std::clamp (nearest (keys::tunedNote (hz, tuningCents)), 0, (int) std::tuple_size_v<LowNoteSupport> - 1);
}

void NoteOnsets::prepare (int firstBin, int lastBin, double binWidthHz, double lowestNoteHz,
                          double highestNoteHz) noexcept
{
    lowBin = firstBin;
    highBin = lastBin;
    binHz = binWidthHz;
    lowestHz = lowestNoteHz;
    highestHz = highestNoteHz;
}

void NoteOnsets::reset() noexcept
{
    risingLevels = {};
    risingStrongest = 0.0;
    attackAges.fill (1 << 20);
    attackShares = {};
    newNoteAge = 0;
    heldBass = -1;
    heldBassHz = 0.0;
    heldBassNote = -1;
    tuning = 0.0;
    bassAge = 1 << 20;
}

void NoteOnsets::findRises (const float* magnitudes, const float* earlier, double tuningCents) noexcept
{
    tuning = tuningCents;
    // What rose over the last two hops is what was just played, without what kept sounding. Its peaks
    // that sit on a harmonic of a lower one are that note's overtones: a picked string brings its own
    // octave and twelfth, which must not read as new notes of their own.
    float loudest = 0.0f;
    for (int k = lowBin; k <= highBin; ++k)
        loudest = std::max (loudest, magnitudes[k]);
    const auto riseAt = [magnitudes, earlier] (int k) { return std::max (0.0f, magnitudes[k] - earlier[k]); };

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
        if (here <= riseFloor * loudest || magnitudes[k] < riseRatio * earlier[k] || here < below || here <= above)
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

void NoteOnsets::update (unsigned shownTones, int lowestPitchClass, double lowestNoteHz,
                         const LowNoteSupport& lowNoteSupport) noexcept
{
    bool newNote = shownTones == 0;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
    {
        const bool attacked = risingLevels[(size_t) pc] > attackedShare * risingStrongest;
        newNote = newNote || (attacked && (shownTones & (1u << pc)) == 0);
        attackAges[(size_t) pc] = attacked ? 0 : std::min (attackAges[(size_t) pc] + 1, 1 << 20);
        if (attacked)
            attackShares[(size_t) pc] = risingLevels[(size_t) pc] / risingStrongest;
    }
    newNoteAge = newNote ? 0 : std::min (newNoteAge + 1, 1 << 20);

    // The bass changes when the lowest note heard is one just attacked, of another pitch class (the lowest
    // note stands out from the window only a few frames after its attack), and the bass note before is
    // gone: the note itself, as A2 under Asus4 is gone when Dsus2 follows with A3.
    // A bass just taken also gives way to a lower note attacked no later than it: a strum's low string,
    // whose fundamental fills the window more slowly than the next string's, often stands out a frame or
    // two after it (F under A in the F that follows Dm7, which only its bass tells apart).
    const int bass = lowestPitchClass;
    const bool lowerThanJustTaken = bass >= 0 && bassAge <= bassAttackFrames
                                    && attackAges[(size_t) bass] >= bassAge
                                    && lowestNoteHz < lowerBassRatio * heldBassHz;
    if (bass >= 0 && bass != heldBass && attackAges[(size_t) bass] <= bassAttackFrames
        && lowestNoteHz < highestBassHz
        && (heldBass < 0 || lowNoteSupport[(size_t) heldBassNote] < bassGoneShare || lowerThanJustTaken))
    {
        heldBass = bass;
        heldBassHz = lowestNoteHz;
        heldBassNote = (int) lowNoteIndex (lowestNoteHz, tuning);
        bassAge = 0;
    }
    else
    {
        bassAge = std::min (bassAge + 1, 1 << 20);
    }
}
} // namespace lira
