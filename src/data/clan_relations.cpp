// The clans' indices into a campaign setting's relation list.
#include "data/clan_relations.h"

#include <string>

#include "engine/log.h"

void SetClanRespectIndices(std::vector<ClassClan>& clan, const std::vector<ClassClanRespect>& clan_respect,
                           std::string_view who) {
    const int clans = static_cast<int>(clan.size());
    for (ClassClan& c : clan) {
        // Replaces old entries, so a repeated call leaves no stale positions; a clan's entry for
        // itself also starts as kNoRelation.
        c.respect_clan.assign(clan.size(), kNoRelation);
    }
    for (std::size_t a = 0; a < clan_respect.size(); ++a) {
        const ClassClanRespect& r = clan_respect[a];
        const int c1 = static_cast<int>(r.clan1);
        const int c2 = static_cast<int>(r.clan2);
        // Both ends are checked before either is used as an index.
        if (c1 < 0 || c1 >= clans || c2 < 0 || c2 >= clans) {
            engine::log(std::string(who) + ": relation " + std::to_string(a) + " names clans " +
                        std::to_string(c1) + " and " + std::to_string(c2) + "; skipped");
            continue;
        }
        // Stored in both directions: relation 5 between clans 1 and 3 puts 5 in clan 1's entry 3
        // and clan 3's entry 1. If a pair is listed twice, the later position wins.
        clan[static_cast<std::size_t>(c1)].respect_clan[static_cast<std::size_t>(c2)] = static_cast<int>(a);
        clan[static_cast<std::size_t>(c2)].respect_clan[static_cast<std::size_t>(c1)] = static_cast<int>(a);
    }
}
