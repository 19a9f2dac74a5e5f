/*
 * Measures how well the chord follower tracks generated chord progressions. Takes of three kinds
 * of playing are generated, and optionally re-rendered on a soundfont. Each take runs through a
 * ChordFollower block by block on a worker pool and is scored against the played spans. Every job
 * writes only into its own tally, error and trace slots, and those slots are read only after
 * pool.run returns. Then the per-take tallies are summed per material, and the optional trace, the
 * header and the table are printed.
 */
#include "FollowOptions.h"
#include "FollowReport.h"
#include "FollowTrace.h"
#include "SoundfontTake.h"
#include "engine/ChordFollower.h"
#include "support/PlayedChords.h"
#include "tools/common/ToolOptions.h"
#include "tools/common/WorkerPool.h"

#include <chrono>
#include <cstdio>

using namespace lira::chordfollow;

namespace
{
// At 48 kHz a block of 256 samples puts timeline entries about 5.33 ms apart.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** The follower as the audio thread runs it: block by block, its chord read after each block. */
std::vector<FollowedAt> follow (lira::ChordFollower& follower, const std::vector<float>& samples)
{
    // Prepared at the start of each take, at the tool's rate, before any samples are pushed.
    follower.prepare (sampleRate);
    std::vector<FollowedAt> timeline;
    for (size_t start = 0; start < samples.size(); start += blockSize)
    {
        // The last block may be short: 1000 samples give blocks of 256, 256, 256 and 232.
        const int n = (int) std::min<size_t> (blockSize, samples.size() - start);
        follower.push (samples.data() + start, n);
        // Each entry is stamped with the end of its block, so the first is at 256 / 48000, about
        // 5.33 ms.
        timeline.push_back ({ (double) (start + (size_t) n) / sampleRate, follower.current() });
    }
    return timeline;
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseOptions (std::vector<std::string> (argv + 1, argv + argc));
    // exitForOptions gives an exit code when help was asked for or parsing failed, and nothing
    // otherwise.
    if (const auto exitCode = lira::tools::exitForOptions ("lira_chord_follow", options.help, options.error, usageText()))
        return *exitCode;
    const auto started = std::chrono::steady_clock::now();

    using lira::test::Playing;
    const std::vector<std::pair<const char*, Playing>> kinds { { "strum", Playing::strum },
                                                               { "arpeggio", Playing::arpeggio },
                                                               { "piano", Playing::piano } };
    // --quick cuts 12 takes to 4, the third the usage text promises.
    const int takes = options.quick ? 4 : 12, chordsPerTake = 24;

    // One tally per take, summed afterwards, so the workers share nothing.
    std::vector<Tallies> perTake (kinds.size() * (size_t) takes);
    struct Traced
    {
        std::vector<lira::test::PlayedSpan> spans;
        std::vector<FollowedAt> timeline;
    };
    std::vector<Traced> traced ((size_t) takes); // the takes of the material to trace
    std::vector<std::string> errors (perTake.size());
    lira::tools::WorkerPool<lira::ChordFollower> pool (options.threads);
    std::vector<lira::tools::WorkerPool<lira::ChordFollower>::Job> jobs;
    for (size_t k = 0; k < kinds.size(); ++k)
        for (int t = 0; t < takes; ++t)
        {
            // Distinct per material and take while t stays under 100: seed 1, material 2 and take
            // 5 give 1205.
            const unsigned seed = (unsigned) options.seed * 1000u + (unsigned) (k * 100 + (size_t) t);
            Tallies& tallies = perTake[k * (size_t) takes + (size_t) t];
            const Playing playing = kinds[k].second;
            // Only the traced material gets a trace slot, so the slots are indexed by take alone.
            Traced* trace = options.trace == kinds[k].first ? &traced[(size_t) t] : nullptr;
            std::string& error = errors[k * (size_t) takes + (size_t) t];
            const auto& programs = soundfontPrograms (playing);
            // The programs are cycled: take t plays on programs[t % programs.size()].
            const int program = programs[(size_t) t % programs.size()];
            // The references point into perTake and errors, which are sized before any job is
            // added and never resized, so they stay valid until pool.run returns.
            jobs.push_back ([seed, playing, &tallies, trace, &error, program, &options] (lira::ChordFollower& follower)
                            {
                                auto take = lira::test::playProgression (playing, chordsPerTake, sampleRate, seed);
                                // Only the samples are replaced; the played spans the take is
                                // scored against stay as generated.
                                if (! options.soundfont.empty())
                                    take.samples = playOnSoundfont (take, options.soundfont, program, sampleRate, error);
                                // A failed take is skipped and its tally stays at zero; the error
                                // is reported after the pool finishes.
                                if (! error.empty())
                                    return;
                                const auto timeline = follow (follower, take.samples);
                                scoreTake (take.spans, timeline, tallies);
                                if (trace != nullptr)
                                    *trace = { take.spans, timeline };
                            });
        }
    pool.run (jobs);
    // Only the first error is printed, and no table follows it.
    for (const auto& error : errors)
        if (! error.empty())
        {
            std::fprintf (stderr, "lira_chord_follow: %s\n", error.c_str());
            return 1;
        }

    if (! options.trace.empty())
    {
        for (size_t t = 0; t < traced.size(); ++t)
            printTrace ((int) t, traced[t].spans, traced[t].timeline, options.onlyFlips);
        std::printf ("\n");
    }

    std::vector<KindTallies> table;
    for (size_t k = 0; k < kinds.size(); ++k)
    {
        KindTallies kind { kinds[k].first, {} };
        for (int t = 0; t < takes; ++t)
            for (int c = 0; c < numClasses; ++c)
                kind.tallies[(size_t) c].add (perTake[k * (size_t) takes + (size_t) t][(size_t) c]);
        table.push_back (kind);
    }

    std::printf ("Chord follower on generated progressions: seed %d, %d takes of %d chords per material, %.0f kHz, blocks of %d\n",
                 options.seed, takes, chordsPerTake, sampleRate / 1000.0, blockSize);
    if (! options.soundfont.empty())
    {
        // General MIDI numbers its programs from 1.
        std::printf ("played on %s, General MIDI programs in turn from take to take:", options.soundfont.c_str());
        for (const auto& kind : kinds)
        {
            std::printf (" %s", kind.first);
            // The stored program numbers count from 0, so adding 1 gives General MIDI's numbering.
            for (int program : soundfontPrograms (kind.second))
                std::printf (" %d", program + 1);
            // A line ends after the piano material and a semicolon follows every other material.
            std::printf (kind.second == Playing::piano ? "\n" : ";");
        }
    }
    std::printf ("\n");
    printTable (table);
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    // pool.size() is the thread count in use, which may differ from the requested --threads.
    std::printf ("(%.0f s on %d threads)\n", seconds, pool.size());
    return 0;
}
