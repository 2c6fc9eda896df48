#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class LMHolder;
class LMHolderOwner;

// Makes the holder for a holder description: a text holder when the description has the key
// "text", an image holder otherwise, each from the maker its class registered. A description
// whose kind of holder has no maker yet is kept as it stands (LMKeptHolder), so that saving the
// theme never loses a holder it cannot show. Main thread only.
class LMPlaceholderFactory {
public:
    using Maker = std::function<std::shared_ptr<LMHolder>(LMHolderOwner *theme)>;

    // An empty maker removes the registration.
    static void setImageHolderMaker(Maker maker);
    static void setTextHolderMaker(Maker maker);

    // The holder, given the package and set up from the description.
    static std::shared_ptr<LMHolder> placeholderWithSettings(const QVariantMap &settings, const QString &bundle,
                                                             LMHolderOwner *theme);
};
