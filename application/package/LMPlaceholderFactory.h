#pragma once

#include <QString>
#include <QVariantMap>

#include <concepts>
#include <functional>
#include <memory>

class LMHolder;
class LMHolderOwner;
class LMHolderState;

// Makes the holder for a holder description: a text holder when the description has the key
// "text", an image holder otherwise, each from the maker its class registered. The state the
// holder is to show may be given: a maker that takes it gives it to the holder; a maker of the
// owner alone makes a holder with a state of its own. A description whose kind of holder has no
// maker yet is kept as it stands (LMKeptHolder), so that saving the theme never loses a holder
// it cannot show. Main thread only.
class LMPlaceholderFactory {
public:
    // `state` may be null, or of another kind than the holder shows: the holder makes its own.
    using Maker = std::function<std::shared_ptr<LMHolder>(LMHolderOwner *theme, const std::shared_ptr<LMHolderState> &state)>;

    // An empty maker removes the registration.
    static void setImageHolderMaker(Maker maker);
    static void setTextHolderMaker(Maker maker);
    // A maker of the owner alone.
    template <typename Make>
        requires std::invocable<Make &, LMHolderOwner *>
    static void setImageHolderMaker(Make make)
    {
        setImageHolderMaker(ignoringState(std::move(make)));
    }
    template <typename Make>
        requires std::invocable<Make &, LMHolderOwner *>
    static void setTextHolderMaker(Make make)
    {
        setTextHolderMaker(ignoringState(std::move(make)));
    }

    // Whether the description is a text holder's.
    static bool describesText(const QVariantMap &settings) { return settings.contains(QStringLiteral("text")); }
    // The holder, given the package and set up from the description, showing `state` when its
    // maker takes it.
    static std::shared_ptr<LMHolder> placeholderWithSettings(const QVariantMap &settings, const QString &bundle,
                                                             LMHolderOwner *theme,
                                                             const std::shared_ptr<LMHolderState> &state = nullptr);

private:
    template <typename Make>
    static Maker ignoringState(Make make)
    {
        return [make = std::move(make)](LMHolderOwner *theme, const std::shared_ptr<LMHolderState> &) mutable {
            return std::shared_ptr<LMHolder>(make(theme));
        };
    }
};
