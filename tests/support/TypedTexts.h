#pragma once

namespace lira::test
{
/** Text a user types into a host's generic editor for a parameter (by the name hosts show), and what the
    parameter shows once set to the value read from it. The plug-in's parameters read lenient forms
    and clamp to their range; the same table holds in-process and through a VST3 host, which hands the
    text to the plug-in. All texts are UTF-8. */
struct TypedText
{
    const char* parameter;
    const char* typed;
    const char* shown;
};

inline constexpr TypedText typedTexts[] = {
    // Percentages: the unit is optional, spaces and a decimal comma are fine.
    { "Armonías", "50 %", "50 %" },
    { "Armonías", "50", "50 %" },
    { "Ancho", " 5%", "5 %" },
    { "Ancho", "130%", "100 %" },
    { "Aire", "33,4 %", "33 %" },
    { "Voz 1 humano", "150 %", "100 %" },
    { "Doble", "-20", "0 %" },
    // Pan: L, C, R in either case; a bare number counts steps to the right.
    { "Voz 1 paneo", "L18", "L18" },
    { "Voz 1 paneo", "l 18", "L18" },
    { "Voz 2 paneo", "r 7", "R7" },
    { "Voz 3 paneo", "c", "C" },
    { "Voz 4 paneo", "-18", "L18" },
    { "Voz 4 paneo", "R0", "C" },
    { "Voz 1 paneo", "L80", "L50" },
    { "Voz 2 paneo", "R99", "R50" },
    // Levels: dB optional, "-inf" in any case, the clamp below the range reading "-inf".
    { "Voz 1 nivel", "-12", "-12.0 dB" },
    { "Voz 2 nivel", "-3,5 db", "-3.5 dB" },
    { "Voz 1 nivel", "-3,5 DB", "-3.5 dB" },
    { "Voz 1 nivel", "-inf", "-inf" },
    { "Voz 3 nivel", "-INF", "-inf" },
    { "Voz 3 nivel", " - inf dB", "-inf" },
    { "Voz 4 nivel", "+20 dB", "+6.0 dB" },
    { "Voz 1 nivel", "12", "+6.0 dB" },
    { "Voz 4 nivel", "-100 dB", "-inf" },
    { "Voz 1 nivel", "-47.9 dB", "-47.9 dB" },
    // Timbre has no unit; the plus sign is optional.
    { "Voz 1 timbre", "1,5", "+1.5" },
    { "Voz 2 timbre", "-9", "-6.0" },
    { "Voz 3 timbre", "0.1", "0.1" },
    // Milliseconds.
    { "Voz 1 retardo", "40ms", "40 ms" },
    { "Voz 1 retardo", "40", "40 ms" },
    { "Voz 2 retardo", "99", "60 ms" },
    { "Deslizamiento", " 150 MS ", "150 ms" },
    { "Deslizamiento", "900 ms", "200 ms" },
    { "Deslizamiento", "-5 ms", "0 ms" },
    // Choices and switches by their text, whatever the case and spacing.
    { "Modo", "acordes", "Acordes" },
    { "Voz 1 intervalo", "+3  tercera", "+3 TERCERA" },
    { "Voz 1 intervalo", "+5 quinta", "+5 QUINTA" },
    { "Voz 2 intervalo", "0 unísono", "0 UNÍSONO" },
    { "Escala", "MENOR ARMÓNICA", "Menor armónica" },
    { "Salida", "Voz+liras", "Voz + liras" },
    { "Salida", "SOLO LIRAS", "Solo liras" },
    { "Voz 3 encendida", " ON ", "On" },
    { "Bypass", "off", "Off" },
    { "Bypass", " on ", "On" },
    { "Voz 1 solo", "yes", "On" },
};

/** Text of another kind than the parameter's values: reading it gives the value the parameter holds. */
struct ForeignText
{
    const char* parameter;
    const char* typed;
};

inline constexpr ForeignText foreignTexts[] = {
    { "Armonías", "" },         { "Armonías", "abc" },         { "Ancho", "5 dB" },       { "Voz 1 nivel", "dB" },
    { "Voz 1 nivel", "inf" },   { "Voz 2 nivel", "1.2.3" },    { "Voz 1 paneo", "L" },    { "Voz 1 paneo", "L-5" },
    { "Voz 2 paneo", "X5" },    { "Voz 1 paneo", "derecha" },  { "Voz 1 timbre", "1 st" }, { "Voz 1 retardo", "--5" },
    { "Deslizamiento", "nan" }, { "Modo", "Jazz" },            { "Voz 1 intervalo", "+4 CUARTA" },
    { "Bypass", "maybe" },
};
} // namespace lira::test
