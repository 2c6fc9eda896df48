#include "platform/appkit/Control.h"
#include "platform/appkit/ResponderChain.h"
#include "platform/appkit/ValueBinding.h"
#include "platform/foundation/DefaultsController.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSlider>
#include <QTimer>

using namespace platform::appkit;
using platform::foundation::DefaultsController;
using platform::foundation::UserDefaults;

namespace {

// A control whose user changes the test drives.
class Knob : public Control {
public:
    using Control::Control;
    void turn(double value, bool finished) { userChangedValue(value, finished); }
};

class Model : public QObject {
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
public:
    int level() const { return m_level; }
    void setLevel(int level)
    {
        if (level == m_level)
            return;
        m_level = level;
        emit levelChanged();
    }
signals:
    void levelChanged();

private:
    int m_level = 3;
};

}  // namespace

TEST(ControlTest, ActionGoesToTargetWithTheControlAsSender)
{
    View target;
    QObject *sender = nullptr;
    int calls = 0;
    target.setCommandHandler("knobTurned:", [&](QObject *from) {
        sender = from;
        ++calls;
    });
    Knob knob;
    knob.setTarget(&target);
    knob.setAction("knobTurned:");

    knob.turn(0.2, false);
    EXPECT_EQ(calls, 0) << "a control that is not continuous waits for the end";
    knob.turn(0.5, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &knob);
    EXPECT_DOUBLE_EQ(knob.doubleValue(), 0.5);

    knob.setContinuous(true);
    knob.turn(0.6, false);
    EXPECT_EQ(calls, 2);

    knob.setObjectValue(0.9);
    EXPECT_EQ(calls, 2) << "setting the value in code sends nothing";
}

TEST(ControlTest, WithoutTargetTheResponderChainAnswers)
{
    View window;
    View *panel = new View(&window);
    Knob *knob = new Knob(panel);
    knob->setAction("apply:");
    EXPECT_FALSE(knob->sendAction()) << "nobody performs it yet";
    int performed = 0;
    window.setCommandHandler("apply:", [&](QObject *) { ++performed; });
    EXPECT_TRUE(knob->sendAction());
    panel->setCommandHandler("apply:", [&](QObject *) { performed += 10; });
    EXPECT_TRUE(knob->sendAction());
    EXPECT_EQ(performed, 11) << "the nearest responder wins";
}

namespace {
QStringList qtMessages;
void keepQtMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    qtMessages << message;
}
}  // namespace

TEST(ControlTest, AnObjectPerformsAnActionThroughTheSlotItHasWithoutComplaint)
{
    QTimer running;
    running.start(60000);
    qtMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepQtMessage);
    const bool stopped = ResponderChain::sendAction(QStringLiteral("stop:"), &running, nullptr);  // stop() takes no sender
    const bool unknown = ResponderChain::sendAction(QStringLiteral("noSuchAction:"), &running, nullptr);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(running.isActive());
    EXPECT_FALSE(unknown);
    EXPECT_TRUE(qtMessages.isEmpty()) << qtMessages.join(QLatin1Char('\n')).toStdString();
}

TEST(ControlTest, DefaultsBindingGoesBothWays)
{
    UserDefaults defaults("AppkitBindingTest");
    defaults.removeObject("showGrid");
    DefaultsController controller(defaults);
    defaults.registerDefaults({{"showGrid", true}});

    QCheckBox box;
    ASSERT_NE(ValueBinding::bindToDefaults(&box, "checked", "values.showGrid", controller), nullptr);
    EXPECT_TRUE(box.isChecked()) << "the widget shows the value at once";

    defaults.setBool(false, "showGrid");
    EXPECT_FALSE(box.isChecked());

    box.setChecked(true);
    EXPECT_TRUE(defaults.boolForKey("showGrid"));
    defaults.removeObject("showGrid");
}

TEST(ControlTest, BindingsThatCannotBeMadeAreRefused)
{
    UserDefaults defaults("AppkitBindingTest");
    DefaultsController controller(defaults);
    QCheckBox box;
    EXPECT_EQ(ValueBinding::bindToDefaults(&box, "noSuchProperty", "values.x", controller), nullptr);
    EXPECT_EQ(ValueBinding::bindToDefaults(&box, "checked", "showGrid", controller), nullptr);
    EXPECT_TRUE(box.findChildren<ValueBinding *>().isEmpty());
}

TEST(ControlTest, ModelBindingGoesBothWaysAndEndsWithTheWidget)
{
    Model model;
    {
        QSlider slider;
        slider.setRange(0, 10);
        ASSERT_NE(ValueBinding::bindToModel(&slider, "value", &model, "level"), nullptr);
        EXPECT_EQ(slider.value(), 3);
        model.setLevel(7);
        EXPECT_EQ(slider.value(), 7);
        slider.setValue(2);
        EXPECT_EQ(model.level(), 2);
    }
    model.setLevel(5);  // the slider is gone: nothing may touch it
    EXPECT_EQ(model.level(), 5);
}

#include "ControlTest.moc"
