/*
 * Turns a battle's settings into the key and value pairs of a room and back again. Make writes
 * each setting under a short key and packs horses, catapults and bows into one text through
 * InfoText; Read takes the pairs apart and hands that text to ReadInfo. Writer and reader must
 * agree on keys, value types and field order, so a change on one side needs the same change on the
 * other. Values that cannot be read become defaults.
 */
#include "menu/room_properties.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>
#include <variant>

#include "data/functions.h"
#include "engine/log.h"

namespace room_properties {

namespace {

constexpr const char* kListed[] = {"t", "l", "m", "gm", "a", "v", "b", "i", "c0", "c1", "c2"};

// The whole text must be a number that fits an int: "12" gives 12, while "12x", " 12", "+12" and
// an overflowing number give nothing.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Matches the stored type exactly: a float or a string under the key yields the fallback and is
// not converted.
int Int(const engine::NetProperties& p, std::string_view key, int fallback) {
    const engine::Value* v = p.find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

}  // namespace

std::string InfoText(int horses, int catapults, bool bows) {
    return std::to_string(horses) + "|" + std::to_string(catapults) + "|" + (bows ? "True" : "False") + "|0|0|0";
}

void ReadInfo(std::string_view text, int& horses, int& catapults, bool& bows) {
    std::vector<std::string_view> f;
    // Splits at each bar, keeping empty fields: "2||True" gives "2", "" and "True". Text without a
    // bar is one field, so the list has at least one entry.
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find('|', start);
        f.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            break;
        }
        start = at + 1;
    }
    const std::optional<int> h = f.size() >= 3 ? WholeNumber(f[0]) : std::nullopt;
    const std::optional<int> c = f.size() >= 3 ? WholeNumber(f[1]) : std::nullopt;
    // f[2] is reached only when h and c hold values, which needs three fields or more; keep these
    // tests in this order. Fields after the third are ignored.
    if (!h || !c || *h < 0 || *c < 0 || (f[2] != "True" && f[2] != "False")) {
        engine::log("room_properties: \"i\" \"" + engine::printable(text) + "\" is malformed; 0, 0 and bows read");
        horses = 0;
        catapults = 0;
        bows = true;
        return;
    }
    horses = *h;
    catapults = *c;
    bows = f[2] == "True";
}

engine::NetProperties Make(const Created& b) {
    engine::NetProperties p;
    p.set("t", b.game_type);
    p.set("l", b.map);
    p.set("m", b.mod);
    p.set("gm", b.game_mod);
    p.set("a", b.privileged);
    p.set("v", b.version);
    p.set("b", b.bots);
    p.set("i", InfoText(b.horses, b.catapults, b.bows));
    for (int i = 0; i < kTeams; ++i) {
        p.set("c" + std::to_string(i), b.clans[static_cast<std::size_t>(i)]);
    }
    p.set(kPassword, b.password);
    return p;
}

std::vector<std::string> ListedKeys() {
    return {std::begin(kListed), std::end(kListed)};
}

Listed Read(const engine::NetProperties& p) {
    Listed r;
    r.game_type = Int(p, "t", 0);
    r.map = Int(p, "l", -1);
    r.mod = Int(p, "m", -1);
    r.game_mod = Int(p, "gm", -1);
    r.privileged = Int(p, "a", 0);
    // Make stores a float, but a whole number sent as an int is accepted too; other types leave 0.
    if (const engine::Value* v = p.find("v")) {
        if (const float* f = std::get_if<float>(v)) {
            r.version = *f;
        } else if (const int* i = std::get_if<int>(v)) {
            r.version = static_cast<float>(*i);
        }
    }
    r.bots = std::max(Int(p, "b", 0), 0);
    const engine::Value* info = p.find("i");
    const std::string* text = info ? std::get_if<std::string>(info) : nullptr;
    // A missing "i" is passed on as empty text, so it takes the malformed path, log line included.
    ReadInfo(text ? *text : std::string_view(), r.horses, r.catapults, r.bows);
    for (int i = 0; i < kTeams; ++i) {
        r.clans[static_cast<std::size_t>(i)] = Int(p, "c" + std::to_string(i), 0);
    }
    return r;
}

int LocalMinuteStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Functions::GetMinuts(local.tm_mday, local.tm_hour, local.tm_min);
}

}  // namespace room_properties
