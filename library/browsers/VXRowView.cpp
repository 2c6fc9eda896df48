/*
 * The row paints its own background, icon and texts, and keeps up to three optional buttons and
 * one hidden rename field as children. Geometry is computed with y up from the bottom edge and
 * flipped by fromBottom just before it is used. A button exists exactly while its feature is on,
 * and updateElementVisibility fades the existing ones in and out. Mouse and keyboard activation
 * meet in deliverClick, which tells the delegate; on an editable row a click on the title is first
 * held back by a timer. Renaming runs from startRenaming to endRenaming, with m_renaming guarding
 * against ending twice.
 */
#include "library/browsers/VXRowView.h"

#include "platform/appkit/Appearance.h"

#include "library/browsers/VXListView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"
#include "library/controls/VXTextField.h"
#include "platform/appkit/Appearance.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/RowKeys.h"
#include "platform/controls/SlowMotion.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleHints>

#include <cmath>

using platform::controls::AnimationContext;
using platform::controls::Animator;
using platform::foundation::Timer;

namespace {

// Turns a frame measured from the bottom into widget coordinates: in a row 58 high, y 5 with
// height 11 becomes a top of 58 - 5 - 11 = 42. Fractions are rounded outwards to whole pixels, so
// the result never cuts the frame.
QRect fromBottom(const QRectF &frame, double height)
{
    return QRectF(frame.x(), height - frame.y() - frame.height(), frame.width(), frame.height()).toAlignedRect();
}

// Drops the button when it is no longer wanted; answers whether a new one must be made.
template <typename Button> bool needsNewButton(Button *&button, bool wanted)
{
    // Nothing to do when the button already matches the wish, so repeated calls keep the same
    // button.
    if (wanted == (button != nullptr))
        return false;
    if (!wanted) {
        delete button;
        button = nullptr;
    }
    return wanted;
}

}  // namespace

VXRowView::VXRowView(bool rightAligned, QWidget *parent) : View(parent), m_rightAligned(rightAligned)
{
    // A row a click opens is a stop of the keyboard too, and shows it.
    setFocusPolicy(Qt::TabFocus);
    setShowsFocusRing(true);
    m_renameField = new VXTextField(this);
    // A placeholder frame; startRenaming puts the field over the title each time.
    m_renameField->setGeometry(50, 20, 100, 22);
    m_renameField->hide();
    // Seen before the field's own handling of Return and Escape.
    m_renameField->editor().installEventFilter(this);
    // Giving up the focus ends the renaming as Return does.
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        VXTextField::resignFirstResponderNotification(), m_renameField,
        [this](const platform::foundation::Notification &) {
            // Hiding the field in endRenaming also gives up the focus, and by then the flag is
            // cleared.
            if (m_renaming)
                endRenaming(true);
        },
        this);
}

// Moves the buttons by deleting and making them again, so pointers to the old ones are invalid
// afterwards and callers must fetch them anew.
void VXRowView::setRightAligned(bool rightAligned)
{
    if (rightAligned == m_rightAligned)
        return;
    m_rightAligned = rightAligned;
    // Read before the buttons go, because these getters only test whether the button exists.
    const bool removable = deletable(), dragging = draggable(), marking = markable();
    setDeletable(false);
    setDraggable(false);
    setMarkable(false);
    setDeletable(removable);
    setDraggable(dragging);
    setMarkable(marking);
    // Fresh buttons start transparent, so the current visibility has to be applied again.
    updateElementVisibility();
}

VXRowView::~VXRowView()
{
    // The pending timer's callback uses this row and must not fire after it is gone.
    if (m_clickTimer)
        m_clickTimer->invalidate();
}

void VXRowView::setTitle(const QString &title)
{
    m_title = title;
    setNeedsDisplay();
}

void VXRowView::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    setNeedsDisplay();
}

void VXRowView::setIcon(const QImage &icon)
{
    m_icon = icon;
    setNeedsDisplay();
}

void VXRowView::setIsActive(bool active)
{
    // A change of activity ends a renaming and keeps the typed text, as losing the focus does.
    if (isRenaming())
        endRenaming(true);
    m_active = active;
    setNeedsDisplay();
}

void VXRowView::setDarkLook(bool dark)
{
    m_darkLook = dark;
    setNeedsDisplay();
}

void VXRowView::setDeletable(bool deletable)
{
    if (!needsNewButton(m_removeButton, deletable))
        return;
    m_removeButton = new VXButton(this);
    placeButtons();
    m_removeButton->setTitle(QString());
    m_removeButton->setName(QStringLiteral("Remove"));
    // Starts transparent; updateElementVisibility fades it in.
    m_removeButton->setAlphaValue(0);
    m_removeButton->show();
}

