/*
 * Builds the key templates and the weight of each chord in each key. Each mode's profile sums two
 * tone profiles, then is centred and scaled to unit length. The 24 templates are that profile
 * rotated to every tonic.
 */
#include "engine/KeyProfiles.h"

#include <cmath>

namespace lira::keys
{
namespace
{
    constexpr Chroma krumhanslMajor { 6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88 };
    constexpr Chroma krumhanslMinor { 6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17 };
    constexpr Chroma temperleyMajor { 5.0, 2.0, 3.5, 2.0, 4.5, 4.0, 2.0, 4.5, 2.0, 3.5, 1.5, 4.0 };
    constexpr Chroma temperleyMinor { 5.0, 2.0, 3.5, 4.5, 2.0, 4.0, 2.0, 4.5, 3.5, 2.0, 1.5, 4.0 };

    // Rows: key mode x chord quality; columns: chord root above the key's tonic in semitones.
    constexpr double x = -0.5;
    // Chords the key holds get positive weights and every other root gets x; in a major key, a
    // major chord seven semitones up weighs 0.85.
    constexpr double majorKeyMajorChord[numPitchClasses] { 1.0, x, x, x, x, 0.7, x, 0.85, x, x, x, x };
    constexpr double majorKeyMinorChord[numPitchClasses] { x, x, 0.5, x, 0.35, x, x, x, x, 0.6, x, x };
    constexpr double minorKeyMajorChord[numPitchClasses] { x, x, x, 0.55, x, 0.3, x, 0.85, 0.7, x, 0.6, x };
    constexpr double minorKeyMinorChord[numPitchClasses] { 1.0, x, x, x, x, 0.7, x, 0.45, x, x, x, x };

    Chroma averagedProfile (const Chroma& krumhansl, const Chroma& temperley) noexcept
    {
        Chroma profile {};
        double mean = 0.0;
        for (int k = 0; k < numPitchClasses; ++k)
        {
            // Dividing by the tonic entry puts both profiles on one scale, so the summed tonic is
            // exactly 2.
            profile[(size_t) k] = krumhansl[(size_t) k] / krumhansl[0] + temperley[(size_t) k] / temperley[0];
            mean += profile[(size_t) k];
        }
        mean /= numPitchClasses;

        double length = 0.0;
        for (auto& v : profile)
        {
            // With mean zero, adding a constant to every pitch class of a chroma leaves its dot
            // product with a template unchanged.
            v -= mean;
            length += v * v;
        }
        length = std::sqrt (length);
        for (auto& v : profile)
            v /= length;
        return profile;
    }
} // namespace

int relativeKey (int key) noexcept
{
    // A minor key's relative major lies three semitones above its tonic. A major key's index is
    // used as its tonic, so key 0 gives 12 + 9 = 21.
    return isMinor (key) ? (tonicOf (key) + 3) % numPitchClasses
                         : numPitchClasses + (key + 9) % numPitchClasses;
}

KeyTemplates buildKeyTemplates() noexcept
{
    const Chroma major = averagedProfile (krumhanslMajor, temperleyMajor);
    const Chroma minor = averagedProfile (krumhanslMinor, temperleyMinor);

    KeyTemplates templates {};
    for (int key = 0; key < numKeys; ++key)
    {
        const Chroma& profile = isMinor (key) ? minor : major;
        const int tonic = tonicOf (key);
        for (int pc = 0; pc < numPitchClasses; ++pc)
            templates[(size_t) key][(size_t) pc] = profile[(size_t) ((pc - tonic + numPitchClasses) % numPitchClasses)];
    }
    return templates;
}

double chordKeyWeight (int key, int chord) noexcept
{
    // Adding numPitchClasses keeps the interval non-negative before %; a chord root of 2 in a key
    // with tonic 7 gives 7.
    const int interval = (tonicOf (chord) - tonicOf (key) + numPitchClasses) % numPitchClasses;
    if (isMinor (key))
        return isMinor (chord) ? minorKeyMinorChord[interval] : minorKeyMajorChord[interval];
    return isMinor (chord) ? majorKeyMinorChord[interval] : majorKeyMajorChord[interval];
}
} // namespace lira::keys
