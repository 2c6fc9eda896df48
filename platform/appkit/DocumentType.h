#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform::appkit {

class Document;

// A kind of document the program reads and writes: its name, the file name extensions that mark
// it (without the dot; the first is given to new files) and the document class that handles it.
// A package type is saved as a folder that the program treats as one document.
struct DocumentType {
    QString name;
    QStringList extensions;
    bool isPackage = false;
    std::function<std::shared_ptr<Document>()> makeDocument;
};

}  // namespace platform::appkit