void VXRowView::setDraggable(bool draggable)
{
    if (!needsNewButton(m_dragButton, draggable))
        return;
    m_dragButton = new VXDragButton(this);
    placeButtons();
    m_dragButton->setAlphaValue(0);
    m_dragButton->show();
}

void VXRowView::setMarkable(bool markable)
{
    if (!needsNewButton(m_markButton, markable))
        return;
    m_markButton = new VXButton(this);
    placeButtons();
    m_markButton->setTitle(QString());
    // The mark is stored in the row, not in the button, so it survives the button being removed
    // and made again.
    m_markButton->setName(m_marked ? QStringLiteral("DefaultStyleActive") : QStringLiteral("DefaultStyle"));
    m_markButton->setAlphaValue(m_marked ? 1 : 0);
    m_markButton->show();
}

// The buttons keep their distance from the edge they stand at (the remove button also from the
// top), so a row made narrow and widened later, as a list's rows are, shows them all.
void VXRowView::placeButtons()
{
    // In a row 300 wide and 58 high with buttons on the right, the remove button stands at x 273
    // with its top at 10, the drag button at x 271 with its top at 25, and the mark button on the
    // other side at x 20 with its top at 14.
    const double W = width(), H = height();
    if (m_removeButton)
        m_removeButton->setGeometry(fromBottom(m_rightAligned ? QRectF(W - 27, H - 21, 11, 11) : QRectF(6, 5, 11, 11), H));
    if (m_dragButton)
        m_dragButton->setGeometry(fromBottom(QRectF(m_rightAligned ? W - 29 : 8, H / 2 - 4, 16, 8), H));
    if (m_markButton)
        m_markButton->setGeometry(fromBottom(QRectF(m_rightAligned ? 20 : W - 38, H - 42, 18, 28), H));
}

void VXRowView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    placeButtons();
}

void VXRowView::setIsMarked(bool marked)
{
    m_marked = marked;
    if (m_markButton)
        m_markButton->setName(marked ? QStringLiteral("DefaultStyleActive") : QStringLiteral("DefaultStyle"));
    updateElementVisibility();
}

void VXRowView::setShowElements(bool show)
{
    m_showElements = show;
    updateElementVisibility();
}

void VXRowView::updateElementVisibility()
{
    // The duration is set inside the group and applies to the fades below, so nothing may return
    // before endGrouping.
    AnimationContext::beginGrouping();
    AnimationContext::current().setDuration(
        platform::controls::SlowMotion::duration(AnimationContext::defaultDuration, 2.5));
    const double alpha = (m_showElements || m_hovered) ? 1 : 0;
    if (m_removeButton)
        Animator(m_removeButton).setAlphaValue(alpha);
    if (m_dragButton)
        Animator(m_dragButton).setAlphaValue(alpha);
    // A marked row keeps its mark visible even while the other buttons are faded out.
    if (m_markButton)
        Animator(m_markButton).setAlphaValue(m_marked ? 1 : alpha);
    AnimationContext::endGrouping();
}

QRectF VXRowView::titleRect() const
{
    const TextColumn column = textColumn();
    const double H = height();
    // Without a subtitle the title is centred and then raised a little: in a row 58 high, (58 -
    // 18) / 2 + 3 = 23, or 24 when dark.
    double y = std::round((H - 18) / 2 + (drawsDark() ? 4 : 3));
    if (!m_subtitle.isEmpty()) {
        const double s = subtitleHeight();
        // Title and subtitle are centred as one block with a pixel between them. A subtitle 14
        // high in a row of 58 starts at 12 and ends at 26, so the title starts at 27. The first
        // term must match the subtitle's place in drawRect.
        y = std::round((H - s - 18) / 2 - 1) + s + 1;
    }
    return QRectF(column.x, y, column.width, 18);
}

// Icon and buttons stand at opposite ends and the text gets what remains. With W = 300, an icon 32
// wide and a remove or drag button, the right-aligned row has x = 52 and width 300 - 52 - 30 =
// 218; the other one has x = 30, the same width and the icon at 248. The mark button reserves no
// space. A very narrow row can give a negative width.
VXRowView::TextColumn VXRowView::textColumn() const
{
    const double W = width();
    const QSizeF icon = m_icon.isNull() ? QSizeF() : m_icon.deviceIndependentSize();
    const bool hasButton = m_removeButton || m_dragButton;
    TextColumn column;
    if (m_rightAligned) {
        column.x = m_icon.isNull() ? 30 : icon.width() + 20;
        column.width = W - column.x - (hasButton ? 30 : 10);
        column.iconX = 10;
    } else {
        column.x = hasButton ? 30 : 10;
        column.width = W - column.x - (m_icon.isNull() ? 10 : icon.width() + 20);
        column.iconX = W - 20 - icon.width();
    }
    return column;
}

