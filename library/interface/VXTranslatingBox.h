#pragma once

#include <QGroupBox>

// A box whose English title and tool tip are replaced by their "Controls" translations once its
// interface file is loaded.
class VXTranslatingBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    void awakeFromNib();
};
