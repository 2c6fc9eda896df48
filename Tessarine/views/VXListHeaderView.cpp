#include "Tessarine/views/VXListHeaderView.h"

#include "Tessarine/views/VXImageButton.h"
#include "Tessarine/views/VXListRowView.h"
#include "platform/animation/DirectlyDrawnLayer.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/RowKeys.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace Tessarine {

using platform::controls::TextField;
using platform::foundation::Color;

namespace {
const QString toggleMarkCommand = QStringLiteral("toggleMarkWithSender:");
}  // namespace

QString VXListHeaderView::markImageName(bool marked)
{
    return marked ? QStringLiteral("MarkedHeaderActive") : QStringLiteral("MarkedHeader");
}

VXListHeaderView::VXListHeaderView(QWidget *parent)
    : View(parent)
{
    // The header's picture is the view's own: its layer keeps none of its drawing besides.
    setRootLayer(std::make_shared<platform::animation::DirectlyDrawnLayer>());
    setCommandHandler(toggleMarkCommand, [this](QObject *sender) { toggleMarkWithSender(sender); });
    setShowsFocusRing(true);
    applyVisibility();
}

VXListHeaderView::~VXListHeaderView()
{
    cancelClickTimer();
}

void VXListHeaderView::awakeFromNib()
{
    View::awakeFromNib();
    // The interface file's outlets, found by name.
    if (!m_imageView)
        setImageView(findChild<QWidget *>(QStringLiteral("imageView")));
    if (!m_markButton)
        setMarkButton(findChild<VXImageButton *>(QStringLiteral("markButton")));
    if (!m_titleLabel)
        setTitleLabel(findChild<TextField *>(QStringLiteral("titleLabel")));
    if (!m_subtitleLabel)
        setSubtitleLabel(findChild<TextField *>(QStringLiteral("subtitleLabel")));
    if (!m_labelStack)
        setLabelStack(findChild<platform::controls::StackView *>(QStringLiteral("labelStack")));
    if (!m_optionsConstraints) {
        if (auto *spacer = findChild<QWidget *>(QStringLiteral("optionsSpacer"))) {
            using platform::controls::LayoutConstraint;
            auto *constraint = LayoutConstraint::create(spacer, LayoutConstraint::Attribute::Width,
                                                        LayoutConstraint::Relation::Equal, nullptr,
                                                        LayoutConstraint::Attribute::NotAnAttribute, 1,
                                                        spacer->minimumWidth());
            if (constraint)
                LayoutConstraint::activate({constraint});
            setOptionsConstraints(constraint);
        }
    }
}

void VXListHeaderView::setImageView(QWidget *view)
{
    m_imageView = view;
    applyVisibility();
}

void VXListHeaderView::setMarkButton(VXImageButton *button)
{
    if (m_markButton && m_markButton->target() == this)
        m_markButton->setTarget(nullptr);
    m_markButton = button;
    applyVisibility();
    if (m_markButton) {
        m_markButton->setImageName(markImageName(m_isMarked));
        // The interface file names the action; a button made in code gets the same one.
        m_markButton->setTarget(this);
        if (m_markButton->action().isEmpty())
            m_markButton->setAction(toggleMarkCommand);
    }
}

void VXListHeaderView::setTitleLabel(TextField *field)
{
    if (m_titleLabel) {
        if (m_titleLabel->hasEditor())
            m_titleLabel->editor().removeEventFilter(this);
        disconnect(m_titleLabel, nullptr, this, nullptr);
    }
    m_titleLabel = field;
    if (m_titleLabel) {
        m_titleLabel->setEditable(bool(m_titleChanged));
        // Clicks on the title are the header's until a double click starts editing.
        letLabelsTakeClicks(false);
        if (m_titleLabel->isEditable())
            m_titleLabel->editor().installEventFilter(this);
        connect(m_titleLabel, &TextField::textDidEndEditing, this, [this] { controlTextDidEndEditing(); });
    }
    applyVisibility();
}

void VXListHeaderView::setLabelStack(platform::controls::StackView *stack)
{
    m_labelStack = stack;
    letLabelsTakeClicks(false);
}

void VXListHeaderView::letLabelsTakeClicks(bool take)
{
    // The stack spans the middle of the header: taking presses, it would leave the row only its
    // edges to be clicked.
    for (QWidget *label : {static_cast<QWidget *>(m_titleLabel.data()), static_cast<QWidget *>(m_labelStack.data())}) {
        if (label)
            label->setAttribute(Qt::WA_TransparentForMouseEvents, !take);
    }
}

void VXListHeaderView::setSubtitleLabel(TextField *field)
{
    m_subtitleLabel = field;
    applyVisibility();
}

void VXListHeaderView::setOptionsRaw(int options)
{
    m_options = options;
    applyVisibility();
}

// The mark button follows canMark; nothing here changes the picture's visibility.
void VXListHeaderView::applyVisibility()
{
    // A header a click acts on is a stop of the keyboard too.
    setFocusPolicy(m_options & isClickable ? Qt::TabFocus : Qt::NoFocus);
    if (m_subtitleLabel)
        m_subtitleLabel->setVisible(m_options & hasSubtitle);
    if (m_markButton)
        m_markButton->setVisible(m_options & canMark);
}

void VXListHeaderView::setSelected(bool selected)
{
    m_isSelected = selected;
    setNeedsDisplay();
}

void VXListHeaderView::setBackgroundColor(const Color &colour)
{
    m_backgroundColor = colour;
    setNeedsDisplay();
}

