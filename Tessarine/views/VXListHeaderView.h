#pragma once

#include "Tessarine/views/VXImageButton.h"
#include "Tessarine/views/VXListHeaderViewDelegate.h"
#include "Tessarine/foundation/WeakInterface.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

#include <QPointer>

#include <functional>
#include <memory>

#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TextField.h"

namespace platform::foundation {
class Timer;
}

namespace Tessarine {



// The title strip of a list row: picture, title, optional subtitle and mark button, laid out by
// an interface file. It draws its background (or lets a drawing callback do it), turns clicks
// into click reports and, when its title is editable, a double click into editing in place.
//
// Clicks: a clickable header without editable title reports every release at once. With an
// editable title a single click waits half the double-click interval, so that a double click
// can start editing without a report.
class VXListHeaderView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(int optionsRaw READ optionsRaw WRITE setOptionsRaw)
public:
    enum Option { hasImage = 1, hasSubtitle = 2, isClickable = 16, canMark = 64 };
    static constexpr int full = hasImage | hasSubtitle | isClickable | canMark;
    static constexpr int fixed = 0;

    using TitleChanged = std::function<void(VXListHeaderView *, const QString &)>;
    using CustomDraw = std::function<void(VXListHeaderView *, QPainter &)>;

    explicit VXListHeaderView(QWidget *parent = nullptr);
    ~VXListHeaderView() override;

    // Outlets; the interface file names them imageView, markButton, titleLabel, subtitleLabel,
    // labelStack and optionsSpacer (whose width constraint is optionsConstraints).
    QWidget *imageView() const { return m_imageView; }
    void setImageView(QWidget *view);
    VXImageButton *markButton() const { return m_markButton; }
    void setMarkButton(VXImageButton *button);
    platform::controls::TextField *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(platform::controls::TextField *field);
    platform::controls::TextField *subtitleLabel() const { return m_subtitleLabel; }
    void setSubtitleLabel(platform::controls::TextField *field);
    platform::controls::LayoutConstraint *optionsConstraints() const { return m_optionsConstraints; }
    void setOptionsConstraints(platform::controls::LayoutConstraint *constraint) { m_optionsConstraints = constraint; }
    platform::controls::StackView *labelStack() const { return m_labelStack; }
    void setLabelStack(platform::controls::StackView *stack);

    VXListHeaderViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXListHeaderViewDelegate *delegate) { m_delegate = delegate; }

    int optionsRaw() const { return m_options; }
    void setOptionsRaw(int options);
    const TitleChanged &titleChanged() const { return m_titleChanged; }
    void setTitleChanged(TitleChanged handler) { m_titleChanged = std::move(handler); }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    bool isMarked() const { return m_isMarked; }
    void setMarked(bool marked) { m_isMarked = marked; }
    platform::foundation::Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const platform::foundation::Color &colour);
    platform::foundation::Color backgroundSelectedColor() const { return m_backgroundSelectedColor; }
    void setBackgroundSelectedColor(const platform::foundation::Color &colour);
    // No callback restores the default drawing.
    void setCustomDraw(CustomDraw draw);
    bool hasPendingClick() const { return m_clickTimer != nullptr; }

    // The mark button's action.
    void toggleMarkWithSender(QObject *sender);
    // The title field's commands while it is edited: "insertNewline:" ends the edit and delivers
    // the text, "cancelOperation:" is taken and changes nothing; answers whether it was taken.
    bool doCommandBySelector(const QString &command);
    // The title field's edit ended (it lost the keyboard): as for Return.
    void controlTextDidEndEditing();

    void awakeFromNib() override;

    // The mark button's picture for a mark state.
    static QString markImageName(bool marked);
    static void drawDefault(VXListHeaderView *header, QPainter &painter);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    // A clickable header takes the keyboard: Return and Space act as a click; arrows and letters
    // walk the headers of the list (RowKeys).
    void keyDown(const platform::appkit::Event &event, QKeyEvent *qtEvent) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyVisibility();
    void reportClick();
    void cancelClickTimer();
    void endTitleEditing();
    // The title and the stack holding it leave clicks to the header, except while the title is
    // edited.
    void letLabelsTakeClicks(bool take);
    bool consumesPress() const;

    QPointer<QWidget> m_imageView;
    QPointer<VXImageButton> m_markButton;
    QPointer<platform::controls::TextField> m_titleLabel;
    QPointer<platform::controls::TextField> m_subtitleLabel;
    QPointer<platform::controls::LayoutConstraint> m_optionsConstraints;
    QPointer<platform::controls::StackView> m_labelStack;
    WeakInterface<VXListHeaderViewDelegate> m_delegate;
    TitleChanged m_titleChanged;
    bool m_isSelected = false;
    bool m_isMarked = false;
    int m_options = full;
    platform::foundation::Color m_backgroundColor;
    platform::foundation::Color m_backgroundSelectedColor;
    CustomDraw m_customDraw;
    std::shared_ptr<platform::foundation::Timer> m_clickTimer;
    bool m_endingEdit = false;
};

}  // namespace Tessarine
