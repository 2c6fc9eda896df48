#pragma once

#include <QString>

#include <vector>

class QWidget;

// One picture the screenshot program takes: the name its files carry and the function that builds
// the widget to photograph (a view or a whole window). The function is called afresh for each
// appearance, after the palette has been switched; the program owns and deletes what it returns.
struct ScreenshotPage {
    QString name;
    QWidget *(*build)();
};

// Every registered page, in the order they are written (listed in Pages.cpp).
const std::vector<ScreenshotPage> &screenshotPages();
