/*
 * Answers an application's desktop requests from public fields, without touching a real desktop. A
 * test sets the fields first, lets the code under test call the overrides, then reads the recorded
 * lists, which grow in call order and are not emptied here. Where a switch is false, the error
 * text is written only if the caller passed a pointer.
 */
#pragma once

#include "application/export/LMDesktopServices.h"

#include <QStringList>

#include <functional>

namespace applicationtest {

// Desktop services that record what they were asked and answer as told.
class FakeDesktopServices : public LMDesktopServices {
public:
    struct DesktopPicture {
        QString file;
        bool unscaled;
    };

    QList<Application> applications = {{QStringLiteral("Viewer"), QStringLiteral("viewer.desktop"), {QStringLiteral("viewer"), QStringLiteral("%f")}},
                                       {QStringLiteral("Painter"), QStringLiteral("painter.desktop"), {QStringLiteral("painter"), QStringLiteral("%f")}}};
    QString pictures;
    bool opens = true;
    bool sets = true;
    bool shares = true;
    QStringList opened;
    QList<DesktopPicture> desktopPictures;
    QStringList sharedTexts;
    // Called as the desktop picture is set.
    std::function<void()> whenSettingDesktop;

    QList<Application> jpegApplications() override { return applications; }
    QString defaultJpegApplication() override { return QStringLiteral("Viewer"); }
    bool openWithApplication(const QString &file, const QString &name, QString *error) override
    {
        // Recorded before the answer is chosen, so a refused call is listed too: "Viewer" with
        // "/tmp/a.jpg" gives "Viewer:/tmp/a.jpg".
        opened.append(name + QLatin1Char(':') + file);
        if (!opens && error)
            *error = QStringLiteral("refused");
        return opens;
    }
    // The optional holds a value even while pictures is empty, so callers never get nullopt here.
    std::optional<QString> picturesFolder(QString *) override { return pictures; }
    bool canChooseScreen() override { return false; }
    bool setDesktopPicture(const QString &file, int, bool unscaled, QString *error) override
    {
        desktopPictures.append({file, unscaled});
        // Runs after the recording and before sets is read, so the callback can see the new entry
        // and still change the answer.
        if (whenSettingDesktop)
            whenSettingDesktop();
        if (!sets && error)
            *error = QStringLiteral("no desktop");
        return sets;
    }
    QList<ShareService> sharingServices() override
    {
        return {{clipboardService, QStringLiteral("Copy"), {}}, {mailService, QStringLiteral("Mail"), {}}};
    }
    bool share(const QString &service, const QImage &image, const QString &, const QString &text, QString *error) override
    {
        // Of the image only the width is kept: text "Hi" with a 640 pixel wide image ends in
        // ":Hi:640".
        sharedTexts.append(service + QLatin1Char(':') + text + QLatin1Char(':') + QString::number(image.width()));
        if (!shares && error)
            *error = QStringLiteral("share failed");
        return shares;
    }
};

}  // namespace applicationtest
