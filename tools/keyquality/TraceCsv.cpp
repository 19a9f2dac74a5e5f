/*
 * Dumps every trace point of every detection run as one CSV row, repeating the piece and condition
 * on each row so that any row can be filtered on its own.
 */
#include "TraceCsv.h"

#include <cstdio>
#include <memory>

namespace lira::keyquality
{
bool writeTrace (const std::string& path, const std::vector<PieceRun>& runs)
{
    // The deleter closes the file on every return path, including the early return when opening
    // fails.
    std::unique_ptr<std::FILE, int (*) (std::FILE*)> file (std::fopen (path.c_str(), "w"), &std::fclose);
    if (file == nullptr)
        return false;

    std::fprintf (file.get(), "piece,style,condition,trueKey,seconds,listened,key,confidence,runnerUp,margin,stableSeconds,soloVoice,accompanied,chordWeight,accompaniment,accepted\n");
    for (const auto& run : runs)
        for (const auto& point : run.detection.trace)
        {
            const auto& r = point.result;
            std::fprintf (file.get(), "%s,%s,%s,%d,%.3f,%.3f,%d,%.4f,%d,%.5f,%.3f,%d,%d,%.4f,%.4f,%d\n",
                          run.piece->name.c_str(), test::styleName (run.piece->style), run.accompanied ? "accompanied" : "alone",
                          run.piece->key, point.seconds, r.secondsListened, r.key, r.confidence, r.runnerUp, r.margin,
                          r.stableSeconds, r.soloVoice ? 1 : 0, r.accompanied ? 1 : 0, r.chordWeight, r.accompaniment, point.accepted ? 1 : 0);
        }
    // Stream errors are sticky, so one check after the last row catches a failed write anywhere in
    // the file.
    return std::ferror (file.get()) == 0;
}
} // namespace lira::keyquality
