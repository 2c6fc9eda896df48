#include "application/LMTemplateChooser.h"

#include "application/LMMainMenu.h"

#include "library/foundation/NSString+Localization.h"
#include "library/foundation/VXBundleManager.h"

#include "platform/appkit/DocumentController.h"
#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QStringList blankTemplates = {QStringLiteral("Blank - iPhone"), QStringLiteral("Blank - iPad"),
                                    QStringLiteral("Blank - Classical"), QStringLiteral("Blank - Desktop"),
                                    QStringLiteral("Blank - Widescreen")};

QString displayNameOf(const QString &package)
{
    return QVXExtension::localizedForTable(QFileInfo(package).completeBaseName(), QStringLiteral("Themes"));
}

}  // namespace

LMTemplateChooser::LMTemplateChooser(QWidget *parent)
    : QMainWindow(parent)
    , m_recent(platform::appkit::DocumentController::shared().recentDocumentLocations())
{
    setObjectName(QStringLiteral("templateChooser"));
    setWindowTitle(QVXExtension::localized(QStringLiteral("Choose a Template")));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    auto *switcher = new QHBoxLayout;
    m_templatesButton = new QRadioButton(QVXExtension::localized(QStringLiteral("Templates")), content);
    auto *recentButton = new QRadioButton(QVXExtension::localized(QStringLiteral("Recent")), content);
    auto *group = new QButtonGroup(content);
    group->addButton(m_templatesButton);
    group->addButton(recentButton);
    m_templatesButton->setChecked(true);
    switcher->addWidget(m_templatesButton);
    switcher->addWidget(recentButton);
    switcher->addStretch();
    layout->addLayout(switcher);
    m_list = new QListWidget(content);
    m_list->setObjectName(QStringLiteral("grid"));
    layout->addWidget(m_list);
    auto *open = new QPushButton(QVXExtension::localized(QStringLiteral("Open")), content);
    open->setObjectName(QStringLiteral("openButton"));
    open->setDefault(true);
    layout->addWidget(open, 0, Qt::AlignRight);
    setCentralWidget(content);
    resize(520, 420);
    LMMainMenu::install(this);

    connect(m_templatesButton, &QRadioButton::toggled, this, [this] { fill(); });
    connect(open, &QPushButton::clicked, this, &LMTemplateChooser::openRequested);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &LMTemplateChooser::openRequested);
    fill();
}

QStringList LMTemplateChooser::templatePackages()
{
    QStringList packages;
    for (const QString &name : blankTemplates) {
        if (std::optional<QString> path = platform::foundation::Bundle::main().pathForResource(name, QStringLiteral("Quorvanta")))
            packages.append(*path);
    }
    const VXBundleManager shipped(QStringLiteral("Quorvanta"), QStringLiteral("Templates"));
    for (const QString &path : shipped.shadowDictionary())
        packages.append(path);
    return packages;
}

void LMTemplateChooser::fill()
{
    m_list->clear();
    const QStringList packages = templatesAreVisible() ? templatePackages() : m_recent;
    for (const QString &package : packages) {
        auto *item = new QListWidgetItem(displayNameOf(package), m_list);
        item->setData(Qt::UserRole, package);
    }
}

void LMTemplateChooser::showWindow()
{
    show();
    raise();
    activateWindow();
}

bool LMTemplateChooser::templatesAreVisible() const
{
    return m_templatesButton->isChecked();
}

void LMTemplateChooser::setTemplatesVisible(bool visible)
{
    if (visible)
        m_templatesButton->setChecked(true);
    else
        findChildren<QRadioButton *>().last()->setChecked(true);
}

QString LMTemplateChooser::selectedURL() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

bool LMTemplateChooser::selectURL(const QString &path)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(Qt::UserRole).toString() == path) {
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void LMTemplateChooser::deselect()
{
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
}

void LMTemplateChooser::addRecentURL(const QString &path)
{
    m_recent.removeAll(path);
    m_recent.prepend(path);
    if (!templatesAreVisible())
        fill();
}

void LMTemplateChooser::clearRecent()
{
    m_recent.clear();
    if (!templatesAreVisible())
        fill();
}

void LMTemplateChooser::closeForHandOver()
{
    m_handingOver = true;
    close();
    m_handingOver = false;
}

void LMTemplateChooser::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (!m_handingOver)
        emit closedByPerson();
}
