#include "support/SungMelodies.h"

#include "support/Signals.h"

namespace lira::test
{
namespace
{
    /** A note by MIDI number; a glide joins it to the note before, a rest separates it. */
    SungNote note (int midiNote, Vowel vowel, double seconds, double glideSeconds = 0.08, double restBefore = 0.0)
    {
        return { noteToHz (midiNote), vowel, seconds, glideSeconds, restBefore };
    }

    SungNote afterRest (int midiNote, Vowel vowel, double seconds, double restSeconds)
    {
        return note (midiNote, vowel, seconds, 0.0, restSeconds);
    }
} // namespace

std::vector<SungNote> lowPhrase()
{
    // A2 D3 E3 F#3 A3 B3 A3 F#3 | E3 F#3 G3 E3 D3
    return { afterRest (45, Vowel::a, 0.7, 0.1),
             note (50, Vowel::o, 0.8, 0.10),
             note (52, Vowel::e, 0.6, 0.07),
             note (54, Vowel::a, 0.9, 0.08),
             note (57, Vowel::u, 0.8, 0.12),
             note (59, Vowel::i, 0.6, 0.07),
             note (57, Vowel::a, 0.7, 0.06),
             note (54, Vowel::o, 1.0, 0.09),
             afterRest (52, Vowel::e, 0.7, 0.35),
             note (54, Vowel::u, 0.7, 0.08),
             note (55, Vowel::a, 0.6, 0.07),
             note (52, Vowel::i, 0.7, 0.10),
             note (50, Vowel::o, 1.2, 0.10) };
}

std::vector<SungNote> highPhrase()
{
    // F4 Bb4 C5 D5 C5 Bb4 | G4 A4 Bb4 D5 C5 | A4 Bb4
    return { afterRest (65, Vowel::a, 0.7, 0.1),
             note (70, Vowel::a, 0.9, 0.10),
             note (72, Vowel::e, 0.6, 0.07),
             note (74, Vowel::o, 0.9, 0.09),
             note (72, Vowel::u, 0.6, 0.08),
             note (70, Vowel::a, 1.0, 0.07),
             afterRest (67, Vowel::i, 0.6, 0.3),
             note (69, Vowel::e, 0.6, 0.06),
             note (70, Vowel::u, 0.7, 0.08),
             note (74, Vowel::a, 0.8, 0.12),
             note (72, Vowel::o, 0.7, 0.08),
             afterRest (69, Vowel::u, 0.7, 0.25),
             note (70, Vowel::a, 1.2, 0.09) };
}
} // namespace lira::test
