#include "platform/appkit/DocumentPresenter.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenSavePanel.h"

#include "platform/foundation/Bundle.h"

#include <QPrintDialog>
#include <QPushButton>

namespace platform::appkit {

namespace {

DocumentPresenter *installedPresenter = nullptr;

// Quotes a document name inside a sentence.
QString quoted(const QString &name)
{
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D");
}

}  // namespace

QString DocumentPresenter::localized(const QString &key)
{
    return foundation::Bundle::main().localizedString(key, key, QStringLiteral("Controls"));
}

QStringList DocumentPresenter::runOpenPanel(const OpenPanelRequest &request)
{
    OpenSavePanel panel(OpenSavePanel::Kind::Open, request.window);
    panel.setAllowedFileTypes(request.extensions);
    // Packages are folders here: the panel shows them as documents and chooses them.
    if (request.choosesFolders)
        panel.setPackageExtensions(request.extensions);
    panel.setAllowsMultipleSelection(true);
    if (!panel.runModal())
        return {};
    QStringList paths;
    for (const QUrl &url : panel.URLs())
        paths.append(url.toLocalFile());
    return paths;
}

std::optional<QString> DocumentPresenter::runSavePanel(const SavePanelRequest &request)
{
    OpenSavePanel panel(OpenSavePanel::Kind::Save, request.window);
    panel.setAllowedFileTypes(request.extensions);
    if (!request.directory.isEmpty())
        panel.setDirectory(request.directory);
    panel.setNameFieldStringValue(request.proposedName);
    if (!panel.runModal() || panel.URL().isEmpty())
        return std::nullopt;
    return panel.URL().toLocalFile();
}

DocumentPresenter::SaveChangesAnswer DocumentPresenter::askToSaveChanges(const QString &displayName,
                                                                       QWidget *window)
{
    Alert alert(window);
    alert.setMessageText(localized(QStringLiteral("Do you want to save the changes made to the document %1?"))
                             .arg(quoted(displayName)));
    alert.setInformativeText(localized(QStringLiteral("Your changes will be lost if you don't save them.")));
    alert.addButton(localized(QStringLiteral("Save")));
    alert.addButton(localized(QStringLiteral("Cancel")));
    alert.addButton(localized(QStringLiteral("Don't Save")));
    alert.setCancelTitle(localized(QStringLiteral("Cancel")));
    switch (alert.runModal()) {
    case Alert::firstButton:
        return SaveChangesAnswer::save;
    case Alert::firstButton + 2:
        return SaveChangesAnswer::dontSave;
    default:
        return SaveChangesAnswer::cancel;
    }
}

bool DocumentPresenter::confirmRevert(const QString &displayName, QWidget *window)
{
    Alert alert(window);
    alert.setMessageText(
        localized(QStringLiteral("Do you want to revert to the most recently saved version of the document %1?"))
            .arg(quoted(displayName)));
    alert.setInformativeText(localized(QStringLiteral("Your current changes will be lost.")));
    alert.addButton(localized(QStringLiteral("Revert")));
    alert.addButton(localized(QStringLiteral("Cancel")));
    alert.setCancelTitle(localized(QStringLiteral("Cancel")));
    return alert.runModal() == Alert::firstButton;
}

void DocumentPresenter::presentError(const DocumentError &error, QWidget *window)
{
    Alert alert(window);
    alert.setAlertStyle(Alert::Style::Critical);
    alert.setMessageText(error.description);
    alert.setInformativeText(error.reason);
    alert.runModal();
}

void DocumentPresenter::presentUnlessCancelled(const DocumentError &error, QWidget *window)
{
    if (!error.isCancellation())
        presentError(error, window);
}

bool DocumentPresenter::runPrintPanel(QPrinter &printer, QWidget *window)
{
    QPrintDialog dialog(&printer, window);
    return dialog.exec() == QDialog::Accepted;
}

DocumentPresenter &DocumentPresenter::current()
{
    static DocumentPresenter standard;
    return installedPresenter ? *installedPresenter : standard;
}

void DocumentPresenter::setCurrent(DocumentPresenter *presenter)
{
    installedPresenter = presenter;
}

}  // namespace platform::appkit
