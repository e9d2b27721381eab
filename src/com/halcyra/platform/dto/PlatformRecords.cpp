/*
 * Binds the platform's record structs to their field names on the wire and registers them by class
 * alias. Each recordType() builds its table on the first call and hands out the same one
 * afterwards. registerPlatformAliases() puts the five types into the shared registry, so it has to
 * run before records are looked up there by alias.
 */
#include "com/halcyra/platform/dto/PlatformRecords.h"

namespace halcyra::platform {

// The first name decides: without one the result is empty even if a last name is present. "Ann"
// and "Lee" give "Ann L.", and "Ann" alone gives "Ann" with no trailing blank or dot.
std::string SharedUser::firstNameLastInitial() const {
    if (firstName.empty()) return {};
    if (lastName.empty()) return firstName;
    return firstName + " " + lastName.substr(0, 1) + ".";
}

const rt::RecordType<SharedUser>& SharedUser::recordType() {
    using R = SharedUser;
    // A function-local static is initialised once, even with several threads, and lives until the
    // program ends, so callers may keep the reference. The quoted names are the wire names:
    // renaming a C++ member is harmless, changing a string alters the format.
    static const rt::RecordType<R> t(
        ALIAS,
        {rt::field("userId", &R::userId), rt::field("gameUserId", &R::gameUserId),
         rt::field("userName", &R::userName), rt::field("socialId", &R::socialId),
         rt::field("email", &R::email), rt::field("mobile", &R::mobile),
         rt::field("firstName", &R::firstName), rt::field("lastName", &R::lastName),
         rt::field("displayName", &R::displayName), rt::field("gender", &R::gender),
         rt::field("locale", &R::locale), rt::field("photoUrl", &R::photoUrl),
         rt::field("thumbnailPhotoUrl", &R::thumbnailPhotoUrl), rt::field("container", &R::container)});
    return t;
}

const rt::RecordType<PlatformLoginResult>& PlatformLoginResult::recordType() {
    using R = PlatformLoginResult;
    // The friends field is bound as a plain rt::Value, so its content has no fixed shape here and
    // its readers must check it themselves.
    static const rt::RecordType<R> t(
        ALIAS, {rt::field("nonce", &R::nonce), rt::field("sessionKey", &R::sessionKey),
                rt::field("sharedUser", &R::sharedUser), rt::field("friends", &R::friends)});
    return t;
}

const rt::RecordType<BuyableItem>& BuyableItem::recordType() {
    using R = BuyableItem;
    // The three store ids are optional members, unlike the texts, so an item without an id for one
    // store can be told from one with an empty id.
    static const rt::RecordType<R> t(
        ALIAS,
        {rt::field("name", &R::name), rt::field("title", &R::title),
         rt::field("shortDescription", &R::shortDescription),
         rt::field("longDescription", &R::longDescription), rt::field("salePercent", &R::salePercent),
         rt::field("timeLeft", &R::timeLeft), rt::field("baseCost", &R::baseCost),
         rt::field("largeImageURL", &R::largeImageURL), rt::field("smallImageURL", &R::smallImageURL),
         rt::field("availableForDodevedoro", &R::availableForDodevedoro), rt::field("appleId", &R::appleId),
         rt::field("androidId", &R::androidId), rt::field("amazonId", &R::amazonId)});
    return t;
}

const rt::RecordType<ShareRedemption>& ShareRedemption::recordType() {
    using R = ShareRedemption;
    static const rt::RecordType<R> t(
        ALIAS, {rt::field("error", &R::error), rt::field("id", &R::id), rt::field("type", &R::type)});
    return t;
}

const rt::RecordType<OfferProvider>& OfferProvider::recordType() {
    using R = OfferProvider;
    static const rt::RecordType<R> t(
        ALIAS, {rt::field("name", &R::name), rt::field("siteName", &R::siteName),
                rt::field("gameName", &R::gameName), rt::field("partnerName", &R::partnerName),
                rt::field("offerHandlerName", &R::offerHandlerName), rt::field("weight", &R::weight),
                rt::field("appToken", &R::appToken), rt::field("css", &R::css)});
    return t;
}

// PlatformSession is left out because it has no alias or record type. A new record needs a line
// here as well as its own recordType().
void registerPlatformAliases() {
    auto& registry = rt::ClassAliasRegistry::instance();
    registry.registerClassAlias<PlatformLoginResult>();
    registry.registerClassAlias<SharedUser>();
    registry.registerClassAlias<ShareRedemption>();
    registry.registerClassAlias<BuyableItem>();
    registry.registerClassAlias<OfferProvider>();
}

}  // namespace halcyra::platform
