// The platform's containers in one window: a scroll view, a stack view, tabs, a split view with a
// table, a blurred backdrop and a popover beside the button that opened it.
#include "platform/appkit/View.h"
#include "platform/controls/Popover.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/SplitView.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TabViewItem.h"
#include "platform/controls/TableView.h"
#include "platform/controls/ViewController.h"
#include "platform/controls/VisualEffectView.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace platform::controls;

namespace {

// Coloured tiles, so that scrolling and blurring show.
class TileView : public platform::appkit::View {
public:
    using View::View;

protected:
    void drawRect(QPainter &painter, const QRectF &) override
    {
        for (int row = 0; row * 40 < height(); ++row) {
            for (int column = 0; column * 40 < width(); ++column)
                painter.fillRect(QRectF(column * 40 + 2, row * 40 + 2, 36, 36),
                                 QColor::fromHsv((row * 37 + column * 23) % 360, 150, 220));
        }
    }
};

class Names : public TableView::DataSource {
public:
    int numberOfRows(const TableView &) const override { return int(m_names.size()); }
    QVariant objectValue(const TableView &, int row) const override { return m_names.value(row); }

private:
    QStringList m_names{"Summer holidays", "Wedding", "Birthday cards", "Garden", "Old town", "Harbour"};
};

class LabelController : public ViewController {
public:
    using ViewController::ViewController;
    explicit LabelController(const QString &text, QObject *parent) : ViewController(parent), m_text(text) {}

protected:
    void loadView() override
    {
        auto *label = new QLabel(m_text);
        label->setMinimumWidth(150);
        label->setWordWrap(true);
        setView(label);
    }

private:
    QString m_text;
};

QLabel *caption(const QString &text, QWidget *parent, const QRect &frame)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(frame);
    return label;
}

QWidget *tile(QWidget *parent, const QString &text, int height)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFixedHeight(height);
    return label;
}

}  // namespace

QWidget *containersGallery()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->resize(760, 470);

    caption(QStringLiteral("ScrollView (scrolled to 60, 50)"), page, {16, 8, 220, 20});
    auto *scroll = new ScrollView(page);
    scroll->setGeometry(16, 30, 220, 180);
    scroll->setHasHorizontalScroller(true);
    auto *tiles = new TileView;
    tiles->resize(600, 800);
    scroll->setDocumentView(tiles);
    scroll->scrollBy({60, 50});

    caption(QStringLiteral("StackView: top, centre, bottom"), page, {256, 8, 220, 20});
    auto *stack = new StackView(page);
    stack->setGeometry(256, 30, 200, 180);
    stack->setEdgeInsets(QMarginsF(4, 4, 4, 4));
    stack->setSpacing(4);
    stack->addView(tile(stack, QStringLiteral("Top"), 28), StackView::Gravity::Top);
    stack->addView(tile(stack, QStringLiteral("Centre 1"), 28), StackView::Gravity::Center);
    stack->addView(tile(stack, QStringLiteral("Centre 2"), 28), StackView::Gravity::Center);
    stack->addView(tile(stack, QStringLiteral("Bottom"), 28), StackView::Gravity::Bottom);

    caption(QStringLiteral("TabView"), page, {476, 8, 260, 20});
    auto *tabs = new TabView(page);
    tabs->setGeometry(476, 30, 268, 180);
    for (const char *label : {"Choose", "No Contacts"}) {
        auto *item = new TabViewItem;
        item->setLabel(QString::fromLatin1(label));
        auto *content = new QLabel(QStringLiteral("The page \"%1\"").arg(QString::fromLatin1(label)));
        content->setAlignment(Qt::AlignCenter);
        item->setView(content);
        tabs->addItem(item);
    }

    caption(QStringLiteral("SplitView with a TableView"), page, {16, 226, 300, 20});
    auto *split = new SplitView(page);
    split->setGeometry(16, 248, 340, 200);
    auto *sidebar = new TileView;
    sidebar->resize(90, 200);
    split->addArrangedSubview(sidebar);
    auto *table = new TableView;
    static Names names;
    table->setDataSource(&names);
    table->resize(249, 200);
    split->addArrangedSubview(table);
    table->selectRow(1);

    caption(QStringLiteral("VisualEffectView over tiles"), page, {376, 226, 200, 20});
    auto *behind = new TileView(page);
    behind->setGeometry(376, 248, 180, 200);
    auto *backdrop = new VisualEffectView(page);
    backdrop->setGeometry(396, 288, 140, 120);
    auto *backdropLabel = new QLabel(QStringLiteral("Blurred and tinted"), backdrop);
    backdropLabel->setGeometry(10, 50, 120, 20);

    caption(QStringLiteral("Popover beside a button"), page, {576, 226, 180, 20});
    auto *anchor = new QPushButton(QStringLiteral("Show"), page);
    anchor->setGeometry(576, 250, 70, 28);
    auto *popover = new Popover(page);
    popover->setContentViewController(
        new LabelController(QStringLiteral("A popover stays beside what it points at."), popover));
    popover->show(QRectF(anchor->rect()), anchor, Popover::Edge::Bottom);
    return page;
}
