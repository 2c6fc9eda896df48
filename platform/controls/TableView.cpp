#include "platform/controls/TableView.h"

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/ResponderChain.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/RowKeys.h"
#include "platform/controls/ScrollView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>

namespace platform::controls {

TableView::TableView(QWidget *parent)
    : Control(parent)
{
    setAcceptsFirstResponder(true);
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = std::max(1.0, height);
    fitHeight();
    setNeedsDisplay();
}

void TableView::setSelectionColor(const QColor &colour)
{
    m_selectionColor = colour;
    setNeedsDisplay();
}

int TableView::numberOfRows() const
{
    return m_rowCount;
}

void TableView::reloadData()
{
    // The edited row may now hold another entry: its text must not be stored there.
    endEditing(false);
    m_rowCount = m_source ? std::max(0, m_source->numberOfRows(*this)) : 0;
    if (m_selectedRow >= m_rowCount)
        selectRow(-1);
    fitHeight();
    setNeedsDisplay();
}

void TableView::fitHeight()
{
    updateGeometry();
    // A table that is a scroll view's document grows and shrinks with its rows.
    if (qobject_cast<ClipView *>(parentWidget()))
        resize(width(), std::max(qRound(m_rowCount * m_rowHeight), parentWidget()->height()));
}

void TableView::selectRow(int row)
{
    if (row < -1 || row >= m_rowCount || row == m_selectedRow)
        return;
    m_selectedRow = row;
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->selectionDidChange(*this);
}

QRectF TableView::rectOfRow(int row) const
{
    return {0, row * m_rowHeight, double(width()), m_rowHeight};
}

int TableView::rowAtPoint(const QPointF &point) const
{
    const int row = int(std::floor(point.y() / m_rowHeight));
    return point.y() >= 0 && row < m_rowCount ? row : -1;
}

QSize TableView::sizeHint() const
{
    return QSize(200, qRound(m_rowCount * m_rowHeight));
}

void TableView::paintEvent(QPaintEvent *event)
{
    if (!m_source)
        return;
    QPainter painter(this);
    const QRectF dirtyRect(event->rect());
    const int first = std::max(0, int(dirtyRect.top() / m_rowHeight));
    const int last = std::min(m_rowCount - 1, int(dirtyRect.bottom() / m_rowHeight));
    for (int row = first; row <= last; ++row) {
        const QRectF rect = rectOfRow(row);
        const bool selected = row == m_selectedRow;
        if (selected)
            painter.fillRect(rect, m_selectionColor.isValid() ? m_selectionColor : palette().color(QPalette::Highlight));
        const std::optional<QColor> own = m_delegate ? m_delegate->textColor(*this, row) : std::nullopt;
        drawRow(painter, row, rect.adjusted(6, 0, -6, 0),
                own ? *own : palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
}

void TableView::drawRow(QPainter &painter, int row, const QRectF &rect, const QColor &textColour)
{
    painter.setPen(textColour);
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, m_source->objectValue(*this, row).toString());
}

void TableView::mouseDown(const appkit::Event &event)
{
    endEditing(true);
    const int row = rowAtPoint(event.locationInView);
    m_clickedRow = row;
    if (row < 0 || !m_delegate || m_delegate->shouldSelectRow(*this, row))
        selectRow(row);
    if (event.clickCount == 2 && row >= 0 && !m_doubleAction.isEmpty()) {
        if (target())
            appkit::ResponderChain::sendAction(m_doubleAction, target(), this);
        else
            appkit::ResponderChain::sendActionFrom(this, m_doubleAction, this);
    }
}

void TableView::keyDown(const appkit::Event &event, QKeyEvent *qtEvent)
{
    const int key = qtEvent->key();
    const bool plain = (qtEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (m_selectedRow < 0 || m_doubleAction.isEmpty()) {
            qtEvent->ignore();
            return;
        }
        if (target())
            appkit::ResponderChain::sendAction(m_doubleAction, target(), this);
        else
            appkit::ResponderChain::sendActionFrom(this, m_doubleAction, this);
        return;
    }
    const QWidget *shown = qobject_cast<ClipView *>(parentWidget()) ? parentWidget() : this;
    const int page = std::max(1, int(shown->height() / m_rowHeight) - 1);
    if (const std::optional<int> row = RowKeys::target(*qtEvent, m_selectedRow, m_rowCount, page,
                                                       [this](int each) { return rowText(each); })) {
        selectByKeys(*row);
        return;
    }
    Control::keyDown(event, qtEvent);
}

void TableView::selectByKeys(int row)
{
    if (row != m_selectedRow && (!m_delegate || m_delegate->shouldSelectRow(*this, row)))
        selectRow(row);
    if (m_selectedRow >= 0)
        ScrollView::scrollRectToVisible(this, rectOfRow(m_selectedRow));
}

QString TableView::rowText(int row) const
{
    if (!m_source)
        return {};
    const QVariant value = m_source->objectValue(*this, row);
    // A styled text (a font's name in its face) is matched by its letters.
    if (value.canConvert<appkit::AttributedString>())
        return value.value<appkit::AttributedString>().string();
    return value.toString();
}

void TableView::editRow(int row)
{
    if (row < 0 || row >= m_rowCount || !m_source)
        return;
    endEditing(true);
    m_editedRow = row;
    m_editor = new QLineEdit(this);
    m_editor->setFrame(false);
    m_editor->setGeometry(rectOfRow(row).toRect());
    m_editor->setText(m_source->objectValue(*this, row).toString());
    m_editor->selectAll();
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus();
}

void TableView::endEditing(bool store)
{
    if (!m_editor)
        return;
    QLineEdit *editor = m_editor;
    m_editor = nullptr;
    const int row = m_editedRow;
    m_editedRow = -1;
    if (store && m_source && row < m_rowCount)
        m_source->setObjectValue(*this, editor->text(), row);
    editor->hide();
    editor->deleteLater();
    setNeedsDisplay();
    if (store && m_delegate)
        m_delegate->didEndEditing(*this, row);
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                endEditing(key != Qt::Key_Escape);
                setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            endEditing(true);
        }
    }
    return Control::eventFilter(watched, event);
}

}  // namespace platform::controls
