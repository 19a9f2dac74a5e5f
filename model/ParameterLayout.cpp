/*
 * Builds the host parameter list in a fixed order: the mode, key and chord choices first, then
 * nine parameters for each voice, then the global mix controls, and chord following last. Each
 * parameter is wrapped so that typed text is parsed by the reader that matches how the value is
 * shown. Choice items come from the harmony tables and are shared with the editor's menus.
 */
#include "model/ParameterLayout.h"

#include "model/HarmonyTables.h"
#include "model/ParameterIds.h"
#include "model/ValueTexts.h"

namespace lira
{
namespace
{
    // Every ParameterID built here carries this same version hint.
    constexpr int versionHint = 1;

    /** A parameter that reads typed text with the reader of its kind of text, so that a host's
        generic editor can take a value as the parameter shows it ("50 %", "L18", "-inf"). Text that
        is no value of its kind leaves the parameter where it is. */
    template <typename Parameter, typename Value>
    class TypedParameter : public Parameter
    {
    public:
        using Reader = std::function<std::optional<Value> (const juce::String&)>;

        // Takes the reader first and forwards every other argument to the framework parameter's
        // own constructor, so one wrapper serves float, choice and bool parameters.
        template <typename... Arguments>
        explicit TypedParameter (Reader readerToUse, Arguments&&... arguments)
            : Parameter (std::forward<Arguments> (arguments)...), reader (std::move (readerToUse))
        {
        }

        // A successful read is turned from a real value into the normalised position; for example,
        // 30 on the 0..60 delay range with skew 1 gives 0.5.
        float getValueForText (const juce::String& text) const override
        {
            if (const auto typed = reader (text))
                return this->convertTo0to1 ((float) *typed);
            const juce::AudioProcessorParameter& parameter = *this; // getValue() is private in the framework's classes
            // Returning the current normalised value makes unreadable text leave the parameter
            // where it is.
            return parameter.getValue();
        }

    private:
        Reader reader;
    };

    using ShowFloat = juce::String (*) (float);
    using ReadFloat = std::optional<float> (*) (const juce::String&);

    // The formatter ignores the framework's maximum-length argument, and the read function parses
    // the shown text back into a real value.
    std::unique_ptr<juce::AudioParameterFloat> floatParameter (const juce::String& id, const juce::String& name,
                                                               juce::NormalisableRange<float> range, float defaultValue,
                                                               ShowFloat show, ReadFloat read)
    {
        return std::make_unique<TypedParameter<juce::AudioParameterFloat, float>> (
            read, juce::ParameterID { id, versionHint }, name, range, defaultValue,
            juce::AudioParameterFloatAttributes().withStringFromValueFunction ([show] (float v, int) { return show (v); }));
    }

    // Items are captured by value in both the reader and the formatter, so each parameter keeps
    // its own list after the caller's temporary is gone.
    std::unique_ptr<juce::AudioParameterChoice> choiceParameter (const juce::String& id, const juce::String& name,
                                                                 const juce::StringArray& items, int defaultIndex)
    {
        return std::make_unique<TypedParameter<juce::AudioParameterChoice, int>> (
            [items] (const juce::String& text) { return valueText::choiceFromText (items, text); },
            juce::ParameterID { id, versionHint }, name, items, defaultIndex,
            juce::AudioParameterChoiceAttributes().withStringFromValueFunction (
                [items] (int index, int) { return valueText::choice (items, index); }));
    }

    // Formats with valueText::onOff and parses with valueText::onOffFromText, so a switch accepts
    // the text it shows.
    std::unique_ptr<juce::AudioParameterBool> boolParameter (const juce::String& id, const juce::String& name, bool defaultValue)
    {
        return std::make_unique<TypedParameter<juce::AudioParameterBool, bool>> (
            valueText::onOffFromText, juce::ParameterID { id, versionHint }, name, defaultValue,
            juce::AudioParameterBoolAttributes().withStringFromValueFunction ([] (bool on, int) { return valueText::onOff (on); }));
    }

    // Applies field to each table entry in table order and decodes the result as UTF-8, so each
    // item's index equals its table index.
    template <typename Table, typename Field>
    juce::StringArray itemsOf (const Table& table, Field field)
    {
        juce::StringArray items;
        for (const auto& entry : table)
            items.add (utf8 (field (entry)));
        return items;
    }

    // Step is an index into intervalItems(), while level, pan and delay are real values within the
    // ranges defined below.
    struct VoiceDefaults
    {
        bool on;
        int step;
        float level, pan, delay;
    };

