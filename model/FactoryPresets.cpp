/*
 * Builds the factory presets from a constant table of compact records. toPreset expands each
 * PresetRecord into a name and a flat list of parameter id and raw value pairs, in a fixed order:
 * mode, then the values of each voice, then the global values. makeFactoryPresets walks the table
 * in order, so the menu order is the table order.
 */
#include "model/FactoryPresets.h"

#include "model/HarmonyMode.h"
#include "model/ParameterIds.h"

namespace lira
{
namespace
{
    struct VoiceRecord
    {
        // 0 or 1; a switched-off voice still carries shaping values, so switching it on gives a
        // preset sound.
        int on;
        // An index into intervalLabels, so 5 is "+3" and 8 is "+8".
        int step; // interval index 0..8
        // The table's braced values map by position to level, pan, timbre, humano and delay; for
        // example, the first voice of "Lira básico" has level -3.0 and delay 6.0.
        float level, pan, timbre, humano, delay;
    };

    struct PresetRecord
    {
        // Some names hold non-ASCII letters such as "á".
        const char* name; // UTF-8
        HarmonyMode mode;
        VoiceRecord voices[numVoices];
        float harm, width, dbl, air;
        // Indices into noteNames and chords; only "Acordes pop" sets them, to 9 and 1, which are A
        // and Menor.
        int chordRoot, chordType;
    };

