/*
 * Holds one registered maker for image holders and one for text holders, and builds a holder by
 * picking the maker from the description, then handing the holder its package and its description,
 * in that order.
 */
#include "application/package/LMPlaceholderFactory.h"

#include "application/package/LMKeptHolder.h"

namespace {

LMPlaceholderFactory::Maker &imageMaker()
{
    // A local static exists from its first use, so a maker may be registered during static
    // initialisation, whatever the order of the source files.
    static LMPlaceholderFactory::Maker maker;
    return maker;
}

LMPlaceholderFactory::Maker &textMaker()
{
    static LMPlaceholderFactory::Maker maker;
    return maker;
}

}  // namespace

void LMPlaceholderFactory::setImageHolderMaker(Maker maker)
{
    imageMaker() = std::move(maker);
}

void LMPlaceholderFactory::setTextHolderMaker(Maker maker)
{
    textMaker() = std::move(maker);
}

std::shared_ptr<LMHolder> LMPlaceholderFactory::placeholderWithSettings(const QVariantMap &settings, const QString &bundle,
                                                                        LMHolderOwner *theme,
                                                                        const std::shared_ptr<LMHolderState> &state)
{
    const Maker &maker = describesText(settings) ? textMaker() : imageMaker();
    std::shared_ptr<LMHolder> holder = maker ? maker(theme, state) : nullptr;
    // Reached when no maker is registered and also when the maker returns null; the kept holder
    // receives neither the owner nor the state.
    if (!holder)
        holder = std::make_shared<LMKeptHolder>();
    holder->setBundle(bundle);
    holder->setupWithDictionary(settings);
    return holder;
}
