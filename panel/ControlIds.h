#pragma once

/** Every interactive element of the panel has an integer id; hover, drag and the painters' highlights compare them.
    i is a voice (0..3), k a knob row or output knob (0..3), j an interval position (0..8), t a mode tab (0..2). */
namespace lui::control
{
inline constexpr int none = -1;

inline constexpr int voiceKnob (int i, int k) { return 100 + 10 * i + k; }
inline constexpr int voiceFader (int i) { return 200 + i; }
inline constexpr int voiceSolo (int i) { return 300 + 10 * i; }
inline constexpr int voiceMute (int i) { return 301 + 10 * i; }
inline constexpr int voiceOn (int i) { return 302 + 10 * i; }
inline constexpr int outputKnob (int k) { return 400 + k; }
inline constexpr int outModeSwitch = 500;
inline constexpr int voiceDisplay (int i) { return 700 + i; }
inline constexpr int presetName = 900;
inline constexpr int previousPreset = 901;
inline constexpr int nextPreset = 902;
inline constexpr int keyDetector = 905;
inline constexpr int keyName = 906;
inline constexpr int followLamp = 907;
inline constexpr int modeTab (int t) { return 910 + t; }
inline constexpr int saveButton = 920;
inline constexpr int compareButton = 921;
inline constexpr int bypassButton = 922;
inline constexpr int menuButton = 923;
inline constexpr int intervalPosition (int i, int j) { return 1000 + 10 * i + j; }
} // namespace lui::control
