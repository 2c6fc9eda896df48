#pragma once

#include "platform/appkit/View.h"
#include "platform/controls/ButtonCell.h"
#include "platform/controls/Formatter.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QMouseEvent>
#include <QVariant>

#include <memory>

// Accepts whole numbers only, as an int.
class WholeNumberFormatter : public platform::controls::Formatter {
    Q_OBJECT
public:
    using Formatter::Formatter;
    QString stringForObjectValue(const QVariant &value) const override;
    bool getObjectValue(QVariant &value, const QString &string, QString *errorDescription) const override;
};

// A button cell that keeps its content away from the edges by a padding an interface file sets.
class PaddedTestCell : public platform::controls::ButtonCell {
    Q_OBJECT
    Q_PROPERTY(int padding MEMBER padding)
public:
    using ButtonCell::ButtonCell;
    QRectF contentRectForBounds(const QRectF &frame) const override;
    int padding = 0;
};

// The interface file "Controls.ui" loaded, shown and active; every action its controls send is
// counted, with the sender's value at that moment.
class ControlsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    template <typename T> T *outlet(const char *name) const
    {
        T *found = m_root->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    int sent(const char *action) const { return int(m_values.value(QString::fromLatin1(action)).size()); }
    QList<QVariant> values(const char *action) const { return m_values.value(QString::fromLatin1(action)); }
    platform::appkit::View &root() const { return *m_root; }

    // Mouse events as the window system gives them, the buttons held carried along.
    static void press(QWidget *widget, const QPointF &at);
    static void drag(QWidget *widget, const QPointF &to);
    static void release(QWidget *widget, const QPointF &at);

private:
    std::unique_ptr<platform::appkit::View> m_root;
    QHash<QString, QList<QVariant>> m_values;
};
