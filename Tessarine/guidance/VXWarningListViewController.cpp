/*
 * Turns a set of warnings into sorted rows and keeps the level slider, the two buttons and the
 * stack view in step with them. Adding, removing, a slider click and a row's reordering
 * notification all lead to rebuildList(), which recomputes everything from the rows and the
 * slider's position; those paths then post the list's own notification. The list owns its rows,
 * while the views from the interface are held weakly and may be absent, so rebuilding also works
 * before the view is loaded.
 */
#include "Tessarine/guidance/VXWarningListViewController.h"

#include "Tessarine/controls/VXColorSymbolButton.h"
#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/foundation/ImageDrawing.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "Tessarine/guidance/GuidanceClasses.h"
#include "Tessarine/guidance/InterfaceOwner.h"
#include "Tessarine/guidance/VXTitleStepSlider.h"
#include "Tessarine/guidance/VXWarning.h"
#include "Tessarine/guidance/VXWarningViewController.h"

#include "platform/controls/Button.h"
#include "platform/controls/StackView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace Tessarine {

using platform::foundation::NotificationCenter;

namespace {

// An empty title stays empty instead of being looked up as a translation key.
VXWarningLevel band(const char *title, double level)
{
    const QString text = QString::fromLatin1(title);
    return {text.isEmpty() ? text : localized<VXWarningListViewController>(text, QStringLiteral("Controls")), 0,
            VXWarning::colorOfLevel(level), level};
}

// Titles compare by Unicode scalar values once canonically composed; no locale rules.
bool titleBefore(const QString &a, const QString &b)
{
    // Composition makes é equal whether stored as one character or as e plus an accent. Comparing
    // UTF-16 units instead would put U+1F600, which starts with the unit D83D, before U+FF01.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

// Orders by ascending level, then by title, so the most severe row comes last; rebuildList()
// relies on that when it searches from the end. Rows must hold a warning, which addWarning()
// ensures by refusing null.
bool rowBefore(const std::unique_ptr<VXWarningViewController> &a, const std::unique_ptr<VXWarningViewController> &b)
{
    const VXWarning &left = *a->warning();
    const VXWarning &right = *b->warning();
    // A level that is not a number goes below every level, so that the sort stays an ordering.
    const bool leftNumber = !std::isnan(left.level());
    const bool rightNumber = !std::isnan(right.level());
    if (leftNumber != rightNumber)
        return rightNumber;
    if (leftNumber && left.level() != right.level())
        return left.level() < right.level();
    return titleBefore(left.title(), right.title());
}

}  // namespace

// The bands must stay in ascending order of level: threshold() takes the band below the chosen
// one, and rebuildList() subtracts neighbouring counts.
VXWarningListViewController::VXWarningListViewController(QObject *parent)
    : ViewController(QStringLiteral("VXWarningListViewController"), &kQVXBundle(), parent),
      m_levels{band("Information", 0.0), band("", 0.33), band("Warnings", 0.5), band("", 0.66),
               band("Critical", 1.0)}
{
    registerGuidanceClasses();
}

VXWarningListViewController::~VXWarningListViewController()
{
    // The row callbacks capture this, so they are removed before the members go.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void VXWarningListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_listView = outlet<platform::controls::StackView>(QStringLiteral("listView"));
    m_sizeView = outlet<QWidget>(QStringLiteral("sizeView"));
    m_warningButton = outlet<VXColorSymbolButton>(QStringLiteral("warningButton"));
    m_hiddenMessagesButton = outlet<platform::controls::Button>(QStringLiteral("hiddenMessagesButton"));
    // An image already set in the interface is kept.
    if (m_warningButton && m_warningButton->image().isNull())
        m_warningButton->setImage(imageOrEmpty(QStringLiteral("WarningListSymbol")).cgImage(2));
    // The slider has to be in place before rebuildList(), which reads its position and fills its
    // titles. That rebuild also brings in the rows of warnings added before the view was loaded.
    setTitleSlider(outlet<VXTitleStepSlider>(QStringLiteral("titleSlider")));
    targetActionsAtOwner(view(), this);
    rebuildList();
}

// Does not rebuild the list; viewDidLoad() does so afterwards. Null is accepted and leaves every
// band shown.
void VXWarningListViewController::setTitleSlider(VXTitleStepSlider *slider)
{
    m_titleSlider = slider;
    if (slider) {
        slider->setDelegate(this);
        slider->setMinLevel(0);
    }
}

// Returns a copy of the order, so a caller can loop over it while a rebuild sorts the rows. The
// rows stay owned by the list.
std::vector<VXWarningViewController *> VXWarningListViewController::controllers() const
{
    std::vector<VXWarningViewController *> rows;
    for (const auto &row : m_controllers)
        rows.push_back(row.get());
    return rows;
}

// Slider position 0 gives -1, which lets level 0 through. Position 3 gives the level of band 2,
// 0.5, so only rows above 0.5 remain; position 9 is cut to 4 and gives 0.66.
double VXWarningListViewController::threshold() const
{
    if (!m_titleSlider || m_titleSlider->minLevel() < 1)
        return -1.0;
    // A band beyond the table counts as the last one.
    const int band = std::min(m_titleSlider->minLevel(), int(m_levels.size()) - 1);
    return m_levels[size_t(band - 1)].level;
}

bool VXWarningListViewController::hasVisibleEntries() const
{
    const double limit = threshold();
    return std::any_of(m_controllers.begin(), m_controllers.end(), [limit](const auto &row) {
        return !row->warning()->isHidden() && row->warning()->level() > limit;
    });
}

// Unlike hasVisibleEntries(), this includes hidden warnings, ignores the slider, and counts a
// level equal to the given one.
bool VXWarningListViewController::hasEntries(double level) const
{
    return std::any_of(m_controllers.begin(), m_controllers.end(),
                       [level](const auto &row) { return row->warning()->level() >= level; });
}

// Returns the first match in the present row order, or null when there is none.
VXWarningViewController *VXWarningListViewController::rowWhere(
    const std::function<bool(const VXWarning &)> &matches) const
{
    const auto found = std::find_if(m_controllers.begin(), m_controllers.end(),
                                    [&matches](const auto &row) { return matches(*row->warning()); });
    return found == m_controllers.end() ? nullptr : found->get();
}

// With unique names, a warning of a listed name takes over the existing row. Otherwise only the
// same object is refused, and several warnings may share a name.
void VXWarningListViewController::addWarning(const std::shared_ptr<VXWarning> &warning)
{
    if (!warning)
        return;
    if (m_uniqueByNames) {
        if (VXWarningViewController *row = rowWhere([&warning](const VXWarning &listed) {
                return listed.name() == warning->name();
            })) {
            // The replacing warning may differ in level and title: order, counts and colours
            // follow it.
            row->setWarning(warning);
            rebuildList();
            postEntriesDidChange();
            return;
        }
    } else if (rowWhere([&warning](const VXWarning &listed) { return &listed == warning.get(); })) {
        return;
    }
    addRow(warning);
}

void VXWarningListViewController::addRow(const std::shared_ptr<VXWarning> &warning)
{
    auto row = std::make_unique<VXWarningViewController>(warning);
    // The observation is limited to this row by its address, which stays the same when the pointer
    // moves into the vector.
    NotificationCenter::defaultCenter().addObserver(
        VXWarningViewController::needsReorderingNotification(), row.get(),
        [this](const platform::foundation::Notification &) { controllerNeedsReordering(); }, this);
    m_controllers.push_back(std::move(row));
    rebuildList();
    postEntriesDidChange();
}

void VXWarningListViewController::removeWarning(const std::shared_ptr<VXWarning> &warning)
{
    if (!warning)
        return;
    // With unique names, a different object of the same name also removes the row.
    removeRow(rowWhere([this, &warning](const VXWarning &listed) {
        return m_uniqueByNames ? listed.name() == warning->name() : &listed == warning.get();
    }));
}

void VXWarningListViewController::removeWarning(const QString &name)
{
    if (!m_uniqueByNames)
        platform::foundation::Log::warning(QStringLiteral("Warning removed by Name even though names are not unique"));
    // When several rows share the name, only the first in row order goes.
    removeRow(rowWhere([&name](const VXWarning &listed) { return listed.name() == name; }));
}

void VXWarningListViewController::removeRow(VXWarningViewController *row)
{
    const auto found = std::find_if(m_controllers.begin(), m_controllers.end(),
                                    [row](const auto &listed) { return listed.get() == row; });
    if (!row || found == m_controllers.end())
        return;
    // The row leaves the vector first, so that the rebuild no longer counts it, but lives until
    // the end of the function because its view and its address are still needed.
    std::unique_ptr<VXWarningViewController> removed = std::move(*found);
    m_controllers.erase(found);
    if (removed->isViewLoaded()) {
        if (m_listView)
            m_listView->removeView(removed->view());
        removed->view()->setParent(nullptr);
    }
    rebuildList();
    NotificationCenter::defaultCenter().removeObserver(this, VXWarningViewController::needsReorderingNotification(),
                                                       removed.get());
    postEntriesDidChange();
}

// Safe to repeat, since every count starts again from zero. It posts nothing itself; callers that
// change the list do that afterwards.
void VXWarningListViewController::rebuildList()
{
    const double limit = threshold();
    std::stable_sort(m_controllers.begin(), m_controllers.end(), rowBefore);
    for (VXWarningLevel &level : m_levels)
        level.messages = 0;
    m_hiddenCount = 0;
    for (const auto &row : m_controllers) {
        const VXWarning &warning = *row->warning();
        if (warning.isHidden())
            ++m_hiddenCount;
        if (warning.isHidden() || warning.level() <= limit) {
            // Only a loaded view needs detaching. Clearing its parent matters because the branch
            // below adds just those views that have none.
            if (row->isViewLoaded()) {
                if (m_listView)
                    m_listView->removeView(row->view());
                row->view()->setParent(nullptr);
            }
        } else if (m_listView && (!row->view() || !row->view()->parentWidget())) {
            if (QWidget *rowView = row->view())
                m_listView->addView(rowView, platform::controls::StackView::Gravity::Center);
        }
        // Each warning, hidden or not, is first counted in every band at or above its level, which
        // gives running totals.
        for (VXWarningLevel &level : m_levels) {
            if (level.level >= warning.level())
                ++level.messages;
        }
    }
    // Turns running totals into counts per band. Levels 0.4, 0.5 and 1.0 give totals 0, 0, 2, 2, 3
    // and then counts 0, 0, 2, 0, 1. Going from the top down keeps the lower neighbour a total
    // until it has been used.
    for (size_t i = m_levels.size() - 1; i >= 1; --i)
        m_levels[i].messages -= m_levels[i - 1].messages;

    if (m_titleSlider) {
        std::vector<VXTitleStepSlider::StepTitle> titles;
        for (const VXWarningLevel &level : m_levels)
            titles.push_back({level.title, level.messages, level.color});
        m_titleSlider->setTitles(titles);
    }
    if (m_hiddenMessagesButton)
        m_hiddenMessagesButton->setTitle(m_hiddenCount == 0 ? QString() : QString::number(m_hiddenCount));
    m_highestVisibleController = nullptr;
    // The last row that is not hidden has the highest level. The slider's threshold plays no part
    // here.
    for (auto row = m_controllers.rbegin(); row != m_controllers.rend(); ++row) {
        if (!(*row)->warning()->isHidden()) {
            m_highestVisibleController = row->get();
            break;
        }
    }
    updateWarningButton();
}

void VXWarningListViewController::updateWarningButton()
{
    if (!m_warningButton)
        return;
    m_warningButton->setColor(m_highestVisibleController ? m_highestVisibleController->warning()->color()
                                                         : warningListColor());
}

void VXWarningListViewController::stepSlider(VXTitleStepSlider *slider, int didselect)
{
    // The position is set first because rebuildList() derives its threshold from it.
    if (slider)
        slider->setMinLevel(didselect);
    rebuildList();
    postEntriesDidChange();
}

void VXWarningListViewController::hideAllWarnings(QObject *)
{
    // Each change comes back through its row and rebuilds the list.
    const std::vector<VXWarningViewController *> rows = controllers();
    // Warnings hidden here lose the automatic mark and stay hidden when their level rises; those
    // already hidden by the rule keep it and can reappear.
    for (VXWarningViewController *row : rows)
        row->warning()->setHidden(true);
}

void VXWarningListViewController::unhideAllMessage(QObject *)
{
    const std::vector<VXWarningViewController *> rows = controllers();
    // A warning whose auto-hide default is on can be hidden again by its next level assignment.
    for (VXWarningViewController *row : rows)
        row->warning()->setHidden(false);
    rebuildList();
}

void VXWarningListViewController::controllerNeedsReordering()
{
    rebuildList();
    postEntriesDidChange();
}

void VXWarningListViewController::postEntriesDidChange()
{
    NotificationCenter::defaultCenter().post(entriesDidChangeNotification(), this);
}

}  // namespace Tessarine
