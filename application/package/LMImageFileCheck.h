#pragma once

#include <QString>
#include <QWidget>

#include <optional>

// Whether a file the person hands to a holder (dropped, chosen in the open panel, pasted) holds a
// picture the program can read, and if not, why in words a person understands. A file that
// cannot be read is reported in an alert and never reaches the holder, which keeps its picture.
namespace LMImageFileCheck {

// None when the file reads as a picture (or a PDF page); else the reason, one sentence.
std::optional<QString> problem(const QString &path);

// True when the file can be read; otherwise shows the alert "The file … cannot be read." with the
// reason, over the window given (else the active one), and answers false.
bool isReadableOrAlert(const QString &path, QWidget *window = nullptr);

}  // namespace LMImageFileCheck
