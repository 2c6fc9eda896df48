// The feedback window with the framework's forms, a message typed and four stars given, and the
// sheet it shows while a message is under way.
#include "Tessarine/guidance/VXFeedbackController.h"
#include "Tessarine/guidance/VXFeedbackFormController.h"

#include <QImage>
#include <QNetworkRequest>
#include <QPainter>

using namespace Tessarine;

namespace {

// The controller lives as long as the program, as a host's does.
VXFeedbackController *feedbackWithMessage()
{
    auto *feedback = new VXFeedbackController;
    feedback->setTitle(QStringLiteral("Quorvanta"));
    if (QWidget *window = feedback->formWindow()) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(540, 560);
    }
    if (!feedback->formControllers().empty()) {
        VXFeedbackFormController *form = feedback->formControllers().front();
        form->setMessage(QStringLiteral("The new album templates are lovely. Could the captions take a second line?"));
        form->setRating(4);
        QImage picture(280, 180, QImage::Format_RGB32);
        picture.fill(QColor(70, 120, 170));
        QPainter painter(&picture);
        painter.fillRect(30, 30, 120, 90, QColor(240, 200, 80));
        form->setImage(picture);
    }
    return feedback;
}

}  // namespace

QWidget *feedbackWindow()
{
    return feedbackWithMessage()->formWindow();
}

// The sheet on its own: a site that cannot be found keeps it on "sending" for the picture.
QWidget *feedbackSendingSheet()
{
    VXFeedbackController *feedback = feedbackWithMessage();
    feedback->feedbackForm(nullptr, QNetworkRequest(QUrl(QStringLiteral("https://feedback.invalid/"))), QByteArray());
    QWidget *sheet = feedback->informationSheet();
    if (sheet)
        sheet->setParent(nullptr);
    return sheet;
}
