#pragma once

#include "Tessarine/views/VXColorDragViewDelegate.h"
#include "Tessarine/views/VXListHeaderView.h"
#include "Tessarine/views/VXListHeaderViewDelegate.h"
#include "Tessarine/views/VXListRowViewDelegate.h"
#include "Tessarine/foundation/WeakInterface.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace platform::controls {
class StackView;
}

namespace Tessarine {


class VXColorDragView;


// One row of the row list: a header (from an interface file, loaded on first use) above the
// caller's content, with a remove button and a grip in its top-right corner. While autoCloses
// holds, the content shows only while the row is selected; each change of selection opens or
// closes it over 0.4 s and tells the delegate when done. Everything the person does on the row
// goes to the delegate, which decides.
class VXListRowView : public platform::appkit::View,
                      public VXListHeaderViewDelegate,
                      public VXColorDragViewDelegate {
    Q_OBJECT
    Q_PROPERTY(int optionsRaw READ optionsRaw WRITE setOptionsRaw)
public:
    enum Option { canRemove = 1, canDrag = 2, autohideControls = 4, autoClosesOption = 8 };
    static constexpr int allOptions = canRemove | canDrag | autohideControls | autoClosesOption;
    static constexpr int noOption = 0;

    explicit VXListRowView(QWidget *parent = nullptr);
    ~VXListRowView() override;

    // A row with the clickable header file; a basic row has no header and a light border.
    static VXListRowView *clickableRow(QWidget *content, QObject *context);
    static VXListRowView *basicRow(QWidget *content, QObject *context);

    VXListRowViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXListRowViewDelegate *delegate) { m_delegate = delegate; }
    QObject *context() const { return m_context; }
    void setContext(QObject *context) { m_context = context; }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // The colours drawn: those set, else light or dark ones after the palette the row is shown
    // with. Only a basic row has a border without one set.
    platform::foundation::Color backgroundColor() const;
    void setBackgroundColor(const platform::foundation::Color &colour);
    platform::foundation::Color borderColor() const;
    void setBorderColor(const platform::foundation::Color &colour);

    // The header, made from headerNibName on first use (or when the row first comes near sight);
    // null when there is none. Until it is made, the row keeps its place and its title.
    VXListHeaderView *header();
    VXListHeaderView *loadedHeader() const { return m_header; }
    void setHeader(VXListHeaderView *header);
    QString title() const;
    void setTitle(const QString &title);
    QString headerNibName() const { return m_headerNibName; }
    void setHeaderNibName(const QString &name);

    QWidget *contentView() const { return m_contentView; }
    void setContentView(QWidget *content);
    QWidget *optionsView() const { return m_optionsView; }
    void setOptionsView(QWidget *view);

    int optionsRaw() const { return m_options; }
    void setOptionsRaw(int options);
    bool isCanDrag() const { return m_options & canDrag; }

    using SelectionDidChange = std::function<void(VXListRowView *)>;
    void setSelectionDidChange(SelectionDidChange callback) { m_selectionDidChange = std::move(callback); }
    bool isSelected() const { return m_isSelected; }
    // Every assignment, also of the current value, runs the open or close step.
    void setSelected(bool selected);
    bool autoCloses() const { return m_autoCloses; }
    void setAutoCloses(bool autoCloses);
    bool isMarked();
    void setMarked(bool marked);
    bool isMouseHovered() const { return m_isMouseHovered; }
    bool isBeingDragged() const { return m_isBeingDragged; }

    platform::controls::StackView *stackView() const { return m_stackView; }
    platform::controls::StackView *optionsStackView() const { return m_optionsStackView; }
    VXImageButton *removeButton() const { return m_removeButton; }
    VXColorDragView *dragView() const { return m_dragView; }

    // Shows or hides the content as the selection says, over 0.4 s, then reports to the delegate.
    void updateOpenState();
    void removeWithSender(QObject *sender);

    void toggleMarkWithHeader(VXListHeaderView *header) override;
    void headerClicked(VXListHeaderView *header) override;
    void drag(VXColorDragView *grip, int phase) override;

    QSizeF intrinsicContentSize() const override;
    void updateTrackingAreas() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void applyOptions();
    // The stack leaves room at its top for a header not made yet.
    void keepHeaderPlace();
    void applyControlsVisibility();
    void placeOptionsStack();
    bool pointerInside() const;
    // In a long list's stack, hidden by it while out of sight.
    bool isKeptOutOfSight() const;

    WeakInterface<VXListRowViewDelegate> m_delegate;
    QPointer<QObject> m_context;
    double m_cornerRadius = 0;
    std::optional<platform::foundation::Color> m_backgroundColor;
    std::optional<platform::foundation::Color> m_borderColor;
    bool m_bordered = false;
    bool m_isMarked = false;
    std::optional<QString> m_title;
    platform::controls::StackView *m_stackView;
    QPointer<VXListHeaderView> m_header;
    VXImageButton *m_removeButton;
    VXColorDragView *m_dragView;
    platform::controls::StackView *m_buttonStackView;
    platform::controls::StackView *m_optionsStackView;
    int m_options = allOptions;
    QPointer<QWidget> m_optionsView;
    QString m_headerNibName = QStringLiteral("VXListClickableHeader");
    QPointer<QWidget> m_contentView;
    SelectionDidChange m_selectionDidChange;
    bool m_isSelected = false;
    bool m_autoCloses = true;
    bool m_hasHoverArea = false;
    bool m_isMouseHovered = true;
    bool m_isBeingDragged = false;
};

}  // namespace Tessarine
