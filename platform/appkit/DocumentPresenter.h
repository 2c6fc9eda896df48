#pragma once

#include "platform/appkit/DocumentError.h"

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace platform::appkit {

// Shows the panels and prompts of the document machinery: open and save panels, the "save
// changes?" and "revert?" questions, error alerts and the print panel. The standard presenter
// runs them modally; a test installs its own and answers at once, without a modal loop.
// `window` is the document's window, or null; a presenter may use it as the panel's parent.
class DocumentPresenter {
public:
    enum class SaveChangesAnswer { save, dontSave, cancel };

    struct OpenPanelRequest {
        QStringList extensions;  // without the dot; empty: every file
        bool choosesFolders = false;  // the documents are folder packages
        QWidget *window = nullptr;
    };
    struct SavePanelRequest {
        QString directory;
        QString proposedName;  // with the extension
        QStringList extensions;  // the first is added when the user types none
        QWidget *window = nullptr;
    };

    virtual ~DocumentPresenter() = default;

    // The chosen paths; empty when cancelled.
    virtual QStringList runOpenPanel(const OpenPanelRequest &request);
    // The chosen path; none when cancelled.
    virtual std::optional<QString> runSavePanel(const SavePanelRequest &request);
    virtual SaveChangesAnswer askToSaveChanges(const QString &displayName, QWidget *window);
    virtual bool confirmRevert(const QString &displayName, QWidget *window);
    virtual void presentError(const DocumentError &error, QWidget *window);
    // presentError(), except for a cancellation: the user already knows of that one.
    void presentUnlessCancelled(const DocumentError &error, QWidget *window);
    // True when the user chose to print; the printer then holds the chosen settings.
    virtual bool runPrintPanel(QPrinter &printer, QWidget *window);

    // The presenter in use; the standard one unless another was installed.
    static DocumentPresenter &current();
    // Installs a presenter (null restores the standard one); the caller keeps ownership.
    static void setCurrent(DocumentPresenter *presenter);

    // The text for key in the main bundle's "Controls" table, the key itself when missing.
    static QString localized(const QString &key);
};

}  // namespace platform::appkit
