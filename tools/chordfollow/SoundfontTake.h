#pragma once

#include "support/PlayedChords.h"

#include <string>
#include <vector>

namespace lira::chordfollow
{
/** General MIDI programs a generated take can be played again on: guitars for strums and arpeggios (nylon,
    steel, clean electric), pianos for sustained chords (acoustic grand, electric piano). */
const std::vector<int>& soundfontPrograms (test::Playing playing);

/** The notes of a generated take played on a General MIDI program of a soundfont, through the fluidsynth
    command, so the follower is also measured on instruments it was not tuned on. Muted strums are left
    out: they sound no note. A guitar's strings stop where the take damps or picks them again, within
    30 ms, in place of the soundfont's long release. The result is mono, as long as the take, and as loud (RMS) as its own
    synthesis. Empty, with the reason in error, when fluidsynth fails. */
std::vector<float> playOnSoundfont (const test::PlayedTake& take, const std::string& soundfont, int program,
                                    double sampleRate, std::string& error);
} // namespace lira::chordfollow
