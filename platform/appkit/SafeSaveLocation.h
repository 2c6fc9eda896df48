#pragma once

#include <QString>

#include <optional>

namespace platform::appkit {

// Where a new version of a document is written before it replaces the old one: a private folder
// made beside the destination (on the same file system, so the swap is a rename). A destination
// that is a link to a document stands for that document, which is replaced; the link stays.
// Replacing swaps the two in one step, so the destination always holds either the whole old
// version or the whole new one, file or folder package alike; where nothing stood, nothing that
// appeared meanwhile is overwritten. The folder, with whatever is left in it (the new version
// after a failure, the old one after success), goes when this object does; only an old version
// that could not be put back after a failed replacement keeps it, so that version is never lost;
// that folder is renamed ".<name>.kept-…" and left for the person.
//
// A save killed midway leaves its hidden ".<name>.saving-…" folder behind. Each folder is locked
// (flock) by the process that made it for as long as it saves, so the lock is gone when the
// process is; the next save of the document, and its next opening, remove the folders beside it
// that no living process holds (removeLeftovers). Read-only folders inside a leftover, from the
// old version or the person's own settings, are made writable for their owner first. Where the
// file system cannot swap, a folder is replaced in two steps (the old one moved aside into the
// hidden folder, then the new one into place); a save cut short between them leaves no document,
// and one whose second step and the way back both failed leaves the old version in a
// ".<name>.kept-…" folder. removeLeftovers puts the old version back from either before anything
// is removed, so that opening the document finds it in its place.
class SafeSaveLocation {
public:
    explicit SafeSaveLocation(const QString &destination);
    ~SafeSaveLocation();
    SafeSaveLocation(const SafeSaveLocation &) = delete;
    SafeSaveLocation &operator=(const SafeSaveLocation &) = delete;

    // Empty when the folder could not be made; errorString() then says why.
    QString writingPath() const { return m_writingPath; }
    QString errorString() const { return m_error; }

    // Puts what was written at writingPath() in the destination's place, flushed to disk and
    // with the old version's access rights. On failure an error text for the person, saying what
    // failed and where the earlier version is: unchanged, back in its place, or kept aside.
    std::optional<QString> replaceDestination();

    // Removes the hidden folders that saves of `destination` were interrupted in and that no
    // living process holds, after putting back an old version one of them holds in place of a
    // missing document (also one kept aside by a failed save, whose folder then goes). Answers
    // where the old version stays when it could not be put back. Safe to call while another
    // process saves the same document.
    static std::optional<QString> removeLeftovers(const QString &destination);

    // True when a new item can be made beside `destination` and an existing one replaced.
    static bool canReplace(const QString &destination);
    // True when new items can be made in `folder`.
    static bool canCreateIn(const QString &folder);

private:
    std::optional<QString> putInPlace(bool replacing);
    std::optional<QString> replaceFolderInTwoSteps();
    // The destination was left as it was or got its earlier version back: the error, and where
    // that version is (a sentence for the person).
    QString notReplaced(const QString &error, const QString &whereTheEarlierVersionIs) const;

    QString m_destination;
    QString m_folder;
    QString m_writingPath;
    QString m_error;
    int m_lock = -1;  // the open folder, locked while this object lives
};

}  // namespace platform::appkit
