/*
 * Command-line tool that measures key detection on the synthetic corpus. It parses the options,
 * keeps the pieces whose names match, and prints a corpus summary. With --list it prints the
 * pieces and stops. Otherwise it builds one run per piece and condition, renders and detects each
 * as a job on a pool of runners, and prints the reports; the optional CSV trace is written last.
 */
#include "DetectionRun.h"
#include "KeyQualityOptions.h"
#include "KeyQualityReport.h"
#include "RunnerPool.h"
#include "TraceCsv.h"
#include "tools/common/ToolOptions.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>

using namespace lira::keyquality;

int main (int argc, char** argv)
{
    const auto options = parseOptions (std::vector<std::string> (argv + 1, argv + argc));
    // Returns 0 for --help or 2 for a parse error; an empty result means go on.
    if (const auto exitCode = lira::tools::exitForOptions ("lira_keyquality", options.help, options.error, usageText()))
        return *exitCode;

    juce::ScopedJuceInitialiser_GUI framework; // the parameter tree needs a message manager
    const auto started = std::chrono::steady_clock::now();

    std::vector<lira::test::CorpusPiece> pieces;
    // Substring match on the name; an empty filter keeps every piece. Matching pieces are moved
    // out of the returned corpus.
    for (auto& piece : lira::test::keyCorpus())
        if (options.pieces.empty() || piece.name.find (options.pieces) != std::string::npos)
            pieces.push_back (std::move (piece));
    if (pieces.empty())
    {
        std::fprintf (stderr, "lira_keyquality: no piece name contains '%s'\n", options.pieces.c_str());
        return 2;
    }
    printCorpus (pieces);
    if (options.list)
    {
        printWrittenNoteReference (pieces);
        printPieces (pieces);
        return 0;
    }

    std::vector<PieceRun> runs;
    for (const auto& piece : pieces)
        for (bool accompanied : { false, true })
            runs.push_back ({ &piece, accompanied, {} });

    RunnerPool pool (options.threads); // built here, on the message thread; the workers only process
    std::vector<RunnerPool::Job> jobs;
    const bool keepTrace = ! options.traceFile.empty();
    // Each job writes only into its own run, held by reference, so `runs` must not grow or be
    // reallocated after this.
    for (auto& run : runs)
        jobs.push_back ([&run, keepTrace] (lira::test::OfflineRunner& runner)
                        {
                            // Rendering happens inside the job, at the runner's own sample rate.
                            const auto audio = lira::test::renderPiece (*run.piece, run.accompanied, runner.options().sampleRate);
                            run.detection = detectKey (runner, audio, keepTrace);
                        });
    // Returns only when every job is done, so the reports below read finished detections.
    pool.run (jobs);

    printAcceptance (runs);
    printWrittenNoteReference (pieces);
    printWrongKeys (runs);
    printTargets (runs);

    if (keepTrace)
    {
        if (! writeTrace (options.traceFile, runs))
        {
            std::fprintf (stderr, "lira_keyquality: cannot write %s\n", options.traceFile.c_str());
            // A trace that cannot be written gives exit code 1, apart from the 2 used for option
            // errors.
            return 1;
        }
        std::printf ("Trace written to %s\n", options.traceFile.c_str());
    }

    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    // pool.size() is the number of threads actually used, one per core when --threads was not
    // given.
    std::printf ("(%.0f s on %d threads)\n", seconds, pool.size());
    return 0;
}
