// Subtitles drawn over a picture: at the bottom, wrapped when long, and higher up as the user
// default puts them.
#include "SamplePhoto.h"

#include "library/movies/VXSubtitleView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget *pictureWithSubtitle(QWidget *parent, const QString &text, double position)
{
    auto *picture = new QLabel(parent);
    picture->setPixmap(QPixmap::fromImage(samplePhoto(480, 270, QColor(20, 40, 70), QColor(120, 150, 110))));
    picture->setFixedSize(480, 270);
    auto *subtitles = new VXSubtitleView(picture);
    subtitles->setGeometry(picture->rect());
    subtitles->setSubtitles({std::make_shared<VXSubtitle>(text, 0.0, 5.0)});
    subtitles->setCurrentTime(1.0);
    subtitles->setVerticalPosition(position);
    return picture;
}

}  // namespace

QWidget *subtitleOverPicture()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pictureWithSubtitle(page, QStringLiteral("Where were you the night the harbour lights went out?"), 0.0));
    layout->addWidget(pictureWithSubtitle(page, QStringLiteral("I was on the ferry, watching the town disappear behind us, one window at a time, "
                                                               "until only the lighthouse was left."), 0.3));
    return page;
}
