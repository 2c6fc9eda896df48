#include "Tessarine/views/VXListRowView.h"

#include "Tessarine/views/ViewExtension.h"

#include "Tessarine/views/VXImageButton.h"
#include "Tessarine/views/VXColorDragView.h"
#include "Tessarine/views/VXListHeaderView.h"
#include "platform/animation/DirectlyDrawnLayer.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/QColorBridge.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace Tessarine {

using platform::controls::LayoutConstraint;
using platform::controls::StackView;
using platform::foundation::Color;

namespace {

constexpr double openDuration = 0.4;
const QString rowHoverArea = QStringLiteral("VXListRowView.hover");
const QString removeCommand = QStringLiteral("removeWithSender:");

// A header from its interface file, from the framework's bundle and else from the main bundle.
VXListHeaderView *loadHeader(const QString &name, QWidget *owner)
{
    platform::appkit::InterfaceLoader loader;
    QWidget *root = loader.loadRepeatedInterface(name, owner, &platform::foundation::Bundle::framework());
    if (!root)
        root = loader.loadRepeatedInterface(name, owner, nullptr);
    auto *loaded = qobject_cast<VXListHeaderView *>(root);
    if (!loaded)
        delete root;
    return loaded;
}

// The height a header of the file takes, measured once on a header made for the purpose: rows
// whose header is not made yet keep its place with it.
int headerHeight(const QString &name)
{
    static QHash<QString, int> heights;
    if (const auto known = heights.constFind(name); known != heights.constEnd())
        return *known;
    int height = 0;
    if (VXListHeaderView *measured = loadHeader(name, nullptr)) {
        height = qBound(measured->minimumHeight(), measured->sizeHint().height(), measured->maximumHeight());
        delete measured;
    }
    heights.insert(name, height);
    return height;
}

}  // namespace

VXListRowView::VXListRowView(QWidget *parent)
    : View(parent)
    , m_stackView(new StackView(this))
    , m_removeButton(new VXImageButton)
    , m_dragView(new VXColorDragView)
    , m_buttonStackView(new StackView)
    , m_optionsStackView(new StackView(this))
{
    // The row's picture is the view's own: its layer keeps none of its drawing besides.
    setRootLayer(std::make_shared<platform::animation::DirectlyDrawnLayer>());
    m_stackView->setOrientation(Qt::Vertical);
    m_stackView->setSpacing(0);
    m_stackView->setHuggingPriority(1000, Qt::Horizontal);
    m_stackView->setHuggingPriority(1000, Qt::Vertical);
    const QHash<QString, QWidget *> views{{QStringLiteral("view"), this}, {QStringLiteral("stackView"), m_stackView}};
    LayoutConstraint::activate(LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("|[stackView]|"), views));
    LayoutConstraint::activate(LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("V:|[stackView]|"), views));

    m_optionsStackView->setOrientation(Qt::Horizontal);
    m_optionsStackView->setSpacing(4);
    m_buttonStackView->setOrientation(Qt::Vertical);
    m_buttonStackView->setSpacing(4);
    m_buttonStackView->addView(m_removeButton, StackView::Gravity::Top);
    m_buttonStackView->addView(m_dragView, StackView::Gravity::Top);
    m_optionsStackView->addView(m_buttonStackView, StackView::Trailing);

    m_removeButton->setImageName(QStringLiteral("Remove"));
    setCommandHandler(removeCommand, [this](QObject *sender) { removeWithSender(sender); });
    m_removeButton->setTarget(this);
    m_removeButton->setAction(removeCommand);
    m_dragView->setDelegate(this);
    // The header comes later, when the row first comes near sight; only the buttons follow the
    // options now.
    m_removeButton->setVisible(m_options & canRemove);
    m_dragView->setVisible(m_options & canDrag);
    applyControlsVisibility();
    placeOptionsStack();
    keepHeaderPlace();
}

VXListRowView::~VXListRowView()
{
    if (m_header && m_header->delegate() == this)
        m_header->setDelegate(nullptr);
}

VXListRowView *VXListRowView::clickableRow(QWidget *content, QObject *context)
{
    auto *row = new VXListRowView;
    row->setContentView(content);
    row->setContext(context);
    return row;
}

VXListRowView *VXListRowView::basicRow(QWidget *content, QObject *context)
{
    auto *row = new VXListRowView;
    row->setCornerRadius(3);
    row->m_bordered = true;
    row->setHeaderNibName({});
    row->setContentView(content);
    row->setContext(context);
    return row;
}

void VXListRowView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    setNeedsDisplay();
}

void VXListRowView::setBackgroundColor(const Color &colour)
{
    m_backgroundColor = colour;
    setNeedsDisplay();
}

Color VXListRowView::backgroundColor() const
{
    if (m_backgroundColor)
        return *m_backgroundColor;
    return Color::calibratedWhite((platform::appkit::Appearance::paletteIsDark(palette()) ? 54 : 245) / 255.0, 1);
}

