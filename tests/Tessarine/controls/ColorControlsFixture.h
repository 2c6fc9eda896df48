#pragma once

#include "Tessarine/foundation/PaletteUser.h"

#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QImage>

#include <memory>

// The palette's colour of that name, ready for drawing comparisons.
inline QColor named(const QString &name, const Tessarine::QVXPalette &palette = Tessarine::QVXPalette::shared())
{
    return platform::imaging::toQColor(palette.color(name));
}

// A window content view that may carry a palette for everything inside it.
class PaletteWindowView : public platform::appkit::View, public Tessarine::PaletteUser {
    Q_OBJECT
public:
    using View::View;
    Tessarine::QVXPalette *palette() const override { return m_palette; }
    void setPalette(Tessarine::QVXPalette *palette) { m_palette = palette; }

private:
    Tessarine::QVXPalette *m_palette = nullptr;
};

// The interface file "ColorControls.ui" loaded (in German when asked), shown and active; every
// action its controls send is counted.
class ColorControlsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override { load({}); }
    void TearDown() override;
    void load(const QStringList &languages);

    template <typename T> T *outlet(const char *name) const
    {
        T *found = m_root->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    int sent(const char *action) const { return m_sent.value(QString::fromLatin1(action)); }
    platform::appkit::View &root() const { return *m_root; }
    // The widget as drawn now.
    static QImage rendered(QWidget *widget);

private:
    std::unique_ptr<platform::appkit::View> m_root;
    QHash<QString, int> m_sent;
};
