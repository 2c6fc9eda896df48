/*
 * Lays a preview picture and a spinning indicator over a canvas, as a sibling widget of that
 * canvas. The constructor copies the canvas's geometry and filters its events, so a later move or
 * resize of the canvas arrives in eventFilter, whose setGeometry leads on to resizeEvent, where
 * the panel is centred. The view deletes itself after finish or once the canvas is destroyed.
 */
#include "application/windows/LMLoadingView.h"

#include "platform/controls/ProgressIndicator.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The spinner's panel: a rounded dark square, seen on any preview.
class SpinnerPanel : public QWidget {
public:
    explicit SpinnerPanel(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("spinnerPanel"));
        resize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

}  // namespace

LMLoadingView::LMLoadingView(QWidget *canvas, const QImage &preview)
    : VXImageView(canvas->parentWidget())
    , m_spinnerPanel(new SpinnerPanel(this))
    , m_spinner(new platform::controls::ProgressIndicator(m_spinnerPanel))
{
    setObjectName(QStringLiteral("loadingView"));
    setNoHitTesting(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setImage(preview);
    m_spinner->setObjectName(QStringLiteral("spinner"));
    QPalette light = m_spinner->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    m_spinner->setPalette(light);
    auto *layout = new QVBoxLayout(m_spinnerPanel);
    // Margins of 16 on each side leave the spinner 32 by 32 of the 64 by 64 panel.
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_spinner);
    // Beside the canvas rather than in it, where the canvas orders its own views.
    setGeometry(canvas->geometry());
    canvas->installEventFilter(this);
    // The canvas is a sibling and not the parent, so its destruction alone would leave this view
    // behind.
    connect(canvas, &QObject::destroyed, this, &QObject::deleteLater);
    raise();
    show();
    m_spinner->startAnimation();
}

void LMLoadingView::finish()
{
    m_spinner->stopAnimation();
    hide();
    deleteLater();
}

bool LMLoadingView::eventFilter(QObject *watched, QEvent *event)
{
    // The preview covers the canvas wherever its container lays it out.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        if (auto *canvas = qobject_cast<QWidget *>(watched)) {
            setGeometry(canvas->geometry());
            raise();
        }
    }
    return VXImageView::eventFilter(watched, event);
}

void LMLoadingView::resizeEvent(QResizeEvent *event)
{
    VXImageView::resizeEvent(event);
    // A 640 by 480 view puts the panel at 288, 208; a view smaller than the panel gives negative
    // offsets, so the panel overhangs it evenly.
    m_spinnerPanel->move((width() - m_spinnerPanel->width()) / 2, (height() - m_spinnerPanel->height()) / 2);
}