Color VXListRowView::borderColor() const
{
    if (m_borderColor || !m_bordered)
        return m_borderColor.value_or(Color());
    return Color::calibratedWhite((platform::appkit::Appearance::paletteIsDark(palette()) ? 72 : 218) / 255.0, 1);
}

void VXListRowView::setBorderColor(const Color &colour)
{
    m_borderColor = colour;
    setNeedsDisplay();
}

VXListHeaderView *VXListRowView::header()
{
    if (m_header || m_headerNibName.isEmpty())
        return m_header;
    if (VXListHeaderView *loaded = loadHeader(m_headerNibName, this))
        setHeader(loaded);
    return m_header;
}

void VXListRowView::setHeader(VXListHeaderView *newHeader)
{
    if (m_header == newHeader)
        return;
    if (m_header) {
        if (m_header->delegate() == this)
            m_header->setDelegate(nullptr);
        m_stackView->removeView(m_header);
    }
    m_header = newHeader;
    keepHeaderPlace();
    if (!m_header)
        return;
    if (m_title && m_header->titleLabel())
        m_header->titleLabel()->setStringValue(*m_title);
    m_header->setMarked(m_isMarked);
    if (m_header->markButton())
        m_header->markButton()->setImageName(VXListHeaderView::markImageName(m_isMarked));
    m_header->setDelegate(this);
    m_stackView->insertView(m_header, 0, StackView::Gravity::Top);
    // The inset keeps the title clear of the corner controls.
    applyOptions();
    m_optionsStackView->raise();
}

void VXListRowView::setHeaderNibName(const QString &name)
{
    if (m_header)
        qWarning("Warning: Trying to set header nib name, after already loaded!");
    m_headerNibName = name;
    keepHeaderPlace();
}

void VXListRowView::keepHeaderPlace()
{
    const int place = m_header || m_headerNibName.isEmpty() ? 0 : headerHeight(m_headerNibName);
    m_stackView->setEdgeInsets(QMarginsF(0, place, 0, 0));
}

QString VXListRowView::title() const
{
    if (m_header && m_header->titleLabel())
        return m_header->titleLabel()->stringValue();
    return m_title.value_or(QString());
}

void VXListRowView::setTitle(const QString &title)
{
    m_title = title;
    if (m_header && m_header->titleLabel())
        m_header->titleLabel()->setStringValue(title);
}

void VXListRowView::setContentView(QWidget *content)
{
    if (m_contentView)
        m_stackView->removeView(m_contentView);
    m_contentView = content;
    if (!content)
        return;
    content->setVisible(!(m_autoCloses && !m_isSelected));
    m_stackView->addView(content, StackView::Gravity::Center);
    if (m_header) {
        m_stackView->removeView(m_header);
        m_header->setParent(this);
        m_stackView->insertView(m_header, 0, StackView::Gravity::Top);
    }
    m_optionsStackView->raise();
    updateGeometry();
}

void VXListRowView::setOptionsView(QWidget *view)
{
    if (m_optionsView)
        m_optionsStackView->removeView(m_optionsView);
    m_optionsView = view;
    if (view)
        m_optionsStackView->addView(view, StackView::Gravity::Center);
    placeOptionsStack();
}

void VXListRowView::setOptionsRaw(int options)
{
    m_options = options;
    applyOptions();
}

void VXListRowView::applyOptions()
{
    m_removeButton->setVisible(m_options & canRemove);
    m_dragView->setVisible(m_options & canDrag);
    placeOptionsStack();
    // Before the header exists only the buttons change; making it applies the inset.
    if (m_header && m_header->optionsConstraints())
        m_header->optionsConstraints()->setConstant((m_options & (canRemove | canDrag)) ? 38 : 8);
}

bool VXListRowView::isMarked()
{
    if (m_header)
        m_isMarked = m_header->isMarked();
    return m_isMarked;
}

void VXListRowView::setMarked(bool marked)
{
    m_isMarked = marked;
    if (!m_header)
        return;
    m_header->setMarked(marked);
    if (m_header->markButton())
        m_header->markButton()->setImageName(VXListHeaderView::markImageName(marked));
}

void VXListRowView::setSelected(bool selected)
{
    m_isSelected = selected;
    if (VXListHeaderView *loaded = header())
        loaded->setSelected(selected);
    updateOpenState();
    if (m_selectionDidChange)
        m_selectionDidChange(this);
}

void VXListRowView::setAutoCloses(bool autoCloses)
{
    m_autoCloses = autoCloses;
    updateOpenState();
}

