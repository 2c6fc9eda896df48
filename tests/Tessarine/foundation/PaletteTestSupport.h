#pragma once

#include "Tessarine/foundation/QVXPalette.h"

#include "platform/appkit/Appearance.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace PaletteTestSupport {

// Leaves the look of the desktop to Qt's palette alone, whatever desktop runs the tests, and
// starts every palette from empty defaults.
class PaletteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_original = QApplication::palette();
        platform::appkit::Appearance::shared().usePortalConnection(QString());
        setDesktopDark(false);
        for (const QString &key : {Tessarine::QVXPalette::modeKey(), Tessarine::QVXPalette::customAccentKey(),
                                   Tessarine::QVXPalette::customAccentColorKey(),
                                   Tessarine::QVXPalette::customSecondaryAccentKey(),
                                   Tessarine::QVXPalette::customSecondaryAccentColorKey()})
            platform::foundation::UserDefaults::standard().removeObject(key);
    }

    void TearDown() override { QApplication::setPalette(m_original); }

    // The desktop turns light or dark (its theme notification with it).
    void setDesktopDark(bool dark)
    {
        QPalette palette = m_original;
        palette.setColor(QPalette::Window, dark ? QColor(40, 40, 42) : QColor(236, 236, 236));
        QApplication::setPalette(palette);
        ASSERT_EQ(platform::appkit::Appearance::shared().isDark(), dark);
    }

    // The desktop's highlight colour changes (its accent notification with it).
    void setDesktopHighlight(const QColor &color)
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Highlight, color);
        QApplication::setPalette(palette);
    }

private:
    QPalette m_original;
};

// Counts "QVXPalette.modeDidChange" posts about one palette and keeps a colour read by the
// observer, to show the colours were rebuilt before the post.
class ChangeCounter {
public:
    explicit ChangeCounter(const Tessarine::QVXPalette &palette, QString colorName = QStringLiteral("windowBackground"))
    {
        m_token = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            Tessarine::QVXPalette::modeDidChangeNotification(), static_cast<const QObject *>(&palette),
            [this, &palette, colorName](const platform::foundation::Notification &notification) {
                ++m_count;
                m_lastObject = notification.object();
                m_colorSeen = palette.color(colorName);
            });
    }
    ~ChangeCounter() { platform::foundation::NotificationCenter::defaultCenter().removeObserver(m_token); }

    int count() const { return m_count; }
    const void *lastObject() const { return m_lastObject; }
    platform::foundation::Color colorSeen() const { return m_colorSeen; }
    void reset() { m_count = 0; }

private:
    platform::foundation::ObserverToken m_token;
    int m_count = 0;
    const void *m_lastObject = nullptr;
    platform::foundation::Color m_colorSeen;
};

}  // namespace PaletteTestSupport