    // Rows are indexed by voice: the first two voices start on and are panned to opposite sides,
    // and the other two start off.
    constexpr VoiceDefaults voiceDefaults[numVoices] {
        { true, 5, -3.0f, -0.35f, 6.0f },
        { true, 6, -5.0f, 0.35f, 11.0f },
        { false, 0, -6.0f, 0.0f, 4.0f },
        { false, 1, -8.0f, 0.2f, 9.0f },
    };
} // namespace

// An item's position is the choice index that states store, so reordering items changes what saved
// states mean.
juce::StringArray modeItems() { return { "Escala", "MIDI", "Acordes" }; }
juce::StringArray noteNameItems() { return itemsOf (harmony::noteNames, [] (const char* n) { return n; }); }
juce::StringArray scaleNameItems() { return itemsOf (harmony::scales, [] (const auto& s) { return s.name; }); }
juce::StringArray chordTypeItems() { return itemsOf (harmony::chords, [] (const auto& c) { return c.name; }); }
juce::StringArray outputModeItems() { return { "Voz + liras", "Solo liras" }; }

// Each item joins an interval's label and its word with a space, with one item per entry of
// intervalLabels.
juce::StringArray intervalItems()
{
    juce::StringArray items;
    for (int i = 0; i < (int) harmony::intervalLabels.size(); ++i)
        items.add (juce::String (harmony::intervalLabel (i)) + " " + utf8 (harmony::intervalWord (i)));
    return items;
}

// The order of the add calls is the order hosts see, with the per-voice blocks between the key
// controls and the global ones.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (choiceParameter (ids::mode, "Modo", modeItems(), 0),
                choiceParameter (ids::root, "Tonalidad", noteNameItems(), 9),
                choiceParameter (ids::scale, "Escala", scaleNameItems(), 1),
                choiceParameter (ids::chRoot, "Acorde nota", noteNameItems(), 9),
                choiceParameter (ids::chType, "Acorde tipo", chordTypeItems(), 1));

    // A skew of 2.2, being above 1, gives more slider travel to the upper part of the level range.
    const juce::NormalisableRange<float> levelRange { silentLevelDb, 6.0f, 0.01f, 2.2f };
    const juce::NormalisableRange<float> panRange { -1.0f, 1.0f, 0.001f, 1.0f };
    const juce::NormalisableRange<float> timbreRange { -6.0f, 6.0f, 0.01f, 1.0f };
    const juce::NormalisableRange<float> unitRange { 0.0f, 1.0f, 0.001f, 1.0f };
    const juce::NormalisableRange<float> delayRange { 0.0f, 60.0f, 0.01f, 1.0f };

    for (int i = 0; i < numVoices; ++i)
    {
        const auto& d = voiceDefaults[i];
        const auto name = [i] (const char* word) { return "Voz " + juce::String (i + 1) + " " + word; };

        // Ids come from ids::voice, so voice 1's step is "v1_step"; timbre and humano share one
        // default across voices, and the other defaults come from voiceDefaults.
        layout.add (boolParameter (ids::voice (i, ids::on), name ("encendida"), d.on),
                    choiceParameter (ids::voice (i, ids::step), name ("intervalo"), intervalItems(), d.step),
                    floatParameter (ids::voice (i, ids::lvl), name ("nivel"), levelRange, d.level, valueText::level, valueText::levelFromText),
                    floatParameter (ids::voice (i, ids::pan), name ("paneo"), panRange, d.pan, valueText::pan, valueText::panFromText),
                    floatParameter (ids::voice (i, ids::tim), name ("timbre"), timbreRange, 0.0f, valueText::timbre, valueText::timbreFromText),
                    floatParameter (ids::voice (i, ids::hum), name ("humano"), unitRange, 0.3f, valueText::percent, valueText::percentFromText),
                    floatParameter (ids::voice (i, ids::del), name ("retardo"), delayRange, d.delay, valueText::milliseconds, valueText::millisecondsFromText),
                    boolParameter (ids::voice (i, ids::solo), name ("solo"), false),
                    boolParameter (ids::voice (i, ids::mute), name ("mute"), false));
    }

    // Four 0..1 amounts are shown as percentages, glide runs from 0 to 200 with a default of 30,
    // and output mode and bypass follow.
    layout.add (floatParameter (ids::harm, utf8 ("Armonías"), unitRange, 0.7f, valueText::percent, valueText::percentFromText),
                floatParameter (ids::width, "Ancho", unitRange, 0.7f, valueText::percent, valueText::percentFromText),
                floatParameter (ids::dbl, "Doble", unitRange, 0.0f, valueText::percent, valueText::percentFromText),
                floatParameter (ids::air, "Aire", unitRange, 0.2f, valueText::percent, valueText::percentFromText),
                floatParameter (ids::glide, "Deslizamiento", { 0.0f, 200.0f, 0.1f, 1.0f }, 30.0f, valueText::milliseconds, valueText::millisecondsFromText),
                choiceParameter (ids::outmode, "Salida", outputModeItems(), 0),
                boolParameter (ids::bypass, "Bypass", false));

    // Later parameters go last: hosts address parameters by position, and older states and presets lack them.
    layout.add (boolParameter (ids::chFollow, "Seguir acordes", false));

    return layout;
}
} // namespace lira
