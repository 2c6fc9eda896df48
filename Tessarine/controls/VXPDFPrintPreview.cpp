#include "Tessarine/controls/VXPDFPrintPreview.h"

#include "Tessarine/foundation/LocalizedText.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/controls/Button.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPdfDocument>
#include <QTextOption>

namespace Tessarine {

namespace {

QColor systemColor(const char *name, const QWidget &view)
{
    return platform::imaging::toQColor(platform::appkit::SystemColors::named(
        QString::fromLatin1(name), platform::appkit::ViewAppearance::effective(view)));
}

}  // namespace

VXPDFPrintPreview::VXPDFPrintPreview(QWidget *parent)
    : View(parent), m_title(localized(QStringLiteral("PDFPrintPreviewMissing")))
{
}

VXPDFPrintPreview::~VXPDFPrintPreview() = default;

void VXPDFPrintPreview::setTitle(const QString &title)
{
    m_title = title;
    setNeedsDisplay();
}

void VXPDFPrintPreview::setUrl(const QUrl &url)
{
    m_url = url;
    m_document.reset();
    m_pageBoxes.clear();
    if (url.isLocalFile()) {
        // Both readers must take the file: Qt Pdf draws the pages, qpdf gives their boxes.
        std::optional<QList<PDFPageBoxes>> boxes = readPDFPageBoxes(url.toLocalFile());
        auto document = std::make_unique<QPdfDocument>();
        if (boxes && document->load(url.toLocalFile()) == QPdfDocument::Error::None && document->pageCount() > 0) {
            m_document = std::move(document);
            m_pageBoxes = std::move(*boxes);
        }
    }
    m_index = 1;
    updateButtons();
}

int VXPDFPrintPreview::pageCount() const
{
    return m_document ? int(qMin<qsizetype>(m_document->pageCount(), m_pageBoxes.size())) : 0;
}

void VXPDFPrintPreview::nextPage()
{
    if (!m_document)
        return;
    m_index = qMin(m_index + 1, pageCount());
    updateButtons();
}

void VXPDFPrintPreview::nextWithSender(QObject *)
{
    nextPage();
}

void VXPDFPrintPreview::previousWithSender(QObject *)
{
    if (!m_document)
        return;
    m_index = qMax(m_index - 1, 1);
    updateButtons();
}

void VXPDFPrintPreview::updateButtons()
{
    if (m_previousButton)
        m_previousButton->setEnabled(m_document && m_index > 1);
    if (m_nextButton)
        m_nextButton->setEnabled(m_document && m_index < pageCount());
    setNeedsDisplay();
}

void VXPDFPrintPreview::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    if (!drawPage(painter))
        drawTitle(painter);
}

bool VXPDFPrintPreview::drawPage(QPainter &painter)
{
    if (!m_document || m_index < 1 || m_index > pageCount())
        return false;
    const PDFPageBoxes &boxes = m_pageBoxes[m_index - 1];
    const QRectF media = boxes.mediaBox;
    const double width = bounds().width();
    const double height = bounds().height();
    const double aspect = media.width() / media.height();
    QRectF target(0, 0, qMin(width, height * aspect), qMin(height, width / aspect));
    target.moveCenter(bounds().center());
    if (target.isEmpty())
        return false;

    // Page units (y up, from the media box's corner) into the target (y down).
    const double scale = target.width() / media.width();
    QTransform pageToView;
    pageToView.translate(target.left(), target.bottom());
    pageToView.scale(scale, -scale);
    pageToView.translate(-media.left(), -media.top());
    const auto inView = [&pageToView](const QRectF &rect) { return pageToView.mapRect(rect); };

    // Qt Pdf draws what the crop box shows.
    const QRectF cropInView = inView(boxes.cropBox);
    const double pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage page = m_document->render(m_index - 1, (cropInView.size() * pixelRatio).toSize());
    if (page.isNull())
        return false;

    const QRectF trimInView = inView(boxes.trimBox);
    painter.save();
    painter.fillRect(trimInView, systemColor("textBackgroundColor", *this));
    painter.setOpacity(bleedAlpha);
    painter.drawImage(cropInView, page);
    painter.setClipRect(trimInView, Qt::IntersectClip);
    painter.setOpacity(1.0);
    painter.drawImage(cropInView, page);
    painter.restore();
    return true;
}

void VXPDFPrintPreview::drawTitle(QPainter &painter)
{
    QFont font = this->font();
    font.setPointSizeF(24.0);
    font.setWeight(QFont::ExtraBold);
    painter.save();
    painter.setFont(font);
    painter.setPen(systemColor("secondaryLabelColor", *this));
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    const QRectF measured = painter.boundingRect(bounds(), m_title, option);
    QRectF place(QPointF(), measured.size());
    place.moveCenter(bounds().center());
    painter.drawText(place, m_title, option);
    painter.restore();
}

}  // namespace Tessarine
