#include "model/AtomicFileWrite.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
/** A scratch folder holding one target file with old contents. */
struct Folder : lira::test::ScratchFolder
{
    Folder() { target.replaceWithText (oldText, false, false, nullptr); }

    const juce::String oldText = "the old settings, longer than the new ones";
    const juce::File target = folder.getChildFile ("LIRA.settings");
};

/** Caps the size of any file this process writes, as a full disk would; writes beyond it come back short. */
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit { bytes, previous.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

TEST (AtomicFileWrite, ReplacesTheWholeFileAndLeavesNothingBesideIt)
{
    Folder f;
    EXPECT_TRUE (lira::replaceFileAtomically (f.target, juce::String ("new\n")));
    EXPECT_EQ (f.target.loadFileAsString(), "new\n");
    EXPECT_EQ (f.names(), juce::StringArray ("LIRA.settings"));

    // A folder that does not exist yet is made.
    const auto nested = f.folder.getChildFile ("a/b/size.txt");
    EXPECT_TRUE (lira::replaceFileAtomically (nested, juce::String ("1.000")));
    EXPECT_EQ (nested.loadFileAsString(), "1.000");
}

TEST (AtomicFileWrite, AShortWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    // Below the output buffer the short write is the final flush, which reports no error by itself;
    // above it the write fails outright.
    for (const size_t size : { (size_t) 10000, (size_t) 100000 })
    {
        SCOPED_TRACE (size);
        Folder f;
        const juce::MemoryBlock data (size, true);
        {
            FileSizeLimit limit (4096);
            EXPECT_FALSE (lira::replaceFileAtomically (f.target, data.getData(), data.getSize()));
        }
        EXPECT_EQ (f.target.loadFileAsString(), f.oldText);
        EXPECT_EQ (f.names(), juce::StringArray ("LIRA.settings"));
    }
}

TEST (AtomicFileWrite, ATargetThatCannotBeReplacedIsLeftAlone)
{
    Folder f;
    const auto folderInTheWay = f.folder.getChildFile ("busy");
    ASSERT_TRUE (folderInTheWay.getChildFile ("inside").create());
    EXPECT_FALSE (lira::replaceFileAtomically (folderInTheWay, juce::String ("x")));
    EXPECT_TRUE (folderInTheWay.getChildFile ("inside").existsAsFile());

    EXPECT_FALSE (lira::replaceFileAtomically (f.target.getChildFile ("under-a-file"), juce::String ("x")));
    EXPECT_EQ (f.target.loadFileAsString(), f.oldText);
    EXPECT_EQ (f.names(), juce::StringArray ("LIRA.settings", "busy"));
}
