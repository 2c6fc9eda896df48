#pragma once

class QObject;
class QWidget;

// A page showing a controller's window inside it. The page owns both; the window is made a child
// of the page, so that neither deletes the other twice.
QWidget *pageHoldingWindow(QObject *controller, QWidget *window);
