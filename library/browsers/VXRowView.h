#pragma once

#include "platform/appkit/View.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>

class VXButton;
class VXTextField;
class VXDragButton;
class VXRowView;

namespace platform::foundation {
class Timer;
}

// What a row tells its owner. Every callback is optional and sent only when set.
struct VXRowViewDelegate {
    std::function<void(VXRowView *)> rowWasClicked;
    // Takes the renamed title; without it the row sets its own title.
    std::function<void(VXRowView *, const QString &)> changedTitle;
    std::function<void(VXRowView *, bool hovered)> changedHover;
};

// The 58-point header of an openable list entry: a light or dark background (an accent bar on
// the right of the active light row, a dark line under the dark one), an icon at its own size, a
// title and an optional subtitle above it, with text shadows, and remove, drag and mark buttons that show while the row is active or marked.
// A single click is reported; on an editable row a click on the title waits half the desktop's
// double-click interval, so that a double click there starts renaming instead (Return keeps the
// new title, Escape the old one).
class VXRowView : public platform::appkit::View {
    Q_OBJECT
    // Interface files set the frame first: the buttons are placed from it.
    Q_PROPERTY(bool rightAligned READ rightAligned WRITE setRightAligned)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle)
    Q_PROPERTY(bool darkLook READ darkLook WRITE setDarkLook)
    Q_PROPERTY(bool deletable READ deletable WRITE setDeletable)
    Q_PROPERTY(bool draggable READ draggable WRITE setDraggable)
    Q_PROPERTY(bool markable READ markable WRITE setMarkable)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
public:
    static constexpr double rowHeight = 58;

    explicit VXRowView(bool rightAligned, QWidget *parent = nullptr);
    // For interface files: buttons on the right.
    explicit VXRowView(QWidget *parent = nullptr) : VXRowView(true, parent) {}
    ~VXRowView() override;

    bool rightAligned() const { return m_rightAligned; }
    // Places the buttons already made on the new side.
    void setRightAligned(bool rightAligned);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subtitle() const { return m_subtitle; }
    // A small picture before the title; a null image shows none.
    QImage icon() const { return m_icon; }
    void setIcon(const QImage &icon);
    void setSubtitle(const QString &subtitle);

    bool isActive() const { return m_active; }
    void setIsActive(bool active);
    bool darkLook() const { return m_darkLook; }
    // Whether the row draws dark: in the dark look, or shown with a dark palette.
    bool drawsDark() const;
    QColor titleColour() const;
    QColor subtitleColour() const;
    QFont titleFont() const;
    QFont subtitleFont() const;
    void setDarkLook(bool dark);
    bool deletable() const { return m_removeButton != nullptr; }
    void setDeletable(bool deletable);
    bool draggable() const { return m_dragButton != nullptr; }
    void setDraggable(bool draggable);
    bool markable() const { return m_markButton != nullptr; }
    void setMarkable(bool markable);
    bool isMarked() const { return m_marked; }
    void setIsMarked(bool marked);
    bool showElements() const { return m_showElements; }
    void setShowElements(bool show);
    bool editable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isHovered() const { return m_hovered; }

    VXButton *removeButton() const { return m_removeButton; }
    VXDragButton *dragButton() const { return m_dragButton; }
    VXButton *markButton() const { return m_markButton; }
    // The rename field, showing only while renaming.
    VXTextField *renameField() const { return m_renameField; }
    bool isRenaming() const;

    VXRowViewDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(const std::shared_ptr<VXRowViewDelegate> &delegate) { m_delegate = delegate; }

    // Where the title is drawn, y up from the row's bottom edge.
    QRectF titleRect() const;
    void updateElementVisibility();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseUp(const platform::appkit::Event &event) override;
    // Return and Space act as a click; arrows and letters walk the rows of the list (RowKeys).
    void keyDown(const platform::appkit::Event &event, QKeyEvent *qtEvent) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();
    // Where the texts stand across the row and where the icon is drawn.
    struct TextColumn {
        double x = 0;
        double width = 0;
        double iconX = 0;
    };
    TextColumn textColumn() const;
    double subtitleHeight() const;
    void deliverClick();
    void startRenaming();
    void endRenaming(bool keep);
    QRect renameFieldFrame() const;

    bool m_rightAligned;
    QString m_title;
    QString m_subtitle;
    QImage m_icon;
    bool m_active = false;
    bool m_darkLook = false;
    bool m_marked = false;
    bool m_showElements = false;
    bool m_editable = false;
    // Hover changes are reported only while this is set; nothing sets it.
    const bool m_hoverable = false;
    bool m_hovered = false;
    VXButton *m_removeButton = nullptr;
    VXDragButton *m_dragButton = nullptr;
    VXButton *m_markButton = nullptr;
    VXTextField *m_renameField = nullptr;
    bool m_renaming = false;
    std::shared_ptr<platform::foundation::Timer> m_clickTimer;
    std::weak_ptr<VXRowViewDelegate> m_delegate;
};
