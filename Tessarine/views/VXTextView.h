#pragma once

#include "Tessarine/foundation/PaletteAppearance.h"
#include "Tessarine/foundation/PaletteUser.h"

#include "platform/controls/TextView.h"

namespace Tessarine {

// A rich-text view whose text and background take the palette's "text" and "textBackground"
// colours and follow the palette it draws with; a document read into it is recoloured the same
// way. One made in code takes no palette colours until given a palette.
class VXTextView : public platform::controls::TextView, public PaletteUser {
    Q_OBJECT
public:
    explicit VXTextView(QWidget *parent = nullptr) : TextView(parent) {}
    ~VXTextView() override;

    QVXPalette *palette() const override { return m_palette; }
    // Follows the newly resolved palette from now on.
    void setPalette(QVXPalette *palette);

    Q_INVOKABLE void awakeFromNib();
    // Reads the rich text the project makes ("<name>.html", or a folder holding "TXT.html") and
    // gives it the palette's text colour; answers whether the file could be read.
    bool readRTFDFromFile(const QString &path);
    void updateTextColorsWithNotification();

private:
    void observe();

    QVXPalette *m_palette = nullptr;
};

}  // namespace Tessarine
