// The store: items bought and used, sales, gifts on offer and store purchases redeemed.
#include "GameService.h"

#include <algorithm>
#include <cmath>

#include "OperationContext.h"

#include "qlm/persist/GiftItem.h"
#include "qlm/persist/RemoteUser.h"

namespace qlmserver::game {

using namespace qlm::persist;

void GameService::registerStoreOperations(HandlerTable& table) {
    // Items and purchases.
    // An item is for sale in a currency only where the catalogue prices it there: roses for a premium
    // item of a cost above 0, gold for another one. Real-money roses, gift-only ink and the packs sold
    // for real money have no such price. Ink bought is credited as ink, once (the answer carries the
    // player's ink after it in `energy`), and only when all of it fits below the maximum; gold
    // exchanges as gold; packs give their contents.
    add(table, "purchaseItem", [this](Ctx& c) {
        auto* item = _content.item(c.text(0));
        bool roses = c.boolean(1);
        // The daily sale packs are sold for real money only, whatever the catalogue's cost.
        if (!item || item->type == "CUR" || item->cost <= 0 || item->premium != roses ||
            item->internalId.rfind(DAILY_SALE_PREFIX, 0) == 0)
            refuse("NO_SUCH_ITEM", roses ? "not sold for roses" : "not sold for gold");
        const char* purse = roses ? "roses" : "gold";
        // The sale list's price when it holds the item, else the catalogue's.
        int64_t price = item->cost;
        auto sale = _store.query("SELECT sale_cost FROM sales WHERE item_id = ?;", {item->internalId});
        if (!sale.empty() && GameStore::asInt(sale[0][0]) >= 0) price = GameStore::asInt(sale[0][0]);
        if (c.user[purse].get<int64_t>() < price) refuse("INSUFFICIENT_MONEY", "cannot pay the item");
        // Ink beyond the maximum would be paid for and poured away: only what fits is sold.
        if (item->type == "NGS" && c.user["energy"].get<int>() + std::atoi(item->value.c_str()) > ENERGY_MAX)
            refuse("NO_SUCH_ITEM", "the ink does not fit in the inkwell");
        c.user[purse] = c.user[purse].get<int64_t>() - price;
        auto grant = [&](const std::string& id, int qty) {
            auto* g = _content.item(id);
            int value = g ? std::atoi(g->value.c_str()) : 0;
            if (g && g->type == "CUR")
                c.user["roses"] = c.user["roses"].get<int>() + value * qty;
            else if (g && g->type == "COI")
                c.user["gold"] = c.user["gold"].get<int>() + value * qty;
            else
                addItems(c.user, id, qty);
        };
        if (item->type == "NGS") {
            c.user["energy"] =
                std::min(ENERGY_MAX, c.user["energy"].get<int>() + std::atoi(item->value.c_str()));
            c.extra.set("energy", c.user["energy"].get<int>());
        } else if (auto* contents = _content.pack(item->internalId); contents && item->type == "PAK") {
            for (auto& e : *contents) grant(e.itemId, e.quantity);
        } else {
            grant(item->internalId, 1);
        }
        return rt::Value();
    });
    add(table, "consumeItem", [this](Ctx& c) {
        std::string id = c.text(0);
        if (c.user["items"].value(id, 0) <= 0) refuse("NO_SUCH_ITEM", "none held");
        auto* item = _content.item(id);
        bool ink = item && (item->type == "NGS" || item->type == "NGG");
        // A bottle poured into a full inkwell would be lost: it stays in the satchel.
        if (ink && c.user["energy"].get<int>() >= ENERGY_MAX) refuse("NO_SUCH_ITEM", "the ink is full");
        addItems(c.user, id, -1);
        if (ink)
            c.user["energy"] =
                std::min(ENERGY_MAX, c.user["energy"].get<int>() + std::atoi(item->value.c_str()));
        c.extra.set("energy", c.user["energy"].get<int>());
        return rt::Value();
    });
    // Only stored town objects are sold back, at their sell value, taking back the experience their
    // purchase brought; the answer carries the player's experience after it in `xp`.
    add(table, "sellItem", [this](Ctx& c) {
        std::string id = c.text(0);
        if (!_content.townObject(id)) refuse("NO_SUCH_ITEM", "only town objects are sold back");
        if (c.user["items"].value(id, 0) <= 0) refuse("NO_SUCH_ITEM", "none held");
        addItems(c.user, id, -1);
        c.user["gold"] = c.user["gold"].get<int>() + sellPrice(id);
        takeBackXp(c.user, unstackStoredXp(c.user, id));
        c.extra.set("xp", c.user["xp"].get<int>());
        return rt::Value();
    });
    add(table, "getSales", [this](Ctx&) {
        std::vector<rt::Value> out;
        for (auto& row : _store.query("SELECT item_id, sale_cost FROM sales ORDER BY item_id;")) {
            rt::Value sale = rt::Value::object();
            sale.set("item", itemRecord(GameStore::asText(row[0])));
            sale.set("saleCost", static_cast<double>(GameStore::asInt(row[1])));
            out.push_back(sale);
        }
        return list(out);
    });
    // The day's sale pack: one of the daily-sale packs by the day (by the number asked, on a
    // development server).
    add(table, "getDailySale", [this](Ctx& c) {
        std::vector<std::string> packs;
        for (auto& id : _content.packIds())
            if (id.rfind(DAILY_SALE_PREFIX, 0) == 0) packs.push_back(id);
        if (packs.empty()) refuse("NO_SUCH_ITEM", "no sale packs");
        int64_t pick = _options.dev && c.count() > 0 ? c.integer(0) : dayOf(c.now);
        int64_t n = static_cast<int64_t>(packs.size());
        return rt::Value(packs[static_cast<size_t>(((pick % n) + n) % n)]);
    });
    // The gifts whose time encloses the server's now.
    add(table, "getAllGiftItems", [this](Ctx& c) {
        std::vector<rt::Value> out;
        int id = 0;
        for (auto& g : giftItems()) {
            auto [start, end] = giftWindow(++id);
            if (c.now < start || c.now >= end) continue;
            out.push_back(rt::toValue(
                GiftItem{id, rt::Date{start}, rt::Date{end}, rt::fromValue<RemoteItem>(itemRecord(g))}));
        }
        return list(out);
    });
    add(table, "redeemToken2", [this](Ctx& c) {
        auto rows = _store.query(
            "SELECT item_id, redeemed FROM purchase_tokens WHERE token_digest = ? AND user_id = ?;",
            {digest(c.text(0)), c.userId});
        std::string itemId;
        if (!rows.empty()) {
            if (GameStore::asInt(rows[0][1])) refuse("TOKEN_NOT_VALID", "unknown or used purchase");
            itemId = GameStore::asText(rows[0][0]);
            _store.exec("UPDATE purchase_tokens SET redeemed = 1 WHERE token_digest = ?;",
                        {digest(c.text(0))});
        } else {
            // A store purchase the platform verified: it spends the token for this player's account.
            auto account = _store.query("SELECT platform_id FROM users WHERE id = ?;", {c.userId});
            std::optional<std::string> item;
            if (_platform.redeemPurchase && !account.empty() && !GameStore::isNull(account[0][0]))
                item = _platform.redeemPurchase(GameStore::asText(account[0][0]), c.text(0));
            if (!item || (!_content.pack(*item) && !_content.item(*item)))
                refuse("TOKEN_NOT_VALID", "unknown or used purchase");
            itemId = *item;
        }
        // Credited as the client reads the answer: roses for a rose item, ink for an ink item, and
        // for a pack each content by its kind (roses, gold, ink only in a payer promotion, else
        // the inventory); the answer lists the pack's contents.
        std::vector<rt::Value> contents;
        auto addRoses = [&](int64_t roses) {
            c.user["roses"] = c.user["roses"].get<int64_t>() + roses;
            if (c.user["firstPremiumPurchaseMs"].is_null()) c.user["firstPremiumPurchaseMs"] = c.now;
        };
        auto addInk = [&](int64_t ink) {
            c.user["energy"] = std::min<int64_t>(ENERGY_MAX, c.user["energy"].get<int64_t>() + ink);
        };
        const auto* bought = _content.item(itemId);
        if (auto* p = _content.pack(itemId)) {
            bool promo = itemId.rfind("PayerPromo", 0) == 0;
            for (auto& e : *p) {
                auto* g = _content.item(e.itemId);
                int64_t value = g ? std::atoll(g->value.c_str()) : 0;
                if (g && g->type == "CUR")
                    addRoses(value * e.quantity);
                else if (g && g->type == "COI")
                    c.user["gold"] = c.user["gold"].get<int64_t>() + value * e.quantity;
                else if (g && promo && (g->type == "NGS" || g->type == "NGG"))
                    addInk(value * e.quantity);
                else
                    addItems(c.user, e.itemId, e.quantity);
                contents.push_back(rt::toValue(UserItem{0, static_cast<double>(c.userId), e.quantity,
                                                        rt::fromValue<RemoteItem>(itemRecord(e.itemId))}));
            }
        } else {
            if (bought && bought->type == "CUR") addRoses(std::atoll(bought->value.c_str()));
            if (bought && bought->type == "NGS") addInk(std::atoll(bought->value.c_str()));
            contents.push_back(rt::toValue(UserItem{0, static_cast<double>(c.userId), 1,
                                                    rt::fromValue<RemoteItem>(itemRecord(itemId))}));
        }
        c.extra.set("energy", c.user["energy"].get<int64_t>());
        c.extra.set("data1", itemRecord(itemId));
        c.extra.set("data2", list(contents));
        return rt::Value();
    });
}

}  // namespace qlmserver::game