QFont VXRowView::titleFont() const
{
    QFont font = this->font();
    // In pixels: the title's 18-pixel box is laid out for type of 14 (12 in the dark look).
    font.setPixelSize(drawsDark() ? 12 : 14);
    font.setBold(drawsDark() && m_active);
    return font;
}

QFont VXRowView::subtitleFont() const
{
    QFont font = this->font();
    font.setPixelSize(drawsDark() ? 10 : 11);
    return font;
}

double VXRowView::subtitleHeight() const
{
    // Rounded up to whole pixels, so that the title above it also lands on a whole pixel.
    return std::ceil(QFontMetricsF(subtitleFont()).height());
}

// The title's box grown by 2 on each side and flipped to widget coordinates. It is also the area
// mouseUp takes as the title, so changing it changes where a double click starts renaming.
QRect VXRowView::renameFieldFrame() const
{
    return fromBottom(titleRect().adjusted(-2, -2, 2, 2), height());
}

bool VXRowView::isRenaming() const
{
    return m_renaming;
}

bool VXRowView::drawsDark() const
{
    // The light look turns dark with the appearance, as the other palette-following views do.
    return m_darkLook || platform::appkit::Appearance::paletteIsDark(palette());
}

void VXRowView::drawRect(QPainter &painter, const QRectF &)
{
    const double W = width(), H = height();
    const bool dark = drawsDark();
    QColor line;
    if (dark) {
        const double from = (m_active ? 38 : 48) / 255.0, to = (m_active ? 30 : 38) / 255.0;
        // Runs from the bottom edge to the top, so stop 0 is the bottom colour. An inactive row
        // goes from 48 at the bottom to 38 at the top.
        QLinearGradient gradient(0, H, 0, 0);
        gradient.setColorAt(0, QColor::fromRgbF(from, from, from, 0.98));
        gradient.setColorAt(1, QColor::fromRgbF(to, to, to, 0.98));
        painter.fillRect(rect(), gradient);
        line = QColor(59, 59, 59);
    } else {
        painter.fillRect(rect(), m_active ? QColor(Qt::white) : QColor(242, 242, 242));
        line = QColor(205, 205, 205);
    }
    painter.setPen(line);
    // The half pixel puts a line one pixel wide on the middle of the first pixel row instead of
    // across two.
    painter.drawLine(QPointF(0, 0.5), QPointF(W, 0.5));
    if (dark) {
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(0, H - 0.5), QPointF(W, H - 0.5));
    } else if (m_active) {
        painter.fillRect(QRectF(W - 5, 0, 5, H), QColor(36, 129, 255));
    }

    const TextColumn column = textColumn();
    if (!m_icon.isNull()) {
        const QSizeF icon = m_icon.deviceIndependentSize();
        // Centred and rounded to a whole pixel, so that the picture is not blurred: an icon 31
        // high in a row of 58 starts at 14, not 13.5.
        painter.drawImage(QRectF(QPointF(column.iconX, std::round((H - icon.height()) / 2)), icon), m_icon);
    }
    // A shadow is the text once more in the shadow's colour, a pixel aside: right and down in
    // the light look, left and up in the dark one.
    const auto drawText = [&](const QString &text, const QRectF &area, const QFont &font, const QColor &colour, bool shadowed) {
        // Shortened once and used for both passes, so that the shadow matches the text.
        const QString elided = QFontMetricsF(font).elidedText(text, Qt::ElideRight, area.width());
        painter.setFont(font);
        if (shadowed) {
            painter.setPen(dark ? QColor(Qt::black) : QColor(Qt::white));
            painter.drawText(area.translated(dark ? -1 : 1, dark ? -1 : 1), Qt::AlignLeft | Qt::AlignVCenter, elided);
        }
        painter.setPen(colour);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, elided);
    };
    if (!m_subtitle.isEmpty()) {
        const double s = subtitleHeight();
        const QRectF area = fromBottom(QRectF(column.x, std::round((H - s - 18) / 2 - 1), column.width, s), H);
        // The active light row is white, where a white shadow would not show.
        drawText(m_subtitle, area, subtitleFont(), subtitleColour(), dark || !m_active);
    }
    drawText(m_title, fromBottom(titleRect(), H), titleFont(), titleColour(), true);
}

QColor VXRowView::subtitleColour() const
{
    if (drawsDark())
        return QColor(171, 171, 171);
    return m_active ? QColor(38, 38, 38) : QColor(132, 132, 132);
}