void VXListHeaderView::setBackgroundSelectedColor(const Color &colour)
{
    m_backgroundSelectedColor = colour;
    setNeedsDisplay();
}

void VXListHeaderView::setCustomDraw(CustomDraw draw)
{
    m_customDraw = std::move(draw);
    setNeedsDisplay();
}

void VXListHeaderView::drawDefault(VXListHeaderView *header, QPainter &painter)
{
    using platform::imaging::toQColor;
    const QRectF bounds = header->bounds();
    painter.fillRect(bounds, header->isSelected() ? QColor(Qt::white) : toQColor(Color::calibratedWhite(242 / 255.0, 1)));
    // The hairline along the top edge (y down: the first row of points).
    painter.fillRect(QRectF(0, 0, bounds.width(), 1), toQColor(Color::calibratedWhite(211 / 255.0, 1)));
}

void VXListHeaderView::drawRect(QPainter &painter, const QRectF &)
{
    if (m_customDraw)
        m_customDraw(this, painter);
    else
        drawDefault(this, painter);
}

bool VXListHeaderView::consumesPress() const
{
    return (m_options & isClickable) && !m_titleChanged;
}

void VXListHeaderView::mouseDown(const platform::appkit::Event &event)
{
    if (!consumesPress())
        View::mouseDown(event);
}

void VXListHeaderView::mouseDragged(const platform::appkit::Event &event)
{
    if (!consumesPress())
        View::mouseDragged(event);
}

void VXListHeaderView::mouseUp(const platform::appkit::Event &event)
{
    const bool clickable = m_options & isClickable;
    if (m_titleChanged && m_titleLabel) {
        if (event.clickCount == 2) {
            cancelClickTimer();
            m_titleLabel->setEditable(true);
            m_titleLabel->setBezeled(true);
            // The title's editor is made now, on the first edit; installing again is harmless.
            m_titleLabel->editor().installEventFilter(this);
            letLabelsTakeClicks(true);
            if (window())
                m_titleLabel->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (!clickable)
            return;
        if (event.clickCount == 1 && !m_clickTimer) {
            const double interval = QApplication::doubleClickInterval() / 1000.0 * 0.5;
            m_clickTimer = platform::foundation::Timer::schedule(interval, false, [this](platform::foundation::Timer &) {
                cancelClickTimer();
                reportClick();
            }, this);
        } else if (event.clickCount >= 1) {
            reportClick();
        }
        return;
    }
    if (!clickable) {
        View::mouseUp(event);
        return;
    }
    if (event.clickCount >= 1)
        reportClick();
}

void VXListHeaderView::keyDown(const platform::appkit::Event &event, QKeyEvent *qtEvent)
{
    const int key = qtEvent->key();
    const bool plain = (qtEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((m_options & isClickable) && plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        cancelClickTimer();
        reportClick();
        return;
    }
    // The headers of the rows of this header's list, not those of a list inside one of its rows.
    const auto listOf = [](const QWidget *header) -> QWidget * {
        QWidget *row = header->parentWidget();
        while (row && !qobject_cast<VXListRowView *>(row))
            row = row->parentWidget();
        return row ? row->parentWidget() : nullptr;
    };
    if (QWidget *list = listOf(this)) {
        QList<QWidget *> headers;
        for (VXListHeaderView *each : list->findChildren<VXListHeaderView *>())
            if (listOf(each) == list)
                headers.append(each);
        const auto title = [](QWidget *header) {
            TextField *label = static_cast<VXListHeaderView *>(header)->titleLabel();
            return label ? label->stringValue() : QString();
        };
        if (platform::controls::RowKeys::moveFocus(*qtEvent, this, platform::controls::RowKeys::rowsInSight(headers, list), title))
            return;
    }
    View::keyDown(event, qtEvent);
}

void VXListHeaderView::cancelClickTimer()
{
    if (m_clickTimer)
        m_clickTimer->invalidate();
    m_clickTimer.reset();
}

void VXListHeaderView::reportClick()
{
    if (VXListHeaderViewDelegate *receiver = m_delegate.get())
        receiver->headerClicked(this);
}

void VXListHeaderView::toggleMarkWithSender(QObject *)
{
    if (VXListHeaderViewDelegate *receiver = m_delegate.get())
        receiver->toggleMarkWithHeader(this);
}

bool VXListHeaderView::doCommandBySelector(const QString &command)
{
    if (command == QLatin1String("insertNewline:")) {
        endTitleEditing();
        return true;
    }
    return command == QLatin1String("cancelOperation:");
}

void VXListHeaderView::controlTextDidEndEditing()
{
    endTitleEditing();
}

void VXListHeaderView::endTitleEditing()
{
    // Resigning the keyboard ends the field's edit, which calls back here: one delivery only.
    if (!m_titleLabel || m_endingEdit)
        return;
    m_endingEdit = true;
    const QString text = m_titleLabel->stringValue();
    m_titleLabel->endEditing();
    m_titleLabel->clearFocus();
    m_titleLabel->setEditable(false);
    m_titleLabel->setBezeled(false);
    letLabelsTakeClicks(false);
    if (m_titleChanged)
        m_titleChanged(this, text);
    m_endingEdit = false;
}

bool VXListHeaderView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_titleLabel && m_titleLabel->hasEditor() && watched == &m_titleLabel->editor()
        && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return doCommandBySelector(QStringLiteral("insertNewline:"));
        if (key == Qt::Key_Escape)
            return doCommandBySelector(QStringLiteral("cancelOperation:"));
    }
    return View::eventFilter(watched, event);
}

}  // namespace Tessarine
