// Reads the WAV files a host rendered or exported and answers the questions the Ardour check asks
// of them: is there sound, do two files sound alike, do they sound different. "Sound" is the
// energy in each semitone band from A2 to C7 per channel, relative to all of them together: the
// notes that play and how loud. LIRA's grains are placed on a grid that starts when the host last
// restarted it, so two renders of the same settings match in notes and levels but not necessarily
// sample for sample; the sample difference is printed too. Self-contained: needs only the compiler.
//
//   lira_export_compare audible <a.wav> <min RMS dBFS>
//   lira_export_compare alike   <a.wav> <b.wav> <largest allowed band difference in dB>
//   lira_export_compare unlike  <a.wav> <b.wav> <smallest required band difference in dB>
#include <cmath>
#include <complex>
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

double sampleDifference (const Wav& a, const Wav& b)
{
    double diffSquares = 0, refSquares = 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
    {
        const double diff = (double) a.samples[i] - b.samples[i];
        diffSquares += diff * diff;
        refSquares += (double) a.samples[i] * a.samples[i];
    }
    return 10.0 * std::log10 ((diffSquares + 1e-30) / (refSquares + 1e-30));
}

void fft (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const auto step = std::polar (1.0, -2.0 * M_PI / (double) len);
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < len / 2; ++k, w *= step)
            {
                const auto u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
}

constexpr int lowestNote = 45, highestNote = 96; // A2 .. C7

// Energy per semitone band, in dB relative to the energy of all bands, for one channel.
std::vector<double> noteProfile (const Wav& wav, int channel)
{
    constexpr size_t size = 16384;
    std::vector<double> power (size / 2, 0.0);
    std::vector<std::complex<double>> frame (size);
    for (size_t start = 0; start + size <= wav.frames(); start += size / 2)
    {
        for (size_t i = 0; i < size; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) size);
            frame[i] = window * wav.samples[(start + i) * (size_t) wav.channels + (size_t) channel];
        }
        fft (frame);
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm (frame[k]);
    }

    std::vector<double> bands;
    for (int note = lowestNote; note <= highestNote; ++note)
    {
        const auto hz = [] (double n) { return 440.0 * std::pow (2.0, (n - 69.0) / 12.0); };
        const auto bin = [&] (double f) { return (size_t) std::lround (f * (double) size / wav.sampleRate); };
        double sum = 0;
        for (size_t k = bin (hz (note - 0.5)); k < bin (hz (note + 0.5)) && k < power.size(); ++k)
            sum += power[k];
        bands.push_back (10.0 * std::log10 (sum + 1e-30));
    }
    double total = 0;
    for (const auto b : bands)
        total += std::pow (10.0, b / 10.0);
    for (auto& b : bands)
        b -= 10.0 * std::log10 (total + 1e-30);
    return bands;
}

const char* noteName (int note)
{
    static const char* names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[note % 12];
}

// The largest level difference over the bands where either file has sound (above -40 dB of the
// whole), over both channels.
double largestBandDifference (const Wav& a, const Wav& b)
{
    double largest = 0;
    for (int ch = 0; ch < a.channels; ++ch)
    {
        const auto pa = noteProfile (a, ch), pb = noteProfile (b, ch);
        for (size_t i = 0; i < pa.size(); ++i)
        {
            if (std::max (pa[i], pb[i]) < -40.0)
                continue;
            const double d = std::abs (pa[i] - pb[i]);
            if (d > largest)
            {
                largest = d;
                const int note = lowestNote + (int) i;
                std::printf ("channel %d, %s%d: %.1f dB against %.1f dB\n", ch + 1, noteName (note), note / 12 - 1, pa[i], pb[i]);
            }
        }
    }
    return largest;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    Wav a, b;
    if (command == "audible" && argc == 4)
        return load (argv[2], a) ? audible (a, std::atof (argv[3])) : 2;
    if ((command == "alike" || command == "unlike") && argc == 5)
    {
        if (! load (argv[2], a) || ! load (argv[3], b))
            return 2;
        if (! sameShape (a, b))
            return 1;
        const double bands = largestBandDifference (a, b);
        std::printf ("largest note-band difference %.2f dB; sample difference %.1f dB relative to the first file\n",
                     bands, sampleDifference (a, b));
        const double limit = std::atof (argv[4]);
        return (command == "alike" ? bands <= limit : bands >= limit) ? 0 : 1;
    }
    std::fprintf (stderr, "usage: %s audible <a.wav> <min dBFS> | alike <a.wav> <b.wav> <max dB> | unlike <a.wav> <b.wav> <min dB>\n", argv[0]);
    return 2;
}
