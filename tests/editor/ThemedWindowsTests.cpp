#include "editor/LiraEditor.h"
#include "formats/LiraPlugin.h"
#include "look/LiraLookAndFeel.h"
#include "model/HarmonyMode.h"
#include "model/ParameterIds.h"
#include "model/PresetManager.h"
#include "model/UserSettings.h"
#include "panel/SaveDialog.h"
#include "support/Artefacts.h"
#include "support/MessagePump.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

// The panel's menus and dialogs are windows of their own: under Xvfb they must open in LIRA's look, at the
// editor's scale, with the keyboard where the user expects it. Other tests' windows share the display and may
// take the keyboard focus whenever messages are pumped, so what depends on focus is checked before pumping.

namespace
{
using lira::test::pumpMessages;
using lira::test::saveArtefact;

/** An editor shown on the desktop at a given scale, without OpenGL, in a temporary home. */
struct ShownEditor
{
    explicit ShownEditor (float scale)
    {
        home.writeSetting (lira::gpuFileName, "0");
        editor.reset (dynamic_cast<LiraEditor*> (processor.createEditor()));
        editor->setScale (scale);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages (300);
    }

    ~ShownEditor()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (50);
    }

    lui::Content& panel() { return editor->getContent(); }

    lira::test::TemporaryHome home;
    LiraPlugin processor;
    std::unique_ptr<LiraEditor> editor;
};

/** The first window on the desktop that `accept` takes, or nullptr. */
juce::Component* findWindow (const std::function<bool (juce::Component&)>& accept)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible() && accept (*c))
            return c;
    return nullptr;
}

juce::Component* findMenu()
{
    return findWindow ([] (juce::Component& c) { return c.getName() == "menu"; });
}

template <typename Window>
Window* findDialog()
{
    return dynamic_cast<Window*> (findWindow ([] (juce::Component& c) { return dynamic_cast<Window*> (&c) != nullptr; }));
}

/** What the window shows, at its own scale (one pixel per device pixel). */
juce::Image snapshot (juce::Component& window)
{
    return window.createComponentSnapshot (window.getLocalBounds(), true, window.getDesktopScaleFactor());
}

bool isThemed (juce::Component& window) { return dynamic_cast<lui::LiraLookAndFeel*> (&window.getLookAndFeel()) != nullptr; }

/** Sends keys to the focused component through the window's peer, as the windowing system would. */
void type (juce::Component& window, const juce::String& text)
{
    for (auto c : text)
        window.getPeer()->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    pumpMessages (30);
}

void press (juce::Component& window, int keyCode)
{
    window.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
    pumpMessages (100);
}
} // namespace

/** Every menu and dialog is a window of its own: without a display the tests have nothing to open. */
class ThemedWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "menus and dialogs need a display (the suite runs under xvfb-run)";
    }
};

TEST_F (ThemedWindows, EveryMenuOpensInLirasLookAtTheEditorsScale)
{
    struct Case
    {
        const char* name;
        std::function<void (ShownEditor&)> open;
        int minimumWidth;   // the menu is at least as wide as what it opens from, in design units
    };
    const auto inMode = [] (ShownEditor& e, lira::HarmonyMode mode)
    { e.processor.setParameterValue (lira::ids::mode, lira::choiceValueOf (mode)); };
    const Case cases[] { { "menu-voice", [] (ShownEditor& e) { e.panel().showVoiceStepMenu (1); }, 160 },
                         { "menu-preset", [] (ShownEditor& e) { e.panel().showPresetMenu(); }, 420 },
                         { "menu-key", [&] (ShownEditor& e) { inMode (e, lira::HarmonyMode::scale); e.panel().showKeyMenu(); }, 230 },
                         { "menu-key-chords", [&] (ShownEditor& e) { inMode (e, lira::HarmonyMode::chord); e.panel().showKeyMenu(); }, 230 },
                         { "menu-settings", [] (ShownEditor& e) { e.panel().showSettingsMenu(); }, 45 } };

    for (float scale : { 0.6f, 1.5f })
    {
        ShownEditor shown (scale);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at scale " + juce::String (scale));
            c.open (shown);   // a menu without focus closes at its next timer: check it at once
            auto* menu = findMenu();
            ASSERT_NE (menu, nullptr);
            EXPECT_NEAR (menu->getDesktopScaleFactor(), scale, 1.0e-4);
            EXPECT_TRUE (isThemed (*menu));
            EXPECT_GE (menu->getWidth(), c.minimumWidth);

            // Drawn on the panel's dark plate: no pixel of the framework's grey inside the border.
            const auto image = snapshot (*menu);
            const auto inside = image.getPixelAt (image.getWidth() / 2, image.getHeight() - juce::roundToInt (3.0f * scale));
            EXPECT_LT (inside.getPerceivedBrightness(), 0.1f) << inside.toString();
            if (scale == 1.5f)
                saveArtefact (image, juce::String (c.name) + ".png");

            juce::PopupMenu::dismissAllActiveMenus();
            pumpMessages (100);
            EXPECT_EQ (findMenu(), nullptr);
        }
    }
}

