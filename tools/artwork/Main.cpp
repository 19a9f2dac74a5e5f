// Draws the panel's background picture, the fader cap and the maker's logo into a resources folder.
//   lira_artwork <resources folder>
#include "ArtKit.h"

#include "engine/LiraProcessor.h"
#include "model/ParameterIds.h"
#include "panel/KnobParameters.h"

#include <iostream>

namespace
{
/** The last word of a parameter's name, engraved: "Voz 1 paneo" gives PANEO. */
juce::String captionOf (juce::RangedAudioParameter& parameter)
{
    // getName (100) limits the name to 100 characters; a name with no space is kept whole by
    // fromLastOccurrenceOf.
    return art::engraved (parameter.getName (100).fromLastOccurrenceOf (" ", false, false));
}

bool writeImage (const juce::Image& image, juce::ImageFileFormat& format, const juce::File& file)
{
    // FileOutputStream writes after any existing content, so the old file is deleted first to
    // avoid appending to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // If the file could not be opened, nothing is written and the result is false.
    return out.openedOk() && format.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    // Usage mistakes exit with 2, failures while working with 1.
    if (argc != 2)
    {
        std::cerr << "usage: lira_artwork <resources folder>\n";
        return 2;
    }
    // A relative argument is taken from the working directory; an absolute one stands as given.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.isDirectory())
    {
        std::cerr << "not a folder: " << argv[1] << "\n";
        return 2;
    }

    // Set up before the processor, fonts and images are made, and kept alive until main returns.
    juce::ScopedJuceInitialiser_GUI framework;
    LiraProcessor processor;
    auto& level = *processor.parameters.getParameter (lira::ids::voice (0, lira::ids::lvl));

    artwork::Sources sources;
    // The lambda holds voice 0's level parameter by reference, so processor must outlive every use
    // of sources.
    sources.levelToNormalised = [&level] (float decibels) { return level.convertTo0to1 (decibels); };
    for (const auto* suffix : lui::voiceKnobSuffixes)
        sources.voiceKnobCaptions.add (captionOf (*processor.parameters.getParameter (lira::ids::voice (0, suffix))));
    for (const auto* id : lui::outputKnobIds)
        sources.outputKnobCaptions.add (art::engraved (processor.parameters.getParameter (id)->getName (100)));
    // The cast on a reference throws std::bad_cast if outmode is not a choice parameter.
    for (const auto& item : dynamic_cast<juce::AudioParameterChoice&> (*processor.parameters.getParameter (lira::ids::outmode)).choices)
        sources.outputModeCaptions.add (art::engraved (item));

    // Checked before any painting; the logo draws its letters with the medium face.
    if (sources.assets->light == nullptr || sources.assets->medium == nullptr || sources.assets->mono == nullptr)
    {
        std::cerr << "the embedded typefaces are missing\n";
        return 1;
    }

    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.93f);
    juce::PNGImageFormat png;
    // && stops at the first failed write, so pictures written before it stay on disk.
    const bool ok = writeImage (artwork::paintBackground (sources), jpeg, folder.getChildFile ("bg.jpg"))
                 && writeImage (artwork::paintFaderCap(), png, folder.getChildFile ("cap.png"))
                 && writeImage (artwork::paintLogo (sources), png, folder.getChildFile ("logo.png"));
    if (! ok)
    {
        std::cerr << "could not write the pictures into " << folder.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote bg.jpg, cap.png and logo.png into " << folder.getFullPathName() << "\n";
    return 0;
}
