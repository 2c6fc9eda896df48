#pragma once

#include "library/browsers/VXListEntryView.h"

#include <QMarginsF>
#include <QPointer>
#include <memory>

class VXButton;
class VXDragButton;

namespace platform::controls {
class Button;
}
namespace platform::foundation {
class Timer;
}

// A framed entry with a title, an optional enable check box, and copy, paste, remove and drag
// buttons that fade in while the pointer is over it; its content view sits below the title and
// is always shown, so the entry is 45 points plus the content high, open or not. A disabled
// entry strikes its title through.
class VXBasicListEntryView : public VXListEntryView {
    Q_OBJECT
public:
    static constexpr double titleHeight = 45;

    explicit VXBasicListEntryView(std::uint64_t features, QWidget *parent = nullptr);
    // For interface files: no features until they are set.
    explicit VXBasicListEntryView(QWidget *parent = nullptr) : VXBasicListEntryView(std::uint64_t{0}, parent) {}
    ~VXBasicListEntryView() override;

    QWidget *contentView() const { return m_contentView; }
    // Places the view under the title, its top touching the container's top.
    void setContentView(QWidget *view);
    double preferredHeight() const override;

    bool isEnabledEntry() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);

    VXDragButton *dragButton() const { return m_dragButton; }
    VXButton *removeButton() const { return m_removeButton; }
    VXButton *entryCopyButton() const { return m_copyButton; }
    VXButton *entryPasteButton() const { return m_pasteButton; }
    platform::controls::Button *enabledBox() const { return m_enabledBox; }
    QMarginsF padding() const { return m_padding; }
    bool mouseInside() const { return m_mouseInside; }

    // The title's rectangle in view coordinates (y down), truncated only while hovered.
    QRectF titleRect() const;
    // The title as drawn: cut to the room beside the buttons while the pointer is over the entry.
    QString displayedTitle() const;

    void copy() override;
    // Fades the buttons in or out on the next pass of the event loop.
    void updateElementVisibility();

protected:
    void setupDetailContainer() override;
    void applyFeatures() override;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A press on the title band that is dragged moves the entry as its handle does.
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    void applyElementVisibility();
    // The buttons keep their distance to the right edge and the top.
    void layoutButtons();
    double titleX() const;
    double maximumTitleWidth() const;
    QFont titleFont() const;

    QPointer<QWidget> m_contentView;
    VXDragButton *m_dragButton = nullptr;
    VXButton *m_removeButton = nullptr;
    VXButton *m_copyButton = nullptr;
    VXButton *m_pasteButton = nullptr;
    platform::controls::Button *m_enabledBox = nullptr;
    std::shared_ptr<platform::foundation::Timer> m_updateTimer;
    QMarginsF m_padding{10, 0, 8, 0};
    bool m_mouseInside = false;
    bool m_draggingByTitle = false;
    bool m_isEnabled = true;
};
