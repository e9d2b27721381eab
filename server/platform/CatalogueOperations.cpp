// The store items, the application info, the unredeemed purchases, the offer providers, push tokens,
// scores and the social friends who play.
#include <filesystem>
#include <fstream>

#include "PlatformContext.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"
#include "dev/DevServices.h"
#include "game/OperationContext.h"

namespace qlmserver::platform {

namespace fs = std::filesystem;

namespace {

// A JSON file of the folder, under the name the asset map gives it; null when it is not there.
json readJsonFile(const std::string& dir, const std::string& logical) {
    // Tells two cases apart for the callers: an empty folder name or a file that cannot be opened
    // gives null, while a file that opens but does not parse throws.
    if (dir.empty()) return nullptr;
    std::string name = logical;
    // The map is optional. When it is absent, malformed or has no text entry for the name, the
    // logical name is opened as it stands. With {"a.json": "a.17.json"} a request for a.json opens
    // a.17.json.
    if (std::ifstream map{fs::path(dir) / "asset_map.json"}) {
        json m = json::parse(map, nullptr, false);
        if (m.is_object() && m.contains(logical) && m[logical].is_string())
            name = m[logical].get<std::string>();
    }
    std::ifstream in(fs::path(dir) / name);
    if (!in) return nullptr;
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error("[PlatformService] " + logical + " is not JSON");
    return doc;
}

// A value of the wrong type counts as absent, so a number under the key gives the empty text
// rather than an exception.
std::string textField(const json& o, const char* key) {
    return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

// Unlike textField, this keeps an absent key (nullopt) apart from a key that is present with an
// empty text.
std::optional<std::string> optionalText(const json& o, const char* key) {
    if (!o.contains(key) || !o[key].is_string()) return std::nullopt;
    return o[key].get<std::string>();
}

// The store items file: a list of items, each with a `name` and a whole `baseCost` in cents.
std::vector<halcyra::platform::BuyableItem> loadStoreItems(const std::string& contentDir) {
    json doc = readJsonFile(contentDir, PlatformService::STORE_ITEMS_FILE);
    std::vector<halcyra::platform::BuyableItem> items;
    // A missing file means an empty store. Any other defect throws out of
    // registerCatalogueOperations and so out of install, which stops the set-up instead of
    // offering half a catalogue.
    if (doc.is_null()) return items;
    if (!doc.is_array()) throw std::runtime_error("[PlatformService] the store items file is not a list");
    for (auto& e : doc) {
        // The order of the tests matters: is_object comes first because indexing another kind of
        // value by key would throw. A missing baseCost becomes null through e["baseCost"] and
        // fails the integer test. 499 is accepted; 4.99 and "499" are not. The ceiling of 1000000
        // also keeps the cast to int32_t below from overflowing.
        if (!e.is_object() || textField(e, "name").empty() || !e["baseCost"].is_number_integer() ||
            e["baseCost"].get<int64_t>() < 0 || e["baseCost"].get<int64_t>() > 1000000)
            throw std::runtime_error("[PlatformService] a store item needs a name and a baseCost in cents: " +
                                     e.dump().substr(0, 200));
        halcyra::platform::BuyableItem item;
        item.name = textField(e, "name");
        item.title = textField(e, "title");
        item.shortDescription = textField(e, "shortDescription");
        item.longDescription = textField(e, "longDescription");
        item.baseCost = static_cast<int32_t>(e["baseCost"].get<int64_t>());
        double sale =
            e.contains("salePercent") && e["salePercent"].is_number() ? e["salePercent"].get<double>() : 0;
        // The value is a fraction despite its name: 0.25 is accepted and 25 throws. An absent or
        // non-numeric salePercent has already become 0.
        if (sale < 0 || sale >= 1)
            throw std::runtime_error("[PlatformService] salePercent of " + item.name + " must be in [0, 1)");
        item.salePercent = sale;
        item.androidId = optionalText(e, "androidId");
        item.amazonId = optionalText(e, "amazonId");
        item.appleId = optionalText(e, "appleId");
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

void PlatformService::registerCatalogueOperations(HandlerTable& table) {
    // The items are read once, at registration, and shared with the purchase operations, so both
    // work from the same list. A changed file has no effect on operations already registered. The
    // handlers hold the shared_ptr, which keeps the list alive after this method returns.
    auto items =
        std::make_shared<std::vector<halcyra::platform::BuyableItem>>(loadStoreItems(_options.contentDir));
    // Comes from the data folder, not the content folder of the store items. It is read more
    // leniently: a missing file or a document that is not an array gives no providers, and entries
    // that are not objects are skipped. Text that is not JSON still throws.
    json offerProviders = readJsonFile(_options.dataDir, "offer_providers.json");
    auto providers = std::make_shared<std::vector<rt::Value>>();
    if (offerProviders.is_array())
        for (auto& p : offerProviders)
            if (p.is_object()) {
                halcyra::platform::OfferProvider o;
                o.name = textField(p, "name");
                o.siteName = textField(p, "siteName");
                o.gameName = textField(p, "gameName");
                o.partnerName = textField(p, "partnerName");
                o.offerHandlerName = textField(p, "offerHandlerName");
                o.weight = p.contains("weight") && p["weight"].is_number() ? p["weight"].get<double>() : 0;
                providers->push_back(rt::toValue(o));
            }

    add(
        table, "getBuyableItems",
        [items](Ctx&) {
            std::vector<rt::Value> list;
            for (auto& i : *items) list.push_back(rt::toValue(i));
            return envelope(rt::Value::array(std::move(list)));
        },
        false);
    add(
        table, "getAppInfo",
        [this](Ctx&) {
            // This is the page that install serves under HOME_PAGE, so the two must keep using the
            // same constant.
            return envelope(rt::Value::object({{"homeUrl", _baseUrl + HOME_PAGE}}));
        },
        false);
    registerPurchaseOperations(table, items);
    add(
        table, "getOfferProviders", [providers](Ctx&) { return envelope(rt::Value::array(*providers)); },
        false);
    add(
        table, "registerPushDeviceTokenByPlatform",
        [this](Ctx& c) {
            std::string token = c.text(0, 512), platformName = c.text(1, 16);
            // The primary key is (account_id, platform), so a new token replaces the account's
            // earlier one for that platform, while its tokens for other platforms stay. Only the
            // digest is stored.
            _store.exec(
                "INSERT OR REPLACE INTO push_tokens (account_id, platform, token_digest) VALUES (?, ?, ?);",
                {c.accountId, platformName, game::digest(token)});
            return envelope(true);
        },
        true);
    add(
        table, "postScore",
        [this](Ctx& c) {
            // Numbers and numeric text are both taken, and fractions are cut off: 12.9 becomes 12.
            // A value outside 0 to 1000000000 makes integer() throw a Refusal, which run turns
            // into INVALID_ARGUMENT.
            double score = static_cast<double>(c.integer(0, 0, 1000000000));
            // Each post adds a row; earlier scores of the account are kept, even equal ones.
            _store.exec("INSERT INTO scores (account_id, score, at) VALUES (?, ?, ?);",
                        {c.accountId, score, c.now});
            return envelope(true);
        },
        true);
    // (token, network): the token user's friends who play, as friend records (social ids as text).
    add(
        table, "getFriends",
        [this](Ctx& c) {
            // No session is needed, because the social token itself says whose friends are meant.
            auto user = _social.userOfToken(c.text(0, 512));
            if (!user) return failure("SOCIAL_TOKEN_NOT_VALID");
            std::vector<rt::Value> list;
            for (auto& f : _social.friendsOf(user->id)) {
                // A friend counts as playing when some account holds his social id. This runs one
                // query per friend.
                if (_store.query("SELECT id FROM accounts WHERE social_id = ?;", {f.id}).empty()) continue;
                // "Ann Lee Poe" gives "Ann". Without a blank, find returns npos and substr gives
                // the whole name.
                std::string first = f.name.substr(0, f.name.find(' '));
                list.push_back(rt::Value::object({{"socialId", f.id},
                                                  {"displayName", f.name},
                                                  {"firstName", first},
                                                  {"thumbnailPhotoUrl", _baseUrl + f.picture},
                                                  {"photoUrl", _baseUrl + f.picture}}));
            }
            return envelope(rt::Value::array(std::move(list)));
        },
        false);
}

}  // namespace qlmserver::platform
