#pragma once

#include "Tessarine/controls/PDFPageBoxes.h"
#include "platform/appkit/View.h"

#include <QPointer>
#include <QUrl>

#include <memory>

class QPdfDocument;

namespace platform::controls {
class Button;
}

namespace Tessarine {

// One page of a PDF as a print preview: fitted into the view, the part inside the trim box at
// full strength on the paper colour and the bleed around it faint. Two buttons step through the
// pages. Setting url reads the document, shows its first page and updates the buttons; a file
// that does not read as a PDF leaves no document and the view shows its title instead.
class VXPDFPrintPreview : public platform::appkit::View {
    Q_OBJECT
public:
    static constexpr double bleedAlpha = 0.3;

    explicit VXPDFPrintPreview(QWidget *parent = nullptr);
    ~VXPDFPrintPreview() override;

    platform::controls::Button *previousButton() const { return m_previousButton; }
    void setPreviousButton(platform::controls::Button *button) { m_previousButton = button; }
    platform::controls::Button *nextButton() const { return m_nextButton; }
    void setNextButton(platform::controls::Button *button) { m_nextButton = button; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);

    bool hasDocument() const { return m_document != nullptr; }
    int pageCount() const;
    // Counted from 1.
    int index() const { return m_index; }

    void nextPage();
    void updateButtons();

public slots:
    void nextWithSender(QObject *sender);
    void previousWithSender(QObject *sender);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    bool drawPage(QPainter &painter);
    void drawTitle(QPainter &painter);

    QPointer<platform::controls::Button> m_previousButton;
    QPointer<platform::controls::Button> m_nextButton;
    QString m_title;
    QUrl m_url;
    std::unique_ptr<QPdfDocument> m_document;
    QList<PDFPageBoxes> m_pageBoxes;
    int m_index = 1;
};

}  // namespace Tessarine
