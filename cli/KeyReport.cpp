/*
 * Turns a key detection result into a text or JSON report. Both forms share helpers that split the
 * key index into a tonic and major or minor, and treat indices outside 0 to 23 as no key.
 */
#include "cli/KeyReport.h"

#include "model/HarmonyTables.h"
#include "model/MusicText.h"

namespace lira::cli
{
namespace
{
    // Indices 12 to 23 are minor keys: key 21, for example, is tonic 9 minor.
    bool isMinor (int key) { return key >= 12; }
    int tonic (int key) { return key % 12; }

    juce::String spanishName (int key) { return lui::keyDisplayName (tonic (key), isMinor (key) ? 1 : 0); }

    juce::String englishName (int key)
    {
        return juce::String (harmony::noteNames[(size_t) tonic (key)]) + (isMinor (key) ? " minor" : " major");
    }

    // A negative or too-large index means no key, and both reports test it before naming anything.
    bool hasKey (const KeyResult& r) { return r.key >= 0 && r.key < 24; }
} // namespace

juce::String keyReportText (const KeyResult& result, bool accepted)
{
    if (! hasKey (result))
        return "No key found (listened " + juce::String (result.secondsListened, 1) + " s)";
    return spanishName (result.key) + " (" + englishName (result.key) + ")\n"
           + (accepted ? juce::String() : juce::String ("sin certeza\n"))
           + "key index: " + juce::String (result.key) + "\n"
           + "confidence: " + juce::String (result.confidence, 2) + "\n"
           + "listened: " + juce::String (result.secondsListened, 1) + " s";
}

juce::String keyReportJson (const KeyResult& result, bool accepted)
{
    // The var takes reference-counted ownership of the object, so the object is freed with the
    // var.
    auto* object = new juce::DynamicObject();
    object->setProperty ("key", hasKey (result) ? result.key : -1);
    object->setProperty ("name", hasKey (result) ? spanishName (result.key) : juce::String());
    object->setProperty ("englishName", hasKey (result) ? englishName (result.key) : juce::String());
    object->setProperty ("confidence", (double) result.confidence);
    object->setProperty ("secondsListened", (double) result.secondsListened);
    // Reported as false when there is no key, whatever the caller passed.
    object->setProperty ("accepted", accepted && hasKey (result));
    return juce::JSON::toString (juce::var (object), true);
}
} // namespace lira::cli
