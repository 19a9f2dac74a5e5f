"""The include-direction check on small trees: it must catch each kind of wrong door and nothing else."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from include_direction import wrong_includes  # noqa: E402


def tree(files):
    folder = tempfile.TemporaryDirectory()
    for name, text in files.items():
        path = pathlib.Path(folder.name) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return folder


class IncludeDirection(unittest.TestCase):
    def problems(self, files):
        with tree(files) as root:
            return sorted(wrong_includes(root))

    def test_wrong_doors_are_reported_with_file_and_line(self):
        files = {
            "engine/LiraProcessor.cpp": '#include "engine/LiraProcessor.h"\n\n#include "editor/LiraEditor.h"\n',
            "model/Harmony.h": '#pragma once\n#include "engine/BlockParameters.h"\n',
            "model/KeyDetection.h": '#  include <engine/AnalysisFeed.h>\n',
            "engine/Render.cpp": '#include "cli/OfflineRender.h"\n#include "formats/LiraPlugin.h"\n#include "panel/Layout.h"\n',
            "cli/KeyReport.cpp": '#include "cli/KeyReport.h"\n#include "editor/MusicText.h"\n',
            "panel/ContentMenus.cpp": '#include "panel/Content.h"\n#include "editor/LiraEditor.h"\n',
            "look/Palette.h": '#pragma once\n#include "panel/Layout.h"\n#include "engine/VoiceMix.h"\n',
            "editor/LiraEditor.cpp": '#include "formats/LiraPlugin.h"\n',
        }
        self.assertEqual(self.problems(files), [
            "cli/KeyReport.cpp:2: includes editor/MusicText.h",
            "editor/LiraEditor.cpp:1: includes formats/LiraPlugin.h",
            "engine/LiraProcessor.cpp:3: includes editor/LiraEditor.h",
            "engine/Render.cpp:1: includes cli/OfflineRender.h",
            "engine/Render.cpp:2: includes formats/LiraPlugin.h",
            "engine/Render.cpp:3: includes panel/Layout.h",
            "look/Palette.h:2: includes panel/Layout.h",
            "look/Palette.h:3: includes engine/VoiceMix.h",
            "model/Harmony.h:2: includes engine/BlockParameters.h",
            "model/KeyDetection.h:1: includes engine/AnalysisFeed.h",
            "panel/ContentMenus.cpp:2: includes editor/LiraEditor.h",
        ])

    def test_allowed_doors_comments_and_other_folders_pass(self):
        files = {
            "engine/VoiceMix.cpp": '#include "engine/VoiceMix.h"\n#include "model/Rounding.h"\n#include <juce_core/juce_core.h>\n',
            "engine/Notes.h": '// #include "editor/LiraEditor.h"\n/* formerly:\n#include "panel/Layout.h"\n*/\n',
            "model/Texts.cpp": 'const char* s = "#include \\"engine/X.h\\"";\n',
            "editor/LiraEditor.cpp": '#include "engine/LiraProcessor.h"\n#include "panel/Content.h"\n#include "look/Palette.h"\n',
            "panel/Content.cpp": '#include "engine/LiraProcessor.h"\n#include "look/Text.h"\n#include "model/VoiceCount.h"\n',
            "look/Palette.h": '#include "model/VoiceCount.h"\n',
            "cli/RenderMain.cpp": '#include "engine/LiraProcessor.h"\n#include "model/ParameterIds.h"\n',
        }
        self.assertEqual(self.problems(files), [])


if __name__ == "__main__":
    unittest.main()
