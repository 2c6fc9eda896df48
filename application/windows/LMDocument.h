#pragma once

#include "application/package/LMNameProvider.h"

#include "library/browsers/VXImagePrintView.h"

#include "platform/appkit/Document.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <memory>

class LMThemeController;

// One theme being edited, saved as a package. Reading refuses a package whose description is
// missing or damaged, so a document never stands for a package it could not read (and autosave
// never overwrites one). Saving takes the description, the holders' images and the canvas on
// the main thread; rendering the preview and writing the package run on the document's write
// thread, and the package is always either the old version or the new one.
class LMDocument : public platform::appkit::Document, public LMNameProvider, public VXImagePrintViewDelegate {
    Q_OBJECT

public:
    static inline const QString typeName = QStringLiteral("Quorvanta");
    static inline const QString deallocNotification = QStringLiteral("LMDocDealloc");

    LMDocument();
    ~LMDocument() override;

    // A new untitled document from the template package, edited from the start; none with the
    // error when the template cannot be read.
    static std::shared_ptr<LMDocument> documentWithTemplate(const QString &templatePath,
                                                            platform::appkit::DocumentError *error);

    LMThemeController *theme() const { return m_theme.get(); }

    // The preview's size: 1024 on the long side, the canvas's shape.
    static QSize previewSizeForRatio(double ratio);
    // The print image's size: 3500 on the long side.
    static QSize printSizeForRatio(double ratio);

    QString fileBaseName() const override;
    QString displayName() const override { return platform::appkit::Document::displayName(); }

    std::optional<platform::appkit::DocumentError> readFromLocation(const QString &location, const QString &type) override;
    WriteJob prepareWriting(const QString &type, SaveOperation operation) override;
    bool canWriteAsynchronously(const QString &, const QString &, SaveOperation) const override { return true; }
    bool autosavesInPlace() const override { return true; }
    std::unique_ptr<platform::appkit::PrintOperation> printOperation(const platform::appkit::PrintInfo &settings,
                                                                     platform::appkit::DocumentError *error) override;
    void makeWindows() override;
    // The picture a print view without one asks for (see LMThemeController::printImageSize).
    QImage printImageForView(VXImagePrintView *view, const QSizeF &maxSize) override;

    // The theme's editing commands, sent on by name ("moveHolderToFront:"); false for a command
    // the theme does not know.
    bool performCommand(const QString &action, QObject *sender);
    // The theme's validation, but for the tool bar item (checked while the tool bar is closed)
    // and the holder protection (only while the theme is protected and the tool bar closed).
    bool validateMenuItem(QAction *item);

private:
    std::unique_ptr<LMThemeController> m_theme;
};
