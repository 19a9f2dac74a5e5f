/*
 * Loads the freshly built plug-in bundle through the framework's hosting classes and gives tests
 * helpers to drive it as a DAW would. loadLira makes a format object, describes the bundle and
 * instantiates the first description, failing the current test if any step comes up empty. The
 * parameter helpers go through the normalised interface that hosted parameters expose. render
 * feeds a mono signal block by block with MIDI placed in each block, and pumpMessages lets
 * asynchronous host-side work land between calls.
 */
#include "HostFixture.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace lira::hosttest
{
const char* const lv2Uri = "https://qksonido.com/plugins/lira";

const char* formatName (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

std::string formatTestName (const ::testing::TestParamInfo<Format>& info) { return formatName (info.param); }

namespace
{
    std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
    {
        if (format == Format::vst3)
            return std::make_unique<juce::VST3PluginFormat>();
        return std::make_unique<juce::LV2PluginFormat>();
    }

    // A VST3 bundle is described straight from its path, while an LV2 plug-in is looked up by URI,
    // which the format can resolve only after scanning a search path.
    juce::OwnedArray<juce::PluginDescription> describe (juce::AudioPluginFormat& pluginFormat, Format format)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        if (format == Format::vst3)
        {
            pluginFormat.findAllTypesForFile (types, LIRA_VST3_BUNDLE);
        }
        else
        {
            // Only the freshly built bundle's folder: an installed copy must not stand in for it.
            pluginFormat.searchPathsForPlugins (juce::FileSearchPath (juce::File (LIRA_LV2_BUNDLE).getParentDirectory().getFullPathName()),
                                                false, false);
            // Must follow the scan above, which is what makes the bundle's URI known to the
            // format.
            pluginFormat.findAllTypesForFile (types, lv2Uri);
        }
        return types;
    }
} // namespace

std::unique_ptr<juce::AudioPluginInstance> loadLira (Format format, double sampleRate, int blockSize)
{
    auto pluginFormat = makeFormat (format);
    auto types = describe (*pluginFormat, format);
    // Failing here records the problem but returns null instead of aborting, so callers must
    // assert on the result.
    if (types.isEmpty())
    {
        ADD_FAILURE() << formatName (format) << ": the host found no plug-in in the built bundle";
        return {};
    }

    juce::String error;
    auto instance = pluginFormat->createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    // The host's error text is attached; the null instance is still returned for the caller's
    // assert.
    if (instance == nullptr)
        ADD_FAILURE() << formatName (format) << ": instantiation failed: " << error;
    return instance;
}

void setRealValue (juce::AudioProcessorParameter& parameter, float realValue)
{
    // A parameter the framework can convert itself maps the real value straight into 0..1.
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter))
    {
        parameter.setValueNotifyingHost (ranged->convertTo0to1 (realValue));
        return;
    }
    // Hosted parameters are normalised only: a choice of N items steps by 1 / (N - 1), and a
    // continuous one is typed.
    const int steps = parameter.getNumSteps();
    // Example: a 12-item choice reports 12 steps, so item 9 becomes 9 / 11 ≈ 0.818. A one-step or
    // continuous parameter falls back to text, where the plug-in decides the unit.
    if (parameter.isDiscrete() && steps > 1)
        parameter.setValueNotifyingHost (realValue / (float) (steps - 1));
    else
        typeValue (parameter, juce::String (realValue));
}

void typeValue (juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    parameter.setValueNotifyingHost (parameter.getValueForText (text));
}

int vst3ProcessorLatency (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        int latency = -1;
        // Only a VST3 instance calls this visitor, so any other format leaves latency at -1.
        void visitVST3Client (const VST3Client& client) override
        {
            auto* component = client.getIComponentPtr();
            Steinberg::Vst::IAudioProcessor* processor = nullptr;
            // A successful queryInterface adds a reference, which the release below gives back.
            if (component != nullptr
                && component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processor) == Steinberg::kResultOk
                && processor != nullptr)
            {
                latency = (int) processor->getLatencySamples();
                processor->release();
            }
        }
    } visitor;
    plugin.getExtensions (visitor);
    return visitor.latency;
}

// Rebuilds the UTF-8 bytes from a string whose characters each hold one byte, then decodes them
// again; a character above 0xff shows the text was not read that way, so it is returned unchanged.
// Example: 'é' stored as C3 A9 and read as Latin-1 shows as 'Ã©', which turns back into 'é'.
juce::String undoLatin1Reading (const juce::String& text)
{
    juce::MemoryBlock bytes;
    for (auto c : text)
    {
        if (c > 0xff)
            return text;
        bytes.append (&c, 1); // little-endian: the low byte first
    }
    return juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize());
}

void pumpMessages (int milliseconds)
{
    // The deadline is checked only between dispatch runs of up to 10 ms, so the call can overrun
    // the requested time by about one slice.
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
}

Rendered render (juce::AudioPluginInstance& plugin, const std::vector<float>& input, int blockSize,
                 const std::vector<std::pair<int, juce::MidiMessage>>& midi)
{
    Rendered out;
    out.left.reserve (input.size());
    out.right.reserve (input.size());
    // processBlock works in place, so the buffer needs the larger of the input and output channel
    // counts.
    const int channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midiBuffer;

    // Example: 1000 samples in blocks of 512 give one block of 512, then one of 488.
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, input.size() - start);
        buffer.setSize (channels, n, false, false, true);
        buffer.clear();
        // The mono input goes to every input channel; any extra output channels start cleared.
        for (int ch = 0; ch < plugin.getTotalNumInputChannels(); ++ch)
            buffer.copyFrom (ch, 0, input.data() + start, n);

        midiBuffer.clear();
        // Events are placed by absolute sample position, so one beyond the input's length is never
        // sent. Example: position 600 with blocks of 512 lands in the second block at offset 88.
        for (const auto& [position, message] : midi)
            if (position >= (int) start && position < (int) start + n)
                midiBuffer.addEvent (message, position - (int) start);

        plugin.processBlock (buffer, midiBuffer);

        for (int i = 0; i < n; ++i)
        {
            out.left.push_back (buffer.getSample (0, i));
            out.right.push_back (buffer.getSample (std::min (1, channels - 1), i));
        }
    }
    return out;
}
} // namespace lira::hosttest
