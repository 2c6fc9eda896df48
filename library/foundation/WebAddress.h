#pragma once

class QUrl;
class QWidget;

// Hands a web address to the desktop's browser, and goes on without waiting for it. Where the
// desktop opens none (no browser, no opener), an alert on the window says so once the desktop has
// answered, and shows the address in a field, selected, for the person to copy into a browser of
// their own: the request never fails without a word.
void openWebAddress(const QUrl &address, QWidget *window = nullptr);