TEST_F (ThemedWindows, SaveDialogOpensWithTheNameSelectedSoTypingReplacesIt)
{
    ShownEditor shown (1.25f);
    auto& presets = *shown.processor.presetManager;
    const auto oldName = presets.getCurrentPresetName();
    ASSERT_TRUE (oldName.isNotEmpty());

    shown.panel().showSavePresetDialog();
    auto* dialog = findDialog<lui::SaveDialog>();
    ASSERT_NE (dialog, nullptr);
    auto& field = dialog->nameField();
    EXPECT_EQ (field.getText(), oldName);
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, oldName.length()));
    EXPECT_NEAR (static_cast<juce::Component&> (*dialog).getDesktopScaleFactor(), 1.25f, 1.0e-4);
    EXPECT_TRUE (isThemed (*dialog));
    saveArtefact (snapshot (*dialog), "dialog-save.png");

    // Typing replaces the selected name, and Return saves under the new one. The user types once the dialog
    // has settled (the field's own pending updates have run); if another test's window took the focus meanwhile,
    // bringing the dialog to the front gives it back as the user's click would.
    pumpMessages (50);
    dialog->toFront (true);
    type (*dialog, "Mi voz");
    EXPECT_EQ (field.getText(), "Mi voz");
    press (*dialog, juce::KeyPress::returnKey);
    EXPECT_EQ (findDialog<lui::SaveDialog>(), nullptr);
    EXPECT_EQ (presets.getCurrentPresetName(), "Mi voz");
    EXPECT_TRUE (lira::PresetManager::getPresetsFolder().getChildFile ("Mi voz.vexp").existsAsFile());
}

TEST_F (ThemedWindows, FocusThatArrivesLaterStillGoesToTheName)
{
    // Under a window manager the dialog is activated after it opens; that focus must reach the field,
    // not the first button.
    ShownEditor shown (0.8f);
    shown.panel().showSavePresetDialog();
    pumpMessages (100);
    auto* dialog = findDialog<lui::SaveDialog>();
    ASSERT_NE (dialog, nullptr);

    juce::Component::unfocusAllComponents();
    dialog->nameField().setHighlightedRegion ({});
    ASSERT_FALSE (dialog->nameField().hasKeyboardFocus (false));
    dialog->getPeer()->handleFocusGain();
    EXPECT_TRUE (dialog->nameField().hasKeyboardFocus (false));
    EXPECT_EQ (dialog->nameField().getHighlightedRegion().getLength(), dialog->nameField().getTotalNumChars());

    press (*dialog, juce::KeyPress::escapeKey);
    EXPECT_EQ (findDialog<lui::SaveDialog>(), nullptr);
}

TEST_F (ThemedWindows, SaveDialogRefusesANameThatIsEmptyAfterTrimming)
{
    ShownEditor shown (1.0f);
    const auto oldName = shown.processor.presetManager->getCurrentPresetName();
    shown.panel().showSavePresetDialog();
    auto* dialog = findDialog<lui::SaveDialog>();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->getRefusal().isEmpty());

    // What "Guardar" does: the dialog stays, says why, and hands the field back for another name.
    for (const char* typed : { "   ", "", " / " })
    {
        dialog->nameField().setText (typed);
        dialog->confirm();
        EXPECT_EQ (dialog->getRefusal(), "Escribe un nombre para el preset.") << typed;
        EXPECT_TRUE (dialog->nameField().hasKeyboardFocus (false)) << typed;
    }
    // Return and the button both lead there.
    press (*dialog, juce::KeyPress::returnKey);
    ASSERT_EQ (findDialog<lui::SaveDialog>(), dialog) << "the dialog stays open";
    dialog->triggerButtonClick ("Guardar");
    pumpMessages (100);
    ASSERT_EQ (findDialog<lui::SaveDialog>(), dialog);
    saveArtefact (snapshot (*dialog), "dialog-save-refused.png");
    EXPECT_TRUE (lira::PresetManager::listUserPresets().isEmpty());

    dialog->triggerButtonClick ("Cancelar");
    pumpMessages (100);
    EXPECT_EQ (findDialog<lui::SaveDialog>(), nullptr);
    EXPECT_EQ (shown.processor.presetManager->getCurrentPresetName(), oldName);
    EXPECT_TRUE (lira::PresetManager::listUserPresets().isEmpty());
}

TEST_F (ThemedWindows, AboutBoxShowsItsWholeIconAtTheEditorsScale)
{
    ShownEditor shown (1.5f);
    shown.panel().showAboutBox();
    pumpMessages (200);
    auto* box = findDialog<juce::AlertWindow>();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "LIRA");
    EXPECT_EQ (box->getNumButtons(), 1);
    EXPECT_NEAR (static_cast<juce::Component&> (*box).getDesktopScaleFactor(), 1.5f, 1.0e-4);
    EXPECT_TRUE (isThemed (*box));

    // The icon's cyan ring lies whole inside the box, clear of its edges, as wide as it is high.
    const auto image = snapshot (*box);
    saveArtefact (image, "dialog-about.png");
    juce::Rectangle<int> ring;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth() / 4; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getBlue() > 200 && p.getGreen() > 170 && p.getRed() < 160)
                ring = ring.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ring.getUnion ({ x, y, 1, 1 });
        }
    ASSERT_FALSE (ring.isEmpty());
    EXPECT_GT (ring.getX(), 10);
    EXPECT_GT (ring.getY(), 10);
    EXPECT_NEAR (ring.getWidth(), ring.getHeight(), 2);
    EXPECT_GT (ring.getWidth(), 30);

    box->triggerButtonClick ("OK");
    pumpMessages (100);
    EXPECT_EQ (findDialog<juce::AlertWindow>(), nullptr);
}