    // clang-format off
    constexpr PresetRecord records[] = {
        { "Lira básico", HarmonyMode::scale,
          { { 1, 5, -3.0f, -0.35f,  0.0f, 0.3f,   6.0f }, { 1, 6, -5.0f,  0.35f,  0.0f, 0.3f,  11.0f },
            { 0, 0, -6.0f,  0.0f,   0.0f, 0.25f,  4.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.7f, 0.7f, 0.0f, 0.2f, 0, 0 },
        { "Lira gospel", HarmonyMode::scale,
          { { 1, 5, -2.0f, -0.45f,  0.0f, 0.4f,   8.0f }, { 1, 6, -4.0f,  0.45f,  0.0f, 0.4f,  14.0f },
            { 1, 0, -6.0f,  0.0f,  -1.0f, 0.3f,   4.0f }, { 1, 8, -10.0f, 0.1f,   1.0f, 0.4f,  18.0f } },
          0.75f, 0.85f, 0.2f, 0.35f, 0, 0 },
        { "Terceras arriba", HarmonyMode::scale,
          { { 1, 5, -3.0f, -0.3f,   0.0f, 0.3f,   7.0f }, { 1, 5, -5.0f,  0.3f,   0.5f, 0.45f, 15.0f },
            { 0, 0, -6.0f,  0.0f,   0.0f, 0.25f,  4.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.65f, 0.8f, 0.0f, 0.25f, 0, 0 },
        { "Terceras abajo", HarmonyMode::scale,
          { { 1, 3, -3.0f, -0.3f,  -0.5f, 0.3f,   7.0f }, { 1, 3, -6.0f,  0.3f,  -1.0f, 0.45f, 15.0f },
            { 0, 0, -6.0f,  0.0f,   0.0f, 0.25f,  4.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.65f, 0.8f, 0.0f, 0.1f, 0, 0 },
        { "Octavas", HarmonyMode::scale,
          { { 1, 8, -8.0f, -0.25f,  0.0f, 0.2f,   5.0f }, { 1, 0, -6.0f,  0.25f, -1.5f, 0.2f,   5.0f },
            { 0, 0, -6.0f,  0.0f,   0.0f, 0.25f,  4.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.65f, 0.6f, 0.1f, 0.2f, 0, 0 },
        { "Quinta poderosa", HarmonyMode::scale,
          { { 1, 2, -5.0f, -0.4f,  -1.0f, 0.25f,  6.0f }, { 1, 6, -6.0f,  0.4f,   0.0f, 0.25f, 10.0f },
            { 1, 0, -9.0f,  0.0f,  -2.0f, 0.2f,   4.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.7f, 0.8f, 0.15f, 0.2f, 0, 0 },
        { "Voz celestial", HarmonyMode::scale,
          { { 1, 5, -5.0f, -0.6f,   1.0f, 0.5f,  18.0f }, { 1, 6, -6.0f,  0.6f,   1.0f, 0.5f,  26.0f },
            { 1, 8, -12.0f, -0.2f,  2.0f, 0.5f,  32.0f }, { 1, 7, -12.0f, 0.2f,   1.0f, 0.5f,  22.0f } },
          0.7f, 1.0f, 0.3f, 0.75f, 0, 0 },
        { "Lira grave", HarmonyMode::scale,
          { { 1, 3, -4.0f, -0.35f, -2.0f, 0.3f,   6.0f }, { 1, 0, -6.0f,  0.35f, -2.5f, 0.3f,   9.0f },
            { 1, 1, -8.0f,  0.0f,  -2.0f, 0.3f,  12.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.7f, 0.75f, 0.1f, 0.0f, 0, 0 },
        { "Trap armonías", HarmonyMode::scale,
          { { 1, 5, -6.0f, -0.5f,   0.0f, 0.15f,  0.0f }, { 1, 0, -9.0f,  0.5f,  -3.0f, 0.1f,   0.0f },
            { 0, 0, -6.0f,  0.0f,   0.0f, 0.25f,  4.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.65f, 0.9f, 0.35f, 0.3f, 0, 0 },
        { "Doblaje ancho", HarmonyMode::scale,
          { { 0, 5, -3.0f, -0.35f,  0.0f, 0.3f,   6.0f }, { 0, 6, -5.0f,  0.35f,  0.0f, 0.3f,  11.0f },
            { 0, 0, -6.0f,  0.0f,   0.0f, 0.25f,  4.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.7f, 1.0f, 0.8f, 0.2f, 0, 0 },
        { "Acordes pop", HarmonyMode::chord,
          { { 1, 5, -3.0f, -0.4f,   0.0f, 0.3f,   6.0f }, { 1, 6, -5.0f,  0.4f,   0.0f, 0.3f,  11.0f },
            { 1, 3, -7.0f,  0.0f,   0.0f, 0.3f,   4.0f }, { 0, 1, -8.0f,  0.2f,   0.0f, 0.3f,   9.0f } },
          0.7f, 0.8f, 0.1f, 0.25f, 9, 1 },
        { "Teclado MIDI", HarmonyMode::midi,
          { { 1, 5, -3.0f, -0.5f,   0.0f, 0.2f,   4.0f }, { 1, 6, -4.0f, -0.15f,  0.0f, 0.2f,   8.0f },
            { 1, 0, -5.0f,  0.15f,  0.0f, 0.2f,   6.0f }, { 1, 1, -6.0f,  0.5f,   0.0f, 0.2f,  10.0f } },
          0.75f, 0.9f, 0.0f, 0.2f, 0, 0 },
    };
    // clang-format on

    FactoryPreset toPreset (const PresetRecord& record)
    {
        FactoryPreset preset;
        preset.name = utf8 (record.name);

        auto& values = preset.values;
        // With four voice records, 1 + 4 × 7 + 6 gives the 35 pairs pushed below.
        values.reserve (35);
        // The mode goes in as its choice index, so chord mode is stored as 2.0.
        values.push_back ({ ids::mode, choiceValueOf (record.mode) });

        for (int i = 0; i < numVoices; ++i)
        {
            const auto& v = record.voices[i];
            // Switch and step values become floats such as 1.0 and 5.0; the parameter reader
            // truncates them back to the same integers.
            values.push_back ({ ids::voice (i, ids::on), (float) v.on });
            values.push_back ({ ids::voice (i, ids::step), (float) v.step });
            values.push_back ({ ids::voice (i, ids::lvl), v.level });
            values.push_back ({ ids::voice (i, ids::pan), v.pan });
            values.push_back ({ ids::voice (i, ids::tim), v.timbre });
            // The record's humano field feeds the "hum" parameter.
            values.push_back ({ ids::voice (i, ids::hum), v.humano });
            values.push_back ({ ids::voice (i, ids::del), v.delay });
        }

        // The list holds no root, scale, glide, solo, mute, output mode, bypass or chord-follow
        // value, so a preset leaves those parameters out.
        values.push_back ({ ids::harm, record.harm });
        values.push_back ({ ids::width, record.width });
        values.push_back ({ ids::dbl, record.dbl });
        values.push_back ({ ids::air, record.air });
        // Chord root and type are stored for every preset, including those in scale or MIDI mode,
        // where both are 0.
        values.push_back ({ ids::chRoot, (float) record.chordRoot });
        values.push_back ({ ids::chType, (float) record.chordType });
        return preset;
    }
} // namespace

std::vector<FactoryPreset> makeFactoryPresets()
{
    // Each call builds a new vector.
    std::vector<FactoryPreset> presets;
    for (const auto& record : records)
        presets.push_back (toPreset (record));
    return presets;
}
} // namespace lira