void VXListRowView::updateOpenState()
{
    if (!m_autoCloses || !m_contentView)
        return;
    // The opening row is drawn under its neighbours and may overflow while it grows.
    makeLayerLowest(this);
    layer().setMasksToBounds(false);
    platform::controls::AnimationContext::runAnimationGroup([this](platform::controls::AnimationContext &group) {
        group.setDuration(openDuration);
        m_contentView->setVisible(m_isSelected);
        updateGeometry();
        // The stacks up to the enclosing scroll view (or the window) take the new size now. A
        // layout holding one gives it its new height first: a stack left taller than its rows
        // would centre them, moving the rows above the opened one and leaving a band above them.
        // A row its long list keeps hidden out of sight moves nothing now: the list lays it out
        // with its next pass.
        QList<StackView *> stacks;
        for (QWidget *ancestor = isKeptOutOfSight() ? nullptr : parentWidget(); ancestor;
             ancestor = ancestor->parentWidget()) {
            if (qobject_cast<platform::controls::ScrollView *>(ancestor))
                break;
            if (auto *stack = qobject_cast<StackView *>(ancestor)) {
                stack->updateGeometry();
                stacks.append(stack);
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (StackView *stack : stacks)
            stack->layoutChangedViews(StackView::Change::Animated);
    });
    // The report comes when the group's time is over, also when nothing had to move.
    platform::foundation::Timer::schedule(openDuration, false, [this](platform::foundation::Timer &) {
        if (VXListRowViewDelegate *receiver = delegate())
            receiver->rowDidOpen(this, m_contentView && !m_contentView->isHidden());
    }, this);
}

bool VXListRowView::isKeptOutOfSight() const
{
    const auto *stack = qobject_cast<const StackView *>(parentWidget());
    return stack && stack->gravityOf(this) && !stack->isAttached(this);
}

void VXListRowView::removeWithSender(QObject *)
{
    if (VXListRowViewDelegate *receiver = delegate())
        receiver->removeRow(this);
}

void VXListRowView::toggleMarkWithHeader(VXListHeaderView *)
{
    if (VXListRowViewDelegate *receiver = delegate())
        receiver->toggleMarkWithRow(this);
}

void VXListRowView::headerClicked(VXListHeaderView *)
{
    if (VXListRowViewDelegate *receiver = delegate())
        receiver->rowWasClicked(this);
}

void VXListRowView::drag(VXColorDragView *grip, int phase)
{
    m_isBeingDragged = phase != static_cast<int>(VXColorDragView::Phase::ended);
    if (VXListRowViewDelegate *receiver = delegate())
        receiver->rowDrag(this, grip, phase);
}

QSizeF VXListRowView::intrinsicContentSize() const
{
    return QSizeF(m_stackView->sizeHint());
}

bool VXListRowView::pointerInside() const
{
    return window() && isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void VXListRowView::updateTrackingAreas()
{
    View::updateTrackingAreas();
    if (m_hasHoverArea)
        removeTrackingArea(rowHoverArea);
    m_hasHoverArea = false;
    const bool inside = pointerInside();
    if (m_options & autohideControls) {
        platform::appkit::TrackingArea area;
        area.rect = bounds();
        area.name = rowHoverArea;
        area.options = platform::appkit::TrackingArea::Options(platform::appkit::TrackingArea::MouseEnteredAndExited)
                       | platform::appkit::TrackingArea::ActiveInKeyWindow;
        if (inside)
            area.options |= platform::appkit::TrackingArea::AssumeInside;
        addTrackingArea(area);
        m_hasHoverArea = true;
    }
    m_isMouseHovered = inside;
    applyControlsVisibility();
}

void VXListRowView::applyControlsVisibility()
{
    const bool hide = (m_options & autohideControls) && !m_isMouseHovered && !m_isBeingDragged && !m_isSelected;
    m_optionsStackView->setVisible(!hide);
}

void VXListRowView::mouseEntered(const platform::appkit::Event &)
{
    m_isMouseHovered = true;
    applyControlsVisibility();
}

void VXListRowView::mouseExited(const platform::appkit::Event &)
{
    m_isMouseHovered = false;
    applyControlsVisibility();
}

void VXListRowView::placeOptionsStack()
{
    const QSize wanted = m_optionsStackView->sizeHint();
    m_optionsStackView->setGeometry(width() - 8 - wanted.width(), 8, wanted.width(), wanted.height());
    m_optionsStackView->raise();
}

void VXListRowView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    placeOptionsStack();
}

bool VXListRowView::event(QEvent *event)
{
    // A long list's stack takes a row into the window's tree only when it comes within a screen
    // of sight, so the header is made then, before the row first shows and keeps its first
    // picture whole.
    if (event->type() == QEvent::ParentChange && parentWidget())
        header();
    if (event->type() == QEvent::ParentChange)
        updateTrackingAreas();
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return View::event(event);
}

void VXListRowView::drawRect(QPainter &painter, const QRectF &)
{
    using platform::imaging::toQColor;
    painter.setRenderHint(QPainter::Antialiasing);
    if (const Color background = backgroundColor(); background.isValid()) {
        QPainterPath fill;
        fill.addRoundedRect(bounds(), m_cornerRadius, m_cornerRadius);
        painter.fillPath(fill, toQColor(background));
    }
    if (const Color border = borderColor(); border.isValid()) {
        painter.setPen(QPen(toQColor(border), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
    }
}

}  // namespace Tessarine
