#pragma once

#include <QString>

#include <optional>

namespace platform::appkit {

// A document's file or folder followed by what it is, not by its name: renamed or moved on its
// file system while the program has it open (in a file manager, say), it is found where it went.
class FollowedLocation {
public:
    FollowedLocation() = default;
    ~FollowedLocation();
    FollowedLocation(const FollowedLocation &) = delete;
    FollowedLocation &operator=(const FollowedLocation &) = delete;

    // Follows what stands at the path now (forgets it when nothing does).
    void follow(const QString &path);
    // Where the followed item stands now when the path no longer names it; none while the path
    // still does, when the item was deleted, or when nothing is followed.
    std::optional<QString> movedAwayFrom(const QString &path) const;

private:
    void forget();

    // Opened on the item itself, so that the system keeps track of its name.
    int m_handle = -1;
};

}  // namespace platform::appkit
