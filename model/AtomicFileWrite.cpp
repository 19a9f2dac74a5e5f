#include "model/AtomicFileWrite.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace lira
{
namespace
{
    /** Makes the rename itself survive a power cut: the folder's entry is flushed like the file's data. */
    void flushFolderEntry (const juce::File& folder)
    {
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::fsync (fd);
        ::close (fd);
    }
} // namespace

bool replaceFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    const auto folder = target.getParentDirectory();
    if (! folder.createDirectory())
        return false;

    // Its destructor deletes whatever is left of the temporary file when we return early.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto& temporaryFile = temporary.getFile();
    {
        juce::FileOutputStream out (temporaryFile);
        if (! out.openedOk())
            return false;
        const bool written = out.write (data, numBytes);
        out.flush(); // writes what is buffered, then fsync
        if (! written || out.getStatus().failed())
            return false;
    }

    // A short final write (a full disk, a file-size limit) leaves no error status behind; the length does not lie.
    if (temporaryFile.getSize() != (juce::int64) numBytes)
        return false;

    // rename() swaps the entry in one step; the framework's move would fall back to a copy, which is not atomic.
    if (std::rename (temporaryFile.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return false;

    flushFolderEntry (folder);
    return true;
}

bool replaceFileAtomically (const juce::File& target, const juce::String& text)
{
    return replaceFileAtomically (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace lira
