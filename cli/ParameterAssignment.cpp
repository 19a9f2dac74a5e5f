/*
 * Converts --set text into a parameter's real value and lists the parameters. resolveAssignment
 * picks a resolver by parameter type, and each resolver returns an error message, or an empty
 * string with the value filled in.
 */
#include "cli/ParameterAssignment.h"

#include "cli/DecimalNumber.h"
#include "model/ValueTexts.h"

#include <cmath>

namespace lira::cli
{
namespace
{
    // Numbers each item for error and listing text: items a and b give 0 "a", 1 "b".
    juce::String itemList (const juce::StringArray& items)
    {
        juce::StringArray quoted;
        for (int i = 0; i < items.size(); ++i)
            quoted.add (juce::String (i) + " \"" + items[i] + "\"");
        return quoted.joinIntoString (", ");
    }

    juce::String resolveChoice (const juce::AudioParameterChoice& choice, const juce::String& text, float& value)
    {
        const auto wanted = text.trim();
        // Item text is tried before the index, so an item whose text is a number matches as text.
        if (const auto index = valueText::choiceFromText (choice.choices, wanted))
        {
            value = (float) *index;
            return {};
        }

        double number = 0.0;
        // An index must be a whole number inside the list: with four items, 2 is accepted while
        // 2.5 and 4 are not.
        if (parseDecimal (wanted, number) && number == std::floor (number) && number >= 0 && number < choice.choices.size())
        {
            value = (float) number;
            return {};
        }
        return "'" + wanted + "' is not an item of " + choice.getParameterID() + " (" + itemList (choice.choices) + ")";
    }

    juce::String resolveSwitch (const juce::AudioParameterBool& parameter, const juce::String& text, float& value)
    {
        if (const auto on = valueText::onOffFromText (text))
        {
            value = *on ? 1.0f : 0.0f;
            return {};
        }
        return parameter.getParameterID() + " is a switch: use on/off or 1/0, not '" + text + "'";
    }

    juce::String resolveNumber (const juce::RangedAudioParameter& parameter, const juce::String& text, float& value)
    {
        double number = 0.0;
        const auto& range = parameter.getNormalisableRange();
        if (! parseDecimal (text, number))
            return parameter.getParameterID() + " needs a number, not '" + text + "'";
        // Both bounds are inclusive and in the parameter's own units, not normalised.
        if (number < range.start || number > range.end)
            return "value " + text.trim() + " is outside " + parameter.getParameterID() + "'s range "
                   + juce::String (range.start) + " to " + juce::String (range.end);
        value = (float) number;
        return {};
    }
} // namespace

juce::String resolveAssignment (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                const juce::String& valueText, float& realValue)
{
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr)
        return "unknown parameter id '" + id + "' (see --list-parameters)";

    // Choice and switch parameters are also ranged parameters, so they are tested before the
    // number case, which would otherwise take them.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return resolveChoice (*choice, valueText, realValue);
    if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
        return resolveSwitch (*toggle, valueText, realValue);
    return resolveNumber (*parameter, valueText, realValue);
}

juce::String describeParameters (juce::AudioProcessorValueTreeState& tree)
{
    juce::String text;
    // Follows the processor's parameter order and skips any parameter that is not ranged.
    for (auto* p : tree.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;

        juce::String kind;
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged))
            kind = "choice: " + itemList (choice->choices);
        else if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
            kind = "switch: on/off";
        else
            kind = juce::String (ranged->getNormalisableRange().start) + " to " + juce::String (ranged->getNormalisableRange().end);

        // paddedRight only pads, so an id longer than 10 characters or a name longer than 20
        // pushes the columns out. Names are cut at 64 characters.
        text << ranged->getParameterID().paddedRight (' ', 10) << ranged->getName (64).paddedRight (' ', 20)
             << kind << " (now " << ranged->getCurrentValueAsText() << ")\n";
    }
    return text;
}
} // namespace lira::cli
