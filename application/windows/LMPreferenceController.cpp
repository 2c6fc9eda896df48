#include "application/windows/LMPreferenceController.h"

#include "application/windows/LMWindowController.h"

#include "library/effects/VXEffect.h"
#include "library/help/VXInformationPanel.h"
#include "library/resources/LocalizedText.h"
#include "platform/controls/CloseKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

using platform::foundation::UserDefaults;

namespace {

double storedWithin(const QString &key, double most)
{
    const double value = UserDefaults::standard().doubleForKey(key);
    return value > 0 ? std::min(value, most) : 0.0;
}

}  // namespace

double LMPreferenceController::sharpenPixel()
{
    return storedWithin(sharpenPixelKey, largestSharpenPixel);
}

double LMPreferenceController::sharpenIntensity()
{
    return storedWithin(sharpenIntensityKey, largestSharpenIntensity);
}

LMPreferenceController::LMPreferenceController(QObject *parent) : VXWindowController(parent)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.registerDefaults({{autoOpenSharingKey, true}});
    // A sharpening stored beyond its bounds, by an older run or by hand, is brought within
    // them before the window's sample picture is bound to it.
    const std::pair<QString, double> sharpening[] = {{sharpenPixelKey, sharpenPixel()}, {sharpenIntensityKey, sharpenIntensity()}};
    for (const auto &[key, bounded] : sharpening)
        if (defaults.doubleForKey(key) != bounded)
            defaults.setDouble(bounded, key);
}

void LMPreferenceController::awakeFromNib()
{
    updateAccumulatorBugFix();
}

void LMPreferenceController::showPreferences(QObject *)
{
    // The preferences key puts the window away again while it is the one in use.
    if (isWindowLoaded() && window()->isVisible() && window()->isActiveWindow()) {
        close();
        return;
    }
    showWindow();
    if (QWidget *shown = window()) {
        shown->raise();
        shown->activateWindow();
    }
}

void LMPreferenceController::resetDontShowActions(QObject *)
{
    // The information panels also forget which tips they showed in this run.
    VXInformationPanel::resetAllDontShows();
    UserDefaults::standard().setBool(true, showTipsAtLaunchKey);
}

void LMPreferenceController::resetSharpenDefauls(QObject *)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setDouble(defaultSharpenPixel, sharpenPixelKey);
    defaults.setDouble(defaultSharpenIntensity, sharpenIntensityKey);
    showSharpening();
}

void LMPreferenceController::updateAccumulatorBugFix(QObject *)
{
    VXEffect::setAccumulatorFlag(UserDefaults::standard().boolForKey(accumulatorBugFixKey));
}

void LMPreferenceController::setTableView(QTableWidget *table)
{
    if (!table)
        return;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (QTableWidgetItem *header = table->horizontalHeaderItem(column))
            header->setText(QVXExtension::localizedForTable(header->text(), QStringLiteral("Controls")));
    }
}

void LMPreferenceController::windowDidLoad()
{
    // The window has no menu bar: its keys close it here, the preferences key among them.
    new platform::controls::CloseKeys(window(), [this] { close(); },
                                      {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Comma)});
    const std::pair<const char *, void (LMPreferenceController::*)(QObject *)> actions[] = {
        {"resetDontShowButton", &LMPreferenceController::resetDontShowActions},
        {"resetSharpenButton", &LMPreferenceController::resetSharpenDefauls},
        {"accumulatorBugFixBox", &LMPreferenceController::updateAccumulatorBugFix}};
    for (const auto &[name, action] : actions) {
        if (auto *button = outlet<QAbstractButton>(QLatin1String(name)))
            // Copied into a name of its own: clang before 16 cannot capture a structured binding.
            connect(button, &QAbstractButton::clicked, this, [this, command = action] { (this->*command)(nullptr); });
    }
    if (auto *transparency = outlet<QAbstractButton>(QStringLiteral("autoTransparencyBox")))
        connect(transparency, &QAbstractButton::clicked, this, [](bool on) {
            platform::foundation::NotificationCenter::defaultCenter().post(
                LMWindowController::autoTransparencyChangedNotification, nullptr, {{QStringLiteral("value"), on}});
        });
    m_sharpenTable = outlet<QTableWidget>(QStringLiteral("sharpenTable"));
    setTableView(m_sharpenTable);
    if (!m_sharpenTable)
        return;
    showSharpening();
    // An edited cell becomes the default it shows, kept within 0 and the filter's bound; an
    // emptied cell or text that is no number puts the value back.
    connect(m_sharpenTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_showingSharpening)
            return;
        bool ok = false;
        const double value = item->text().toDouble(&ok);
        const bool radius = item->column() == 0;
        if (ok && !std::isnan(value))
            UserDefaults::standard().setDouble(std::clamp(value, 0.0, radius ? largestSharpenPixel : largestSharpenIntensity),
                                               radius ? sharpenPixelKey : sharpenIntensityKey);
        showSharpening();
    });
}

void LMPreferenceController::showSharpening()
{
    if (!m_sharpenTable)
        return;
    const QScopedValueRollback<bool> showing(m_showingSharpening, true);
    m_sharpenTable->setRowCount(1);
    const double values[] = {sharpenPixel(), sharpenIntensity()};
    for (int column = 0; column < 2; ++column)
        m_sharpenTable->setItem(0, column, new QTableWidgetItem(QLocale::c().toString(values[column], 'g', 6)));
}
