#pragma once

#include "platform/appkit/View.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class VXListEntryViewDelegate;

// One entry of an animated list (VXListView). It follows the list's layout passes through an
// open/close state machine (0 closed, 1 opening, 2 open, 3 closing), keeps a detail container
// that grows while the entry is open, holds the client's context object, and forwards its
// buttons to the list. The list holds the entry; the entry holds the list only weakly.
class VXListEntryView : public platform::appkit::View {
    Q_OBJECT
    // Interface files give an entry its features here, after making it with none.
    Q_PROPERTY(qulonglong features READ features WRITE setFeatures)
public:
    enum Feature : std::uint64_t {
        removable = 1,
        draggable = 2,
        markable = 4,
        copyable = 8,
        editable = 16,
        enableBox = 32,
        darkLook = 1024,
    };
    enum State { closed = 0, opening = 1, open = 2, closing = 3 };

    static constexpr double headerHeight = 58;

    explicit VXListEntryView(std::uint64_t features, QWidget *parent = nullptr);
    ~VXListEntryView() override;

    std::uint64_t features() const { return m_features; }
    // Stores the features and rebuilds the elements they call for.
    void setFeatures(std::uint64_t features);
    bool rightAligned() const { return m_rightAligned; }
    void setRightAligned(bool rightAligned) { m_rightAligned = rightAligned; }

    // The height the list gives the entry: the header, plus the detail container while selected.
    virtual double preferredHeight() const;

    // Sent by the list before a layout pass and once that pass's animations have ended.
    virtual void layoutWillChange();
    virtual void layoutDidChange();

    int state() const { return m_state; }
    // Acts only on a change, and tells the list which way the entry is going.
    virtual void setState(int state);
    bool selected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered) { m_hovered = hovered; }

    platform::appkit::View *detailContainer() const { return m_detailContainer; }
    // Null once the list has gone.
    VXListEntryViewDelegate *delegate() const { return m_delegateObject ? m_delegate : nullptr; }
    // The delegate is a QObject (the list); it is held weakly.
    void setDelegate(VXListEntryViewDelegate *delegate);
    QObject *context() const { return m_context.get(); }
    void setContext(std::shared_ptr<QObject> context) { m_context = std::move(context); }

    QString title() const { return m_title; }
    // Stores the title translated through the "Controls" table.
    void setTitle(const QString &title);

    // Asks the list for a layout, only while the entry is selected.
    virtual void needsUpdate(QObject *sender, bool instant);

    void enableEntry(bool on);
    QString description() const;

    // Actions of the entry's buttons, also performed by name ("removeEntry:", "dragEntry:",
    // "copy:", "paste:") when a button targets the entry.
    void removeEntry();
    // Sent by the drag handle: a VXDragButton's movement since its last report and whether it
    // has been released; anything else is refused with a warning.
    void dragEntry(QObject *sender);
    virtual void copy();
    virtual void paste();

protected:
    // Makes the detail container, 0 high and as wide as the entry, and gives the entry its
    // preferred height.
    virtual void setupDetailContainer();
    // Builds the elements of the current features again; the base entry has none.
    virtual void applyFeatures();
    bool isSettled() const;

    platform::appkit::View *m_detailContainer = nullptr;

private:
    std::uint64_t m_features;
    bool m_rightAligned = false;
    bool m_selected = false;
    bool m_hovered = false;
    int m_state = closed;
    VXListEntryViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    std::shared_ptr<QObject> m_context;
    QString m_title;
};