QColor VXRowView::titleColour() const
{
    if (drawsDark())
        return m_active ? QColor(Qt::white) : QColor(171, 171, 171);
    return m_active ? QColor(0, 103, 177) : QColor(71, 71, 71);
}

void VXRowView::mouseUp(const platform::appkit::Event &event)
{
    const bool onTitle = renameFieldFrame().contains(event.locationInView.toPoint());
    // On a row that can't be renamed the click is reported at once, and the second click of a
    // double click is ignored.
    if (!m_editable) {
        if (event.clickCount == 1)
            deliverClick();
        return;
    }
    if (event.clickCount == 1) {
        if (!onTitle) {
            deliverClick();
            return;
        }
        // A new click replaces one still waiting, so two timers never run together.
        if (m_clickTimer)
            m_clickTimer->invalidate();
        // Milliseconds to seconds and halved in one step: an interval of 400 gives 0.2 seconds. A
        // second click after that, but still within the interval, starts renaming although the
        // first was already reported.
        const double delay = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2000.0;
        m_clickTimer = Timer::schedule(delay, false, [this](Timer &) { deliverClick(); }, this);
    } else if (event.clickCount == 2 && onTitle) {
        // Cancels the held click, so that renaming does not also report one.
        if (m_clickTimer)
            m_clickTimer->invalidate();
        m_clickTimer.reset();
        startRenaming();
    }
}

void VXRowView::keyDown(const platform::appkit::Event &event, QKeyEvent *qtEvent)
{
    const int key = qtEvent->key();
    // The keypad's Enter carries the keypad modifier, which must not count as a held key. With
    // Shift, Control or the like the key is passed on instead.
    const bool plain = (qtEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        deliverClick();
        return;
    }
    // The rows of this row's list, not those of a list inside one of its entries.
    const auto listOf = [](const QWidget *row) {
        // Climbs to the nearest list above the row; the result is null for a row used outside a
        // list.
        QWidget *list = row->parentWidget();
        while (list && !qobject_cast<VXListView *>(list))
            list = list->parentWidget();
        return list;
    };
    if (QWidget *list = listOf(this)) {
        QList<QWidget *> rows;
        // The search goes through all levels below the list, so rows of nested lists turn up too
        // and are sorted out by their nearest list.
        for (VXRowView *each : list->findChildren<VXRowView *>())
            if (listOf(each) == list)
                rows.append(each);
        const auto title = [](QWidget *row) { return static_cast<VXRowView *>(row)->title(); };
        if (platform::controls::RowKeys::moveFocus(*qtEvent, this, platform::controls::RowKeys::rowsInSight(rows, list), title))
            return;
    }
    // Reached when the row has no list or the key did not move the focus.
    View::keyDown(event, qtEvent);
}

void VXRowView::deliverClick()
{
    // A key press may arrive while a click on the title still waits; dropping the timer keeps that
    // from being reported a second time.
    if (m_clickTimer)
        m_clickTimer->invalidate();
    m_clickTimer.reset();
    if (auto *client = delegate(); client && client->rowWasClicked)
        client->rowWasClicked(this);
}

void VXRowView::startRenaming()
{
    m_renameField->setStringValue(m_title);
    // Computed at each start, since icon, subtitle, buttons and row size all move the title.
    m_renameField->setGeometry(renameFieldFrame());
    // Set before the field gets the focus, so that the key filter and the focus observer already
    // treat it as a renaming.
    m_renaming = true;
    m_renameField->show();
    m_renameField->editor().setFocus(Qt::OtherFocusReason);
    m_renameField->editor().selectAll();
}

void VXRowView::endRenaming(bool keep)
{
    // Cleared first: hiding the field moves the focus away, which must not end the renaming again.
    m_renaming = false;
    if (keep) {
        const QString text = m_renameField->editor().text();
        // A delegate that takes the title is responsible for setting it; until it does, the row
        // goes on drawing the old one. The text is passed as typed, even when empty.
        if (auto *client = delegate(); client && client->changedTitle)
            client->changedTitle(this, text);
        else
            setTitle(text);
    } else {
        m_renameField->abortEditing();
        // Puts the old title back in the field, so the dropped text does not remain there.
        m_renameField->setStringValue(m_title);
    }
    m_renameField->hide();
}

bool VXRowView::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the rename editor during a renaming are taken. Returning true for Return
    // and Escape stops the editor from handling them as well.
    if (watched == &m_renameField->editor() && event->type() == QEvent::KeyPress && isRenaming()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            endRenaming(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            endRenaming(false);
            return true;
        }
    }
    return View::eventFilter(watched, event);
}
