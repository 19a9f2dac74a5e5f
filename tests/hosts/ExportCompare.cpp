// Reads the WAV files a host exported and answers the questions the Ardour check asks of them:
// is there sound, are two exports the same, do two exports differ. Self-contained so the check
// needs nothing beyond the compiler.
//
//   lira_export_compare audible <a.wav> <min RMS dBFS>
//   lira_export_compare same    <a.wav> <b.wav> <largest allowed sample difference>
//   lira_export_compare differ  <a.wav> <b.wav> <min difference RMS in dB relative to a>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct Wav
{
    int channels = 0;
    double sampleRate = 0;
    std::vector<float> samples; // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / (size_t) channels : 0; }
};

uint32_t readLE (const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

bool fail (const std::string& path, const char* why)
{
    std::fprintf (stderr, "%s: %s\n", path.c_str(), why);
    return false;
}

// PCM 16/24/32-bit and 32-bit float, plain or extensible headers.
bool load (const std::string& path, Wav& wav)
{
    std::ifstream in (path, std::ios::binary);
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        return fail (path, "not a RIFF/WAVE file");

    int format = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos + 8 <= bytes.size();)
    {
        const unsigned char* chunk = bytes.data() + pos;
        const size_t size = readLE (chunk + 4, 4);
        const size_t available = std::min (size, bytes.size() - pos - 8);
        if (std::memcmp (chunk, "fmt ", 4) == 0 && available >= 16)
        {
            format = (int) readLE (chunk + 8, 2);
            wav.channels = (int) readLE (chunk + 10, 2);
            wav.sampleRate = readLE (chunk + 12, 4);
            bits = (int) readLE (chunk + 22, 2);
            if (format == 0xFFFE && available >= 26)
                format = (int) readLE (chunk + 32, 2); // sub-format GUID starts with the plain tag
        }
        else if (std::memcmp (chunk, "data", 4) == 0)
        {
            data = chunk + 8;
            dataSize = available;
        }
        pos += 8 + size + (size & 1);
    }
    if (data == nullptr || wav.channels <= 0)
        return fail (path, "no fmt or data chunk");

    const int width = bits / 8;
    const bool isFloat = format == 3 && bits == 32;
    const bool isPcm = format == 1 && (bits == 16 || bits == 24 || bits == 32);
    if (! isFloat && ! isPcm)
        return fail (path, "unsupported sample format");

    for (size_t i = 0; i + (size_t) width <= dataSize; i += (size_t) width)
    {
        const uint32_t raw = readLE (data + i, width);
        if (isFloat)
        {
            float f;
            std::memcpy (&f, &raw, sizeof f);
            wav.samples.push_back (f);
        }
        else
        {
            const int shift = 32 - bits;
            const int32_t value = (int32_t) (raw << shift) >> shift;
            wav.samples.push_back ((float) std::ldexp ((double) value, -(bits - 1)));
        }
    }
    return true;
}

double rmsDb (const std::vector<double>& sumSquares, size_t frames, size_t channel)
{
    return 10.0 * std::log10 (sumSquares[channel] / (double) std::max<size_t> (frames, 1) + 1e-30);
}

int audible (const Wav& a, double minDb)
{
    std::vector<double> sums ((size_t) a.channels, 0.0);
    for (size_t i = 0; i < a.samples.size(); ++i)
    {
        if (! std::isfinite (a.samples[i]))
        {
            std::printf ("non-finite sample at frame %zu\n", i / (size_t) a.channels);
            return 1;
        }
        sums[i % (size_t) a.channels] += (double) a.samples[i] * a.samples[i];
    }
    int status = 0;
    for (size_t c = 0; c < sums.size(); ++c)
    {
        const double db = rmsDb (sums, a.frames(), c);
        std::printf ("channel %zu: RMS %.1f dBFS over %zu frames at %.0f Hz\n", c + 1, db, a.frames(), a.sampleRate);
        if (db < minDb)
            status = 1;
    }
    return status;
}

bool sameShape (const Wav& a, const Wav& b)
{
    if (a.channels == b.channels && a.frames() == b.frames() && a.sampleRate == b.sampleRate)
        return true;
    std::printf ("shapes differ: %d ch x %zu frames at %.0f Hz against %d ch x %zu frames at %.0f Hz\n",
                 a.channels, a.frames(), a.sampleRate, b.channels, b.frames(), b.sampleRate);
    return false;
}

struct Difference
{
    double largest = 0;
    size_t where = 0;
    double relativeDb = 0;
};

Difference compare (const Wav& a, const Wav& b)
{
    Difference d;
    double diffSquares = 0, refSquares = 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
    {
        const double diff = std::abs ((double) a.samples[i] - b.samples[i]);
        if (! (diff <= d.largest)) // also catches NaN
        {
            d.largest = std::isfinite (diff) ? diff : INFINITY;
            d.where = i / (size_t) a.channels;
        }
        diffSquares += diff * diff;
        refSquares += (double) a.samples[i] * a.samples[i];
    }
    d.relativeDb = 10.0 * std::log10 ((diffSquares + 1e-30) / (refSquares + 1e-30));
    std::printf ("largest difference %.3g at frame %zu; difference RMS %.1f dB relative to the first file\n",
                 d.largest, d.where, d.relativeDb);
    return d;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    Wav a, b;
    if (command == "audible" && argc == 4)
        return load (argv[2], a) ? audible (a, std::atof (argv[3])) : 2;
    if ((command == "same" || command == "differ") && argc == 5)
    {
        if (! load (argv[2], a) || ! load (argv[3], b))
            return 2;
        if (! sameShape (a, b))
            return 1;
        const Difference d = compare (a, b);
        const double limit = std::atof (argv[4]);
        return (command == "same" ? d.largest <= limit : d.relativeDb >= limit) ? 0 : 1;
    }
    std::fprintf (stderr, "usage: %s audible <a.wav> <min dBFS> | same <a.wav> <b.wav> <max difference> | differ <a.wav> <b.wav> <min dB>\n", argv[0]);
    return 2;
}
