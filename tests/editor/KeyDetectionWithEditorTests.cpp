/*
 * With graphics off in a temporary home, the shared detection check runs with a LiraEditor built
 * on its processor, so that closing the editor mid-listening still ends in an applied key.
 */
#include "editor/LiraEditor.h"
#include "model/UserSettings.h"
#include "support/DetectionToItsEnd.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

TEST (KeyDetection, RunsToAnAppliedKeyWhenTheEditorClosesWhileListening)
{
    lira::test::TemporaryHome home;
    home.writeSetting (lira::gpuFileName, "0");
    lira::test::expectDetectionRunsToItsEnd ([] (LiraProcessor& processor)
                                             { return std::make_unique<LiraEditor> (processor); });
}
