#pragma once

#include "platform/appkit/Menu.h"

namespace platform::appkit {

class DocumentController;

// The "Open Recent" menu: one item per recent document of the controller, most recent first,
// titled with the file name (the full path as tool tip), then "Clear Menu". Rebuilt whenever the
// list changes. Choosing an item opens that document; an error is shown.
class RecentDocumentsMenu : public Menu {
    Q_OBJECT
public:
    explicit RecentDocumentsMenu(DocumentController &controller, QWidget *parent = nullptr);

    void rebuild();

private:
    DocumentController &m_controller;
};

}  // namespace platform::appkit
