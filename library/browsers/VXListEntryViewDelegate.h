#pragma once

#include <QSizeF>

class VXListEntryView;

// What an entry tells the list that holds it: clicks, size changes, drags of its handle, state
// changes and its copy and paste buttons. Every method is required; the list implements them.
class VXListEntryViewDelegate {
public:
    virtual ~VXListEntryViewDelegate() = default;
    virtual void listEntryWasClicked(VXListEntryView *entry) = 0;
    virtual void listEntryNeedUpdate(VXListEntryView *entry, bool instantly) = 0;
    virtual void listEntryEnableDidChange(VXListEntryView *entry, bool enabled) = 0;
    virtual void removeListEntry(VXListEntryView *entry) = 0;
    // `movement` is the handle's movement since its last report, y upwards.
    virtual void dragListEntry(VXListEntryView *entry, const QSizeF &movement, bool end) = 0;
    virtual void entryWillOpen(VXListEntryView *entry) = 0;
    virtual void entryDidOpen(VXListEntryView *entry) = 0;
    virtual void entryWillClose(VXListEntryView *entry) = 0;
    virtual void entryDidClose(VXListEntryView *entry) = 0;
    virtual void copyListEntry(VXListEntryView *entry) = 0;
    virtual void pasteListEntry(VXListEntryView *entry) = 0;
    virtual bool acceptPasteForListEntry(VXListEntryView *entry) = 0;
};
