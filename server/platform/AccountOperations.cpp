// Accounts: creation (which signs the account in), availability checks, passwords and their reset.
#include <regex>

#include "PlatformContext.h"
#include "game/OperationContext.h"

namespace qlmserver::platform {

namespace {

bool validEmail(const std::string& email) {
    static const std::regex address(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
    return email.size() <= 254 && std::regex_match(email, address);
}

// Besides letters and digits only _ . and - are allowed, never @, so a name of this form cannot
// also pass validEmail.
bool validUserName(const std::string& name) {
    static const std::regex pattern(R"(^[A-Za-z0-9_.\-]{3,64}$)");
    return std::regex_match(name, pattern);
}

// A device secret: long, printable, without blanks.
bool validDeviceSecret(const std::string& id) {
    static const std::regex pattern(R"(^[A-Za-z0-9_\-]{16,128}$)");
    return std::regex_match(id, pattern);
}

// Counts bytes, not characters, and sets no rule on content. A device id used as the password
// passes on length alone.
bool validPassword(const std::string& password) {
    return password.size() >= 6 && password.size() <= 256;
}

}  // namespace

void PlatformService::registerAccountOperations(HandlerTable& table) {
    // (e-mail, device id, user name, appId, password). A device account, made for a player who plays
    // without one, has its device id as e-mail, user name and password.
    add(
        table, "createAccountWithPassword",
        [this](Ctx& c) {
            std::string email = c.text(0), device = c.text(1), name = c.text(2), password = c.text(4);
            // An empty device never makes a device account, so a call with both e-mail and device
            // empty still goes through validEmail and is refused there.
            bool deviceAccount = !device.empty() && email == device;
            if (!deviceAccount && !validEmail(email)) return failure("SET_EMAIL_ERROR_INVALID_ADDRESS");
            // The name skips its pattern only when it also equals the device id. Such an id may be
            // up to 128 characters, twice what validUserName allows; a device account with a
            // different name is held to the normal rule.
            if (!(deviceAccount && name == device) && !validUserName(name))
                return failure("SET_USERNAME_ERROR_INVALID_USERNAME");
            if (!validPassword(password)) return failure("SET_PASSWORD_ERROR_INVALID_PASSWORD");
            // For a device account this is the one form check on the e-mail and name, since both
            // equal the device id.
            if (!device.empty() && !validDeviceSecret(device)) return failure("INVALID_DEVICE_ID");
            // The email and user_name columns are declared COLLATE NOCASE, so these lookups ignore
            // ASCII case: "Ann" is taken once "ann" exists. Asking first gives the caller a
            // precise code instead of a failed UNIQUE constraint on the INSERT.
            if (!_store.query("SELECT id FROM accounts WHERE email = ?;", {email}).empty())
                return failure("SET_EMAIL_ERROR_EMAIL_ALREADY_EXISTS");
            if (!_store.query("SELECT id FROM accounts WHERE user_name = ?;", {name}).empty())
                return failure("SET_USERNAME_ERROR_USERNAME_ALREADY_EXISTS");
            // The result of the INSERT is used as the new account's id. Without a device id,
            // device_hash stays NULL, which loginEmailAndDevice treats as no match. A device
            // account gets an empty display name, so its secret is not shown as a name.
            int64_t id = _store.exec(
                "INSERT INTO accounts (email, user_name, password_hash, device_hash, display_name, created) "
                "VALUES (?, ?, ?, ?, ?, ?);",
                {email, name, hashSecret(password),
                 device.empty() ? SqlValue(nullptr) : SqlValue(hashSecret(device)),
                 deviceAccount ? std::string() : name, c.now});
            return issueLogin(id, c.now);
        },
        false);
    add(
        table, "isEmailAvailable",
        [this](Ctx& c) {
            std::string email = c.text(0);
            if (!validEmail(email)) return failure("SET_EMAIL_ERROR_INVALID_ADDRESS");
            return envelope(_store.query("SELECT id FROM accounts WHERE email = ?;", {email}).empty());
        },
        false);
    add(
        table, "isUsernameAvailable",
        [this](Ctx& c) {
            std::string name = c.text(0);
            if (!validUserName(name)) return failure("SET_USERNAME_ERROR_INVALID_USERNAME");
            return envelope(_store.query("SELECT id FROM accounts WHERE user_name = ?;", {name}).empty());
        },
        false);
    add(
        table, "isPasswordCorrect",
        [this](Ctx& c) {
            auto rows = _store.query("SELECT password_hash FROM accounts WHERE id = ?;", {c.accountId});
            // An account made by a social login has no password_hash, so the answer for it is
            // false whatever text is sent.
            bool ok = !rows.empty() && !GameStore::isNull(rows[0][0]) &&
                      matches(c.text(0), GameStore::asText(rows[0][0]));
            return envelope(ok);
        },
        true);
    // (current password, new password): changed only when the current one matches.
    add(
        table, "setPasswordIfMatching",
        [this](Ctx& c) {
            std::string current = c.text(0), next = c.text(1);
            auto rows = _store.query("SELECT password_hash FROM accounts WHERE id = ?;", {c.accountId});
            // The current password is judged before the form of the new one, so a caller who fails
            // here learns nothing about the new password.
            if (rows.empty() || GameStore::isNull(rows[0][0]) ||
                !matches(current, GameStore::asText(rows[0][0])))
                return failure("LOGIN_ERROR_INCORRECT_PASSWORD");
            if (!validPassword(next)) return failure("SET_PASSWORD_ERROR_INVALID_PASSWORD");
            _store.exec("UPDATE accounts SET password_hash = ? WHERE id = ?;",
                        {hashSecret(next), c.accountId});
            return envelope(true);
        },
        true);
    // (e-mail, product code): a reset mail to the outbox, a few per address and hour.
    add(
        table, "resetPassword",
        [this](Ctx& c) {
            std::string email = c.text(0);
            auto rows = _store.query("SELECT id FROM accounts WHERE email = ?;", {email});
            if (rows.empty()) return failure("USER_DOES_NOT_EXIST");
            // Counts the resets of the last 3,600,000 ms. At a clock of 10,000,000 rows later than
            // 6,400,000 count. Requests refused here add no row, so they do not prolong the wait.
            auto recent = _store.query("SELECT COUNT(*) FROM password_resets WHERE email = ? AND at > ?;",
                                       {email, c.now - 3600 * 1000.0});
            if (!recent.empty() && GameStore::asInt(recent[0][0]) >= RESETS_PER_ADDRESS)
                return failure("PASSWORD_RESET_RATE_LIMIT_EXCEEDED");
            std::string token = game::randomSecret();
            // The table keeps a digest, so the token can be checked later but not read back from
            // this row. This row and the outbox row are written in the one transaction of run:
            // both exist or neither does.
            _store.exec("INSERT INTO password_resets (email, token_digest, at) VALUES (?, ?, ?);",
                        {email, game::digest(token), c.now});
            _store.exec(
                "INSERT INTO outbox (recipient, subject, body, at) VALUES (?, ?, ?, ?);",
                {email, "Your Quillmere password",
                 "Choose a new password here: " + _baseUrl + "/platform/reset?token=" + token, c.now});
            return envelope(true);
        },
        false);
}

}  // namespace qlmserver::platform
