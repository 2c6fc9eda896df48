#pragma once

#include <QRectF>

#include <functional>

class VXListView;
class VXListEntryView;

// What an animated list tells its client. Every callback is optional: an empty one is not
// answered, and the list sends a callback only when it is set, looking each time it sends.
struct VXListViewDelegate {
    std::function<void(VXListView *)> listViewWillDealloc;
    // Answers the height the list takes, given the height its entries need.
    std::function<double(VXListView *, double neededHeight)> listViewWillResize;
    std::function<void(VXListView *, VXListEntryView *, qsizetype index)> didInsertEntry;
    std::function<void(VXListView *, VXListEntryView *)> didRemoveEntry;
    std::function<void(VXListView *, VXListEntryView *, qsizetype from, qsizetype to)> didMoveEntry;
    // The selected entry's new and old frame (list coordinates, y up) and whether the selection
    // changed since the last call: the client may scroll to show it.
    std::function<void(VXListView *, const QRectF &frame, const QRectF &oldFrame, bool openAction)> shouldShowFrame;
    std::function<void(VXListView *, VXListEntryView *, bool enabled)> entryEnableDidChange;
    // False ignores a click on the entry's header.
    std::function<bool(VXListView *, VXListEntryView *)> canOpenEntry;
    std::function<void(VXListView *, VXListEntryView *)> didSelectEntry;
    std::function<void(VXListView *, VXListEntryView *)> willOpenEntry;
    std::function<void(VXListView *, VXListEntryView *)> didOpenEntry;
    std::function<void(VXListView *, VXListEntryView *)> willCloseEntry;
    std::function<void(VXListView *, VXListEntryView *)> didCloseEntry;
    std::function<void(VXListEntryView *)> copyListEntry;
    std::function<void(VXListEntryView *)> pasteListEntry;
    std::function<bool(VXListEntryView *)> acceptPasteForListEntry;
};
